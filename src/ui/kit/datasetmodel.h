#pragma once

#include "db/dataset.h"
#include "ui/kit/gridcolumn.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <functional>

class QAbstractItemModel;
class QTableView;
class QWidget;

// Shows a model in a read-only grid of whole-row selection with the columns' widths.
void setUpGrid(QTableView *view, QAbstractItemModel *model, const QList<GridColumn> &columns);

// A read-only grid over a DataSet: chosen columns with titles and display formats,
// optional per-row colours, and a view whose selection follows the current row.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using Column = GridColumn;
    struct RowColors {
        QColor text;
        QColor background;
        // What the colours mean, in words: said with each cell to a screen reader and shown
        // as the row's tooltip, so the state is not told by colour alone.
        QString state;
    };

    DataSetModel(DataSet *data, QList<Column> columns, QObject *parent = nullptr);

    void setRowColors(std::function<RowColors(const QSqlRecord &)> colors) {
        m_colors = std::move(colors);
    }
    // The fields the columns show.
    QStringList fields() const {
        QStringList f;
        for (const Column &c : m_columns)
            f << c.field;
        return f;
    }
    // Null once the data set is gone: the grid is then empty and its keys are the view's.
    DataSet *dataSet() const { return m_data; }
    // Binds a view: its current index follows the data set and clicks move the data set.
    void attach(QTableView *view);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

  protected:
    // The grid's row keys and the wheel over a windowed DataSet move the data set itself,
    // which reads the rows past its window; the view would stop at the window's ends.
    bool eventFilter(QObject *obj, QEvent *ev) override;

  private:
    // A window's data set may be destroyed before its grid (a member freed before the base
    // widget deletes its children): the model then empties and stops filtering the view.
    void dataGone();
    QPointer<DataSet> m_data;
    QList<Column> m_columns;
    std::function<RowColors(const QSqlRecord &)> m_colors;
    QPointer<QTableView> m_view;
    QPointer<QWidget> m_viewport;
};
