#pragma once

#include "db/choices.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// The "Loja" choice of the reports: every branch, or one branch's rows.
namespace Branches {

// The branches the workstations announced, by code, each shown as "code - name".
bool list(QSqlDatabase db, QList<Choice> *out, QString *error);

// Keeps a period's selection (whose first "BETWEEN ? AND ?" bounds the period of a table
// with CODLOJA) to one branch's rows: the condition follows the period and the branch
// joins the binds at its place. An empty branch keeps every row.
void restrict(QString &sql, QVariantList &binds, const QString &branch);

} // namespace Branches
