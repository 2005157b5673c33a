/*
 * Shows one customer's purchases in two list panels, by value from Vendas and by product or
 * service from VendasProd, each backed by a DataSet keyed on NUMVENDA. The constructor builds both
 * panels and gives each its own fields. It also gives each a showFields callback that fills them,
 * a save callback that checks the input and writes through m_ledger, and a remove callback. It
 * then reads both lists, the attendant, payment and product choices, the shop settings and the
 * customer's name in one chain. Only when every read succeeds does it attach the grid models and
 * start the panels. Saving or removing a value purchase refreshes the points balance in lblData
 * and emits customerUpdated, while the product panel only emits customerUpdated.
 */
#include "ui/points/purchaseswindow.h"

#include "db/database.h"
#include "domain/points/expiry.h"
#include "domain/points/pointsrule.h"
#include "domain/points/purchaselists.h"
#include "domain/points/statements.h"
#include "domain/points/voucher.h"
#include "domain/settings/shopsettings.h"
#include "foundation/formats.h"
#include "report/reportlayout.h"
#include "ui/kit/datasetmodel.h"
#include "ui/kit/datefield.h"
#include "ui/kit/forms.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"
#include "ui/kit/numberedit.h"
#include "ui/kit/reportpreviewdialog.h"
#include "ui/kit/scaling.h"
#include "ui/points/voucherprinter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlError>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace RotinasGerais;

namespace {
// The largest quantity the purchases table holds.
constexpr int MaxQtde = 32767;

// A null column value gives an empty cell instead of a formatted zero.
QString fmt(const QVariant &v, const char *pattern) {
    return v.isNull() ? QString()
                      : Formats::formatFloat(v.toDouble(), QString::fromLatin1(pattern));
}

using Panel = PurchaseListPanel;
using C = DataSetModel::Column;

// The columns of "Informações Financeiras".
QList<C> valueColumns() {
    const Qt::Alignment centre = Qt::AlignCenter;
    // Each entry gives the column read, its header, a formatter, its alignment and its width; the
    // entries passed an empty formatter are the text columns.
    return {C{QStringLiteral("DATAVENDA"), QStringLiteral("Data"),
              [](const QVariant &v) { return Formats::date(v.toDate()); }, centre, 80},
            C{QStringLiteral("HORAVENDA"), QStringLiteral("Hora"),
              [](const QVariant &v) { return Formats::time(v.toTime()); }, centre, 70},
            C{QStringLiteral("VALOR"), QStringLiteral("Valor"),
              [](const QVariant &v) { return fmt(v, "##,###,##0.00"); },
              Qt::AlignRight | Qt::AlignVCenter, 90},
            C{QStringLiteral("PONTOS"), QStringLiteral("Pontos"),
              [](const QVariant &v) { return fmt(v, "###,###,##0.00"); },
              Qt::AlignRight | Qt::AlignVCenter, 90},
            C{QStringLiteral("NOMEFORMA"),
              QStringLiteral("Forma de Pagamento"),
              {},
              Qt::AlignLeft | Qt::AlignVCenter,
              160},
            C{QStringLiteral("ATENDENTE"),
              QStringLiteral("Atendente"),
              {},
              Qt::AlignLeft | Qt::AlignVCenter,
              200}};
}

// The columns of "Produtos e Serviços".
QList<C> productColumns() {
    const Qt::Alignment centre = Qt::AlignCenter;
    return {C{QStringLiteral("DATAVENDA"), QStringLiteral("Data"),
              [](const QVariant &v) { return Formats::date(v.toDate()); }, centre, 80},
            C{QStringLiteral("HORAVENDA"), QStringLiteral("Hora"),
              [](const QVariant &v) { return Formats::time(v.toTime()); }, centre, 70},
            C{QStringLiteral("PRODUTO"),
              QStringLiteral("Produto"),
              {},
              Qt::AlignLeft | Qt::AlignVCenter,
              220},
            C{QStringLiteral("QTDE"), QStringLiteral("Qtde"), {}, centre, 50},
            C{QStringLiteral("ATENDENTE"),
              QStringLiteral("Atendente"),
              {},
              Qt::AlignLeft | Qt::AlignVCenter,
              180},
            C{QStringLiteral("OBS"),
              QStringLiteral("Observações"),
              {},
              Qt::AlignLeft | Qt::AlignVCenter,
              220}};
}
} // namespace

