/*
 * Builds the gift list window over two data sets: gifts, which fill the grid, and products, which
 * are opened alongside so the detail dialog can fill its product combo. The base list window runs
 * the grid and asks this class for the dialog that inserts or edits a gift, for its search box and
 * for its report. This class supplies those, plus the keys, the id generator and the grid columns.
 * Both tables are opened in one lambda passed to openLists. Because of &&, the products query only
 * runs once the gifts query has opened.
 */
#include "ui/catalogs/giftcatalogwindow.h"
#include "domain/heldrows.h"

#include "foundation/formats.h"
#include "ui/catalogs/giftdetaildialog.h"
#include "ui/catalogs/giftsearchdialog.h"
#include "ui/kit/datasetmodel.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"
#include "ui/kit/numberedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace RotinasGerais;

namespace {
// Grid formatter for points. A null value shows as an empty cell rather than 0. Any other value is
// read as a double and goes through Formats::plain.
QString plainNumber(const QVariant &v) {
    return v.isNull() ? QString() : Formats::plain(v.toDouble());
}
} // namespace

// Members are built after the base, so the base gets only the address of m_gifts here. Nothing may
// read through that pointer before this body runs.
GiftCatalogWindow::GiftCatalogWindow(QSqlDatabase db, QWidget *parent)
    : CatalogListWindow(&m_gifts, QStringLiteral("GradeBrindes"), true, parent),
      m_gifts(db, QStringLiteral("Brindes")), m_prod(db, QStringLiteral("Produtos")) {
    setObjectName(QStringLiteral("FormBrindes"));
    setWindowTitle(QStringLiteral("Cadastro de brindes"));
    // GradeBrindes is the same view the base created as m_grid, kept under this public name.
    GradeBrindes = m_grid;
    GradeBrindes->setAccessibleName(QStringLiteral("Brindes"));
    m_gifts.setKeyColumns({QStringLiteral("IDBRINDE")});
    m_gifts.setHeldText(HeldRows::Gift);
    m_prod.setHeldText(HeldRows::Product);
    // IDBRINDE is drawn from AI_BRINDES with the OnPostWhenEmpty timing. The products window uses
    // OnAppend instead.
    m_gifts.setGenerator(QStringLiteral("IDBRINDE"), QStringLiteral("AI_BRINDES"),
                         DataSet::GeneratorTiming::OnPostWhenEmpty);
    m_prod.setKeyColumns({QStringLiteral("CODPRODUTO")});
    const auto centred = Qt::AlignCenter;
    // The Produto column is read by that name from the gifts query, not from the products data
    // set. TIPORESGATE is turned into text by redemptionKindText. PONTOS goes through plainNumber.
    auto *model = new DataSetModel(
        &m_gifts,
        {{QStringLiteral("DESCRICAO"),
          QStringLiteral("Brinde"),
          {},
          Qt::AlignLeft | Qt::AlignVCenter,
          220},
         {QStringLiteral("TIPORESGATE"), QStringLiteral("Tipo de Resgate"),
          [](const QVariant &v) { return CatalogReports::redemptionKindText(v); },
          Qt::AlignLeft | Qt::AlignVCenter, 150},
         {QStringLiteral("PONTOS"), QStringLiteral("Pontos"), plainNumber, centred, 70},
         {QStringLiteral("Produto"),
          QStringLiteral("Produtos / Serviços"),
          {},
          Qt::AlignLeft | Qt::AlignVCenter,
          220},
         {QStringLiteral("QTDE"), QStringLiteral("Qtde"), {}, centred, 50},
         {QStringLiteral("ESTOQUE"), QStringLiteral("Estoque"), {}, centred, 60}},
        this);
    colourInactiveRows(model, m_grid);
    setGridColumns(model);
    // Returns false when either open fails.
    openLists([this] {
        return m_gifts.open(CatalogRules::GiftsSelect) && m_prod.open(CatalogRules::ProductsSelect);
    });
}

// The dialog edits the gifts data set's current row and lists every row of m_prod in its product
// combo.
QDialog *GiftCatalogWindow::makeDialog() {
    return new GiftDetailDialog(m_gifts, m_prod, this);
}

QDialog *GiftCatalogWindow::makeSearchBox(const std::function<void(const QString &)> &search) {
    return new GiftSearchDialog(search, this);
}

CatalogReports::ListReport GiftCatalogWindow::report() const {
    return CatalogReports::gifts();
}
