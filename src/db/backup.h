#pragma once

#include "db/database.h"

#include <QMap>
#include <QString>
#include <QStringList>

// Backups made and restored with Firebird's own gbak, online, for the embedded engine
// and for a server alike.
namespace Backup {

// Rows of every table of the database, by table name.
using Counts = QMap<QString, qint64>;
bool countRows(const Db::Settings &s, Counts *counts, QString *error);

// The name a backup made now gets in folder: Lumivar-yyyyMMdd-hhmmss.fbk.
QString defaultFile(const QString &folder);

struct Report {
    Counts counts;                // rows of the restored copy
    QStringList changedMeanwhile; // tables written by others while the copy was made
};
// Backs the database up into file, then restores the file into a temporary database
// and compares the rows of every table with the database's: a file that does not
// restore, or whose rows differ, is removed and the backup fails.
bool make(const Db::Settings &s, const QString &file, Report *report, QString *error);

// Removes the oldest backups of folder beyond the newest keep (only files named as
// defaultFile names them); returns the files removed.
QStringList prune(const QString &folder, int keep);

// The connections to the database other than the caller's own, one line each
// ("usuário em endereço (programa)"); error set when the database cannot be opened.
bool otherUsers(const Db::Settings &s, QStringList *users, QString *error);

// Restores file in place of the database: first into a new file beside it, which is
// checked; only then the database file is replaced, the old one kept beside it under
// the name returned in keptAs. Refused while anyone else uses the database, and for a
// server database whose file this machine cannot reach.
bool restore(const Db::Settings &s, const QString &file, QString *keptAs, Counts *counts,
             QString *error);

} // namespace Backup
