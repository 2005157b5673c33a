#pragma once

#include "db/backup.h"
#include "db/database.h"

#include <QString>
#include <QStringList>

// Making a new installation on this workstation: a new programme, a workstation joined to
// the shop's server, or a programme restored from a backup. lumivar-admin and the first
// start of the program both run these, so the two make the same installation. Config.ini
// is written last: an installation exists only once it is whole, and a failure takes back
// whatever had been made.
namespace InstallationSetup {

enum class Outcome {
    Done,
    Refused, // what was asked cannot be used (a path, a name); nothing was tried
    Failed,  // a step failed; what had been made was taken back
};

struct Result {
    Outcome outcome = Outcome::Failed;
    QString error;        // Portuguese, for the user
    QStringList notes;    // steps told along the way ("CEP.fdb já existe; mantido.")
    QStringList warnings; // what the installation lacks but works without (the manual)
    bool ok() const { return outcome == Outcome::Done; }
};

// Where the new installation's databases are: an empty host keeps them in the
// installation folder, opened by the embedded engine.
struct Location {
    Db::Settings database;
    QString cep; // empty: the default beside the database (or in the folder)
};

// The branch this workstation belongs to (Config.ini section Loja); empty: a single shop.
// cnpj, when given, is written to the branch's row (Lojas.CNPJ): its fiscal receipts count.
struct Shop {
    QString code, name;
    QString cnpj;
};

// The message that an installation is here already (Config.ini), else empty.
QString alreadyInstalled();

// The host as Config.ini keeps it: "server" or "server/port" (3050 is left out).
QString hostWithPort(const QString &server, const QString &port);

struct NewProgramme {
    Location where;
    QString initialPassword; // empty: one is generated
    // Set by create(): the first user and the password to give them.
    QString firstUserCode, firstUserName;
    bool passwordGenerated = false;
};
// lumivar-admin init: the folder, the database with its first user and the initial
// password, the postal-code directory (kept when it exists), Config.ini.
Result create(NewProgramme &programme);

// lumivar-admin join: checks that the server's database is a Lumivar database this
// program can use, then writes the owner-only account file and Config.ini. The database
// is changed only by a branch CNPJ given. customers gets its number of customers.
Result join(const Location &where, const Shop &shop, qint64 *customers);

// A new installation whose database is the backup file restored (embedded, in the
// installation folder), checked as a restore checks it.
Result restore(const QString &backupFile, Backup::Counts *counts,
               const Backup::Control &control = {});

} // namespace InstallationSetup
