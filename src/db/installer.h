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

// Runs DDL and seed statements on an open connection.
bool runStatements(QSqlDatabase db, const QStringList &statements, QString *error);
// Adds a user with the given protected password and one right row per option,
// every one enabled.
bool addUserWithAllRights(QSqlDatabase db, const FirstUser &user, QString *error);

} // namespace Installer
