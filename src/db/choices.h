#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// One entry of a drop-down list read from a table: the text shown and the code stored.
struct Choice {
    QString text;
    QVariant code;
};

namespace Db {
// Runs sql and gives one choice per row (shownColumn, codeColumn); false with the
// database's message when the statement fails.
bool choices(QSqlDatabase db, const QString &sql, const QString &shownColumn,
             const QString &codeColumn, QList<Choice> *out, QString *error = nullptr);
} // namespace Db
