/*
 * Lists the branches for the reports' choice and narrows a report's SQL to one branch by adding a
 * condition right after its period.
 */
#include "domain/reports/branches.h"

namespace Branches {

bool list(QSqlDatabase db, QList<Choice> *out, QString *error) {
    return Db::choices(db,
                       QStringLiteral("SELECT CODLOJA, CODLOJA || COALESCE(' - ' || NOME, '') AS "
                                      "TEXTO FROM Lojas ORDER BY CODLOJA"),
                       QStringLiteral("TEXTO"), QStringLiteral("CODLOJA"), out, error);
}

void restrict(QString &sql, QVariantList &binds, const QString &branch) {
    if (branch.isEmpty())
        return;
    static const QString period = QStringLiteral("BETWEEN ? AND ?");
    const qsizetype at = sql.indexOf(period, 0, Qt::CaseInsensitive);
    Q_ASSERT(at >= 0);
    const qsizetype end = at + period.size();
    // The placeholders up to the period's end fix the branch bind's place. For "WHERE A = ? AND D
    // BETWEEN ? AND ?" the count is 3, so the branch becomes the fourth bind. qMin keeps the
    // insert inside a shorter list.
    const qsizetype before = sql.left(end).count(u'?');
    sql.insert(end, QStringLiteral(" AND CODLOJA = ?"));
    binds.insert(qMin(before, binds.size()), branch);
}

} // namespace Branches
