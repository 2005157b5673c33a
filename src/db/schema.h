#pragma once

#include <QString>
#include <QStringList>

// The database's tables, keys, indexes, generators and seed rows.
namespace Schema {

// DDL statements, in the order they must run.
QStringList mainDdl();
// The ranking's and the birthday list's work tables, private to each connection.
QStringList perConnectionWorkTables();
// Seed rows of the main database (reference tables, options, settings row).
QStringList mainSeed();
// DDL of the postal-code directory (CEP.fdb).
QStringList cepDdl();

struct MenuOption {
    const char *opcao;
    const char *descricao;
    int tag;
};
// One option per rights-controlled menu item (tag not 0).
const QList<MenuOption> &menuOptions();

} // namespace Schema
