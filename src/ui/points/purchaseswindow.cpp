#include "ui/points/purchaseswindow.h"

#include "db/database.h"
#include "db/shopsettings.h"
#include "domain/points/expiry.h"
#include "domain/points/purchaselists.h"
#include "domain/points/statements.h"
#include "domain/points/voucher.h"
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

// A purchase always has its date: a whole, real one.
bool dateGiven(DateField *d, QWidget *w) {
    if (!d->check())
        return false;
    if (!d->isBlank())
        return true;
    RotinasGerais::MensagemErro(QStringLiteral("Digite a Data da compra!"), w);
    d->setFocus();
    return false;
}

QString fmt(const QVariant &v, const char *pattern) {
    return v.isNull() ? QString()
                      : Formats::formatFloat(v.toDouble(), QString::fromLatin1(pattern));
}

void selectData(QComboBox *c, const QVariant &data) {
    c->setCurrentIndex(data.isNull() ? -1 : c->findData(data.toString()));
}

// What a list holds after editing: the user's choice, or the stored value when the
// list shows none (an attendant, payment method or product no longer in its list).
QVariant chosenOr(const QComboBox *c, const QVariant &stored) {
    return c->currentIndex() >= 0 ? c->currentData() : stored;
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

    // Purchases by value.
    auto *tab1 = new QTabWidget(this);
    auto *page1 = new QWidget(tab1);
    tab1->addTab(page1, QStringLiteral("Informações Financeiras"));
    auto *v1 = new QVBoxLayout(page1);
    GradeFinancas = new QTableView(page1);
    GradeFinancas->setObjectName(QStringLiteral("GradeFinancas"));
    GradeFinancas->setAccessibleName(tab1->tabText(tab1->indexOf(page1)));
    v1->addWidget(GradeFinancas);
    auto *f1 = new QFormLayout;
    dbData1 =
        Forms::row(f1, new DateField(page1), QStringLiteral("Data:"), QStringLiteral("dbData1"));
    dbAtendente1 = Forms::row(f1, new QComboBox(page1), QStringLiteral("Atendente:"),
                              QStringLiteral("dbAtendente1"));
    dbAtendente1->setMaxVisibleItems(20);
    dbValor1 =
        Forms::row(f1, new NumberEdit(page1), QStringLiteral("Valor:"), QStringLiteral("dbValor1"));
    dbForma1 = Forms::row(f1, new QComboBox(page1), QStringLiteral("Forma de Pagamento:"),
                          QStringLiteral("dbForma1"));
    v1->addLayout(f1);
    auto *b1 = new QHBoxLayout;
    btIncluir1 = Forms::button(b1, QStringLiteral("Incluir"), QStringLiteral("btIncluir1"), page1);
    btExcluir1 = Forms::button(b1, QStringLiteral("Excluir"), QStringLiteral("btExcluir1"), page1);
    btAlterar1 = Forms::button(b1, QStringLiteral("Alterar"), QStringLiteral("btAlterar1"), page1);
    btGravar1 = Forms::button(b1, QStringLiteral("Gravar"), QStringLiteral("btGravar1"), page1);
    btCancelar1 =
        Forms::button(b1, QStringLiteral("Cancelar"), QStringLiteral("btCancelar1"), page1);
    btImprimir1 = Forms::button(b1, QStringLiteral("Imprimir Extrato Financeiro"),
                                QStringLiteral("btImprimir1"), page1);
    btFilipeta = Forms::button(b1, QStringLiteral("Filipeta"), QStringLiteral("btFilipeta"), page1);
    v1->addLayout(b1);
    lay->addWidget(tab1, 1);

    // Purchases by product or service.
    auto *tab2 = new QTabWidget(this);
    auto *page2 = new QWidget(tab2);
    tab2->addTab(page2, QStringLiteral("Produtos e Serviços"));
    auto *v2 = new QVBoxLayout(page2);
    GradeProd = new QTableView(page2);
    GradeProd->setObjectName(QStringLiteral("GradeProd"));
    GradeProd->setAccessibleName(tab2->tabText(tab2->indexOf(page2)));
    v2->addWidget(GradeProd);
    auto *f2 = new QFormLayout;
    dbData2 =
        Forms::row(f2, new DateField(page2), QStringLiteral("Data:"), QStringLiteral("dbData2"));
    dbAtendente2 = Forms::row(f2, new QComboBox(page2), QStringLiteral("Atendente:"),
                              QStringLiteral("dbAtendente2"));
    dbAtendente2->setMaxVisibleItems(20);
    dbProdServ = Forms::row(f2, new QComboBox(page2), QStringLiteral("Produto/Serviço:"),
                            QStringLiteral("dbProdServ"));
    dbQtde = Forms::row(f2, new NumberEdit(page2), QStringLiteral("Quantidade:"),
                        QStringLiteral("dbQtde"));
    dbQtde->setPattern(QStringLiteral("0"));
    dbQtde->setInput(0, false);
    dbObs = Forms::row(f2, new QLineEdit(page2), QStringLiteral("Observações:"),
                       QStringLiteral("dbObs"));
    dbObs->setMaxLength(100);
    Keys::forceUpper(dbObs);
    v2->addLayout(f2);
    auto *b2 = new QHBoxLayout;
    btIncluir2 = Forms::button(b2, QStringLiteral("Incluir"), QStringLiteral("btIncluir2"), page2);
    btExcluir2 = Forms::button(b2, QStringLiteral("Excluir"), QStringLiteral("btExcluir2"), page2);
    btAlterar2 = Forms::button(b2, QStringLiteral("Alterar"), QStringLiteral("btAlterar2"), page2);
    btGravar2 = Forms::button(b2, QStringLiteral("Gravar"), QStringLiteral("btGravar2"), page2);
    btCancelar2 =
        Forms::button(b2, QStringLiteral("Cancelar"), QStringLiteral("btCancelar2"), page2);
    btImprimir2 = Forms::button(b2, QStringLiteral("Imprimir Extrato de Produtos e Serviços"),
                                QStringLiteral("btImprimir2"), page2);
    v2->addLayout(b2);
    lay->addWidget(tab2, 1);

    setTabOrder(dbData1, dbAtendente1);
    setTabOrder(dbAtendente1, dbValor1);
    setTabOrder(dbValor1, dbForma1);
    setTabOrder(dbData2, dbAtendente2);
    setTabOrder(dbAtendente2, dbProdServ);
    setTabOrder(dbProdServ, dbQtde);
    setTabOrder(dbQtde, dbObs);

    connect(btIncluir1, &QPushButton::clicked, this, &PurchasesWindow::btIncluir1Click);
    connect(btAlterar1, &QPushButton::clicked, this, &PurchasesWindow::btAlterar1Click);
    connect(btGravar1, &QPushButton::clicked, this, &PurchasesWindow::btGravar1Click);
    connect(btCancelar1, &QPushButton::clicked, this, &PurchasesWindow::btCancelar1Click);
    connect(btExcluir1, &QPushButton::clicked, this, &PurchasesWindow::btExcluir1Click);
    connect(btFilipeta, &QPushButton::clicked, this, &PurchasesWindow::btFilipetaClick);
    connect(btImprimir1, &QPushButton::clicked, this, &PurchasesWindow::btImprimir1Click);
    connect(btIncluir2, &QPushButton::clicked, this, &PurchasesWindow::btIncluir2Click);
    connect(btAlterar2, &QPushButton::clicked, this, &PurchasesWindow::btAlterar2Click);
    connect(btGravar2, &QPushButton::clicked, this, &PurchasesWindow::btGravar2Click);
    connect(btCancelar2, &QPushButton::clicked, this, &PurchasesWindow::btCancelar2Click);
    connect(btExcluir2, &QPushButton::clicked, this, &PurchasesWindow::btExcluir2Click);
    connect(btImprimir2, &QPushButton::clicked, this, &PurchasesWindow::btImprimir2Click);
    Keys::enterMovesFocus(this);
    Scaling::apply(this);

    m_sales = new DataSet(db, QStringLiteral("Vendas"), this);
    m_sales->setKeyColumns({QStringLiteral("NUMVENDA")});
    m_productSales = new DataSet(db, QStringLiteral("VendasProd"), this);
    m_productSales->setKeyColumns({QStringLiteral("NUMVENDA")});
    using C = DataSetModel::Column;
    const Qt::Alignment centre = Qt::AlignCenter;
    auto *m1 = new DataSetModel(
        m_sales,
        {C{QStringLiteral("DATAVENDA"), QStringLiteral("Data"),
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
           200}},
        this);
    auto *m2 = new DataSetModel(
        m_productSales,
        {C{QStringLiteral("DATAVENDA"), QStringLiteral("Data"),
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
           220}},
        this);
    connect(m_sales, &DataSet::currentChanged, this, [this] { showRow1(); });
    connect(m_productSales, &DataSet::currentChanged, this, [this] { showRow2(); });

    // Everything the screen needs is read when it opens.
    bool ok = m_sales->open(PurchasesLedger::valueListSql(), {codCliente}) &&
              m_productSales->open(PurchasesLedger::productListSql(), {codCliente});
    QList<Choice> atendentes, formas, produtos;
    ok = ok && PurchaseLists::attendants(db, &atendentes) &&
         PurchaseLists::paymentMethods(db, &formas) && PurchaseLists::products(db, &produtos);
    for (const Choice &a : atendentes)
        for (QComboBox *c : {dbAtendente1, dbAtendente2})
            c->addItem(a.text, a.code);
    for (const Choice &f : formas)
        dbForma1->addItem(f.text, f.code);
    for (const Choice &p : produtos)
        dbProdServ->addItem(p.text, p.code);
    ok = ok && ShopSettings::read(db, &m_config);
    m_ledger.setValidityMonths(m_config.pointsValidityMonths);
    QString nome;
    ok = ok && m_ledger.customerName(&nome);
    if (!ok) {
        ErroBox(MsgSemConexao, this);
        return;
    }
    m1->attach(GradeFinancas);
    m2->attach(GradeProd);
    lblNome->setText(nome);
    updateBalance();
    setMode1(EditMode::Idle);
    setMode2(EditMode::Idle);
}

