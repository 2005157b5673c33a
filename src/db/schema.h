#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The database's tables, keys, indexes, generators and seed rows.
namespace Schema {

// The version of the tables this program makes and uses. A database keeps its own in
// the table Lumivar (key VERSAO); one made before that table existed is version 1.
inline constexpr int Version = 11;

// DDL statements, in the order they must run.
QStringList mainDdl();
// The ranking's and the birthday list's work tables, private to each connection.
QStringList perConnectionWorkTables();
// Seed rows of the main database (reference tables, options, settings row).
QStringList mainSeed();
// What brings a version 1 database to this version.
QStringList upgradeFrom1();
// What brings a version 2 database (no per-connection work tables) to this version.
QStringList upgradeFrom2();
// What brings a version 3 database (one-column indexes for the customer search) to this
// version.
QStringList upgradeFrom3();
// What brings a version 4 database (no record of what was done with personal data) to
// this version.
QStringList upgradeFrom4();
// What brings a version 5 database (one shop only: rows without their branch) to this
// version.
QStringList upgradeFrom5();
// What brings a version 6 database (credits, debits and redemptions written statement by
// statement) to this version.
QStringList upgradeFrom6();
// What brings a version 7 database (the ranking's work tables keyed by card) to this
// version.
QStringList upgradeFrom7();
// What brings a version 8 database (purchases typed only, never taken from a fiscal
// receipt) to this version.
QStringList upgradeFrom8();
// What brings a version 9 database (points that never expire) to this version.
QStringList upgradeFrom9();
// What brings a version 10 database (a purchase kept at a workstation could be stored
// twice) to this version.
QStringList upgradeFrom10();
// DDL of the postal-code directory (CEP.fdb).
QStringList cepDdl();
// DDL of a workstation's store of the purchases taken while the server was away
// (Database/Pendentes.fdb).
QStringList pendingDdl();

struct MenuOption {
    const char *opcao;
    const char *descricao;
    int tag;
};
// One option per rights-controlled menu item (tag not 0).
const QList<MenuOption> &menuOptions();

} // namespace Schema
