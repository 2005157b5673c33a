#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

// The order of a keyset reader: its columns, each one's direction, and where empty values
// go (an empty value is smaller than any other, as the database orders and indexes it:
// first going up, last going down). It writes the ORDER BY and the conditions that pick
// the rows after a row, so a page or a window starts where the last one ended without a
// cursor, and each step is one range of an index on the columns.
class KeysetOrder {
  public:
    // A column of the order. The last one must be unique and never empty.
    struct Column {
        QString column;         // as written in the statement, e.g. "v.DataVenda"
        QString field;          // as read back, e.g. "DATAVENDA"
        bool nullable = false;  // may hold no value
        bool ascending = false; // smallest first
        // Text: "column >= ''" picks its values (not the empty ones) by the index.
        bool text = false;
    };
    // One condition with its bound values.
    struct Condition {
        QString where; // empty: every row
        QVariantList binds;
    };

    KeysetOrder() = default;
    explicit KeysetOrder(QList<Column> columns) : m_columns(std::move(columns)) {}

    const QList<Column> &columns() const { return m_columns; }
    // reversed: the order read backwards (every direction turned).
    QString orderBy(bool reversed = false) const;
    // The row's values of the order's columns.
    QVariantList valuesOf(const QSqlRecord &row) const;
    // The rows after the row with these values (empty: every row), in order, as steps:
    // the rows of a step come before those of the next one, and each is one index range.
    QList<Condition> after(const QVariantList &from, bool reversed = false) const;
    // The same in one condition (the steps ORed), bounded on the first column where it
    // can be, so the database starts its index walk at the row.
    Condition afterAll(const QVariantList &from) const;

  private:
    QList<Column> m_columns;
};
