/*
 * DataSet holds one table's rows for forms and lists in one of two modes. In the first, open reads
 * a whole result into m_rows, and m_view keeps the indexes that a filter and sort order select. In
 * the second, openWindow uses a KeysetWindow that reads only the rows around the current one, in
 * an ordering column's order, and moves past either end read more. m_current is always a position
 * in m_view, not in m_rows. Editing goes through m_buffer: append or edit fill it, setValue marks
 * changed columns, and post writes through RowWriter and then places the row again, while cancel
 * drops it. Changes are announced through stateChanged, rowsReset, currentChanged, rowChanged and
 * readFailed.
 */
#include "db/dataset.h"

#include "db/background.h"
#include "db/keysetwindow.h"
#include "db/rowwriter.h"

#include "db/database.h"

#include <QDate>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <algorithm>

DataSet::DataSet(QSqlDatabase db, QString table, QObject *parent)
    : QObject(parent), m_db(std::move(db)), m_table(std::move(table)) {}

DataSet::~DataSet() = default;

QStringList DataSet::upper(const QStringList &l) {
    QStringList r;
    for (const QString &s : l)
        r << s.toUpper();
    return r;
}

void DataSet::setGenerator(const QString &column, const QString &generator, GeneratorTiming when) {
    // The column name is upper-cased to match the buffer's field names, and the choice of timing
    // decides whether append or post draws the number.
    m_genColumn = column.toUpper();
    m_generator = generator;
    m_genTiming = when;
}

bool DataSet::fail(const QString &message) {
    // It returns false so that callers can write return fail(...).
    m_error = message;
    return false;
}

void DataSet::setState(State s) {
    if (m_state == s)
        return;
    // The signal fires only on a real change of state.
    m_state = s;
    emit stateChanged(s);
}

bool DataSet::open(const QString &select, const QVariantList &params) {
    // Reopening drops any window, so open always leaves windowed mode.
    Db::Session::of(m_db).reconnect();
    m_window.reset();
    m_lazyRead.clear();
    m_select = select;
    m_params = params;
    QSqlQuery q(m_db);
    // Rows are read once in order, so a forward-only query is enough.
    q.setForwardOnly(true);
    if (!q.prepare(select)) {
        close();
        return fail(Db::message(q));
    }
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec()) {
        close();
        return fail(Db::message(q));
    }
    // Every row shares one set of field descriptions; only the values are per row,
    // which keeps a list of a hundred thousand customers small.
    const QSqlRecord shape = q.record();
    const int nFields = shape.count();
    QVector<QSqlRecord> rows;
    while (q.next()) {
        QSqlRecord r = shape;
        for (int i = 0; i < nFields; ++i)
            r.setValue(i, q.value(i));
        rows.append(std::move(r));
    }
    if (q.lastError().isValid()) {
        close();
        return fail(Db::message(q));
    }
    if (rows.isEmpty()) {
        // Keep the field names for an empty result.
        m_buffer = q.record();
    }
    m_rows = std::move(rows);
    // The filter and sort column set before are kept and applied again by rebuildView below.
    rowsChanged();
    m_error.clear();
    m_state = Browse;
    m_buffer = m_rows.isEmpty() ? q.record() : m_rows.first();
    // The buffer takes the result's fields with every value null, ready for append.
    for (int i = 0; i < m_buffer.count(); ++i)
        m_buffer.setNull(i);
    m_changed.clear();
    rebuildView();
    m_current = m_view.isEmpty() ? -1 : 0;
    // The state is set directly and the signal is always emitted, even when it was Browse already.
    emit stateChanged(m_state);
    emit rowsReset();
    emit currentChanged(m_current);
    return true;
}

void DataSet::prepareOrder(const QString &column) {
    // This only builds the sort keys for that column ahead of time; with no rows or an unknown
    // column nothing happens.
    const int col = m_rows.isEmpty() ? -1 : m_rows.first().indexOf(column);
    if (col >= 0)
        sortKeys(col);
}

bool DataSet::refresh() {
    if (m_window) {
        if (isEditing())
            return false;
        // With no current row the window is reloaded from the start. Otherwise it is reloaded
        // around the current row as read again, falling back to the loaded copy if that row is
        // gone.
        if (m_current < 0)
            return loadEnd(true);
        const QSqlRecord &cur = m_rows.at(m_current);
        return loadAroundKey(cur.value(m_keys.first()), cur);
    }
    if (m_select.isEmpty())
        return false;
    // Bookmark, filter and order are saved before open so that the same row, found by key, is
    // current again after the reread.
    const Bookmark b = bookmark();
    const std::function<bool(const QSqlRecord &)> filter = m_filter;
    const QString sortColumn = m_sortColumn;
    const Qt::SortOrder order = m_sortOrder;
    if (!open(m_select, m_params))
        return false;
    m_filter = filter;
    if (!sortColumn.isEmpty())
        sortBy(sortColumn, order);
    else if (filter)
        setFilter(filter);
    gotoBookmark(b);
    return true;
}

