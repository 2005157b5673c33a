/*
 * Builds two sales windows, each fed by a DataSet it owns, with no branch choice. That DataSet is
 * both the grid's data and the print source: select opens it with the two dates, and printing lays
 * out whatever it currently holds. TFormVendas also totals the open rows in memory through
 * VendasPeriodo::totaliza and shows the three totals, which are printed in the heading. The file's
 * own helpers build the date row and the total boxes and run the selection.
 */
#include "ui/reports/saleswindow.h"

#include "db/dataset.h"
#include "ui/kit/datefield.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

using namespace RotinasGerais;

namespace {
// The period fields every sales window starts with.
QHBoxLayout *periodRow(QWidget *w, DateField *&inicio, DateField *&fim) {
    // The caller's pointers are set through the references, so they are valid once this returns.
    auto *top = new QHBoxLayout;
    inicio = new DateField(w);
    inicio->setObjectName(QStringLiteral("Inicio"));
    fim = new DateField(w);
    fim->setObjectName(QStringLiteral("Fim"));
    addLabelled(top, QStringLiteral("Início:"), inicio);
    addLabelled(top, QStringLiteral("Fim:"), fim);
    QWidget::setTabOrder(inicio, fim);
    return top;
}

// Builds a right-aligned, read-only box at most 130 pixels wide, used to show a total.
QLineEdit *totalField(QWidget *w, const char *name) {
    auto *e = new QLineEdit(w);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(130);
    return e;
}

bool select(QWidget *w, DataSet &sel, DateField *inicio, DateField *fim, const QString &sql) {
    // The start date is bound first and the end date second, each through Report::periodDate; the
    // statement must expect them in that order.
    if (sel.open(sql, {Report::periodDate(inicio->date()), Report::periodDate(fim->date())}))
        return true;
    // The dataset's error is shown here, so callers only need the return value.
    ErroGeral(sel.lastError(), w);
    return false;
}
} // namespace

// m_sel is created in the initializer list because the constructor body hands m_sel.get() to the
// grid model, which does not own it.
TFormVendas::TFormVendas(QSqlDatabase db, QWidget *parent)
    : ReportWindow(QStringLiteral("FormVendas"), QStringLiteral("Vendas :: Por valor"), parent),
      m_db(db), m_sel(std::make_unique<DataSet>(db, QStringLiteral("Vendas"))) {
    btSelecionar = addButton("btSelecionar", QStringLiteral("Selecionar"), {},
                             [this] { btSelecionarClick(); });
    btImprimir =
        addButton("btImprimir", QStringLiteral("Imprimir"), {}, [this] { btImprimirClick(); });
    btFechar = addButton("btFechar", QStringLiteral("Fechar"), QStringLiteral("Fechar Janela"),
                         [this] { close(); });
    QHBoxLayout *top = periodRow(this, Inicio, Fim);
    edQtde = totalField(this, "edQtde");
    edValor = totalField(this, "edValor");
    edTM = totalField(this, "edTM");
    addLabelled(top, QStringLiteral("Quantidade de cupons:"), edQtde);
    addLabelled(top, QStringLiteral("Valor das vendas:"), edValor);
    addLabelled(top, QStringLiteral("Ticket Médio:"), edTM);
    top->addStretch();
    panel()->addLayout(top);
    const QString money = QStringLiteral("#,###,##0.00");
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    Gradevalor = addGrid(
        "Gradevalor", m_sel.get(),
        {gridColumn(QStringLiteral("DATAVENDA"), QStringLiteral("Data"), 80, Qt::AlignCenter),
         gridColumn(QStringLiteral("HORAVENDA"), QStringLiteral("Hora"), 70, Qt::AlignCenter),
         gridColumn(QStringLiteral("CLIENTE"), QStringLiteral("Cliente"), 220),
         gridColumn(QStringLiteral("ATENDENTE"), QStringLiteral("Atendente"), 140),
         gridColumn(QStringLiteral("VALOR"), QStringLiteral("Valor da Venda"), 100, right, money),
         gridColumn(QStringLiteral("FORMA"), QStringLiteral("Forma de Pagamento"), 130),
         gridColumn(QStringLiteral("PONTOS"), QStringLiteral("Pontos"), 90, right, money)});
    Keys::enterMovesFocus(this);
    Inicio->setFocus();
}

