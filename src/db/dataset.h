#pragma once

#include "db/database.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class KeysetWindow;
class RowWriter;

// The rows of one query with a current row and the browse / insert / edit states of
// a data-aware window. Writes are parameterised statements on one table; an update
// or delete finds its row by the key and the values read before, so a row that
// another workstation changed in the meantime is reported instead of overwritten.
class DataSet : public QObject {
    Q_OBJECT
  public:
    enum State { Inactive, Browse, Insert, Edit };
    enum class GeneratorTiming { OnAppend, OnPostWhenEmpty };
    struct Bookmark {
        QVariantList key;
        int position = -1;
    };

    DataSet(QSqlDatabase db, QString table, QObject *parent = nullptr);
    ~DataSet() override;

    // Columns that identify a row of the table (the primary key).
    void setKeyColumns(const QStringList &columns) { m_keys = upper(columns); }
    // Fill a column from a generator when a row is appended or written.
    void setGenerator(const QString &column, const QString &generator, GeneratorTiming when);

    // Runs the SELECT (with bound parameters) and loads every row; the current row
    // becomes the first. A failure leaves the set closed and returns false.
    bool open(const QString &select, const QVariantList &params = {});
    // A list too large to hold (the customers): only a window of rows around the current
    // one is held, in the order of one column and the key (one key column, set before),
    // read from the table by keyset queries that an index on (column, key) in each
    // direction answers at once. Opens on the first rows in key order. Moving past
    // either end of the window reads the rows there; sortBy, locate, seek, first, last
    // and gotoBookmark read a new window around their row, so rows changed elsewhere
    // show their new values. count() and row numbers are those of the window; filters
    // are not offered. columns: those read with every window (a grid's; empty: all but
    // blobs); the others of a row are read by its key when one is asked for.
    bool openWindow(int rows = 200, const QStringList &columns = {});
    bool isWindowed() const { return m_window != nullptr; }
    // The window holds the first / the last row of the whole list.
    bool windowAtStart() const { return !m_window || m_atStart; }
    bool windowAtEnd() const { return !m_window || m_atEnd; }

    // Runs the last SELECT again and returns to the row with the same key.
    bool refresh();
    // Reads a row (as shown) again from its table by its key, e.g. after another
    // window changed it in SQL; ignored while editing.
    bool reloadRow(int row);
    bool reloadCurrent() { return reloadRow(m_current); }
    void close();
    bool isOpen() const { return m_state != Inactive; }

    State state() const { return m_state; }
    bool isEditing() const { return m_state == Insert || m_state == Edit; }
    QString lastError() const { return m_error; }
    // What lastError() says when a write gave up on this table's row because another
    // workstation holds it: the owner words it by what the rows are (the customer, a gift).
    void setHeldText(const QString &text) { m_heldText = text; }
    QSqlDatabase database() const { return m_db; }
    QString table() const { return m_table; }

    // Rows as shown: filtered and ordered.
    int count() const { return int(m_view.size()); }
    bool isEmpty() const { return m_view.isEmpty(); }
    int currentIndex() const { return m_current; }
    QStringList fieldNames() const;
    // Value of the current row (of the row being edited while inserting or editing).
    QVariant value(const QString &column) const;
    QString text(const QString &column) const { return value(column).toString(); }
    QVariant valueAt(int row, const QString &column) const;
    const QSqlRecord &recordAt(int row) const;

    void first();
    void prior() { moveBy(-1); }
    void next() { moveBy(1); }
    void last();
    bool isFirst() const { return m_current <= 0 && windowAtStart(); }
    bool isLast() const { return m_current >= count() - 1 && windowAtEnd(); }
    // Moves to a row (clamped; a windowed list reads the rows past its window); ignored
    // while editing.
    void moveTo(int row);
    // Moves by a number of rows (PgUp / PgDn of a grid).
    void moveBy(int rows) { moveTo(m_current + rows); }

    enum LocateOption { Exact = 0, Prefix = 1, CaseInsensitive = 2 };
    // Makes the first row (in the shown order) whose column matches current.
    bool locate(const QString &column, const QVariant &value, int options = Exact);
    // Orders the rows by the column (ascending) and makes the first row whose column
    // matches current, as sortBy and locate together; when none matches the current row
    // stays, in the new order unless reorderWhenMissing is false (a windowed list then
    // keeps its order and reads nothing more).
    bool seek(const QString &column, const QVariant &value, int options = Exact,
              bool reorderWhenMissing = true);
    // seek on a windowed list for a search while the user types, without waiting: the rows
    // are read by the connection's background reader and shown when they come back, unless
    // wanted() then says they are not (the text changed), the window was read again
    // meanwhile, or the list is being edited. A newer call drops an older one not read
    // yet. A list held whole seeks at once.
    void seekInBackground(const QString &column, const QVariant &value, int options,
                          const std::function<bool()> &wanted);
    // A seekInBackground has not come back yet.
    bool seeking() const { return m_seeksAnswered != m_seeksAsked; }
    // Orders the rows by a column (nulls first when ascending), keeping the current row.
    void sortBy(const QString &column, Qt::SortOrder order = Qt::AscendingOrder);
    // Prepares the order by a column ahead of use (e.g. while the user is idle), so a
    // later sortBy on a large list is immediate.
    void prepareOrder(const QString &column);
    // Shows only the rows the predicate accepts; an empty function shows every row.
    void setFilter(const std::function<bool(const QSqlRecord &)> &accept);

