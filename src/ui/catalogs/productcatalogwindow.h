/*
 * Declares the product list window, which owns the products data set and exposes it and the grid.
 * The base class calls the protected overrides.
 */
#pragma once

#include "ui/catalogs/cataloglistwindow.h"

class QCheckBox;
class QPushButton;

// The product list "Cadastro de Produtos/Serviços".
class ProductCatalogWindow : public CatalogListWindow {
    Q_OBJECT
  public:
    explicit ProductCatalogWindow(QSqlDatabase db, QWidget *parent = nullptr);

    QTableView *DBGrid1 = nullptr;
    DataSet &productsTable() { return m_products; }

  protected:
    QDialog *makeDialog() override;
    QDialog *makeSearchBox(const std::function<void(const QString &)> &search) override;
    CatalogReports::ListReport report() const override;

  private:
    DataSet m_products;
};
