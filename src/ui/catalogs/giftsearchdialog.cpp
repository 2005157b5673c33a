/*
 * Sets up the gift search box on the shared search dialog. Here it only adds window flags that
 * keep the system menu.
 */
#include "ui/catalogs/giftsearchdialog.h"

GiftSearchDialog::GiftSearchDialog(std::function<void(const QString &)> search, QWidget *parent)
    : CatalogSearchDialog(QStringLiteral("FormProcBrinde"), QStringLiteral("Procurar Brinde"),
                          QStringLiteral("Brinde:"), std::move(search), parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint);
}
