/*
 * Sets up the product search box on the shared search dialog. It differs from the gift one as a
 * tool window that stays above other windows.
 */
#include "ui/catalogs/productsearchdialog.h"

ProductSearchDialog::ProductSearchDialog(std::function<void(const QString &)> search,
                                         QWidget *parent)
    : CatalogSearchDialog(QStringLiteral("FormProcuraProdutos"),
                          QStringLiteral("Procurar Produtos"), QStringLiteral("Descrição:"),
                          std::move(search), parent) {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint);
}
