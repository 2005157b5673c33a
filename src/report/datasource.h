#pragma once

#include "report/reportdefinition.h"

#include <QSqlDatabase>
#include <QVariantList>

#include <functional>

class DataSet;

// The rows a report prints, in the order they are printed.
namespace Report {

class DataSource {
  public:
    virtual ~DataSource() = default;
    virtual int count() const = 0;
    virtual Row row(int index) const = 0;
};

// Rows held in memory.
class ListSource : public DataSource {
  public:
    ListSource() = default;
    explicit ListSource(QList<Row> rows) : m_rows(std::move(rows)) {}
    int count() const override { return int(m_rows.size()); }
    Row row(int index) const override { return m_rows.at(index); }
    void append(const Row &r) { m_rows.append(r); }
    const QList<Row> &rows() const { return m_rows; }

  protected:
    QList<Row> m_rows;
};

// Rows produced on demand, e.g. from a window's own row structure.
class CallbackSource : public DataSource {
  public:
    CallbackSource(int count, std::function<Row(int)> rowAt)
        : m_count(count), m_rowAt(std::move(rowAt)) {}
    int count() const override { return m_count; }
    Row row(int index) const override { return m_rowAt(index); }

  private:
    int m_count;
    std::function<Row(int)> m_rowAt;
};

// A query owned by the report. Every value, the period dates included, is a bound
// parameter; field names are the column names as the database gives them.
class QuerySource : public ListSource {
  public:
    QuerySource(QSqlDatabase db, QString sql, QVariantList params = {})
        : m_db(std::move(db)), m_sql(std::move(sql)), m_params(std::move(params)) {}
    // Runs the query and keeps its rows; false with the database's message on failure.
    bool open(QString *error = nullptr);

  private:
    QSqlDatabase m_db;
    QString m_sql;
    QVariantList m_params;
};

// The rows a window shows (its DataSet with the window's order and filter).
class DataSetSource : public DataSource {
  public:
    explicit DataSetSource(const DataSet &ds) : m_ds(ds) {}
    int count() const override;
    Row row(int index) const override;

  private:
    const DataSet &m_ds;
};

} // namespace Report
