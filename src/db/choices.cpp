#include "db/choices.h"

#include "db/database.h"

#include <QSqlQuery>

namespace Db {

bool choices(QSqlDatabase db, const QString &sql, const QString &shownColumn,
             const QString &codeColumn, QList<Choice> *out, QString *error) {
    out->clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString err;
    if (!exec(q, sql, {}, err)) {
        if (error)
            *error = err;
        return false;
    }
    while (q.next())
        out->append({q.value(shownColumn).toString(), q.value(codeColumn)});
    return true;
}

} // namespace Db