PurchasesWindow::PurchasesWindow(QSqlDatabase db, int codCliente,
                                 const WorkstationSettings &workstation, QWidget *parent)
    : QWidget(parent), m_db(db), m_customer(codCliente), m_ledger(db, codCliente),
      m_workstation(workstation) {
    setObjectName(QStringLiteral("FormPagto"));
    setWindowTitle(QStringLiteral("Compras"));
    auto *lay = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    lblNome = new QLabel(this);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    QFont big = lblNome->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    lblNome->setFont(big);
    lblData = new QLabel(this);
    lblData->setObjectName(QStringLiteral("lblData"));
    lblData->setFont(big);
    auto *fechar = new QToolButton(this);
    fechar->setObjectName(QStringLiteral("imgFechar"));
    fechar->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    fechar->setToolTip(QStringLiteral("Esc - Fechar"));
    fechar->setAccessibleName(QStringLiteral("Fechar"));
    fechar->setAutoRaise(true);
    top->addWidget(lblNome, 1);
    top->addWidget(lblData);
    top->addWidget(new QLabel(QStringLiteral("Esc - Fechar"), this));
    top->addWidget(fechar);
    lay->addLayout(top);
    connect(fechar, &QToolButton::clicked, this, &QWidget::close);

    // Both DataSets must exist before the panels are built, because each panel receives its
    // DataSet when it is constructed and the callbacks read the current row from it.
    m_sales = new DataSet(db, QStringLiteral("Vendas"), this);
    m_sales->setKeyColumns({QStringLiteral("NUMVENDA")});
    m_productSales = new DataSet(db, QStringLiteral("VendasProd"), this);
    m_productSales->setKeyColumns({QStringLiteral("NUMVENDA")});
    // Both panels get stretch 1, so they share the window's height evenly.
    lay->addWidget(buildValueList(), 1);
    lay->addWidget(buildProductList(), 1);
    Keys::enterMovesFocus(this);
    Scaling::apply(this);
    // The models are made now but attached to the grids only after every read below succeeds.
    auto *m1 = new DataSetModel(m_sales, valueColumns(), this);
    auto *m2 = new DataSetModel(m_productSales, productColumns(), this);

    // Everything the screen needs is read when it opens.
    bool ok = m_sales->open(PurchasesLedger::valueListSql(), {codCliente}) &&
              m_productSales->open(PurchasesLedger::productListSql(), {codCliente});
    // Each read runs only if the ones before it succeeded. The combo boxes are then filled with
    // whatever the lists hold, so after a failure they can stay empty or partly filled.
    QList<Choice> atendentes, formas, produtos;
    ok = ok && PurchaseLists::attendants(db, &atendentes) &&
         PurchaseLists::paymentMethods(db, &formas) && PurchaseLists::products(db, &produtos);
    // Each attendant goes into both panels' attendant lists, with its code as item data, so that
    // selectCode and chosenOr can match by code.
    for (const Choice &a : atendentes)
        for (QComboBox *c : {byValue->dbAtendente, byProduct->dbAtendente})
            c->addItem(a.text, a.code);
    for (const Choice &f : formas)
        dbForma1->addItem(f.text, f.code);
    for (const Choice &p : produtos)
        dbProdServ->addItem(p.text, p.code);
    ok = ok && ShopSettings::read(db, &m_config);
    m_ledger.setValidityMonths(m_config.pointsValidityMonths);
    QString nome;
    ok = ok && m_ledger.customerName(&nome);
    // On any failure the window shows the connection error and stays with detached grids and
    // panels that were never started.
    if (!ok) {
        ErroBox(MsgSemConexao, this);
        return;
    }
    m1->attach(byValue->grid);
    m2->attach(byProduct->grid);
    lblNome->setText(nome);
    // The panels start last, after every field and button has been added, as start() requires.
    updateBalance();
    byValue->start();
    byProduct->start();
}

