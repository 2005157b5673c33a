/*
 * Shows rows that a KeysetPages source reads page by page in a table view. open reads the first
 * page and then resets the model. The view's calls to canFetchMore and fetchMore append later
 * pages as row inserts, so rows already shown keep their place. m_broken stops fetching after a
 * failed page until the next open, and attach makes each reset select the first row.
 */
#include "ui/kit/pagedgridmodel.h"

#include "ui/kit/datasetmodel.h"

#include <QTableView>

PagedGridModel::PagedGridModel(QList<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)) {}

PagedGridModel::~PagedGridModel() = default;

bool PagedGridModel::open(std::unique_ptr<KeysetPages> pages, QString *error) {
    QVector<QSqlRecord> first;
    // The page is read before beginResetModel, so the grid goes through one reset whether the read
    // succeeds or fails.
    const bool ok = pages->next(m_pageSize, first, error);
    beginResetModel();
    // A new selection may fetch again even if the previous one failed.
    m_broken = false;
    if (ok) {
        m_pages = std::move(pages);
        m_rows = std::move(first);
    } else {
        m_pages.reset();
        m_rows.clear();
    }
    endResetModel();
    return ok;
}

void PagedGridModel::clear() {
    beginResetModel();
    m_pages.reset();
    m_rows.clear();
    endResetModel();
}

void PagedGridModel::attach(QTableView *view) {
    setUpGrid(view, this, m_columns);
    // A new selection starts on its first row, as the grids over a DataSet do.
    connect(this, &QAbstractItemModel::modelReset, view, [this, view] {
        // An empty result has no index to select.
        if (!m_rows.isEmpty())
            view->setCurrentIndex(index(0, 0));
    });
}

int PagedGridModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PagedGridModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant PagedGridModel::data(const QModelIndex &index, int role) const {
    // Guards against an index from a view that has not yet caught up with a reset.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const GridColumn &c = m_columns.at(index.column());
    if (role == Qt::DisplayRole)
        return c.text(m_rows.at(index.row()).value(c.field));
    if (role == Qt::TextAlignmentRole)
        return int(c.alignment);
    return {};
}

QVariant PagedGridModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns.at(section).title;
    return QAbstractTableModel::headerData(section, o, role);
}

bool PagedGridModel::canFetchMore(const QModelIndex &parent) const {
    // Fetching stops when there is no source, when the source is at its end, or when it has
    // failed.
    return !parent.isValid() && m_pages && !m_pages->atEnd() && !m_broken;
}

void PagedGridModel::fetchMore(const QModelIndex &parent) {
    if (!canFetchMore(parent))
        return;
    QVector<QSqlRecord> page;
    QString error;
    if (!m_pages->next(m_pageSize, page, &error)) {
        // Not tried again on every scroll; the next selection starts afresh.
        m_broken = true;
        emit failed(error);
        return;
    }
    // An empty page adds nothing; beginInsertRows with the last row below the first would be
    // invalid, e.g. first 200 and last 199.
    if (page.isEmpty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(page.size()) - 1);
    m_rows += page;
    endInsertRows();
}