TFormVendas::~TFormVendas() = default;

void TFormVendas::btSelecionarClick() {
    if (!select(this, *m_sel, Inicio, Fim, VendasPeriodo::SelectValor))
        return;
    // The wait cursor covers only the totals; the query has already run.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The totals come from the rows now open in m_sel, not from a separate query.
    const VendasPeriodo::Totais t = VendasPeriodo::totaliza(*m_sel);
    edQtde->setText(t.textoQtde());
    edValor->setText(t.textoValor());
    edTM->setText(t.textoTM());
    Gradevalor->setFocus();
    QApplication::restoreOverrideCursor();
}

void TFormVendas::btImprimirClick() {
    // The dataset is printed as it stands, together with the total texts as displayed.
    visualizar(
        Report::layOut(TFormQRVendasValor::definicao(Inicio->date(), Fim->date(), edQtde->text(),
                                                     edValor->text(), edTM->text()),
                       Report::DataSetSource(*m_sel)));
}

// m_sel must exist before addGrid receives its pointer, as in TFormVendas.
TFormVendasProdServ::TFormVendasProdServ(QSqlDatabase db, QWidget *parent)
    : ReportWindow(QStringLiteral("FormVendasProdServ"),
                   QStringLiteral("Vendas de produtos/serviços"), parent),
      m_db(db), m_sel(std::make_unique<DataSet>(db, QStringLiteral("VendasProd"))) {
    btSelecionar = addButton("btSelecionar", QStringLiteral("Selecionar"), {},
                             [this] { btSelecionarClick(); });
    btImprimir =
        addButton("btImprimir", QStringLiteral("Imprimir"), {}, [this] { btImprimirClick(); });
    btFechar = addButton("btFechar", QStringLiteral("Fechar"), QStringLiteral("Fechar Janela"),
                         [this] { close(); });
    QHBoxLayout *top = periodRow(this, Inicio, Fim);
    top->addStretch();
    panel()->addLayout(top);
    Grade = addGrid(
        "Grade", m_sel.get(),
        {gridColumn(QStringLiteral("DATAVENDA"), QStringLiteral("Data"), 80, Qt::AlignCenter),
         gridColumn(QStringLiteral("HORAVENDA"), QStringLiteral("Hora"), 70, Qt::AlignCenter),
         gridColumn(QStringLiteral("CLIENTE"), QStringLiteral("Cliente"), 200),
         gridColumn(QStringLiteral("PRODSERV"), QStringLiteral("Produto/Serviço"), 200),
         gridColumn(QStringLiteral("QTDE"), QStringLiteral("Qtde"), 50, Qt::AlignCenter),
         gridColumn(QStringLiteral("ATENDENTE"), QStringLiteral("Atendente"), 130),
         gridColumn(QStringLiteral("OBS"), QStringLiteral("Observações"), 200)});
    Keys::enterMovesFocus(this);
    Inicio->setFocus();
}

TFormVendasProdServ::~TFormVendasProdServ() = default;

void TFormVendasProdServ::btSelecionarClick() {
    // The result is not needed: on failure select has already shown the error, and there are no
    // totals to refresh.
    select(this, *m_sel, Inicio, Fim, VendasPeriodo::SelectProdServ);
}

void TFormVendasProdServ::btImprimirClick() {
    // The rows from the last Selecionar are laid out with the product/service definition.
    visualizar(Report::layOut(TFormQRProdServ::definicao(Inicio->date(), Fim->date()),
                              Report::DataSetSource(*m_sel)));
}