void PurchasesWindow::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void PurchasesWindow::updateBalance() {
    double balance = 0;
    QString error;
    if (m_ledger.balance(&balance, &error))
        lblData->setText(Formats::formatFloat(balance, QStringLiteral("#,##0.00")) +
                         QStringLiteral(" pontos"));
}

void PurchasesWindow::setMode1(EditMode e) {
    m_mode1 = e;
    const bool rest = e == EditMode::Idle;
    for (QPushButton *b : {btIncluir1, btExcluir1, btAlterar1, btFilipeta, btImprimir1})
        b->setEnabled(rest);
    btGravar1->setEnabled(!rest);
    btCancelar1->setEnabled(!rest);
    for (QWidget *w : {static_cast<QWidget *>(dbData1), static_cast<QWidget *>(dbAtendente1),
                       static_cast<QWidget *>(dbValor1), static_cast<QWidget *>(dbForma1)})
        w->setEnabled(!rest);
    GradeFinancas->setEnabled(rest);
    if (rest)
        showRow1();
}

void PurchasesWindow::setMode2(EditMode e) {
    m_mode2 = e;
    const bool rest = e == EditMode::Idle;
    for (QPushButton *b : {btIncluir2, btExcluir2, btAlterar2})
        b->setEnabled(rest);
    btGravar2->setEnabled(!rest);
    btCancelar2->setEnabled(!rest);
    for (QWidget *w : {static_cast<QWidget *>(dbData2), static_cast<QWidget *>(dbAtendente2),
                       static_cast<QWidget *>(dbProdServ), static_cast<QWidget *>(dbQtde),
                       static_cast<QWidget *>(dbObs)})
        w->setEnabled(!rest);
    GradeProd->setEnabled(rest);
    if (rest)
        showRow2();
}

