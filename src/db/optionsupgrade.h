#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Brings the rights tables of a database made by an earlier version up to the menu of
// this one: an option a menu item gained since then gets its Opcoes row, and every user
// gets an Acessos row for it, switched on for the users who hold the option it came with.
namespace OptionsUpgrade {

// Installer::upgrade runs it whenever the program connects; a database that already has
// the options is left as it is.
bool apply(QSqlDatabase db, QString *error = nullptr);
// Whether a database whose Opcoes hold these tags already has every option apply adds.
bool hasAll(const QStringList &tags);

} // namespace OptionsUpgrade
