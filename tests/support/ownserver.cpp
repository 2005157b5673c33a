/*
 * Starts a Firebird server of its own through scripts/fbserver.sh, in a temporary folder on a
 * loopback port that was free, and learns from the script's output how to reach it. The
 * constructor parses output lines of the form "word KEY=VALUE" into m_settings. settings() then
 * appends a file name to the directory the script reported, and openNew, restart and pid all work
 * on that same folder and port. The destructor stops the server only when the constructor got as
 * far as naming the folder.
 */
#include "ownserver.h"

#include "db/installer.h"
#include "domain/security/passwords.h"

#include <QFile>
#include <QProcess>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// scripts/fbserver.sh, whose start prints the server's settings.
QString fbserver(const QStringList &args, bool *ok) {
    QProcess p;
    // The script's path is fixed at build time through LUMIVAR_SCRIPTS. ok needs both an end
    // within 60 seconds and exit code 0, and standard output is returned either way.
    p.start(QStringLiteral(LUMIVAR_SCRIPTS "/fbserver.sh"), args);
    *ok = p.waitForFinished(60000) && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardOutput());
}
// A port nothing listens on now.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    // Binding to port 0 lets the kernel pick a free port, which getsockname reads back. The socket
    // is closed before the server binds the port, and any failure yields 0, which makes the
    // constructor give up.
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}
} // namespace

OwnServer::OwnServer() {
    const int port = freePort();
    if (port == 0 || !m_dir.isValid())
        return;
    m_port = QString::number(port);
    m_folder = m_dir.filePath(QStringLiteral("fb"));
    const QString out = fbserver({QStringLiteral("start"), m_folder, m_port}, &m_ok);
    for (const QString &line : out.split(u'\n')) {
        // For a line "X KEY=a=b", section(' ', 1) drops the first word and leaves "KEY=a=b". The
        // key is then "KEY" and the value is "a=b", because the value keeps any later '='.
        const QString kv = line.section(u' ', 1);
        const QString key = kv.section(u'=', 0, 0), value = kv.section(u'=', 1);
        if (key == QStringLiteral("LUMIVAR_TEST_FB_HOST"))
            m_settings.host = value;
        else if (key == QStringLiteral("LUMIVAR_TEST_FB_USER"))
            m_settings.user = value;
        else if (key == QStringLiteral("LUMIVAR_TEST_FB_PASSWORD"))
            m_settings.password = value;
        else if (key == QStringLiteral("LUMIVAR_TEST_FB_DIR"))
            m_settings.database = value;
    }
}

OwnServer::~OwnServer() {
    if (m_folder.isEmpty())
        return;
    bool ok = false;
    fbserver({QStringLiteral("stop"), m_folder}, &ok);
}

Db::Settings OwnServer::settings(const QString &fileName) const {
    Db::Settings s = m_settings;
    s.database = m_settings.database + u'/' + fileName;
    return s;
}

bool OwnServer::openNew(const QString &fileName, const QString &connectionName,
                        QString *error) const {
    const Db::Settings s = settings(fileName);
    Installer::FirstUser u;
    u.passwordHash = Passwords::hash("1234");
    return Installer::createMainDatabase(s, u, error) && Db::open(connectionName, s, error);
}

bool OwnServer::restart() {
    bool ok = false;
    fbserver({QStringLiteral("restart"), m_folder, m_port}, &ok);
    return ok;
}

qint64 OwnServer::pid() const {
    QFile f(m_folder + QStringLiteral("/server.pid"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
}
