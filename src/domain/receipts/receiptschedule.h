#pragma once

#include <QString>

// Receipts taken as the till writes them: a systemd user timer per folder
// (lumivar-receipts@.timer, shipped in the package) runs "lumivar-admin receipts-import"
// on it every five minutes. Off until switched on, as the daily backup.
namespace ReceiptSchedule {

// The timer's instance for a folder, escaped as systemd-escape --path does
// ("/srv/caixa 1" -> "lumivar-receipts@srv-caixa\x201.timer").
QString timerFor(const QString &absoluteFolder);

bool set(const QString &folder, bool on, QString *error);

} // namespace ReceiptSchedule
