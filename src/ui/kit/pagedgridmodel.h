#pragma once

#include "db/keysetpages.h"
#include "ui/kit/gridcolumn.h"

#include <QAbstractTableModel>
#include <memory>

class QTableView;

// A read-only grid over a large ordered selection: the first page is read when the
// selection is opened and the next ones as the user scrolls towards the end, so the
// first rows show at once however many the selection holds.
class PagedGridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit PagedGridModel(QList<GridColumn> columns, QObject *parent = nullptr);
    ~PagedGridModel() override;

    // Rows read per page.
    static constexpr int DefaultPageSize = 200;
    void setPageSize(int rows) { m_pageSize = rows; }

    // Replaces the selection and reads its first page; false with the database's
    // message, leaving the grid empty.
    bool open(std::unique_ptr<KeysetPages> pages, QString *error);
    // Forgets the selection; the grid becomes empty.
    void clear();
    bool isOpen() const { return m_pages != nullptr; }
    const QSqlRecord &recordAt(int row) const { return m_rows.at(row); }

    void attach(QTableView *view);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

  signals:
    // A later page could not be read; the grid keeps the rows it has.
    void failed(const QString &message);

  private:
    QList<GridColumn> m_columns;
    std::unique_ptr<KeysetPages> m_pages;
    QVector<QSqlRecord> m_rows;
    int m_pageSize = DefaultPageSize;
    bool m_broken = false;
};
