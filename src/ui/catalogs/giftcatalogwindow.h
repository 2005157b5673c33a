/*
 * Declares the gift list window, which owns the gift and product data sets and exposes them and
 * the grid. The base class calls the three protected overrides.
 */
#pragma once

#include "domain/catalogs/catalogrules.h"
#include "ui/catalogs/cataloglistwindow.h"
#include "ui/kit/numberedit.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

// The gift list "Cadastro de brindes".
class GiftCatalogWindow : public CatalogListWindow {
    Q_OBJECT
  public:
    explicit GiftCatalogWindow(QSqlDatabase db, QWidget *parent = nullptr);

    // Null until the constructor points it at the base's grid.
    QTableView *GradeBrindes = nullptr;
    DataSet &giftsTable() { return m_gifts; }
    DataSet &tbProd() { return m_prod; }

  protected:
    QDialog *makeDialog() override;
    QDialog *makeSearchBox(const std::function<void(const QString &)> &search) override;
    CatalogReports::ListReport report() const override;

  private:
    DataSet m_gifts;
    DataSet m_prod;
};