bool DataSet::reloadRow(int shown) {
    if (isEditing() || shown < 0 || shown >= count() || m_keys.isEmpty())
        return false;
    // shown is a view position, and the row is changed in place in m_rows.
    QSqlRecord &row = m_rows[m_view.at(shown)];
    QStringList cols;
    for (int i = 0; i < row.count(); ++i)
        if (isTableColumn(row.fieldName(i)))
            cols << row.fieldName(i);
    if (cols.isEmpty())
        return false;
    const RowWriter::Statement key = writer().byKey(row);
    QSqlQuery q(m_db);
    QString error;
    if (!Db::exec(q,
                  QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                      .arg(cols.join(QStringLiteral(", ")), m_table, key.sql),
                  key.binds, error))
        return fail(error);
    if (!q.next())
        return fail(QStringLiteral("O registro foi excluído por outra estação."));
    for (int i = 0; i < cols.size(); ++i)
        row.setValue(cols.at(i), q.value(i));
    // The row counts as read in full, so valueAt does not fetch its lazy columns again.
    if (m_window)
        m_lazyRead.insert(m_view.at(shown));
    rowsChanged();
    m_viewSorted = false; // the row keeps its place
    m_error.clear();
    emit rowChanged(shown);
    if (shown == m_current)
        emit currentChanged(m_current);
    return true;
}

void DataSet::close() {
    m_rows.clear();
    m_lazyRead.clear();
    rowsChanged();
    m_view.clear();
    m_current = -1;
    m_changed.clear();
    setState(Inactive);
    emit rowsReset();
    emit currentChanged(-1);
}

QStringList DataSet::fieldNames() const {
    QStringList r;
    // An empty result keeps its field names in the buffer, which is why the buffer stands in when
    // there are no rows.
    const QSqlRecord &rec = m_rows.isEmpty() ? m_buffer : m_rows.first();
    for (int i = 0; i < rec.count(); ++i)
        r << rec.fieldName(i);
    return r;
}

QVariant DataSet::value(const QString &column) const {
    // While editing, values come from the buffer, not from the stored row.
    if (isEditing())
        return m_buffer.value(column);
    return valueAt(m_current, column);
}

QVariant DataSet::valueAt(int row, const QString &column) const {
    if (row < 0 || row >= m_view.size())
        return {};
    // In window mode a lazy column is read from the database on the first access to that row.
    if (m_window && !m_lazyRead.contains(m_view.at(row)) && m_window->isLazy(column.toUpper()))
        readLazy(m_view.at(row));
    return m_rows.at(m_view.at(row)).value(column);
}

const QSqlRecord &DataSet::recordAt(int row) const {
    return m_rows.at(m_view.at(row));
}

void DataSet::first() {
    // A window not already at the start reloads from the start; otherwise it only moves within
    // what is loaded.
    if (m_window && !m_atStart && !isEditing())
        readWhileMoving([this] { return loadEnd(true); });
    else
        moveTo(0);
}

void DataSet::last() {
    if (m_window && !m_atEnd && !isEditing())
        readWhileMoving([this] { return loadEnd(false); });
    else
        moveTo(count() - 1);
}

// Errors are not returned to the caller of the move: they go out through readFailed with m_error.
bool DataSet::readWhileMoving(const std::function<bool()> &read) {
    // After a lost connection the next move connects again before it reads.
    if (!Db::Session::of(m_db).reconnect())
        fail(Db::ConnectionLostMessage);
    else if (read())
        return true;
    emit readFailed(m_error);
    return false;
}

void DataSet::moveTo(int row) {
    if (isEditing() || m_view.isEmpty())
        return;
    // In window mode, a position past a loaded end that is not the table's end reads more rows.
    if (m_window && ((row < 0 && !m_atStart) || (row >= count() && !m_atEnd))) {
        readWhileMoving([this, row] { return moveOutside(row); });
        return;
    }
    // Whole mode clamps, so with 10 rows moveTo(15) lands on position 9.
    row = std::clamp(row, 0, int(m_view.size()) - 1);
    if (row == m_current)
        return;
    m_current = row;
    emit currentChanged(row);
}

bool DataSet::seek(const QString &column, const QVariant &value, int options,
                   bool reorderWhenMissing) {
    if (!m_window) {
        // Without a window the list is sorted by the column first, so locate can use binary
        // search.
        sortBy(column);
        return locate(column, value, options);
    }
    if (isEditing())
        return false;
    const QString previous = m_sortColumn;
    m_sortColumn = column.toUpper();
    bool found = false;
    if (!loadAroundMatch(m_sortColumn, value, options, &found)) {
        m_sortColumn = previous;
        return false;
    }
    if (found)
        return true;
    // When nothing matches, the old order returns, unless reorderWhenMissing asks to keep the new
    // order. In that case the window is reloaded around the current row in the new order, or from
    // the start if there is none.
    if (!reorderWhenMissing || previous == m_sortColumn)
        m_sortColumn = previous;
    else if (m_current >= 0)
        loadAroundKey(m_rows.at(m_current).value(m_keys.first()), m_rows.at(m_current));
    else
        loadEnd(true);
    return false;
}

