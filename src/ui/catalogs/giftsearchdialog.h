#pragma once

#include "ui/catalogs/catalogsearchdialog.h"

// "Procurar Brinde": the search box of the gift list.
class GiftSearchDialog : public CatalogSearchDialog {
    Q_OBJECT
  public:
    GiftSearchDialog(std::function<void(const QString &)> search, QWidget *parent = nullptr);
};
