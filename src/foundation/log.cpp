/*
 * Routes every Qt message through one handler that writes a line to Logs/lumivar.log and passes
 * warnings and worse to the previous handler. install must run first to record the program and
 * install the handler. setUser adds a program user's code to later lines. The mutex guards the
 * names and the writes. Lines that arrive before Config.ini exists wait in pending and are written
 * ahead of the next line once it does.
 */
#include "foundation/log.h"

#include "foundation/installation.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcProgram, "lumivar")

namespace Log {

namespace {
QMutex mutex;
QtMessageHandler previous = nullptr;
QString programName, systemUser, programUser;

QString typeName(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("DEBUG");
    case QtInfoMsg:
        return QStringLiteral("INFO");
    case QtWarningMsg:
        return QStringLiteral("AVISO");
    case QtCriticalMsg:
        return QStringLiteral("ERRO");
    case QtFatalMsg:
        return QStringLiteral("FATAL");
    }
    return {};
}

// The oldest copy is removed, each numbered copy moves up by one and the live file becomes ".1".
// Counting down means no rename lands on a copy not yet moved.
void rotate(const QString &path) {
    QFile::remove(path + QStringLiteral(".%1").arg(keptFiles));
    for (int i = keptFiles - 1; i >= 1; --i)
        QFile::rename(path + QStringLiteral(".%1").arg(i), path + QStringLiteral(".%1").arg(i + 1));
    QFile::rename(path, path + QStringLiteral(".1"));
}

// Lines written before the installation exists (a first start, an init that fails and
// takes back its folder) wait here for it.
QStringList pending;

void write(const QString &line) {
    // The folder belongs to the installation; only Logs/ is the log's to make, once
    // Config.ini says the installation is whole.
    if (!QFileInfo::exists(Installation::configIni())) {
        // Past 500 waiting lines, new ones are dropped.
        if (pending.size() < 500)
            pending << line;
        return;
    }
    const QString path = file();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The size is checked before each line, so a file can pass maxBytes by one line before it is
    // rotated.
    if (QFileInfo(path).size() >= maxBytes)
        rotate(path);
    // Opened for each line in append mode: lumivar and lumivar-admin may share the file.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    // Waiting lines go first so the order stays as they arrived. If the open fails, they keep
    // waiting and the current line is lost.
    for (const QString &p : std::as_const(pending))
        f.write(p.toUtf8());
    pending.clear();
    f.write(line.toUtf8());
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    {
        const QMutexLocker lock(&mutex);
        const QString user =
            programUser.isEmpty() ? systemUser : systemUser + QLatin1Char('/') + programUser;
        QString text = message;
        // Newlines are replaced so each message stays on one log line.
        text.replace(QLatin1Char('\n'), QStringLiteral(" | "));
        // Time with milliseconds, host, system user (with "/code" when a program user is set),
        // program[pid], level, category and message.
        write(QStringLiteral("%1 %2 %3 %4[%5] %6 %7: %8\n")
                  .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs),
                       QSysInfo::machineHostName(), user, programName, QString::number(::getpid()),
                       typeName(type),
                       QString::fromLatin1(context.category ? context.category : "default"), text));
    }
    // The terminal keeps only what needs attention; lumivar-admin's answers stay clean.
    if (previous && type != QtDebugMsg && type != QtInfoMsg)
        previous(type, context, message);
}
} // namespace

QString systemUserName() {
    const passwd *pw = ::getpwuid(::getuid());
    // The numeric uid is used when the system has no account entry for it.
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(::getuid());
}

QString file() {
    return Installation::file(QStringLiteral("Logs/lumivar.log"));
}

void install(const QString &program) {
    if (!programName.isEmpty())
        return;
    {
        const QMutexLocker lock(&mutex);
        programName = program;
        systemUser = systemUserName();
    }
    previous = qInstallMessageHandler(handler);
}

void setUser(const QString &code) {
    const QMutexLocker lock(&mutex);
    programUser = code;
}

QString withoutValues(const QString &databaseMessage) {
    // Drops everything from "Problematic key value is" to the end, in any case and across line
    // breaks, so the key's values stay out of the log.
    static const QRegularExpression value(QStringLiteral("Problematic key value is .*$"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    return QString(databaseMessage).remove(value).trimmed();
}

} // namespace Log