// Purchases by value: their own fields, the voucher's button and what "Gravar" and
// "Excluir" write.
PurchaseListPanel *PurchasesWindow::buildValueList() {
    // The suffix "1" ends the control names, giving dbData1 and btGravar1, and printAtRestOnly
    // keeps its default of true here.
    byValue = new PurchaseListPanel({QStringLiteral("Informações Financeiras"),
                                     QStringLiteral("GradeFinancas"), QStringLiteral("1"),
                                     QStringLiteral("Imprimir Extrato Financeiro")},
                                    m_sales, this);
    // The order of the addField calls gives the order in the form and in tab order: Valor, then
    // Forma de Pagamento.
    dbValor1 = byValue->addField(new NumberEdit(byValue), QStringLiteral("Valor:"),
                                 QStringLiteral("dbValor1"));
    dbForma1 = byValue->addField(new QComboBox(byValue), QStringLiteral("Forma de Pagamento:"),
                                 QStringLiteral("dbForma1"));
    btFilipeta = byValue->addButton(QStringLiteral("Filipeta"), QStringLiteral("btFilipeta"));
    // For a new row Valor shows 0 and no payment method is selected, because selectCode receives a
    // null code.
    byValue->showFields = [this](bool fromRow) {
        dbValor1->setValue(fromRow ? m_sales->value(QStringLiteral("VALOR")).toDouble() : 0);
        Panel::selectCode(dbForma1,
                          fromRow ? m_sales->value(QStringLiteral("FORMAPAGTO")) : QVariant());
    };
    byValue->save = [this](bool adding) { return saveValue(adding); };
    // Passes the current row's number and its stored points to the ledger.
    byValue->remove = [this](QString *error) {
        return m_ledger.removeValue(m_sales->value(QStringLiteral("NUMVENDA")).toInt(),
                                    m_sales->value(QStringLiteral("PONTOS")).toDouble(), error);
    };
    // After a save, the balance label and the customer record are refreshed. When the workstation
    // asks for vouchers, the new purchase's voucher then goes out as a report (alwaysReport true).
    connect(byValue, &PurchaseListPanel::saved, this, [this](int numVenda) {
        updateBalance();
        emit customerUpdated();
        if (m_workstation.printVoucher)
            printVoucher(numVenda, true);
    });
    connect(byValue, &PurchaseListPanel::removed, this, [this] {
        updateBalance();
        emit customerUpdated();
    });
    connect(byValue, &PurchaseListPanel::printPressed, this,
            [this] { printStatement(Statements::Kind::Financial); });
    connect(btFilipeta, &QPushButton::clicked, this, &PurchasesWindow::btFilipetaClick);
    return byValue;
}

// Purchases by product or service; their statement prints while a row is edited.
PurchaseListPanel *PurchasesWindow::buildProductList() {
    // The trailing false clears printAtRestOnly, so this panel's statement button stays pressable
    // while a row is being added or changed.
    byProduct = new PurchaseListPanel(
        {QStringLiteral("Produtos e Serviços"), QStringLiteral("GradeProd"), QStringLiteral("2"),
         QStringLiteral("Imprimir Extrato de Produtos e Serviços"), false},
        m_productSales, this);
    dbProdServ = byProduct->addField(new QComboBox(byProduct), QStringLiteral("Produto/Serviço:"),
                                     QStringLiteral("dbProdServ"));
    dbQtde = byProduct->addField(new NumberEdit(byProduct), QStringLiteral("Quantidade:"),
                                 QStringLiteral("dbQtde"));
    // The pattern "0" keeps Quantidade a whole number.
    dbQtde->setPattern(QStringLiteral("0"));
    dbQtde->setInput(0, false);
    dbObs = byProduct->addField(new QLineEdit(byProduct), QStringLiteral("Observações:"),
                                QStringLiteral("dbObs"));
    // Observações is limited to 100 characters and typed in upper case.
    dbObs->setMaxLength(100);
    Keys::forceUpper(dbObs);
    // When adding, stored() returns a null value for each column. With that, no product is
    // selected, the quantity shows 0 and the observation is empty.
    byProduct->showFields = [this](bool fromRow) {
        const auto stored = [&](const char *column) {
            return fromRow ? m_productSales->value(QLatin1String(column)) : QVariant();
        };
        Panel::selectCode(dbProdServ, stored("CODPRODUTO"));
        dbQtde->setValue(stored("QTDE").toInt());
        dbObs->setText(stored("OBS").toString());
    };
    byProduct->save = [this](bool adding) { return saveProduct(adding); };
    // Passes the current row's number, product and quantity to the ledger.
    byProduct->remove = [this](QString *error) {
        return m_ledger.removeProduct(m_productSales->value(QStringLiteral("NUMVENDA")).toInt(),
                                      m_productSales->value(QStringLiteral("CODPRODUTO")).toInt(),
                                      m_productSales->value(QStringLiteral("QTDE")).toInt(), error);
    };
    // Product purchases only signal the customer record; the balance label is not refreshed here.
    connect(byProduct, &PurchaseListPanel::saved, this, &PurchasesWindow::customerUpdated);
    connect(byProduct, &PurchaseListPanel::removed, this, &PurchasesWindow::customerUpdated);
    connect(byProduct, &PurchaseListPanel::printPressed, this,
            [this] { printStatement(Statements::Kind::Products); });
    return byProduct;
}