void PurchasesWindow::showRow1() {
    if (m_mode1 != EditMode::Idle)
        return;
    const bool has = !m_sales->isEmpty();
    dbData1->setDate(has ? m_sales->value(QStringLiteral("DATAVENDA")).toDate()
                         : QDate::currentDate());
    selectData(dbAtendente1, has ? m_sales->value(QStringLiteral("CODFUNC")) : QVariant());
    dbValor1->setValue(has ? m_sales->value(QStringLiteral("VALOR")).toDouble() : 0);
    selectData(dbForma1, has ? m_sales->value(QStringLiteral("FORMAPAGTO")) : QVariant());
}

void PurchasesWindow::showRow2() {
    if (m_mode2 != EditMode::Idle)
        return;
    const bool has = !m_productSales->isEmpty();
    dbData2->setDate(has ? m_productSales->value(QStringLiteral("DATAVENDA")).toDate()
                         : QDate::currentDate());
    selectData(dbAtendente2, has ? m_productSales->value(QStringLiteral("CODFUNC")) : QVariant());
    selectData(dbProdServ, has ? m_productSales->value(QStringLiteral("CODPRODUTO")) : QVariant());
    dbQtde->setValue(has ? m_productSales->value(QStringLiteral("QTDE")).toInt() : 0);
    dbObs->setText(has ? m_productSales->text(QStringLiteral("OBS")) : QString());
}

