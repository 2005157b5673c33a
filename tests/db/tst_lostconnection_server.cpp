#include "db/database.h"
#include "db/installer.h"
#include "domain/security/passwords.h"

#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// The Firebird server restarted under an open connection: the failure is told in
// Portuguese, nothing is half-written, and the next unit of work connects again.
class TstLostConnectionServer : public QObject {
    Q_OBJECT
  private slots:
    void serverRestarted();
};

namespace {
// scripts/fbserver.sh, whose start prints the private server's settings.
QString fbserver(const QStringList &args, bool *ok) {
    QProcess p;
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
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}
} // namespace

void TstLostConnectionServer::serverRestarted() {
    // A server of this test's own: the shared one serves other tests meanwhile.
    const QString port = QString::number(freePort());
    QVERIFY(port != "0");
    QTemporaryDir dir;
    const QString folder = dir.filePath("fb");
    bool ok = false;
    const QString settings = fbserver({"start", folder, port}, &ok);
    QVERIFY2(ok, "the private Firebird server did not start");
    const auto stop = qScopeGuard([&] { fbserver({"stop", folder}, &ok); });
    Db::Settings s;
    for (const QString &line : settings.split('\n')) {
        const QString kv = line.section(' ', 1);
        const QString key = kv.section('=', 0, 0), value = kv.section('=', 1);
        if (key == "LUMIVAR_TEST_FB_HOST")
            s.host = value;
        else if (key == "LUMIVAR_TEST_FB_USER")
            s.user = value;
        else if (key == "LUMIVAR_TEST_FB_PASSWORD")
            s.password = value;
        else if (key == "LUMIVAR_TEST_FB_DIR")
            s.database = value + "/lost.fdb";
    }
    Installer::FirstUser u;
    u.passwordHash = Passwords::hash("1234");
    QString error;
    QVERIFY2(Installer::createMainDatabase(s, u, &error), qPrintable(error));
    QVERIFY2(Db::open("ws", s, &error), qPrintable(error));
    QSqlDatabase db = QSqlDatabase::database("ws", false);
    QVERIFY(
        Db::exec(db, "INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (1, 'ANA')", {}, error));

    fbserver({"restart", folder, port}, &ok);
    QVERIFY2(ok, "the private Firebird server did not come back");
    {
        QSqlQuery q(db);
        QVERIFY(!q.exec("SELECT COUNT(*) FROM Clientes"));
        QCOMPARE(Db::message(q.lastError()), Db::ConnectionLostMessage);
    }
    QVERIFY(Db::connectionLost());
    // The next unit of work connects again and goes through whole.
    QVERIFY2(Db::transaction(
                 db,
                 [&](QString &err) {
                     return Db::exec(db,
                                     "INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (2, 'BIA')",
                                     {}, err);
                 },
                 &error),
             qPrintable(error));
    QVERIFY(!Db::connectionLost());
    QSqlQuery q(db);
    QVERIFY(q.exec("SELECT COUNT(*) FROM Clientes") && q.next());
    QCOMPARE(q.value(0).toInt(), 2);
    q.finish();
    db.close();
}

QTEST_MAIN(TstLostConnectionServer)
#include "tst_lostconnection_server.moc"