void PurchasesWindow::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// If the balance cannot be read, the label keeps its previous text and the error is dropped. A
// balance of 1234.5 shows grouped, with two decimals, followed by " pontos".
void PurchasesWindow::updateBalance() {
    double balance = 0;
    QString error;
    if (m_ledger.balance(&balance, &error))
        lblData->setText(Formats::formatFloat(balance, QStringLiteral("#,##0.00")) +
                         QStringLiteral(" pontos"));
}

// Shows the points rule's own message and returns false when the reais per point setting is not
// configured.
bool PurchasesWindow::reaisPerPointConfigured() {
    if (PointsRule::configured(m_config.reaisPerPoint))
        return true;
    MensagemErro(PointsRule::NotConfiguredMessage, this);
    return false;
}

// ---- Purchases by value -------------------------------------------------------------

std::optional<int> PurchasesWindow::saveValue(bool adding) {
    // An invalid Valor keeps the row in editing.
    QVariant valor;
    if (!dbValor1->check(&valor))
        return std::nullopt;
    // These three checks apply only when adding. When changing, an empty list keeps the stored
    // code through chosenOr, and a zero value is accepted.
    if (adding) {
        if (byValue->dbAtendente->currentIndex() < 0) {
            MensagemErro(QStringLiteral("Selecione o Atendente!"), this);
            byValue->dbAtendente->setFocus();
            return std::nullopt;
        }
        if (valor.toDouble() == 0) {
            MensagemErro(QStringLiteral("Digite o Valor da compra!"), this);
            dbValor1->setFocus();
            return std::nullopt;
        }
        if (dbForma1->currentIndex() < 0) {
            MensagemErro(QStringLiteral("Digite a Forma de Pagamento!"), this);
            dbForma1->setFocus();
            return std::nullopt;
        }
    }
    // The points rule is checked for changes as well as additions, because both pass the rate to
    // the ledger.
    if (!reaisPerPointConfigured())
        return std::nullopt;
    PurchasesLedger::ValueRow r;
    r.data = byValue->dbData->date();
    // attendantCode falls back to the attendant stored in the row when the list shows none.
    r.codFunc = byValue->attendantCode().toString();
    r.valor = valor.toDouble();
    // While adding, before() gives no value, but the index check above has already made sure a
    // payment method is chosen.
    r.formaPagto =
        Panel::chosenOr(dbForma1, byValue->before(QStringLiteral("FORMAPAGTO"))).toString();
    const double rpp = m_config.reaisPerPoint;
    QString error;
    // While changing, num is the row's number as read when "Alterar" started. While adding, it
    // begins at 0, and addValue writes the new purchase's number into it.
    int num = byValue->before(QStringLiteral("NUMVENDA")).toInt();
    // A change passes the points the row held before, so the ledger receives both the old and the
    // new figures.
    const bool ok =
        adding ? m_ledger.addValue(r, rpp, QDateTime::currentDateTime(), &num, &error)
               : m_ledger.changeValue(num, r, byValue->before(QStringLiteral("PONTOS")).toDouble(),
                                      rpp, QDate::currentDate(), &error);
    if (!ok) {
        ErroGeral(error, this);
        return std::nullopt;
    }
    // The panel emits saved with this number.
    return num;
}