void DataSet::seekInBackground(const QString &column, const QVariant &value, int options,
                               const std::function<bool()> &wanted) {
    if (!m_window) {
        seek(column, value, options);
        return;
    }
    // Already stale (a change of the text signalled after the one it made): it must not
    // drop the newer one.
    if (wanted && !wanted())
        return;
    const QString col = column.toUpper();
    struct Read {
        bool found = false, around = false;
        QSqlRecord match;
        QVector<QSqlRecord> before, after;
    };
    auto read = std::make_shared<Read>();
    QString where;
    const bool matchable = matchCondition(col, value, options, &where);
    // Nothing matching in a new order: the current row stays, in that order.
    const QVariant stay = col != m_sortColumn && m_current >= 0
                              ? m_rows.at(m_current).value(m_keys.first())
                              : QVariant();
    // setWindow increments m_windowSerial, so any window placed after this call makes the answer
    // stale.
    const quint64 serial = m_windowSerial, asked = ++m_seeksAsked;
    const int half = m_windowRows / 2;
    // The reader's own copy: only this thread touches the DataSet.
    KeysetWindow window = *m_window;
    const QString key = m_keys.first();
    Db::readInBackground(
        m_db, QStringLiteral("seek %1").arg(quintptr(this)), this,
        [=](QSqlDatabase db, QString *error) mutable {
            window.setDatabase(db);
            bool ok = true;
            if (matchable)
                window.rowsAroundMatch(col, {where, {value}}, half, &read->match, &read->found,
                                       &read->before, &read->after, ok);
            // If nothing matched and the order is changing, the current row is read with its
            // neighbours so that it stays current in the new order.
            if (ok && !read->found && stay.isValid())
                window.rowsAroundMatch(col, {key + QStringLiteral(" = ?"), {stay}}, half,
                                       &read->match, &read->around, &read->before, &read->after,
                                       ok);
            if (!ok)
                *error = window.lastError();
            return ok;
        },
        [=, this](bool ok, const QString &error) {
            // The reader answers in order: one dropped unread was followed by a later one.
            m_seeksAnswered = std::max(m_seeksAnswered, asked);
            // The answer is dropped when a newer window was placed, an edit began, the window
            // closed, or the caller no longer wants it.
            if (serial != m_windowSerial || isEditing() || !m_window || (wanted && !wanted()))
                return;
            if (!ok) {
                fail(error);
                emit readFailed(error);
                return;
            }
            if (read->found || read->around) {
                m_sortColumn = col;
                placeWindow(std::move(read->before), read->match, std::move(read->after));
            }
        });
}

