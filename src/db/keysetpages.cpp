#include "db/keysetpages.h"

#include "db/database.h"

#include <QSqlError>
#include <QSqlQuery>

KeysetPages::KeysetPages(QSqlDatabase db, QString select, QVariantList params, QList<Key> keys)
    : m_db(std::move(db)), m_select(std::move(select)), m_params(std::move(params)),
      m_keys(std::move(keys)) {}

QString KeysetPages::orderBy() const {
    QStringList order;
    for (const Key &k : m_keys)
        order << k.column + (k.ascending ? QStringLiteral(" Asc") : QStringLiteral(" Desc"));
    return QStringLiteral(" Order by ") + order.join(QStringLiteral(", "));
}

QString KeysetPages::orderedSelect() const {
    return m_select + orderBy();
}

// The rows after the last one read: equal on the first i columns and after it on the
// next, for some i. A bound on the first column lets the database start the index walk
// at the last row instead of reading past the rows already shown.
QString KeysetPages::after(QVariantList &binds) const {
    QStringList alternatives, equal;
    QVariantList equalBinds;
    for (int i = 0; i < m_keys.size(); ++i) {
        const Key &k = m_keys.at(i);
        const QVariant &v = m_last.at(i);
        if (!v.isNull()) {
            QString later =
                k.column + (k.ascending ? QStringLiteral(" > ?") : QStringLiteral(" < ?"));
            if (k.nullable)
                later = QStringLiteral("(%1 Or %2 Is Null)").arg(later, k.column);
            alternatives << QStringList(equal + QStringList{later}).join(QStringLiteral(" And "));
            binds << equalBinds << v;
            equal << k.column + QStringLiteral(" = ?");
            equalBinds << v;
        } else {
            // Nothing comes after an empty value in this column.
            equal << k.column + QStringLiteral(" Is Null");
        }
    }
    QString where = QStringLiteral("(") +
                    (alternatives.isEmpty() ? QStringLiteral("1 = 0")
                                            : alternatives.join(QStringLiteral(") Or ("))) +
                    QStringLiteral(")");
    const Key &first = m_keys.first();
    if (!first.nullable && !m_last.first().isNull()) {
        where = first.column +
                (first.ascending ? QStringLiteral(" >= ? And (") : QStringLiteral(" <= ? And (")) +
                where + QStringLiteral(")");
        binds.prepend(m_last.first());
    }
    return where;
}

bool KeysetPages::next(int n, QVector<QSqlRecord> &rows, QString *error) {
    if (m_atEnd)
        return true;
    QVariantList binds = m_params;
    QString sql = m_select;
    if (!m_last.isEmpty()) {
        QVariantList keyBinds;
        sql += QStringLiteral(" And (") + after(keyBinds) + QStringLiteral(")");
        binds += keyBinds;
    }
    sql += orderBy() + QStringLiteral(" Rows %1").arg(n);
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
    if (read < n)
        m_atEnd = true;
    if (read > 0) {
        const QSqlRecord &last = rows.last();
        m_last.clear();
        for (const Key &k : m_keys)
            m_last << last.value(k.field);
    }
    return true;
}
