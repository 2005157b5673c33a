#pragma once

#include <QLoggingCategory>
#include <QString>

// The program's log: every qDebug/qInfo/qWarning/qCritical of the process, with its time,
// the workstation and the user, appended to Logs/lumivar.log in the installation folder
// (kept to a few files of limited size). Lines wait in memory until the installation has
// its Config.ini: the log never makes the folder, nor keeps a half-made one alive.
Q_DECLARE_LOGGING_CATEGORY(lcProgram)

namespace Log {

// Installs the message handler for program ("lumivar", "lumivar-admin"); messages still
// reach the handler that was there before (standard error, or a test's).
void install(const QString &program);
// The program's user once signed in, written beside the system's user.
void setUser(const QString &code);

QString file();
// The system's user running the process (its login name, or its number).
QString systemUserName();
// A log file grows to maxBytes, then becomes lumivar.log.1 (.1 becomes .2 ...), and
// only keptFiles old files remain.
inline constexpr qint64 maxBytes = 1024 * 1024;
inline constexpr int keptFiles = 4;

// A database message without the values it may quote (a refused key's value can be a
// customer's card or document).
QString withoutValues(const QString &databaseMessage);

} // namespace Log
