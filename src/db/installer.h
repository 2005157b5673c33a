#pragma once

#include "db/database.h"

#include <QString>

// Creates the databases of an installation. Used by lumivar-admin and by the tests,
// so that every test database is made exactly as a shop's is.
namespace Installer {

struct FirstUser {
    QString code = QStringLiteral("ADM");
    QString name = QStringLiteral("ADMINISTRADOR");
    QString passwordHash; // protected form
};

// Creates the main database with every table, generator and seed row, and the first
// user with every right. Never touches an existing database.
bool createMainDatabase(const Db::Settings &s, const FirstUser &user, QString *error);
// Creates an empty postal-code directory.
bool createCepDatabase(const Db::Settings &s, QString *error);

// Creates a workstation's store of kept purchases (embedded, owner-only, forced writes).
bool createPendingDatabase(const QString &path, QString *error);

// Runs DDL and seed statements on an open connection.
bool runStatements(QSqlDatabase db, const QStringList &statements, QString *error);
// Adds a user with the given protected password and one right row per option,
// every one enabled.
bool addUserWithAllRights(QSqlDatabase db, const FirstUser &user, QString *error);

// The version of a database's tables (Schema::Version for this program's own), 1 for
// one made before the version was kept, 0 when it holds no Lumivar tables; -1 when it
// could not be read (error set).
int schemaVersion(QSqlDatabase db, QString *error);
// Checks that this program can use the database; the message says why not.
bool checkUsable(QSqlDatabase db, QString *error);
// Brings a database of an earlier version up to this program's and records which
// program did it (ProgramKey). The program calls it when it connects; joining a
// workstation never changes the database. It waits for no one: while another program is
// connected it changes nothing and names who is; every step is skipped when already
// done, so an upgrade that stopped half-way runs again at the next start.
bool upgrade(QSqlDatabase db, QString *error);
// The key of the shared value naming the program version that made or last upgraded the
// database, so that an older program can say which one to install.
inline const QString ProgramKey = QStringLiteral("PROGRAMA");

// The other connections to db's database, one line each (user, address, program), as
// the restore and the upgrade name them.
bool otherAttachments(QSqlDatabase db, QStringList *lines, QString *error);

// Records the branch of the connection (Db::branch) and its name in Lojas, so that the
// reports offer it; writes only when the row is missing or names it otherwise.
bool registerBranch(QSqlDatabase db, const QString &name, QString *error);

// A value every workstation of the database shares (empty when not set).
QString sharedValue(QSqlDatabase db, const QString &key);
bool setSharedValue(QSqlDatabase db, const QString &key, const QString &value, QString *error);
bool removeSharedValue(QSqlDatabase db, const QString &key, QString *error);

} // namespace Installer
