#pragma once

#include "domain/customers/customersearch.h"

#include <QObject>
#include <QSqlDatabase>
#include <QStringList>

class DataSet;

// The shared customer list of the customer windows: every customer, of which the rows
// around the current one are read (a windowed DataSet), with its searches. Its current
// row is the current customer of the search, record, purchases and redemption windows.
class CustomerList : public QObject {
    Q_OBJECT
  public:
    explicit CustomerList(QSqlDatabase db, QObject *parent = nullptr);
    ~CustomerList() override;

    // Rows the list holds around the current customer.
    static constexpr int WindowRows = 200;

    // Reads the first rows; true when open already. False: no connection.
    bool open();
    DataSet *customers() const { return m_customers; }
    CustomerSearch &search() { return m_search; }

  private:
    DataSet *m_customers;
    CustomerSearch m_search;
};
