/*
 * Lists the sales of products and services for a period and a branch choice in a paged grid, and
 * prints them. Selecionar passes the dates, branch, query and m_selecao to selectPages, which
 * loads the paged model. Imprimir passes the same m_selecao and query to readAll, which fills a
 * local DataSet with the full selection. That DataSet is laid out with the product definition and
 * previewed. Errors raised while the model loads pages arrive through its failed signal and are
 * shown as messages.
 */
#include "ui/reports/salesbyproductwindow.h"

#include "db/dataset.h"
#include "domain/reports/sales.h"
#include "ui/kit/busycursor.h"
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
      m_db(db) {
    btSelecionar = addButton("btSelecionar", QStringLiteral("&Selecionar"), {},
                             [this] { btSelecionarClick(); });
    btImprimir =
        addButton("btImprimir", QStringLiteral("&Imprimir"), {}, [this] { btImprimirClick(); });
    btFechar = addButton("btFechar", QStringLiteral("&Fechar"), QStringLiteral("Fechar Janela"),
                         [this] { close(); });
    // periodRow creates Inicio, Fim and cbLoja through its reference arguments; they are used
    // right after, so it must run first.
    QHBoxLayout *top = periodRow(this, db, Inicio, Fim, cbLoja);
    top->addStretch();
    panel()->addLayout(top);
    // The field names must match the columns returned by SalesByPeriod::SelectProdServ. The model
    // starts as a child of the window and is then reparented to the grid by addGrid.
    m_grade = new PagedGridModel(
        {gridColumn(QStringLiteral("DATAVENDA"), QStringLiteral("Data"), 80, Qt::AlignCenter),
         gridColumn(QStringLiteral("HORAVENDA"), QStringLiteral("Hora"), 70, Qt::AlignCenter),
         gridColumn(QStringLiteral("CLIENTE"), QStringLiteral("Cliente"), 200),
         gridColumn(QStringLiteral("PRODSERV"), QStringLiteral("Produto/Serviço"), 200),
         gridColumn(QStringLiteral("QTDE"), QStringLiteral("Qtde"), 50, Qt::AlignCenter),
         gridColumn(QStringLiteral("ATENDENTE"), QStringLiteral("Atendente"), 130),
         gridColumn(QStringLiteral("OBS"), QStringLiteral("Observações"), 200)},
        this);
    Grade = addGrid("Grade", m_grade);
    // A page that fails to load shows its message here instead of failing silently.
    connect(m_grade, &PagedGridModel::failed, this,
            [this](const QString &message) { ErroGeral(message, this); });
    Keys::enterMovesFocus(this);
    Inicio->setFocus();
}

SalesByProductWindow::~SalesByProductWindow() = default;

void SalesByProductWindow::btSelecionarClick() {
    // The same statement and m_selecao are used again by btImprimirClick, so the print follows
    // this selection.
    selectPages(this, *m_grade, m_db, Inicio, Fim, cbLoja, SalesByPeriod::SelectProdServ,
                m_selecao);
}

void SalesByProductWindow::btImprimirClick() {
    if (!checked(Inicio, Fim))
        return;
    // The busy cursor is held while every row is read and laid out; an early return ends it when
    // busy goes out of scope.
    BusyCursor busy;
    DataSet rows(m_db, QStringLiteral("VendasProd"));
    if (!readAll(this, rows, *m_grade, SalesByPeriod::SelectProdServ, m_selecao))
        return;
    const Report::Layout layout =
        Report::layOut(SalesByProductList::reportDefinition(Inicio->date(), Fim->date()),
                       Report::DataSetSource(rows));
    // The cursor is restored before the preview opens, so the preview is not shown with a wait
    // cursor.
    busy.release();
    visualizar(layout);
}
