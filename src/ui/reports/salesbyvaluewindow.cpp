/*
 * Lists the sales by value for a period and a branch choice in a paged grid, with three read-only
 * total fields, and prints them. Selecionar loads the grid through selectPages. Only when that
 * succeeds does it compute the totals with SalesByPeriod::computeTotals for the selected period
 * and branch in m_selecao. Imprimir reads the whole selection into a local DataSet and passes the
 * texts shown in the total fields into the definition. The printed totals are therefore whatever
 * the last selection put there, and they are empty before the first one.
 */
#include "ui/reports/salesbyvaluewindow.h"

#include "db/dataset.h"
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

namespace {
// Builds a right-aligned, read-only box at most 130 pixels wide, used to show a total.
QLineEdit *totalField(QWidget *w, const char *name) {
    auto *e = new QLineEdit(w);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(130);
    return e;
}
} // namespace

SalesByValueWindow::SalesByValueWindow(QSqlDatabase db, QWidget *parent)
    : ReportWindow(QStringLiteral("FormVendas"), QStringLiteral("Vendas :: Por valor"), parent),
      m_db(db) {
    btSelecionar = addButton("btSelecionar", QStringLiteral("&Selecionar"), {},
                             [this] { btSelecionarClick(); });
    btImprimir =
        addButton("btImprimir", QStringLiteral("&Imprimir"), {}, [this] { btImprimirClick(); });
    btFechar = addButton("btFechar", QStringLiteral("&Fechar"), QStringLiteral("Fechar Janela"),
                         [this] { close(); });
    QHBoxLayout *top = periodRow(this, db, Inicio, Fim, cbLoja);
    edQtde = totalField(this, "edQtde");
    edValor = totalField(this, "edValor");
    edTM = totalField(this, "edTM");
    addLabelled(top, QStringLiteral("Quantidade de cupons:"), edQtde);
    addLabelled(top, QStringLiteral("Valor das vendas:"), edValor);
    addLabelled(top, QStringLiteral("Ticket Médio:"), edTM);
    top->addStretch();
    panel()->addLayout(top);
    // The same mask formats both the sale value and the points column.
    const QString money = QStringLiteral("#,###,##0.00");
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // The field names must match the columns returned by SalesByPeriod::SelectValor.
    m_grade = new PagedGridModel(
        {gridColumn(QStringLiteral("DATAVENDA"), QStringLiteral("Data"), 80, Qt::AlignCenter),
         gridColumn(QStringLiteral("HORAVENDA"), QStringLiteral("Hora"), 70, Qt::AlignCenter),
         gridColumn(QStringLiteral("CLIENTE"), QStringLiteral("Cliente"), 220),
         gridColumn(QStringLiteral("ATENDENTE"), QStringLiteral("Atendente"), 140),
         gridColumn(QStringLiteral("VALOR"), QStringLiteral("Valor da Venda"), 100, right, money),
         gridColumn(QStringLiteral("FORMA"), QStringLiteral("Forma de Pagamento"), 130),
         gridColumn(QStringLiteral("PONTOS"), QStringLiteral("Pontos"), 90, right, money)},
        this);
    Gradevalor = addGrid("Gradevalor", m_grade);
    connect(m_grade, &PagedGridModel::failed, this,
            [this](const QString &message) { ErroGeral(message, this); });
    Keys::enterMovesFocus(this);
    Inicio->setFocus();
}

SalesByValueWindow::~SalesByValueWindow() = default;

void SalesByValueWindow::btSelecionarClick() {
    // When the selection fails, the totals are left unchanged and not recomputed.
    if (!selectPages(this, *m_grade, m_db, Inicio, Fim, cbLoja, SalesByPeriod::SelectValor,
                     m_selecao))
        return;
    BusyCursor busy;
    SalesByPeriod::Totais t;
    QString error;
    // The totals use the period and branch stored by the selection, not a fresh reading of the
    // fields.
    if (!SalesByPeriod::computeTotals(m_db, m_selecao.periodo, t, &error, m_selecao.branch)) {
        // The cursor is released before the message box, so the error is not shown under a wait
        // cursor.
        busy.release();
        ErroGeral(error, this);
        return;
    }
    edQtde->setText(t.quantityText());
    edValor->setText(t.valueText());
    edTM->setText(t.averageTicketText());
    // Focus moves to the grid, so the user can browse the new rows at once.
    Gradevalor->setFocus();
}

void SalesByValueWindow::btImprimirClick() {
    if (!checked(Inicio, Fim))
        return;
    BusyCursor busy;
    DataSet rows(m_db, QStringLiteral("Vendas"));
    if (!readAll(this, rows, *m_grade, SalesByPeriod::SelectValor, m_selecao))
        return;
    // The three total texts are read from the boxes as displayed and passed into the report
    // heading data.
    const Report::Layout layout = Report::layOut(
        SalesByValueList::reportDefinition(Inicio->date(), Fim->date(), edQtde->text(),
                                           edValor->text(), edTM->text()),
        Report::DataSetSource(rows));
    busy.release();
    visualizar(layout);
}
