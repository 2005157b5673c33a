#include "db/keysetwindow.h"

#include "db/database.h"
#include "db/keptreads.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <algorithm>

KeysetWindow::KeysetWindow(QSqlDatabase db, QString table, QString key)
    : m_db(std::move(db)), m_table(std::move(table)), m_key(std::move(key)) {}

bool KeysetWindow::open(const QStringList &columns, QString *error) {
    // The shape of a whole row, blobs included, without reading any.
    if (!Db::KeptReads::shape(m_db, QStringLiteral("SELECT * FROM %1").arg(m_table), &m_shape,
                              error))
        return false;
    m_windowColumns.clear();
    m_lazyColumns.clear();
    for (const Db::Column &c : Db::columns(m_db, m_table)) {
        const bool withWindow =
            columns.isEmpty() ? !c.blob : columns.contains(c.name) || c.name == m_key;
        (withWindow ? m_windowColumns : m_lazyColumns) << c.name;
    }
    return true;
}

// The list's order is (column, key) ascending with nulls first, as the database orders
// and indexes it; the order column may hold nulls, the key never does.
KeysetOrder KeysetWindow::order(const QString &orderColumn) const {
    const KeysetOrder::Column key{m_key, m_key, false, true};
    if (orderColumn == m_key)
        return KeysetOrder({key});
    const bool text = m_shape.field(orderColumn).metaType().id() == QMetaType::QString;
    return KeysetOrder({{orderColumn, orderColumn, true, true, text}, key});
}

QVector<QSqlRecord> KeysetWindow::fetch(const KeysetOrder &order,
                                        const KeysetOrder::Condition &where, bool reversed, int n,
                                        bool &ok) {
    QVector<QSqlRecord> rows;
    if (!ok || n <= 0)
        return rows;
    // The order column too, which the next window starts from.
    QStringList read = m_windowColumns;
    for (const KeysetOrder::Column &c : order.columns())
        if (!read.contains(c.column))
            read << c.column;
    const QString sql =
        QStringLiteral("SELECT FIRST %1 %2 FROM %3%4%5")
            .arg(n)
            .arg(read.join(QStringLiteral(", ")), m_table,
                 where.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.where,
                 order.orderBy(reversed));
    const int nCols = int(read.size());
    QVector<int> at(nCols);
    for (int i = 0; i < nCols; ++i)
        at[i] = m_shape.indexOf(read.at(i));
    const auto take = [&](const QSqlRecord &got) {
        QSqlRecord r = m_shape;
        for (int i = 0; i < nCols; ++i)
            r.setValue(at.at(i), got.value(i));
        rows.append(std::move(r));
        return true;
    };
    // Each window is a read of its own in the connection's kept transaction; a single
    // row (a search's first match) comes back with the answer to its execution.
    if (n == 1) {
        QSqlRecord got;
        bool found = false;
        ok = Db::KeptReads::row(m_db, sql, where.binds, &got, &found, &m_error);
        if (ok && found)
            take(got);
    } else {
        ok = Db::KeptReads::each(m_db, sql, where.binds, take, &m_error);
    }
    return rows;
}

QVector<QSqlRecord> KeysetWindow::fetch(const QString &orderColumn, const QString &where,
                                        const QVariantList &binds, int n, bool &ok) {
    return fetch(order(orderColumn), {where, binds}, false, n, ok);
}

// Each step is one range of one index: the rows equal to the starting value after its
// key, then the greater (or smaller) values; a run of equal values, nulls included, is
// never walked past without the key part of the index.
QVector<QSqlRecord> KeysetWindow::walk(const QString &orderColumn, const QSqlRecord *from, int n,
                                       bool reversed, bool &ok) {
    const KeysetOrder o = order(orderColumn);
    QVector<QSqlRecord> rows;
    for (const KeysetOrder::Condition &step :
         o.after(from ? o.valuesOf(*from) : QVariantList{}, reversed))
        rows += fetch(o, step, reversed, n - int(rows.size()), ok);
    return rows;
}

QVector<QSqlRecord> KeysetWindow::rowsAfter(const QString &orderColumn, const QSqlRecord *from,
                                            int n, bool &ok) {
    return walk(orderColumn, from, n, false, ok);
}

QVector<QSqlRecord> KeysetWindow::rowsBefore(const QString &orderColumn, const QSqlRecord *from,
                                             int n, bool &ok) {
    QVector<QSqlRecord> rows = walk(orderColumn, from, n, true, ok);
    std::reverse(rows.begin(), rows.end());
    return rows;
}

void KeysetWindow::readLazy(QSqlRecord &row) const {
    if (m_lazyColumns.isEmpty())
        return;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                  .arg(m_lazyColumns.join(QStringLiteral(", ")), m_table, m_key));
    q.addBindValue(row.value(m_key));
    if (!q.exec() || !q.next())
        return;
    for (int i = 0; i < m_lazyColumns.size(); ++i)
        row.setValue(m_lazyColumns.at(i), q.value(i));
}
