#pragma once

#include "db/keysetorder.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <QVector>

// The rows of a large ordered selection, read a page at a time. Each page is a
// statement of its own that starts after the last row read, by the values of the
// order's columns, so no cursor or transaction stays open while the user looks, a
// page costs the same at the end as at the start, and no row is read twice.
class KeysetPages {
  public:
    // A column of the order, newest (largest) first unless ascending (e.g. a position).
    // The last one must be unique and never empty; an empty value comes after every other
    // going down.
    using Key = KeysetOrder::Column;

    // select: the statement without its order, ending in a WHERE clause that params
    // fill in.
    KeysetPages(QSqlDatabase db, QString select, QVariantList params, QList<Key> keys);

    // Reads up to n more rows into rows (appended); false with the database's message.
    bool next(int n, QVector<QSqlRecord> &rows, QString *error);
    // Every row was read.
    bool atEnd() const { return m_atEnd; }
    // The whole statement in the order of the pages (e.g. for a report of every row).
    QString orderedSelect() const;
    const QVariantList &params() const { return m_params; }

  private:
    QSqlDatabase m_db;
    QString m_select;
    QVariantList m_params;
    KeysetOrder m_order;
    QVariantList m_last; // the order's values of the last row read
    bool m_atEnd = false;
};