    Bookmark bookmark() const;
    bool gotoBookmark(const Bookmark &b);

    bool append();
    bool edit();
    // Sets a column of the row being inserted or edited; text is cut to the column's width.
    bool setValue(const QString &column, const QVariant &value);
    bool post();
    void cancel();
    bool remove();

  signals:
    void currentChanged(int row);
    void stateChanged(DataSet::State state);
    // Rows were loaded, re-ordered, filtered, added or removed.
    void rowsReset();
    // One row's values changed.
    void rowChanged(int row);
    // Moving through the windowed list could not read its rows (the message says why);
    // the current row stays and the next move reads again.
    void readFailed(const QString &message);

  private:
    static QStringList upper(const QStringList &l);
    bool isTableColumn(const QString &column) const;
    QVariantList keyOf(const QSqlRecord &r) const;
    int findByKey(const QVariantList &key) const;
    void rebuildView();
    void setState(State s);
    bool fail(const QString &message);
    // The statements that write the table's rows.
    RowWriter writer() const;
    // Sort keys of one column, extracted once so that ordering and locating in that
    // order stay fast on large lists; dropped whenever the rows change.
    struct SortKeys {
        enum Kind { Text, Number, Other } kind = Other;
        int column = -1;
        QVector<QString> text;
        QVector<double> number;
        QVector<bool> null;
        QVector<int> ascending; // every row index, in ascending order
    };
    const SortKeys &sortKeys(int column);
    int compareRows(const SortKeys &k, int x, int y) const;
    // Binary search in the current order; -1 when the fast path does not apply.
    int locateSorted(int column, const QVariant &value, int options, bool &applies);
    void rowsChanged() { m_sortCache.clear(); }

    // The windowed list (openWindow).
    QString orderColumn() const;
    // Up to n rows of the table after / before a row in the list's order (nullptr: from
    // the start / the end), in the list's order; ok false on a database error.
    QVector<QSqlRecord> rowsAfter(const QSqlRecord *from, int n, bool &ok);
    QVector<QSqlRecord> rowsBefore(const QSqlRecord *from, int n, bool &ok);
    // Rows matching where, in the list's order.
    QVector<QSqlRecord> fetchWindow(const QString &where, const QVariantList &binds, int n,
                                    bool &ok);
    // Runs a read of the keyset window; on failure its message becomes lastError().
    QVector<QSqlRecord> windowRead(const std::function<QVector<QSqlRecord>()> &read, bool &ok);
    // The row with this key as the table holds it now; empty when there is none.
    QSqlRecord readByKey(const QVariant &key, bool &ok);
    // A window of rows around anchor, anchor current.
    bool loadAround(const QSqlRecord &anchor);
    // The same around the row with this key (or, when it is gone, around fallback).
    bool loadAroundKey(const QVariant &key, const QSqlRecord &fallback);
    bool loadEnd(bool atStart);
    void setWindow(QVector<QSqlRecord> rows, int current, bool atStart, bool atEnd);
    // The window around the first row (in the list's order) whose column matches, in one
    // read; found false when none does (the window stays). False on a database error.
    bool loadAroundMatch(const QString &column, const QVariant &value, int options, bool *found);
    // The condition of a match; false when nothing can match.
    bool matchCondition(const QString &column, const QVariant &value, int options,
                        QString *where) const;
    // The window of these rows, anchor current.
    void placeWindow(QVector<QSqlRecord> before, const QSqlRecord &anchor,
                     QVector<QSqlRecord> after);
    bool moveOutside(int row);
    // A read of the windowed list's rows for a move of the user's: connects again first
    // after a lost connection; a failure is told by readFailed.
    bool readWhileMoving(const std::function<bool()> &read);
    // Reads the blob columns of a window row the first time one is asked for.
    void readLazy(int row) const;

    std::unique_ptr<KeysetWindow> m_window; // set while the list is windowed
    int m_windowRows = 200;
    quint64 m_windowSerial = 0; // counts the windows read
    quint64 m_seeksAsked = 0, m_seeksAnswered = 0;
    bool m_atStart = true, m_atEnd = true;
    mutable QSet<int> m_lazyRead; // window rows whose blobs were read

    QSqlDatabase m_db;
    QString m_table;
    QStringList m_keys;
    QString m_select;
    QVariantList m_params;
    QVector<QSqlRecord> m_rows;
    QVector<int> m_view;
    std::function<bool(const QSqlRecord &)> m_filter;
    QString m_sortColumn;
    QHash<int, SortKeys> m_sortCache;
    bool m_viewSorted = false; // m_view is exactly in m_sortColumn's order
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_current = -1;
    State m_state = Inactive;
    QSqlRecord m_buffer;   // the row being inserted or edited
    QSqlRecord m_original; // the row as read, while editing
    QSet<QString> m_changed;
    QString m_genColumn, m_generator;
    int m_keyRetries = 0;
    GeneratorTiming m_genTiming = GeneratorTiming::OnPostWhenEmpty;
    QString m_error;
    QString m_heldText = Db::HeldMessage;
};
