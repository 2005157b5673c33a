/*
 * Builds the new customers window: a period row with a read-only total, a grid over a DataSet on
 * Clientes, and four toolbar actions. Selecionar checks the dates, opens
 * CustomersByDate::SelectNovos for the period under the busy cursor and writes the row count into
 * edTotal. Imprimir and Etiquetas lay out whatever m_sel holds at that moment, so they print the
 * last selection, or an empty set before the first one.
 */
#include "ui/reports/newcustomerswindow.h"

#include "db/dataset.h"
#include "domain/reports/customersbydate.h"
#include "foundation/formats.h"
#include "ui/kit/busycursor.h"
#include "ui/kit/datefield.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"
#include "ui/reports/periodfields.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

using namespace RotinasGerais;

NewCustomersWindow::NewCustomersWindow(QSqlDatabase db, QWidget *parent)
    : ReportWindow(QStringLiteral("FormClientesNovos"), QStringLiteral("Clientes novos"), parent),
      m_db(db), m_sel(std::make_unique<DataSet>(db, QStringLiteral("Clientes"))) {
    btSelecionar = addButton("btSelecionar", QStringLiteral("&Selecionar"), {},
                             [this] { btSelecionarClick(); });
    btImprimir =
        addButton("btImprimir", QStringLiteral("&Imprimir"), {}, [this] { btImprimirClick(); });
    btEtiquetas =
        addButton("btEtiquetas", QStringLiteral("&Etiquetas"), {}, [this] { btEtiquetasClick(); });
    btFechar = addButton("btFechar", QStringLiteral("&Fechar"), QStringLiteral("Fechar Janela"),
                         [this] { close(); });
    auto *top = new QHBoxLayout;
    DataInicio = new DateField(this);
    DataInicio->setObjectName(QStringLiteral("DataInicio"));
    DataFim = new DateField(this);
    DataFim->setObjectName(QStringLiteral("DataFim"));
    // edTotal is display-only: read-only and not focusable, so Tab skips it.
    edTotal = new QLineEdit(this);
    edTotal->setObjectName(QStringLiteral("edTotal"));
    edTotal->setReadOnly(true);
    edTotal->setFocusPolicy(Qt::NoFocus);
    QFont bold = edTotal->font();
    bold.setBold(true);
    edTotal->setFont(bold);
    edTotal->setAlignment(Qt::AlignRight);
    edTotal->setMaximumWidth(100);
    addLabelled(top, QStringLiteral("Início:"), DataInicio);
    addLabelled(top, QStringLiteral("Fim:"), DataFim);
    addLabelled(top, QStringLiteral("Total de clientes novos:"), edTotal);
    top->addStretch();
    panel()->addLayout(top);
    // The grid shows the DataSet's DATACADASTRO and CLIENTE fields, 90 and 360 wide.
    Grade = addGrid(
        "Grade", m_sel.get(),
        {gridColumn(QStringLiteral("DATACADASTRO"), QStringLiteral("Data"), 90, Qt::AlignCenter),
         gridColumn(QStringLiteral("CLIENTE"), QStringLiteral("Cliente"), 360)});
    setTabOrder(DataInicio, DataFim);
    Keys::enterMovesFocus(this);
    // Both dates start at today, so a first Selecionar covers only today.
    DataInicio->setDate(QDate::currentDate());
    DataFim->setDate(QDate::currentDate());
}

// Defined here, where db/dataset.h is included, so the unique_ptr destroys a complete DataSet.
NewCustomersWindow::~NewCustomersWindow() = default;

void NewCustomersWindow::btSelecionarClick() {
    // PeriodFields::checked shows its own message on a bad date, so this only returns.
    if (!PeriodFields::checked(DataInicio, DataFim))
        return;
    // open returns false on failure, and lastError then carries the text shown.
    const bool ok = BusyCursor::during([this] {
        return m_sel->open(CustomersByDate::SelectNovos, {Report::periodDate(DataInicio->date()),
                                                          Report::periodDate(DataFim->date())});
    });
    if (!ok) {
        ErroGeral(m_sel->lastError(), this);
        return;
    }
    // The row count is formatted with the #,##0 pattern: a whole number with thousands grouping.
    edTotal->setText(Formats::formatFloat(m_sel->count(), QStringLiteral("#,##0")));
}

void NewCustomersWindow::btImprimirClick() {
    // The heading takes the fields' current dates, while the rows are m_sel as last selected.
    if (!PeriodFields::checked(DataInicio, DataFim))
        return;
    visualizar(BusyCursor::during([this] {
        return Report::layOut(
            NewCustomersList::reportDefinition(DataInicio->date(), DataFim->date()),
            Report::DataSetSource(*m_sel));
    }));
}

void NewCustomersWindow::btEtiquetasClick() {
    // Labels need no dates, so nothing is checked; they are laid out from m_sel's current rows.
    visualizar(BusyCursor::during(
        [this] { return NewCustomersLabels::layout(Report::DataSetSource(*m_sel)); }));
}
