#pragma once

#include "ui/catalogs/catalogsearchdialog.h"

// The search box of the product list.
class ProductSearchDialog : public CatalogSearchDialog {
    Q_OBJECT
  public:
    ProductSearchDialog(std::function<void(const QString &)> search, QWidget *parent = nullptr);
};
