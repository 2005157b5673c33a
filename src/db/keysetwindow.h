#pragma once

#include "db/keysetorder.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>
#include <QVector>

// The reader of a list too large to hold: the rows of one table in the order of one
// column and the key (ascending, empty values first), read a few at a time after or
// before a row by keyset queries, each one range of an index on (column, key). The
// columns a window shows are read with its rows; the others (blobs at least) a row at a
// time when one is asked for.
class KeysetWindow {
  public:
    KeysetWindow(QSqlDatabase db, QString table, QString key);

    // The same list read through another connection (e.g. a background reader's).
    void setDatabase(QSqlDatabase db) { m_db = std::move(db); }
    // Reads the table's shape. columns: those read with every row (empty: all but
    // blobs); the key is always read. False with the database's message.
    bool open(const QStringList &columns, QString *error);
    // Every column of the table, empty.
    const QSqlRecord &shape() const { return m_shape; }
    bool isLazy(const QString &column) const { return m_lazyColumns.contains(column); }

    // Up to n rows after / before a row (nullptr: from the start / the end) in the order
    // of orderColumn and the key, returned in that order; ok false on a database error
    // (lastError), and then nothing more is read.
    QVector<QSqlRecord> rowsAfter(const QString &orderColumn, const QSqlRecord *from, int n,
                                  bool &ok);
    QVector<QSqlRecord> rowsBefore(const QString &orderColumn, const QSqlRecord *from, int n,
                                   bool &ok);
    // Both at once, in one read: up to n rows before and n after the row.
    void rowsAround(const QString &orderColumn, const QSqlRecord &from, int n,
                    QVector<QSqlRecord> *before, QVector<QSqlRecord> *after, bool &ok);
    // The first row matching where in the list's order (where tests the order column) and
    // up to n rows before and after it; found false when none matches.
    void rowsAroundMatch(const QString &orderColumn, const KeysetOrder::Condition &where, int n,
                         QSqlRecord *match, bool *found, QVector<QSqlRecord> *before,
                         QVector<QSqlRecord> *after, bool &ok);
    // Up to n rows matching where, in the list's order.
    QVector<QSqlRecord> fetch(const QString &orderColumn, const QString &where,
                              const QVariantList &binds, int n, bool &ok);
    // Fills the columns not read with the row.
    void readLazy(QSqlRecord &row) const;
    QString lastError() const { return m_error; }

  private:
    KeysetOrder order(const QString &orderColumn) const;
    // A step of a read: its rows go to group, in the order's direction or reversed.
    struct Part {
        KeysetOrder::Condition where;
        bool reversed = false;
        int group = 0;
    };
    // The steps after a row (nullptr: from the start), as parts of one group.
    QList<Part> partsAfter(const KeysetOrder &order, const QSqlRecord *from, bool reversed,
                           int group) const;
    // The first n rows of each group, in its order (the rows of a step before the next
    // one's), all in one read.
    QVector<QVector<QSqlRecord>> read(const KeysetOrder &order, const QList<Part> &parts,
                                      int groups, int n, bool &ok);

    QSqlDatabase m_db;
    QString m_table;
    QString m_key;
    QSqlRecord m_shape;          // every column of the table
    QStringList m_windowColumns; // the columns read with the rows
    QStringList m_lazyColumns;   // the others, read per row
    QString m_error;
};
