#include "db/choices.h"

#include "db/keptreads.h"

namespace Db {

bool choices(QSqlDatabase db, const QString &sql, const QString &shownColumn,
             const QString &codeColumn, QList<Choice> *out, QString *error) {
    out->clear();
    // Lists a window opens with: read in the kept transaction, without a start and commit.
    QVector<QSqlRecord> rows;
    if (!KeptReads::select(db, sql, {}, &rows, error))
        return false;
    for (const QSqlRecord &r : std::as_const(rows))
        out->append({r.value(shownColumn).toString(), r.value(codeColumn)});
    return true;
}

} // namespace Db
