/*
 * Reads a selection a page at a time. Each call to next builds a fresh statement from the select,
 * its params, a condition picking rows after the last row's order values, the ORDER BY and a Rows
 * limit, then runs it forward only. The last row's values are kept for the next call, and a page
 * shorter than asked marks the end.
 */
#include "db/keysetpages.h"

#include "db/database.h"

#include <QSqlError>
#include <QSqlQuery>

KeysetPages::KeysetPages(QSqlDatabase db, QString select, QVariantList params, QList<Key> keys)
    : m_db(std::move(db)), m_select(std::move(select)), m_params(std::move(params)),
      m_order(std::move(keys)) {}

QString KeysetPages::orderedSelect() const {
    return m_select + m_order.orderBy();
}

bool KeysetPages::next(int n, QVector<QSqlRecord> &rows, QString *error) {
    if (m_atEnd)
        return true;
    QVariantList binds = m_params;
    QString sql = m_select;
    if (!m_last.isEmpty()) {
        const KeysetOrder::Condition after = m_order.afterAll(m_last);
        sql += QStringLiteral(" And (") + after.where + QStringLiteral(")");
        binds += after.binds;
    }
    sql += m_order.orderBy() + QStringLiteral(" Rows %1").arg(n);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    QString failure;
    if (!Db::exec(q, sql, binds, failure)) {
        if (error)
            *error = failure;
        return false;
    }
    int read = 0;
    while (q.next()) {
        rows.append(q.record());
        ++read;
    }
    // With n = 20, a 12-row page ends reading, while a full final page costs one more, empty call.
    if (read < n)
        m_atEnd = true;
    // rows may hold earlier pages, so rows.last() is this page's row only when something was read.
    if (read > 0)
        m_last = m_order.valuesOf(rows.last());
    return true;
}