bool DataSet::locate(const QString &column, const QVariant &value, int options) {
    if (m_window) {
        bool found = false;
        // In window mode, success means a match was found and the window now surrounds it.
        return !isEditing() && loadAroundMatch(column.toUpper(), value, options, &found) && found;
    }
    if (isEditing() || m_rows.isEmpty())
        return false;
    const int col = m_rows.first().indexOf(column);
    if (col < 0)
        return false;
    bool applies = false;
    // A binary search is used when the view's order allows it; otherwise the view is scanned in
    // order and the first match wins.
    int found = locateSorted(col, value, options, applies);
    if (!applies) {
        const Qt::CaseSensitivity cs =
            (options & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        const QString wanted = value.toString();
        for (int i = 0; i < m_view.size() && found < 0; ++i) {
            const QVariant v = m_rows.at(m_view.at(i)).value(col);
            if (v.isNull())
                continue;
            bool match;
            if (options & Prefix)
                match = v.toString().startsWith(wanted, cs);
            else if (v.typeId() == QMetaType::QString || value.typeId() == QMetaType::QString)
                match = v.toString().compare(wanted, cs) == 0;
            else
                match = v == value;
            if (match)
                found = i;
        }
    }
    if (found < 0)
        return false;
    if (found != m_current) {
        m_current = found;
        emit currentChanged(found);
    }
    return true;
}

int DataSet::locateSorted(int column, const QVariant &value, int options, bool &applies) {
    applies = false;
    // The binary search needs the view sorted ascending by this very column, a case-sensitive
    // search and a non-null value.
    if (!m_viewSorted || (options & CaseInsensitive) || m_sortOrder != Qt::AscendingOrder ||
        m_rows.first().fieldName(column).toUpper() != m_sortColumn || value.isNull())
        return -1;
    const SortKeys &k = sortKeys(column);
    const bool textValue = value.typeId() == QMetaType::QString;
    if (k.kind == SortKeys::Text && textValue) {
        const QString wanted = value.toString();
        const auto it =
            std::lower_bound(m_view.begin(), m_view.end(), wanted, [&k](int row, const QString &w) {
                // Nulls sit first in ascending order, so they count as smaller than any wanted
                // value.
                return k.null.at(row) || k.text.at(row) < w;
            });
        applies = true;
        if (it == m_view.end())
            return -1;
        const QString &t = k.text.at(*it);
        // Example: view texts [null, "ANA", "BETO", "BRUNO"] and a Prefix search for "B".
        // lower_bound lands on "BETO", which starts with "B", so its view position 2 is returned.
        const bool match = (options & Prefix) ? t.startsWith(wanted) : t == wanted;
        return match ? int(it - m_view.begin()) : -1;
    }
    if (k.kind == SortKeys::Number && !textValue && !(options & Prefix)) {
        bool ok = false;
        const double wanted = value.toDouble(&ok);
        // A date or other value with no double conversion gives -1 with applies still false, so
        // locate falls back to the scan.
        if (!ok)
            return -1;
        const auto it =
            std::lower_bound(m_view.begin(), m_view.end(), wanted, [&k](int row, double w) {
                return k.null.at(row) || k.number.at(row) < w;
            });
        applies = true;
        if (it == m_view.end() || k.number.at(*it) != wanted)
            return -1;
        return int(it - m_view.begin());
    }
    return -1;
}

namespace {
int compareValues(const QVariant &a, const QVariant &b) {
    // Nulls sort before any value, and two nulls are equal. Values with no ordering between them
    // compare equal.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    const QPartialOrdering o = QVariant::compare(a, b);
    if (o == QPartialOrdering::Less)
        return -1;
    if (o == QPartialOrdering::Greater)
        return 1;
    return 0;
}
} // namespace

const DataSet::SortKeys &DataSet::sortKeys(int column) {
    // Keys are built once per column index and kept in m_sortCache.
    auto it = m_sortCache.find(column);
    if (it != m_sortCache.end())
        return *it;
    SortKeys k;
    k.column = column;
    const int n = int(m_rows.size());
    // The kind is taken from the first row's field type. Dates count as numbers through their
    // Julian day, so they order by calendar.
    const QMetaType type = m_rows.isEmpty() ? QMetaType() : m_rows.first().field(column).metaType();
    switch (type.id()) {
    case QMetaType::QString:
        k.kind = SortKeys::Text;
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QDate:
        k.kind = SortKeys::Number;
        break;
    default:
        k.kind = SortKeys::Other;
    }
    k.null.resize(n);
    if (k.kind == SortKeys::Text)
        k.text.resize(n);
    else if (k.kind == SortKeys::Number)
        k.number.resize(n);
    for (int i = 0; i < n; ++i) {
        const QVariant v = m_rows.at(i).value(column);
        k.null[i] = v.isNull();
        if (v.isNull())
            continue;
        if (k.kind == SortKeys::Text)
            k.text[i] = v.toString();
        else if (k.kind == SortKeys::Number)
            k.number[i] =
                v.typeId() == QMetaType::QDate ? double(v.toDate().toJulianDay()) : v.toDouble();
    }
    // Nulls first in their loaded order, then the others stably by their key.
    k.ascending.reserve(n);
    // The ascending permutation lists nulls first, in load order, and then the other rows stably
    // sorted by key, so equal keys keep load order.
    for (int i = 0; i < n; ++i)
        if (k.null.at(i))
            k.ascending.append(i);
    const auto firstValue = k.ascending.size();
    for (int i = 0; i < n; ++i)
        if (!k.null.at(i))
            k.ascending.append(i);
    const auto from = k.ascending.begin() + firstValue;
    if (k.kind == SortKeys::Text) {
        const QString *t = k.text.constData();
        std::stable_sort(from, k.ascending.end(), [t](int x, int y) { return t[x] < t[y]; });
    } else if (k.kind == SortKeys::Number) {
        const double *v = k.number.constData();
        std::stable_sort(from, k.ascending.end(), [v](int x, int y) { return v[x] < v[y]; });
    } else {
        std::stable_sort(from, k.ascending.end(),
                         [&](int x, int y) { return compareRows(k, x, y) < 0; });
    }
    return *m_sortCache.insert(column, std::move(k));
}

// The comparison is three-way and consistent with sortKeys: nulls first, then text, number or a
// generic QVariant comparison.
int DataSet::compareRows(const SortKeys &k, int x, int y) const {
    if (k.null.at(x) || k.null.at(y))
        return k.null.at(x) == k.null.at(y) ? 0 : (k.null.at(x) ? -1 : 1);
    switch (k.kind) {
    case SortKeys::Text:
        return k.text.at(x).compare(k.text.at(y));
    case SortKeys::Number:
        return k.number.at(x) < k.number.at(y) ? -1 : (k.number.at(y) < k.number.at(x) ? 1 : 0);
    case SortKeys::Other:
        break;
    }
    return compareValues(m_rows.at(x).value(k.column), m_rows.at(y).value(k.column));
}

void DataSet::rebuildView() {
    m_view.clear();
    m_viewSorted = false;
    m_view.reserve(m_rows.size());
    const int col =
        (!m_sortColumn.isEmpty() && !m_rows.isEmpty()) ? m_rows.first().indexOf(m_sortColumn) : -1;
    // With no sort column, or one the result lacks, the view is load order passed through the
    // filter.
    if (col < 0) {
        for (int i = 0; i < m_rows.size(); ++i)
            if (!m_filter || m_filter(m_rows.at(i)))
                m_view.append(i);
        return;
    }
    const SortKeys &k = sortKeys(col);
    const auto take = [&](int i) {
        if (!m_filter || m_filter(m_rows.at(i)))
            m_view.append(i);
    };
    // m_viewSorted says the view follows the sort column; locateSorted relies on it.
    m_viewSorted = true;
    if (m_sortOrder == Qt::AscendingOrder) {
        for (int i : k.ascending)
            take(i);
        return;
    }
    // Descending keeps equal rows in their loaded order, as a stable sort would.
    for (int i : k.ascending)
        take(i);
    // Sorting the ascending list again with a reversed comparator keeps equal rows in ascending,
    // and so in load, order. Nulls end up last in descending order.
    std::stable_sort(m_view.begin(), m_view.end(),
                     [&](int x, int y) { return compareRows(k, x, y) > 0; });
}

void DataSet::sortBy(const QString &column, Qt::SortOrder order) {
    if (isEditing())
        return;
    if (m_window) {
        // The window is always ascending: both directions are read from the indexes.
        m_sortColumn = column.toUpper();
        refresh();
        return;
    }
    // The current row is kept by its index in m_rows, so it stays current wherever the new order
    // puts it.
    const int rowIndex = (m_current >= 0 && m_current < m_view.size()) ? m_view.at(m_current) : -1;
    m_sortColumn = column.toUpper();
    m_sortOrder = order;
    rebuildView();
    m_current = rowIndex < 0 ? (m_view.isEmpty() ? -1 : 0) : int(m_view.indexOf(rowIndex));
    if (m_current < 0 && !m_view.isEmpty())
        m_current = 0;
    emit rowsReset();
    emit currentChanged(m_current);
}

void DataSet::setFilter(const std::function<bool(const QSqlRecord &)> &accept) {
    // In window mode, and during an edit, the filter is ignored.
    if (isEditing() || m_window)
        return;
    const int rowIndex = (m_current >= 0 && m_current < m_view.size()) ? m_view.at(m_current) : -1;
    m_filter = accept;
    rebuildView();
    // The current row stays current when it passes the new filter; otherwise the first row becomes
    // current.
    m_current = rowIndex < 0 ? -1 : int(m_view.indexOf(rowIndex));
    if (m_current < 0 && !m_view.isEmpty())
        m_current = 0;
    emit rowsReset();
    emit currentChanged(m_current);
}

QVariantList DataSet::keyOf(const QSqlRecord &r) const {
    QVariantList k;
    // Without key columns, a row's key is all of its values.
    if (m_keys.isEmpty()) {
        for (int i = 0; i < r.count(); ++i)
            k << r.value(i);
    } else {
        for (const QString &c : m_keys)
            k << r.value(c);
    }
    return k;
}

int DataSet::findByKey(const QVariantList &key) const {
    // The search is linear over the view; keys compare as lists of values.
    for (int i = 0; i < m_view.size(); ++i)
        if (keyOf(m_rows.at(m_view.at(i))) == key)
            return i;
    return -1;
}

DataSet::Bookmark DataSet::bookmark() const {
    Bookmark b;
    b.position = m_current;
    if (m_current >= 0 && m_current < m_view.size())
        b.key = keyOf(m_rows.at(m_view.at(m_current)));
    return b;
}

bool DataSet::gotoBookmark(const Bookmark &b) {
    if (isEditing() || m_view.isEmpty())
        return false;
    // Example: position 7 in a view of 5 rows whose key is gone lands on position 4, and false is
    // returned.
    int row = b.key.isEmpty() ? -1 : findByKey(b.key);
    // In window mode a row not loaded is read by key, and the window is placed around it.
    if (m_window && row < 0 && b.key.size() == 1) {
        bool ok = false;
        const QSqlRecord r = readByKey(b.key.first(), ok);
        if (!r.isEmpty())
            return loadAround(r);
    }
    const bool found = row >= 0;
    if (!found)
        row = std::clamp(b.position, 0, int(m_view.size()) - 1);
    if (row != m_current) {
        m_current = row;
        emit currentChanged(row);
    }
    return found;
}

bool DataSet::isTableColumn(const QString &column) const {
    const QString name = column.toUpper();
    // The session's column list decides, which keeps computed or joined select columns out of
    // writes and cuts.
    for (const Db::Column &c : Db::columns(m_db, m_table))
        if (c.name == name)
            return true;
    return false;
}

bool DataSet::append() {
    if (m_state == Inactive)
        return fail(QStringLiteral("O conjunto de dados não está aberto."));
    if (isEditing())
        return fail(QStringLiteral("Há um registro em edição."));
    for (int i = 0; i < m_buffer.count(); ++i)
        m_buffer.setNull(i);
    m_changed.clear();
    // With no original, post can only insert.
    m_original = QSqlRecord();
    // With OnAppend the number is drawn now, so the form can show it before the row is posted.
    if (!m_generator.isEmpty() && m_genTiming == GeneratorTiming::OnAppend) {
        QString err;
        const QVariant v = Db::nextValue(m_db, m_generator, &err);
        if (!v.isValid())
            return fail(err);
        m_buffer.setValue(m_genColumn, v);
        m_changed.insert(m_genColumn);
    }
    m_error.clear();
    setState(Insert);
    return true;
}

bool DataSet::edit() {
    if (m_state != Browse || m_current < 0)
        return fail(QStringLiteral("Não há registro para alterar."));
    // Lazy columns are read first, so the original and the buffer hold the full row.
    if (m_window && !m_lazyRead.contains(m_view.at(m_current)))
        readLazy(m_view.at(m_current));
    m_original = m_rows.at(m_view.at(m_current));
    m_buffer = m_original;
    m_changed.clear();
    m_error.clear();
    setState(Edit);
    return true;
}

bool DataSet::setValue(const QString &column, const QVariant &value) {
    if (!isEditing())
        return fail(QStringLiteral("O registro não está em edição."));
    const QString col = column.toUpper();
    if (m_buffer.indexOf(col) < 0)
        return fail(QStringLiteral("Campo desconhecido: %1").arg(column));
    QVariant v = value;
    // Only text bound for a table column is cut to the column's width: 50 characters in a column
    // 40 wide keep the first 40.
    if (v.typeId() == QMetaType::QString && isTableColumn(col))
        v = Db::cut(m_db, m_table, col, v);
    m_buffer.setValue(col, v);
    m_changed.insert(col);
    return true;
}

RowWriter DataSet::writer() const {
    return RowWriter(m_db, m_table, m_keys);
}

bool DataSet::post() {
    if (!isEditing())
        return fail(QStringLiteral("O registro não está em edição."));
    const QList<Db::Column> cols = Db::columns(m_db, m_table);
    if (cols.isEmpty())
        return fail(QStringLiteral("Tabela desconhecida: %1").arg(m_table));

    if (m_state == Insert) {
        bool drawn = false;
        // With OnPostWhenEmpty, a number is drawn only if the user left the column empty, and it
        // skips numbers typed into existing rows.
        if (!m_generator.isEmpty() && m_genTiming == GeneratorTiming::OnPostWhenEmpty &&
            m_buffer.value(m_genColumn).isNull()) {
            drawn = true;
            QString err;
            const QVariant v = Db::nextFreeValue(m_db, m_generator, m_table, m_genColumn, &err);
            if (!v.isValid())
                return fail(err);
            m_buffer.setValue(m_genColumn, v);
            m_changed.insert(m_genColumn);
        }
        const RowWriter::Statement insert = writer().insert(m_buffer, m_changed);
        if (insert.sql.isEmpty())
            return fail(QStringLiteral("Nenhum campo preenchido."));
        QSqlQuery q(m_db);
        // If the lock limit passes while the write waits, the user reads m_heldText instead of the
        // engine's message.
        Db::LockWatch watch(m_db, Db::lockWaitLimit());
        QString error;
        if (!Db::exec(q, insert.sql, insert.binds, error)) {
            watch.end();
            if (watch.expired())
                error = m_heldText;
            // A number drawn for a write that failed is given up, so that the next
            // attempt draws a fresh one instead of repeating a refused key.
            if (drawn) {
                m_buffer.setNull(m_genColumn);
                m_changed.remove(m_genColumn);
                // Another workstation took the number between the draw and the write:
                // draw again rather than show the database's key message.
                if (Db::errorOf(q.lastError()).kind == Db::Error::Kind::KeyViolation &&
                    m_keyRetries++ < 5)
                    return post();
            }
            m_keyRetries = 0;
            return fail(error);
        }
        m_keyRetries = 0;
        if (m_window) {
            // The new row is shown where the order puts it, as the table now holds it.
            m_changed.clear();
            setState(Browse);
            m_error.clear();
            // The window is reloaded around the new row as read back, with the buffer as the
            // fallback.
            loadAroundKey(m_buffer.value(m_keys.first()), m_buffer);
            return true;
        }
        QSqlRecord row = m_buffer;
        m_rows.append(row);
        rowsChanged();
        m_changed.clear();
        setState(Browse);
        // The new row is shown where the order puts it (at the end without an order).
        rebuildView();
        // If the filter leaves the new row out, the first row becomes current.
        m_current = int(m_view.indexOf(int(m_rows.size()) - 1));
        if (m_current < 0)
            m_current = m_view.isEmpty() ? -1 : 0;
        emit rowsReset();
        emit currentChanged(m_current);
        m_error.clear();
        return true;
    }

    const RowWriter::Statement update = writer().update(m_original, m_buffer, m_changed);
    // With nothing changed, the edit just ends and nothing is written.
    if (update.sql.isEmpty()) {
        m_changed.clear();
        setState(Browse);
        return true;
    }
    QSqlQuery q(m_db);
    Db::LockWatch watch(m_db, Db::lockWaitLimit());
    QString error;
    if (!Db::exec(q, update.sql, update.binds, error)) {
        watch.end();
        return fail(watch.expired() ? m_heldText : error);
    }
    // A statement that changed no row means the row was not found as it was expected.
    if (q.numRowsAffected() == 0)
        return fail(QStringLiteral("O registro foi alterado ou excluído por outra estação. Cancele "
                                   "e consulte novamente."));
    if (m_window) {
        // The changed row moves to its place in the order.
        m_changed.clear();
        m_error.clear();
        setState(Browse);
        loadAroundKey(m_buffer.value(m_keys.first()), m_buffer);
        return true;
    }
    const int rowIndex = m_view.at(m_current);
    // In whole mode the stored row is replaced in place and not sorted again.
    m_rows[rowIndex] = m_buffer;
    rowsChanged();
    m_viewSorted = false; // the changed row keeps its place
    m_changed.clear();
    m_error.clear();
    setState(Browse);
    emit rowChanged(m_current);
    emit currentChanged(m_current);
    return true;
}

void DataSet::cancel() {
    if (!isEditing())
        return;
    // The buffer's values are simply abandoned; currentChanged makes views show the stored row
    // again.
    m_changed.clear();
    setState(Browse);
    emit currentChanged(m_current);
}

bool DataSet::remove() {
    if (m_state != Browse || m_current < 0)
        return fail(QStringLiteral("Não há registro para excluir."));
    const QSqlRecord row = m_rows.at(m_view.at(m_current));
    const RowWriter::Statement del = writer().remove(row);
    if (del.sql.isEmpty())
        return fail(QStringLiteral("Tabela desconhecida: %1").arg(m_table));
    Db::LockWatch watch(m_db, Db::lockWaitLimit());
    QString error;
    QSqlQuery q(m_db);
    if (!Db::exec(q, del.sql, del.binds, error)) {
        watch.end();
        return fail(watch.expired() ? m_heldText : error);
    }
    if (m_window) {
        // The row after the deleted one becomes current, or the one before at the end.
        m_error.clear();
        bool ok = true;
        // In window mode the row after the deleted one becomes current, or failing that the one
        // before. With neither, the window is emptied at both ends.
        QVector<QSqlRecord> near = rowsAfter(&row, 1, ok);
        if (ok && near.isEmpty())
            near = rowsBefore(&row, 1, ok);
        if (!near.isEmpty())
            loadAround(near.first());
        else if (ok)
            setWindow({}, -1, true, true);
        return true;
    }
    const int rowIndex = m_view.at(m_current);
    m_rows.remove(rowIndex);
    rowsChanged();
    const int keep = m_current;
    rebuildView();
    // The same position stays current, clamped to the view: deleting the last of 5 rows at
    // position 4 makes 3 current.
    m_current = m_view.isEmpty() ? -1 : std::min(keep, int(m_view.size()) - 1);
    m_error.clear();
    emit rowsReset();
    emit currentChanged(m_current);
    return true;
}

// ---------------------------------------------------------------------------------------
// The windowed list.

bool DataSet::openWindow(int rows, const QStringList &columns) {
    // A window has at least 4 rows, so each side holds at least 2. It needs exactly one key
    // column, and it starts ordered by that key, ascending, from the start.
    Db::Session::of(m_db).reconnect();
    m_windowRows = std::max(rows, 4);
    m_select.clear();
    m_params.clear();
    m_filter = {};
    m_window.reset();
    if (m_keys.size() != 1) {
        close();
        return fail(QStringLiteral("Uma lista parcial precisa de uma coluna-chave."));
    }
    auto window = std::make_unique<KeysetWindow>(m_db, m_table, m_keys.first());
    QString error;
    if (!window->open(upper(columns), &error)) {
        close();
        return fail(error);
    }
    m_window = std::move(window);
    m_sortColumn = m_keys.first();
    m_sortOrder = Qt::AscendingOrder;
    m_buffer = m_window->shape();
    m_changed.clear();
    m_state = Browse;
    if (!loadEnd(true)) {
        error = m_error;
        m_window.reset();
        close();
        return fail(error);
    }
    emit stateChanged(m_state);
    return true;
}

QString DataSet::orderColumn() const {
    // With no sort column, the window follows the key column.
    return m_sortColumn.isEmpty() ? m_keys.first() : m_sortColumn;
}

QVector<QSqlRecord> DataSet::windowRead(const std::function<QVector<QSqlRecord>()> &read,
                                        bool &ok) {
    // Read first: ok tells the outcome only once the read has run.
    QVector<QSqlRecord> rows = read();
    if (!ok)
        fail(m_window->lastError());
    return rows;
}

QVector<QSqlRecord> DataSet::fetchWindow(const QString &where, const QVariantList &binds, int n,
                                         bool &ok) {
    return windowRead([&] { return m_window->fetch(orderColumn(), where, binds, n, ok); }, ok);
}

QVector<QSqlRecord> DataSet::rowsAfter(const QSqlRecord *from, int n, bool &ok) {
    return windowRead([&] { return m_window->rowsAfter(orderColumn(), from, n, ok); }, ok);
}

QVector<QSqlRecord> DataSet::rowsBefore(const QSqlRecord *from, int n, bool &ok) {
    return windowRead([&] { return m_window->rowsBefore(orderColumn(), from, n, ok); }, ok);
}

QSqlRecord DataSet::readByKey(const QVariant &key, bool &ok) {
    const QVector<QSqlRecord> rows =
        fetchWindow(m_keys.first() + QStringLiteral(" = ?"), {key}, 1, ok);
    // An empty record means the key was not found, or the read failed when ok is false.
    return rows.isEmpty() ? QSqlRecord() : rows.first();
}

void DataSet::setWindow(QVector<QSqlRecord> rows, int current, bool atStart, bool atEnd) {
    // The serial bump makes any background seek still pending stale.
    ++m_windowSerial;
    m_rows = std::move(rows);
    m_lazyRead.clear();
    rowsChanged();
    m_atStart = atStart;
    m_atEnd = atEnd;
    m_view.clear();
    // The window's view is always the rows in read order, with no filter or sort of its own.
    for (int i = 0; i < m_rows.size(); ++i)
        m_view.append(i);
    m_viewSorted = false;
    m_current = m_rows.isEmpty() ? -1 : std::clamp(current, 0, int(m_rows.size()) - 1);
    emit rowsReset();
    emit currentChanged(m_current);
}

bool DataSet::loadAround(const QSqlRecord &anchor) {
    bool ok = true;
    // Both sides in one read.
    QVector<QSqlRecord> before, after;
    m_window->rowsAround(orderColumn(), anchor, m_windowRows / 2, &before, &after, ok);
    if (!ok)
        return fail(m_window->lastError());
    placeWindow(std::move(before), anchor, std::move(after));
    return true;
}

void DataSet::placeWindow(QVector<QSqlRecord> before, const QSqlRecord &anchor,
                          QVector<QSqlRecord> after) {
    const int half = m_windowRows / 2;
    const int current = int(before.size());
    // With 20 window rows, half is 10. Three rows before and ten after make position 3 current,
    // with atStart true (3 < 10) and atEnd false.
    const bool atStart = before.size() < half, atEnd = after.size() < half;
    before.append(anchor);
    before += after;
    m_error.clear();
    setWindow(std::move(before), current, atStart, atEnd);
}

bool DataSet::loadAroundKey(const QVariant &key, const QSqlRecord &fallback) {
    bool ok = true;
    const QSqlRecord now = readByKey(key, ok);
    if (!ok)
        return false;
    return loadAround(now.isEmpty() ? fallback : now);
}

bool DataSet::loadEnd(bool atStart) {
    bool ok = true;
    QVector<QSqlRecord> rows =
        atStart ? rowsAfter(nullptr, m_windowRows, ok) : rowsBefore(nullptr, m_windowRows, ok);
    if (!ok)
        return false;
    // A read shorter than the window holds the whole table, so both ends are reached.
    const bool whole = rows.size() < m_windowRows;
    const int current = atStart ? 0 : int(rows.size()) - 1;
    m_error.clear();
    setWindow(std::move(rows), current, atStart || whole, !atStart || whole);
    return true;
}

bool DataSet::moveOutside(int row) {
    const int half = m_windowRows / 2;
    bool ok = true;
    QVector<QSqlRecord> rows = m_rows;
    bool atStart = m_atStart, atEnd = m_atEnd;
    if (row < 0) {
        // Backward example with half 10 and row -3: need is 13, and 13 rows read gives row 10. The
        // list is then trimmed to 21 rows, keeping 10 on each side.
        const int need = -row + half;
        QVector<QSqlRecord> more = rowsBefore(&rows.first(), need, ok);
        if (!ok)
            return false;
        atStart = more.size() < need;
        row += int(more.size());
        rows = more + rows;
        row = std::max(row, 0);
        // Rows far below the new current one are let go.
        if (rows.size() > row + half + 1) {
            rows.resize(row + half + 1);
            atEnd = false;
        }
    } else {
        // Forward example with 20 rows, half 10 and row 22: need is 13. With 13 read, 12 rows are
        // dropped from the front, row becomes 10 and 21 rows stay.
        const int need = row - int(rows.size()) + 1 + half;
        const QVector<QSqlRecord> more = rowsAfter(&rows.last(), need, ok);
        if (!ok)
            return false;
        atEnd = more.size() < need;
        rows += more;
        row = std::min(row, int(rows.size()) - 1);
        const int drop = std::max(0, row - half);
        if (drop > 0) {
            rows.remove(0, drop);
            row -= drop;
            atStart = false;
        }
    }
    m_error.clear();
    setWindow(std::move(rows), row, atStart, atEnd);
    return true;
}

bool DataSet::matchCondition(const QString &column, const QVariant &value, int options,
                             QString *where) const {
    // A null value, or a column not in the window, cannot be matched.
    if (value.isNull() || m_window->shape().indexOf(column) < 0)
        return false;
    // For example, CaseInsensitive with Prefix on NOME gives "UPPER(NOME) STARTING WITH UPPER(?)".
    if (options & CaseInsensitive)
        *where = QStringLiteral("UPPER(%1) %2 UPPER(?)")
                     .arg(column, (options & Prefix) ? QStringLiteral("STARTING WITH")
                                                     : QStringLiteral("="));
    else
        *where = column +
                 ((options & Prefix) ? QStringLiteral(" STARTING WITH ?") : QStringLiteral(" = ?"));
    return true;
}

bool DataSet::loadAroundMatch(const QString &column, const QVariant &value, int options,
                              bool *found) {
    *found = false;
    QString where;
    if (!matchCondition(column, value, options, &where))
        return true;
    // The first match in the list's order with the rows around it, in one read: a
    // keystroke of a search is a single read.
    bool ok = true;
    QSqlRecord match;
    QVector<QSqlRecord> before, after;
    m_window->rowsAroundMatch(orderColumn(), {where, {value}}, m_windowRows / 2, &match, found,
                              &before, &after, ok);
    if (!ok)
        return fail(m_window->lastError());
    if (*found)
        placeWindow(std::move(before), match, std::move(after));
    return true;
}

void DataSet::readLazy(int row) const {
    // valueAt is const, hence the cast. The row is marked read before the read, so a failed read
    // is not tried again.
    auto *self = const_cast<DataSet *>(this);
    self->m_lazyRead.insert(row);
    m_window->readLazy(self->m_rows[row]);
}
