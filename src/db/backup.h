#pragma once

#include "db/database.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

// Backups made and restored with Firebird's own gbak, online, for the embedded engine
// and for a server alike.
namespace Backup {

// What a database holds, as a restore shows it before replacing one with another.
struct Shop {
    QString company; // Config.EMPRESA
    qint64 customers = 0, purchases = 0;
};
bool describe(const Db::Settings &s, Shop *shop, QString *error);

// What a long run listens to: stop, once set (by a signal, say), ends it at the next
// safe point, taking back the files it had begun; say receives each step as it starts.
struct Control {
    const std::atomic_bool *stop = nullptr;
    std::function<void(const QString &)> say;
    // Asked by a restore, with the database and the checked copy, before the swap;
    // false keeps the database as it is.
    std::function<bool(const Shop &database, const Shop &copy)> confirm;
    bool stopped() const { return stop && stop->load(); }
};

// The message of a run ended by Control::stop.
inline const QString InterruptedMessage =
    QStringLiteral("interrompida a pedido; nada foi alterado e nenhum arquivo ficou pela metade.");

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
// The file is readable by its owner only from its first byte, and a folder it needs is
// made so too: it holds every customer's personal data and the users' password hashes.
bool make(const Db::Settings &s, const QString &file, Report *report, QString *error,
          const Control &control = {});

// Makes folder (or narrows an existing one) readable by its owner only.
bool privateFolder(const QString &folder, QString *error);

// Removes the oldest backups of folder beyond the newest keep (only files named as
// defaultFile names them); returns the files removed.
QStringList prune(const QString &folder, int keep);

// The connections to the database other than the caller's own, one line each
// ("usuário em endereço (programa)"); error set when the database cannot be opened.
bool otherUsers(const Db::Settings &s, QStringList *users, QString *error);

// How many databases a restore replaced are kept beside it.
constexpr int KeptDatabases = 3;

// The name under which a restore at the time at keeps the database it replaces, beside it
// ("Lumivar.antes-20260310-101500-042.fdb"): one no file has yet.
QString keptName(const QString &database, QDateTime at);

// Restores file in place of the database: first into a new file beside it, which is
// checked; only then the database file is replaced, the old one kept beside it under
// the name returned in keptAs. Refused while anyone else uses the database, and for a
// server database whose file this machine cannot reach. The database is shut down
// (no one may connect) from the check of its users to the replacement, so that nothing
// is written to the file being replaced; the kept file is brought back online.
// Only the newest KeptDatabases of the files it keeps stay; the others are removed
// and named in removed.
bool restore(const Db::Settings &s, const QString &file, QString *keptAs, Counts *counts,
             QString *error, const Control &control = {}, QStringList *removed = nullptr);

// Restores file into a new database, target (which must not exist yet), checked as
// restore() checks it; nothing is left behind when it fails.
bool restoreNew(const Db::Settings &target, const QString &file, Counts *counts, QString *error,
                const Control &control = {});

} // namespace Backup