// alwaysReport sends the voucher to a report. Otherwise the output follows the shop's printer
// type, as it does for the Filipeta button.
void PurchasesWindow::printVoucher(int numVenda, bool alwaysReport) {
    VoucherFigures f;
    QString error;
    if (!m_ledger.voucherFigures(numVenda, &f, &error)) {
        ErroGeral(error, this);
        return;
    }
    VoucherData d =
        purchaseVoucher(m_config, f, QDateTime::currentDateTime(), VoucherSource::PurchasesScreen);
    // The expiry line is dated from the voucher's own print time.
    d.expiryLine =
        Expiry::voucherLine(m_db, m_config.pointsValidityMonths, m_customer, d.printedAt.date());
    ImprimeFilipeta(d, alwaysReport ? VoucherOutput::Report : outputForType(m_config.printerType),
                    m_workstation, this);
}

// Both the shop's voucher setting and a non-empty list are required; the voucher printed is the
// current row's.
void PurchasesWindow::btFilipetaClick() {
    if (!m_config.printVoucher || m_sales->isEmpty())
        return;
    printVoucher(m_sales->value(QStringLiteral("NUMVENDA")).toInt(), false);
}

// Both reads must succeed before anything is laid out, and the first failure's message is shown.
void PurchasesWindow::printStatement(Statements::Kind kind) {
    QSqlRecord customer;
    Report::ListSource rows;
    QString error;
    if (!Statements::customer(m_db, m_customer, &customer, &error) ||
        !Statements::rows(m_db, kind, m_customer, rows, &error)) {
        ErroGeral(error, this);
        return;
    }
    Expiry::Next next;
    // The next expiry is looked up only when points have a validity. Otherwise, and when the
    // lookup fails, which is not reported here, the notice is built from an Expiry::Next left as
    // constructed.
    if (m_config.pointsValidityMonths > 0)
        Expiry::next(m_db, m_customer, QDate::currentDate(), &next, nullptr);
    const QString notice = Expiry::notice(next);
    Report::preview(
        Report::layOut(Statements::reportDefinition(kind, customer, m_config.companyName, notice),
                       rows),
        this);
}

// ---- Purchases by product or service --------------------------------------------------

std::optional<int> PurchasesWindow::saveProduct(bool adding) {
    QVariant qtde;
    if (!dbQtde->check(&qtde))
        return std::nullopt;
    // The quantity is compared as a double before any toInt. For example, 40000 is refused here,
    // whether adding or changing.
    if (qtde.toDouble() > MaxQtde) {
        MensagemErro(QStringLiteral("A Quantidade comprada vai até %1!").arg(MaxQtde), this);
        dbQtde->setFocus();
        return std::nullopt;
    }
    // These checks apply only when adding. When changing, an unselected product keeps the stored
    // one.
    if (adding) {
        if (byProduct->dbAtendente->currentIndex() < 0) {
            MensagemErro(QStringLiteral("Selecione o Atendente!"), this);
            byProduct->dbAtendente->setFocus();
            return std::nullopt;
        }
        if (dbProdServ->currentIndex() < 0) {
            MensagemErro(QStringLiteral("Informe o Produto/Serviço efetuado!"), this);
            dbProdServ->setFocus();
            return std::nullopt;
        }
        if (qtde.toInt() == 0) {
            MensagemErro(QStringLiteral("Digite a Quantidade comprada!"), this);
            dbQtde->setFocus();
            return std::nullopt;
        }
    }
    // Both read as 0 while adding, because before() has no row then.
    const int oldProduto = byProduct->before(QStringLiteral("CODPRODUTO")).toInt();
    const int oldQtde = byProduct->before(QStringLiteral("QTDE")).toInt();
    PurchasesLedger::ProductRow r;
    r.data = byProduct->dbData->date();
    r.codFunc = byProduct->attendantCode().toString();
    // While adding, the index check above guarantees a product is chosen. While changing, the
    // product the row held is the fallback.
    r.codProduto = Panel::chosenOr(dbProdServ, adding ? QVariant() : QVariant(oldProduto)).toInt();
    r.qtde = qtde.toInt();
    r.obs = dbObs->text();
    QString error;
    // As in saveValue, 0 when adding and replaced by the new number from addProduct.
    int num = byProduct->before(QStringLiteral("NUMVENDA")).toInt();
    const bool ok = adding ? m_ledger.addProduct(r, QDateTime::currentDateTime(), &num, &error)
                           : m_ledger.changeProduct(num, r, oldProduto, oldQtde, &error);
    if (!ok) {
        ErroGeral(error, this);
        return std::nullopt;
    }
    return num;
}
