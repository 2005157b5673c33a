#include "db/keysetorder.h"

namespace {
QString notNull(const KeysetOrder::Column &c) {
    // Every text is at least the empty text, so this bound skips the nulls in the index.
    return c.column + (c.text ? QStringLiteral(" >= ''") : QStringLiteral(" IS NOT NULL"));
}

// The conditions, in order, for the values after v of one column.
QList<KeysetOrder::Condition> later(const KeysetOrder::Column &c, const QVariant &v,
                                    bool ascending) {
    if (ascending) {
        if (v.isNull())
            return {{notNull(c), {}}};
        return {{c.column + QStringLiteral(" > ?"), {v}}};
    }
    // Nothing comes after an empty value going down.
    if (v.isNull())
        return {};
    if (!c.nullable)
        return {{c.column + QStringLiteral(" < ?"), {v}}};
    // Bounded below too for text: a descending walk would otherwise go on through the
    // nulls, which the index keeps past the smallest value.
    return {{c.text ? c.column + QStringLiteral(" < ? AND ") + notNull(c)
                    : c.column + QStringLiteral(" < ?"),
             {v}},
            {c.column + QStringLiteral(" IS NULL"), {}}};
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
    // Equal on the first i columns and after the row on the next: the deepest tie first.
    QList<Condition> steps;
    for (qsizetype i = m_columns.size() - 1; i >= 0; --i) {
        QStringList equal;
        QVariantList binds;
        for (qsizetype j = 0; j < i; ++j) {
            const QVariant &v = from.at(j);
            if (v.isNull()) {
                equal << m_columns.at(j).column + QStringLiteral(" IS NULL");
            } else {
                equal << m_columns.at(j).column + QStringLiteral(" = ?");
                binds << v;
            }
        }
        const Column &c = m_columns.at(i);
        for (const Condition &l : later(c, from.at(i), c.ascending != reversed))
            steps << Condition{
                QStringList(equal + QStringList{l.where}).join(QStringLiteral(" AND ")),
                binds + l.binds};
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