bool PurchasesWindow::reaisPorPontoValido() {
    if (m_config.pontos > 0)
        return true;
    MensagemErro(QStringLiteral("O valor em reais de um ponto não está configurado (deve ser "
                                "maior que zero). Ajuste em Configurações do Sistema."),
                 this);
    return false;
}

// ---- Purchases by value -------------------------------------------------------------

void PurchasesWindow::btIncluir1Click() {
    setMode1(EditMode::Adding);
    dbData1->setDate(QDate::currentDate());
    dbAtendente1->setCurrentIndex(-1);
    dbValor1->setValue(0);
    dbForma1->setCurrentIndex(-1);
    dbData1->setFocus();
}

void PurchasesWindow::btAlterar1Click() {
    if (m_sales->isEmpty())
        return;
    m_numVenda1 = m_sales->value(QStringLiteral("NUMVENDA")).toInt();
    m_oldPontos = m_sales->value(QStringLiteral("PONTOS")).toDouble();
    setMode1(EditMode::Changing);
    dbData1->setDate(m_sales->value(QStringLiteral("DATAVENDA")).toDate());
    selectData(dbAtendente1, m_sales->value(QStringLiteral("CODFUNC")));
    dbValor1->setValue(m_sales->value(QStringLiteral("VALOR")).toDouble());
    selectData(dbForma1, m_sales->value(QStringLiteral("FORMAPAGTO")));
    dbData1->setFocus();
}

void PurchasesWindow::btGravar1Click() {
    QVariant valor;
    if (!dateGiven(dbData1, this) || !dbValor1->check(&valor))
        return;
    const bool novo = m_mode1 == EditMode::Adding;
    if (novo) {
        if (dbAtendente1->currentIndex() < 0) {
            MensagemErro(QStringLiteral("Selecione o Atendente!"), this);
            dbAtendente1->setFocus();
            return;
        }
        if (valor.toDouble() == 0) {
            MensagemErro(QStringLiteral("Digite o Valor da compra!"), this);
            dbValor1->setFocus();
            return;
        }
        if (dbForma1->currentIndex() < 0) {
            MensagemErro(QStringLiteral("Digite a Forma de Pagamento!"), this);
            dbForma1->setFocus();
            return;
        }
    }
    if (!reaisPorPontoValido())
        return;
    PurchasesLedger::ValueRow r;
    r.data = dbData1->date();
    const auto keep = [&](const char *column) {
        return novo ? QVariant() : m_sales->value(QLatin1String(column));
    };
    r.codFunc = chosenOr(dbAtendente1, keep("CODFUNC")).toString();
    r.valor = valor.toDouble();
    r.formaPagto = chosenOr(dbForma1, keep("FORMAPAGTO")).toString();
    const double rpp = m_config.pontos;
    QString error;
    int num = m_numVenda1;
    const bool ok =
        novo ? m_ledger.addValue(r, rpp, QDateTime::currentDateTime(), &num, &error)
             : m_ledger.changeValue(num, r, m_oldPontos, rpp, QDate::currentDate(), &error);
    if (!ok) {
        ErroGeral(error, this);
        return;
    }
    m_mode1 = EditMode::Idle;
    m_sales->refresh();
    m_sales->locate(QStringLiteral("NUMVENDA"), num);
    setMode1(EditMode::Idle);
    updateBalance();
    emit customerUpdated();
    dbData1->setFocus();
    if (m_workstation.printVoucher)
        printVoucher(num, true);
}

