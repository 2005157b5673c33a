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

QVector<QVector<QSqlRecord>> KeysetWindow::read(const KeysetOrder &order, const QList<Part> &parts,
                                                int groups, int n, bool &ok) {
    QVector<QVector<QSqlRecord>> rows(groups);
    if (!ok || n <= 0 || parts.isEmpty())
        return rows;
    // The order column too, which the next window starts from.
    QStringList read = m_windowColumns;
    for (const KeysetOrder::Column &c : order.columns())
        if (!read.contains(c.column))
            read << c.column;
    const QString columns = read.join(QStringLiteral(", "));
    const auto select = [&](const Part &p) {
        return QStringLiteral("SELECT FIRST %1 %2 FROM %3%4%5")
            .arg(n)
            .arg(columns, m_table,
                 p.where.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + p.where.where,
                 order.orderBy(p.reversed));
    };
    QString sql;
    QVariantList binds;
    const bool several = parts.size() > 1;
    if (!several) {
        sql = select(parts.first());
        binds = parts.first().where.binds;
    } else {
        // The steps in one read: each is still one range of an index, numbered in its own
        // order, and a workstation far from the server pays a single exchange for them all.
        QStringList branches;
        for (int i = 0; i < parts.size(); ++i) {
            branches << QStringLiteral("SELECT %1 AS PASSO, ROW_NUMBER() OVER (%2) AS N, r.* "
                                       "FROM (%3) r")
                            .arg(i)
                            .arg(order.orderBy(parts.at(i).reversed).trimmed(),
                                 select(parts.at(i)));
            binds += parts.at(i).where.binds;
        }
        sql = QStringLiteral("SELECT PASSO, %1 FROM (%2) u ORDER BY PASSO, N")
                  .arg(columns, branches.join(QStringLiteral(" UNION ALL ")));
    }
    const int nCols = int(read.size()), first = several ? 1 : 0;
    QVector<int> at(nCols);
    for (int i = 0; i < nCols; ++i)
        at[i] = m_shape.indexOf(read.at(i));
    const auto take = [&](const QSqlRecord &got) {
        const int group = several ? parts.at(got.value(0).toInt()).group : parts.first().group;
        if (rows.at(group).size() >= n)
            return true;
        QSqlRecord r = m_shape;
        for (int i = 0; i < nCols; ++i)
            r.setValue(at.at(i), got.value(first + i));
        rows[group].append(std::move(r));
        return true;
    };
    // Each window is a read of its own in the connection's kept transaction; a single
    // row (a search's first match) comes back with the answer to its execution.
    if (n == 1 && !several) {
        QSqlRecord got;
        bool found = false;
        ok = Db::KeptReads::row(m_db, sql, binds, &got, &found, &m_error);
        if (ok && found)
            take(got);
    } else {
        ok = Db::KeptReads::each(m_db, sql, binds, take, &m_error);
    }
    return rows;
}

QList<KeysetWindow::Part> KeysetWindow::partsAfter(const KeysetOrder &order, const QSqlRecord *from,
                                                   bool reversed, int group) const {
    QList<Part> parts;
    for (const KeysetOrder::Condition &step :
         order.after(from ? order.valuesOf(*from) : QVariantList{}, reversed))
        parts << Part{step, reversed, group};
    return parts;
}

QVector<QSqlRecord> KeysetWindow::fetch(const QString &orderColumn, const QString &where,
                                        const QVariantList &binds, int n, bool &ok) {
    return read(order(orderColumn), {Part{{where, binds}, false, 0}}, 1, n, ok).first();
}

// Each step is one range of one index: the rows equal to the starting value after its
// key, then the greater (or smaller) values; a run of equal values, nulls included, is
// never walked past without the key part of the index.
QVector<QSqlRecord> KeysetWindow::rowsAfter(const QString &orderColumn, const QSqlRecord *from,
                                            int n, bool &ok) {
    const KeysetOrder o = order(orderColumn);
    return read(o, partsAfter(o, from, false, 0), 1, n, ok).first();
}

QVector<QSqlRecord> KeysetWindow::rowsBefore(const QString &orderColumn, const QSqlRecord *from,
                                             int n, bool &ok) {
    const KeysetOrder o = order(orderColumn);
    QVector<QSqlRecord> rows = read(o, partsAfter(o, from, true, 0), 1, n, ok).first();
    std::reverse(rows.begin(), rows.end());
    return rows;
}

void KeysetWindow::rowsAround(const QString &orderColumn, const QSqlRecord &from, int n,
                              QVector<QSqlRecord> *before, QVector<QSqlRecord> *after, bool &ok) {
    const KeysetOrder o = order(orderColumn);
    const QVector<QVector<QSqlRecord>> rows =
        read(o, partsAfter(o, &from, true, 0) + partsAfter(o, &from, false, 1), 2, n, ok);
    *before = rows.at(0);
    std::reverse(before->begin(), before->end());
    *after = rows.at(1);
}

void KeysetWindow::rowsAroundMatch(const QString &orderColumn, const KeysetOrder::Condition &where,
                                   int n, QSqlRecord *match, bool *found,
                                   QVector<QSqlRecord> *before, QVector<QSqlRecord> *after,
                                   bool &ok) {
    // Two reads, each walking its index from a bound: the match's values become bounds
    // only as parameters. Read through one statement (the match as a table the others
    // compare with), the index walks lost their start and a keystroke on a million
    // customers took seconds.
    before->clear();
    after->clear();
    const QVector<QSqlRecord> first = fetch(orderColumn, where.where, where.binds, 1, ok);
    *found = ok && !first.isEmpty();
    if (!*found)
        return;
    *match = first.first();
    rowsAround(orderColumn, *match, n, before, after, ok);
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
