/*
 * Builds a database installation for each test and runs workstations against a Firebird server.
 * templateDatabase runs the installer once per process into a static temporary folder. Each TestDb
 * copies that file into its own folder, points LUMIVAR_HOME there, writes a Config.ini naming the
 * copy and opens its Connection. testServer and newServerDatabase read the server settings that
 * scripts/test.sh leaves in the environment, and workstations gives each thread its own
 * connection.
 */
#include "testdb.h"

#include "db/connection.h"
#include "db/installer.h"
#include "domain/security/passwords.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QUuid>
#include <atomic>
#include <memory>
#include <vector>

namespace {
QString testTmp() {
    QString t = qEnvironmentVariable("LUMIVAR_TEST_TMP");
    if (t.isEmpty())
        t = QDir::tempPath();
    QDir().mkpath(t);
    return t;
}
} // namespace

QString templateDatabase() {
    static QString path;
    // dir is static, so the template outlives every test and goes only at process exit. A failed
    // creation leaves path empty, so the next call tries the installer again.
    static QTemporaryDir dir(testTmp() + QStringLiteral("/tpl-XXXXXX"));
    if (!path.isEmpty())
        return path;
    Db::Settings s;
    s.database = dir.path() + QStringLiteral("/template.fdb");
    Installer::FirstUser u;
    u.passwordHash = Passwords::hash(QStringLiteral("1234"));
    QString error;
    if (!Installer::createMainDatabase(s, u, &error)) {
        qWarning("template database: %s", qPrintable(error));
        return {};
    }
    path = s.database;
    return path;
}

TestDb::TestDb() : m_dir(testTmp() + QStringLiteral("/db-XXXXXX")) {
    const QString tpl = templateDatabase();
    if (tpl.isEmpty()) {
        m_error = QStringLiteral("no template database");
        return;
    }
    // LUMIVAR_HOME is set for the whole process, so any code under test that reads it sees this
    // TestDb's folder until another TestDb is made.
    qputenv("LUMIVAR_HOME", m_dir.path().toUtf8());
    QDir().mkpath(m_dir.path() + QStringLiteral("/Database"));
    m_settings.database = m_dir.path() + QStringLiteral("/Database/Lumivar.fdb");
    m_settings.user = QStringLiteral("SYSDBA");
    if (!QFile::copy(tpl, m_settings.database)) {
        m_error = QStringLiteral("copy failed");
        return;
    }
    // Owner read and write are set explicitly, so the copy can be opened for writing whatever mode
    // it came out with.
    QFile::setPermissions(m_settings.database, QFile::ReadOwner | QFile::WriteOwner);
    QFile ini(m_dir.path() + QStringLiteral("/Config.ini"));
    if (ini.open(QIODevice::WriteOnly)) {
        // Host is left empty beside the copied file's path, and each line ends in CR LF.
        ini.write("[BancoDedados]\r\nHost=\r\nDatabase=");
        ini.write(m_settings.database.toUtf8());
        ini.write("\r\n");
        ini.close();
    }
    m_ok = m_connection.open(m_settings, &m_error);
}

TestDb::~TestDb() {
    m_connection.close();
}

QSqlDatabase TestDb::db() const {
    return m_connection.database();
}

bool TestDb::exec(const QString &sql, const QVariantList &binds) {
    QSqlQuery q(db());
    // Values are bound by position, in list order. On failure the statement and the driver's error
    // go to qWarning and false is returned.
    q.prepare(sql);
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (!q.exec()) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

QVariant TestDb::scalar(const QString &sql, const QVariantList &binds) {
    QSqlQuery q(db());
    q.prepare(sql);
    for (const QVariant &b : binds)
        q.addBindValue(b);
    // A statement that runs but returns no row also counts as a failure, and the result is an
    // invalid QVariant.
    if (!q.exec() || !q.next()) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return {};
    }
    return q.value(0);
}

Db::Settings testServer() {
    Db::Settings s;
    s.host = qEnvironmentVariable("LUMIVAR_TEST_FB_HOST");
    s.user = qEnvironmentVariable("LUMIVAR_TEST_FB_USER");
    s.password = qEnvironmentVariable("LUMIVAR_TEST_FB_PASSWORD");
    s.database = qEnvironmentVariable("LUMIVAR_TEST_FB_DIR");
    return s;
}

Db::Settings newServerDatabase(const QString &prefix, QString *error) {
    Db::Settings s = testServer();
    // An empty host is the single signal for "no database" here. It is returned both when no
    // server runs and, after the installer fails below, when creation failed, so callers test host
    // and read error for the reason.
    if (s.host.isEmpty()) {
        if (error)
            *error = QStringLiteral("the private Firebird server is not running (scripts/test.sh)");
        return s;
    }
    // A random 128-bit UUID (32 hex digits, no braces) in the file name keeps the databases of
    // parallel tests on the shared server from colliding.
    s.database +=
        u'/' + prefix + u'-' + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb");
    Installer::FirstUser u;
    u.passwordHash = Passwords::hash(QStringLiteral("1234"));
    if (!Installer::createMainDatabase(s, u, error))
        s.host.clear();
    return s;
}

bool twoWorkstations(const Db::Settings &s,
                     const std::function<void(int id, QSqlDatabase db)> &work) {
    return workstations(2, s, work);
}

bool workstations(int count, const Db::Settings &s,
                  const std::function<void(int id, QSqlDatabase db)> &work) {
    // connected is atomic because any workstation thread may clear it. It starts true, and a
    // single failed open makes the whole run false.
    std::atomic<bool> connected{true};
    auto workstation = [&](int id) {
        const QString name = QStringLiteral("ws%1").arg(id);
        // Each thread uses its own connection name, ws1 to wsN, because a Qt database connection
        // may only be used in the thread that opened it.
        if (!Db::open(name, s, nullptr)) {
            connected = false;
            return;
        }
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            work(id, db);
            db.close();
        }
        // db lives in the inner scope so that no QSqlDatabase handle remains when the connection
        // is removed. Otherwise Qt would warn that the connection is still in use.
        QSqlDatabase::removeDatabase(name);
    };
    std::vector<std::unique_ptr<QThread>> threads;
    for (int id = 1; id <= count; ++id)
        threads.emplace_back(QThread::create(workstation, id));
    for (auto &t : threads)
        t->start();
    bool finished = true;
    for (auto &t : threads)
        finished = t->wait(300000) && finished;
    return finished && connected;
}