void PurchasesWindow::btCancelar1Click() {
    setMode1(EditMode::Idle);
    dbData1->setFocus();
}

void PurchasesWindow::btExcluir1Click() {
    if (m_sales->isEmpty() || !ConfirmaExclusao(this))
        return;
    QString error;
    if (!m_ledger.removeValue(m_sales->value(QStringLiteral("NUMVENDA")).toInt(),
                              m_sales->value(QStringLiteral("PONTOS")).toDouble(), &error)) {
        ErroGeral(error, this);
        return;
    }
    m_sales->refresh();
    updateBalance();
    emit customerUpdated();
}

void PurchasesWindow::printVoucher(int numVenda, bool sempreRelatorio) {
    PurchasesLedger::VoucherFigures f;
    QString error;
    if (!m_ledger.voucherFigures(numVenda, &f, &error)) {
        ErroGeral(error, this);
        return;
    }
    VoucherData d;
    d.loadSettings(m_config);
    d.cliente = f.cliente;
    d.cartao = QString::number(m_customer);
    d.pontos = f.pontos;
    d.balance = f.balance;
    d.momento = QDateTime::currentDateTime();
    d.numerosSimples = false;
    Expiry::Next next;
    if (m_config.pointsValidityMonths > 0 &&
        Expiry::next(m_db, m_customer, d.momento.date(), &next, nullptr))
        d.expiryLine = Expiry::voucherLine(next);
    ImprimeFilipeta(
        d, sempreRelatorio ? VoucherOutput::Relatorio : outputForType(m_config.tipoImpressora),
        m_workstation, this);
}

void PurchasesWindow::btFilipetaClick() {
    if (m_config.filipeta != QStringLiteral("S") || m_sales->isEmpty())
        return;
    printVoucher(m_sales->value(QStringLiteral("NUMVENDA")).toInt(), false);
}

void PurchasesWindow::printStatement(bool financeiro) {
    const Statements::Tipo tipo =
        financeiro ? Statements::Tipo::Financeiro : Statements::Tipo::Produtos;
    QSqlRecord cliente;
    Report::ListSource rows;
    QString error;
    if (!Statements::cliente(m_db, m_customer, &cliente, &error)) {
        ErroGeral(error, this);
        return;
    }
    if (!Statements::linhas(m_db, tipo, m_customer, rows, &error)) {
        ErroGeral(error, this);
        return;
    }
    Expiry::Next next;
    if (m_config.pointsValidityMonths > 0)
        Expiry::next(m_db, m_customer, QDate::currentDate(), &next, nullptr);
    const QString notice = Expiry::notice(next);
    Report::preview(
        Report::layOut(Statements::reportDefinition(tipo, cliente, m_config.empresa, notice), rows),
        this);
}

void PurchasesWindow::btImprimir1Click() {
    printStatement(true);
}

// ---- Purchases by product or service --------------------------------------------------

