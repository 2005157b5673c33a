#include "db/keysetorder.h"

#include <functional>

namespace {
QString notNull(const KeysetOrder::Column &c) {
    // Every text is at least the empty text, so this bound skips the nulls in the index.
    return c.column + (c.text ? QStringLiteral(" >= ''") : QStringLiteral(" IS NOT NULL"));
}

// The conditions, in order, for the values after v of one column; v is a bound value or
// an expression, empty when null says so.
QList<KeysetOrder::Condition> later(const KeysetOrder::Column &c, bool null,
                                    const KeysetOrder::Condition &v, bool ascending) {
    if (ascending) {
        if (null)
            return {{notNull(c), {}}};
        return {{c.column + QStringLiteral(" > ") + v.where, v.binds}};
    }
    // Nothing comes after an empty value going down.
    if (null)
        return {};
    if (!c.nullable)
        return {{c.column + QStringLiteral(" < ") + v.where, v.binds}};
    // Bounded below too for text: a descending walk would otherwise go on through the
    // nulls, which the index keeps past the smallest value.
    return {{c.column + QStringLiteral(" < ") + v.where +
                 (c.text ? QStringLiteral(" AND ") + notNull(c) : QString()),
             v.binds},
            {c.column + QStringLiteral(" IS NULL"), {}}};
}

// The rows after a row as steps (see KeysetOrder::after): null(j) tells whether the row's
// value of column j is empty, value(j) gives it as SQL.
QList<KeysetOrder::Condition>
stepsAfter(const QList<KeysetOrder::Column> &columns, const std::function<bool(qsizetype)> &null,
           const std::function<KeysetOrder::Condition(qsizetype)> &value, bool reversed) {
    // Equal on the first i columns and after the row on the next: the deepest tie first.
    QList<KeysetOrder::Condition> steps;
    for (qsizetype i = columns.size() - 1; i >= 0; --i) {
        QStringList equal;
        QVariantList binds;
        for (qsizetype j = 0; j < i; ++j) {
            if (null(j)) {
                equal << columns.at(j).column + QStringLiteral(" IS NULL");
            } else {
                const KeysetOrder::Condition v = value(j);
                equal << columns.at(j).column + QStringLiteral(" = ") + v.where;
                binds << v.binds;
            }
        }
        const KeysetOrder::Column &c = columns.at(i);
        for (const KeysetOrder::Condition &l :
             later(c, null(i), null(i) ? KeysetOrder::Condition{} : value(i),
                   c.ascending != reversed))
            steps << KeysetOrder::Condition{
                QStringList(equal + QStringList{l.where}).join(QStringLiteral(" AND ")),
                binds + l.binds};
    }
    return steps;
}
} // namespace

QString KeysetOrder::orderBy(bool reversed) const {
    QStringList order;
    for (const Column &c : m_columns)
        order << c.column +
                     (c.ascending != reversed ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    return QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
}

QVariantList KeysetOrder::valuesOf(const QSqlRecord &row) const {
    QVariantList values;
    for (const Column &c : m_columns)
        values << row.value(c.field);
    return values;
}

QList<KeysetOrder::Condition> KeysetOrder::after(const QVariantList &from, bool reversed) const {
    if (m_columns.isEmpty())
        return {};
    if (from.isEmpty()) {
        // From the start: the empty values of the first column apart from the others, so
        // that each step is one range of the index.
        const Column &first = m_columns.first();
        if (!first.nullable)
            return {Condition{}};
        const Condition nulls{first.column + QStringLiteral(" IS NULL"), {}};
        const Condition values{notNull(first), {}};
        return first.ascending != reversed ? QList<Condition>{nulls, values}
                                           : QList<Condition>{values, nulls};
    }
    return stepsAfter(
        m_columns, [&](qsizetype j) { return from.at(j).isNull(); },
        [&](qsizetype j) {
            return Condition{QStringLiteral("?"), {from.at(j)}};
        },
        reversed);
}

QList<KeysetOrder::Condition> KeysetOrder::afterRowOf(const QString &source, bool reversed) const {
    // The row's emptiness is not known when the statement is written: the steps for each
    // case, each behind a test of it that the database answers once. No case holds
    // without the row, so nothing is read when there is none.
    QList<qsizetype> nullable;
    for (qsizetype j = 0; j < m_columns.size(); ++j)
        if (m_columns.at(j).nullable)
            nullable << j;
    QList<Condition> steps;
    for (int mask = 0; mask < (1 << nullable.size()); ++mask) {
        QStringList emptiness;
        for (qsizetype k = 0; k < nullable.size(); ++k)
            emptiness << m_columns.at(nullable.at(k)).field +
                             ((mask >> k) & 1 ? QStringLiteral(" IS NULL")
                                              : QStringLiteral(" IS NOT NULL"));
        const QString guard = emptiness.isEmpty()
                                  ? QString()
                                  : QStringLiteral(" AND EXISTS (SELECT * FROM %1 WHERE %2)")
                                        .arg(source, emptiness.join(QStringLiteral(" AND ")));
        for (const Condition &step : stepsAfter(
                 m_columns,
                 [&](qsizetype j) {
                     const qsizetype k = nullable.indexOf(j);
                     return k >= 0 && ((mask >> k) & 1);
                 },
                 [&](qsizetype j) {
                     return Condition{
                         QStringLiteral("(SELECT %1 FROM %2)").arg(m_columns.at(j).field, source),
                         {}};
                 },
                 reversed))
            steps << Condition{step.where + guard, step.binds};
    }
    return steps;
}

KeysetOrder::Condition KeysetOrder::afterAll(const QVariantList &from) const {
    const QList<Condition> steps = after(from);
    Condition all;
    QStringList alternatives;
    for (const Condition &s : steps) {
        alternatives << (s.where.isEmpty() ? QStringLiteral("1 = 1") : s.where);
        all.binds << s.binds;
    }
    all.where = QStringLiteral("(") +
                (alternatives.isEmpty() ? QStringLiteral("1 = 0")
                                        : alternatives.join(QStringLiteral(") OR ("))) +
                QStringLiteral(")");
    if (m_columns.isEmpty() || from.isEmpty())
        return all;
    const Column &first = m_columns.first();
    if (!first.nullable && !from.first().isNull()) {
        all.where =
            first.column +
            (first.ascending ? QStringLiteral(" >= ? AND (") : QStringLiteral(" <= ? AND (")) +
            all.where + QStringLiteral(")");
        all.binds.prepend(from.first());
    }
    return all;
}
