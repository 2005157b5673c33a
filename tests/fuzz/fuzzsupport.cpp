/*
 * Backs the shared harness helpers with a process-wide temporary folder that becomes LUMIVAR_HOME,
 * a single application object, and a main database made by the installer on first use. start()
 * must run before anything reads LUMIVAR_HOME. database() builds its connection once inside a
 * static initialiser, and later calls only look it up by name. Any setup failure goes through
 * fail(), which prints what failed and aborts the process.
 */
#include "fuzzsupport.h"

#include "db/database.h"
#include "db/installer.h"
#include "domain/security/passwords.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdlib>

namespace Fuzz {

namespace {
QTemporaryDir &folder() {
    // A function-local static, so the folder is made on first use and removed when the process
    // exits; XXXXXX becomes a unique suffix.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/lumivar-fuzz-XXXXXX"));
    return dir;
}
} // namespace

void start() {
    static bool started = false;
    if (started)
        return;
    started = true;
    // argc and argv are static because QCoreApplication keeps referring to them for its whole
    // life.
    static int argc = 1;
    static char name[] = "lumivar-fuzz";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    qputenv("LUMIVAR_HOME", folder().path().toUtf8());
    // Millions of inputs: the program's log lines would drown the fuzzer's own.
    if (qEnvironmentVariableIsEmpty("LUMIVAR_FUZZ_VERBOSE"))
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

QString home() {
    return folder().path();
}

QSqlDatabase database() {
    static const QString name = [] {
        Db::Settings s;
        s.database = home() + QStringLiteral("/Lumivar.fdb");
        s.user = QStringLiteral("SYSDBA");
        Installer::FirstUser user;
        user.passwordHash = Passwords::hash(QStringLiteral("1234"));
        QString error;
        if (!Installer::createMainDatabase(s, user, &error) ||
            !Db::open(QStringLiteral("fuzz"), s, &error))
            fail("database", error);
        return QStringLiteral("fuzz");
    }();
    // The connection was opened in the initialiser, so passing false only looks it up and never
    // reopens it.
    return QSqlDatabase::database(name, false);
}

void fail(const char *what, const QString &detail) {
    QTextStream(stderr) << "fuzz check failed: " << what << ": " << detail << Qt::endl;
    std::abort();
}

} // namespace Fuzz
