/*
 * Builds the product list window over one products data set. The base list window runs the grid,
 * and this class sets the key column, the code generator and three grid columns. It also supplies
 * the product dialog, search box and report the base asks for. Rows marked inactive are coloured
 * by the shared helper, and the list opens through openLists with the shared products select.
 */
#include "ui/catalogs/productcatalogwindow.h"

#include "domain/catalogs/catalogrules.h"
#include "domain/heldrows.h"
#include "ui/catalogs/productdetaildialog.h"
#include "ui/catalogs/productsearchdialog.h"
#include "ui/kit/datasetmodel.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace RotinasGerais;

ProductCatalogWindow::ProductCatalogWindow(QSqlDatabase db, QWidget *parent)
    : CatalogListWindow(&m_products, QStringLiteral("DBGrid1"), false, parent),
      m_products(db, QStringLiteral("Produtos")) {
    setObjectName(QStringLiteral("FormProd"));
    setWindowTitle(QStringLiteral("Cadastro de Produtos/Serviços"));
    // DBGrid1 is the base's m_grid, kept under this public name.
    DBGrid1 = m_grid;
    DBGrid1->setAccessibleName(QStringLiteral("Produtos / Serviços"));
    m_products.setKeyColumns({QStringLiteral("CODPRODUTO")});
    m_products.setHeldText(HeldRows::Product);
    // Drawn when "Incluir" starts the row; a cancelled insert uses the number up.
    m_products.setGenerator(QStringLiteral("CODPRODUTO"), QStringLiteral("AI_PRODUTOS"),
                            DataSet::GeneratorTiming::OnAppend);
    // CODPRODUTO is titled "Código Interno" and CODINTERNO "Código Externo". The detail dialog
    // pairs them the same way. The description column leaves format, alignment and width at their
    // defaults.
    auto *model =
        new DataSetModel(&m_products,
                         {{QStringLiteral("CODPRODUTO"),
                           QStringLiteral("Código Interno"),
                           {},
                           Qt::AlignLeft | Qt::AlignVCenter,
                           110},
                          {QStringLiteral("CODINTERNO"),
                           QStringLiteral("Código Externo"),
                           {},
                           Qt::AlignLeft | Qt::AlignVCenter,
                           110},
                          {QStringLiteral("DESCRICAO"), QStringLiteral("Produto / Serviço"), {}}},
                         this);
    colourInactiveRows(model, m_grid);
    setGridColumns(model);
    openLists([this] { return m_products.open(CatalogRules::ProductsSelect); });
}

// The dialog edits the current row of m_products, which the base is expected to have put into
// insert or edit.
QDialog *ProductCatalogWindow::makeDialog() {
    return new ProductDetailDialog(m_products, this);
}

QDialog *ProductCatalogWindow::makeSearchBox(const std::function<void(const QString &)> &search) {
    return new ProductSearchDialog(search, this);
}

CatalogReports::ListReport ProductCatalogWindow::report() const {
    return CatalogReports::produtos();
}