void PurchasesWindow::btIncluir2Click() {
    setMode2(EditMode::Adding);
    dbData2->setDate(QDate::currentDate());
    dbAtendente2->setCurrentIndex(-1);
    dbProdServ->setCurrentIndex(-1);
    dbQtde->setValue(0);
    dbObs->clear();
    dbData2->setFocus();
}

void PurchasesWindow::btAlterar2Click() {
    if (m_productSales->isEmpty())
        return;
    m_numVenda2 = m_productSales->value(QStringLiteral("NUMVENDA")).toInt();
    m_oldProduto = m_productSales->value(QStringLiteral("CODPRODUTO")).toInt();
    m_oldQtde = m_productSales->value(QStringLiteral("QTDE")).toInt();
    setMode2(EditMode::Changing);
    dbData2->setDate(m_productSales->value(QStringLiteral("DATAVENDA")).toDate());
    selectData(dbAtendente2, m_productSales->value(QStringLiteral("CODFUNC")));
    selectData(dbProdServ, m_productSales->value(QStringLiteral("CODPRODUTO")));
    dbQtde->setValue(m_oldQtde);
    dbObs->setText(m_productSales->text(QStringLiteral("OBS")));
    dbData2->setFocus();
}

void PurchasesWindow::btGravar2Click() {
    QVariant qtde;
    if (!dateGiven(dbData2, this) || !dbQtde->check(&qtde))
        return;
    if (qtde.toDouble() > MaxQtde) {
        MensagemErro(QStringLiteral("A Quantidade comprada vai até %1!").arg(MaxQtde), this);
        dbQtde->setFocus();
        return;
    }
    const bool novo = m_mode2 == EditMode::Adding;
    if (novo) {
        if (dbAtendente2->currentIndex() < 0) {
            MensagemErro(QStringLiteral("Selecione o Atendente!"), this);
            dbAtendente2->setFocus();
            return;
        }
        if (dbProdServ->currentIndex() < 0) {
            MensagemErro(QStringLiteral("Informe o Produto/Serviço efetuado!"), this);
            dbProdServ->setFocus();
            return;
        }
        if (qtde.toInt() == 0) {
            MensagemErro(QStringLiteral("Digite a Quantidade comprada!"), this);
            dbQtde->setFocus();
            return;
        }
    }
    PurchasesLedger::ProductRow r;
    r.data = dbData2->date();
    r.codFunc =
        chosenOr(dbAtendente2, novo ? QVariant() : m_productSales->value(QStringLiteral("CODFUNC")))
            .toString();
    r.codProduto = chosenOr(dbProdServ, novo ? QVariant() : QVariant(m_oldProduto)).toInt();
    r.qtde = qtde.toInt();
    r.obs = dbObs->text();
    QString error;
    int num = m_numVenda2;
    const bool ok = novo ? m_ledger.addProduct(r, QDateTime::currentDateTime(), &num, &error)
                         : m_ledger.changeProduct(num, r, m_oldProduto, m_oldQtde, &error);
    if (!ok) {
        ErroGeral(error, this);
        return;
    }
    m_mode2 = EditMode::Idle;
    m_productSales->refresh();
    m_productSales->locate(QStringLiteral("NUMVENDA"), num);
    setMode2(EditMode::Idle);
    emit customerUpdated();
    dbData2->setFocus();
}

void PurchasesWindow::btCancelar2Click() {
    setMode2(EditMode::Idle);
    dbData2->setFocus();
}

void PurchasesWindow::btExcluir2Click() {
    if (m_productSales->isEmpty() || !ConfirmaExclusao(this))
        return;
    QString error;
    if (!m_ledger.removeProduct(m_productSales->value(QStringLiteral("NUMVENDA")).toInt(),
                                m_productSales->value(QStringLiteral("CODPRODUTO")).toInt(),
                                m_productSales->value(QStringLiteral("QTDE")).toInt(), &error)) {
        ErroGeral(error, this);
        return;
    }
    m_productSales->refresh();
    emit customerUpdated();
}

void PurchasesWindow::btImprimir2Click() {
    printStatement(false);
}
