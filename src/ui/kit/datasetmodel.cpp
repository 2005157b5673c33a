/*
 * Shows a DataSet in a QTableView and keeps the view's current row and the dataset's current row
 * in step. The model resets when the dataset reloads its rows, repaints one row when it changes
 * and empties itself when the dataset is destroyed. attach wires a view to it: row changes pass
 * across in both directions, read errors appear in the view's window, and for a windowed dataset
 * the event filter turns the wheel and paging keys into dataset moves.
 */
#include "ui/kit/datasetmodel.h"

#include "ui/kit/messageboxes.h"
#include "ui/kit/scaling.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>
#include <QWheelEvent>

DataSetModel::DataSetModel(DataSet *data, QList<Column> columns, QObject *parent)
    : QAbstractTableModel(parent), m_data(data), m_columns(std::move(columns)) {
    connect(m_data, &DataSet::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(m_data, &DataSet::rowChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
    connect(m_data, &QObject::destroyed, this, &DataSetModel::dataGone);
}

// Once the dataset is destroyed, the model reports no rows and data() returns nothing, so nothing
// touches the deleted object.
void DataSetModel::dataGone() {
    beginResetModel();
    m_data = nullptr;
    endResetModel();
}

int DataSetModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() || !m_data ? 0 : m_data->count();
}

int DataSetModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || !m_data || index.row() >= m_data->count())
        return {};
    const Column &c = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return c.text(m_data->valueAt(index.row(), c.field));
    case Qt::TextAlignmentRole:
        return int(c.alignment);
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
        // Colours come from an optional callback on the row's record; an invalid colour leaves the
        // view's default in place.
        if (m_colors) {
            const RowColors rc = m_colors(m_data->recordAt(index.row()));
            const QColor col = role == Qt::ForegroundRole ? rc.text : rc.background;
            if (col.isValid())
                return col;
        }
        return {};
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        if (m_colors) {
            const QString state = m_colors(m_data->recordAt(index.row())).state;
            if (state.isEmpty())
                return {};
            // The tooltip is the state with its first letter upper-cased; the accessible text is
            // the cell text, a comma and the state, so a screen reader hears both.
            if (role == Qt::ToolTipRole)
                return QString(state.at(0).toUpper() + state.mid(1));
            return QStringLiteral("%1, %2").arg(c.text(m_data->valueAt(index.row(), c.field)),
                                                state);
        }
        return {};
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns.at(section).title;
    return QAbstractTableModel::headerData(section, o, role);
}

bool DataSetModel::eventFilter(QObject *obj, QEvent *ev) {
    // The grid being destroyed still sends events (it is no longer a table view then):
    // only a wheel or a key press looks at it.
    if ((ev->type() != QEvent::Wheel && ev->type() != QEvent::KeyPress) || m_view.isNull() ||
        !m_data || !m_data->isWindowed())
        return false;
    // With a windowed dataset the wheel is always swallowed: one notch is 120 units, so a delta of
    // 240 gives 2 notches and moves the current row up 6, while a smaller delta such as 60 gives 0
    // and moves nothing.
    if (obj == m_viewport.data() && ev->type() == QEvent::Wheel) {
        // The wheel moves the current row three rows a notch, as the grid's arrows do.
        const int notches = static_cast<QWheelEvent *>(ev)->angleDelta().y() / 120;
        if (notches != 0)
            m_data->moveBy(-3 * notches);
        return true;
    }
    if (obj != m_view.data() || ev->type() != QEvent::KeyPress)
        return false;
    const auto *k = static_cast<QKeyEvent *>(ev);
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    // A page is the rows that fit in the viewport less one, at least 1: a 400-pixel viewport with
    // 22-pixel rows gives 400/22 - 1 = 17.
    const int rowHeight = std::max(1, m_view->verticalHeader()->defaultSectionSize());
    const int page = std::max(1, m_view->viewport()->height() / rowHeight - 1);
    switch (k->key()) {
    case Qt::Key_Up:
        m_data->prior();
        return true;
    case Qt::Key_Down:
        m_data->next();
        return true;
    case Qt::Key_PageUp:
        m_data->moveBy(-page);
        return true;
    case Qt::Key_PageDown:
        m_data->moveBy(page);
        return true;
    case Qt::Key_Home:
    // Plain Home and End go on to the view; only with Ctrl do they jump to the first or last row.
    case Qt::Key_End:
        if (!ctrl)
            return false;
        if (k->key() == Qt::Key_Home)
            m_data->first();
        else
            m_data->last();
        return true;
    default:
        return false;
    }
}

// Rows are selected whole, one at a time, and never edited. Row height is the font height plus 6;
// each column width above 0 is scaled by Scaling::factor, and the others keep the view's default.
void setUpGrid(QTableView *view, QAbstractItemModel *model, const QList<GridColumn> &columns) {
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).width > 0)
            view->setColumnWidth(i, int(columns.at(i).width * Scaling::factor()));
}

void DataSetModel::attach(QTableView *view) {
    m_view = view;
    m_viewport = view->viewport();
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    setUpGrid(view, this, m_columns);
    // sync keeps the column the view was in and sets the current index only when the row differs,
    // so the currentRowChanged handler below does not move the dataset again; a negative row
    // clears the selection.
    auto sync = [this, view](int row) {
        if (row < 0) {
            view->selectionModel()->clearSelection();
            return;
        }
        const QModelIndex cur = view->currentIndex();
        if (cur.row() != row)
            view->setCurrentIndex(index(row, cur.isValid() ? cur.column() : 0));
    };
    connect(m_data, &DataSet::currentChanged, view, sync);
    // A move past the rows held that could not read them says why, once per move.
    connect(m_data, &DataSet::readFailed, view, [view](const QString &message) {
        RotinasGerais::MensagemErro(message, view->window());
    });
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur) {
                // The dataset moves only when the view's new row differs from its own, which ends
                // the round trip that sync starts.
                if (m_data && cur.isValid() && cur.row() != m_data->currentIndex())
                    m_data->moveTo(cur.row());
            });
    // Brings the view to the dataset's current row at once, before any change is signalled.
    sync(m_data->currentIndex());
}
