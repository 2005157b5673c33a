#include "ui/reports/salesbyproductwindow.h"

#include "db/dataset.h"
#include "ui/kit/datefield.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"
#include "ui/reports/periodfields.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

using namespace RotinasGerais;

using namespace PeriodFields;

SalesByProductWindow::SalesByProductWindow(QSqlDatabase db, QWidget *parent)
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

SalesByProductWindow::~SalesByProductWindow() = default;

void SalesByProductWindow::btSelecionarClick() {
    select(this, *m_sel, Inicio, Fim, SalesByPeriod::SelectProdServ);
}

void SalesByProductWindow::btImprimirClick() {
    if (!checked(Inicio, Fim))
        return;
    visualizar(Report::layOut(SalesByProductList::definicao(Inicio->date(), Fim->date()),
                              Report::DataSetSource(*m_sel)));
}
