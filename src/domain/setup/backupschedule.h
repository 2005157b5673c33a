#pragma once

#include <QString>

// The daily backup as a systemd user timer (lumivar-backup.timer, shipped in the
// package), which runs "lumivar-admin backup" every day.
namespace BackupSchedule {

inline const QString Timer = QStringLiteral("lumivar-backup.timer");

// Switches the timer on (daily) or off for this user; false, with the reason in
// Portuguese, where systemd's user manager is not there to do it.
bool set(bool daily, QString *error);

// Enables and starts, or stops and disables, a user unit; withoutSystemd is added to the
// reason when there is no systemd to ask (what to do instead).
bool switchUnit(const QString &unit, bool on, const QString &withoutSystemd, QString *error);

} // namespace BackupSchedule
