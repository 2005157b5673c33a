/*
 * Birthday report window. The month combo picks a month, and Selecionar has Birthdays::selectMonth
 * prepare the rows and then opens m_aniv for the grid. Imprimir runs its own query for the list
 * report. Etiquetas lays labels out from m_aniv as last selected, or from an empty source if
 * nothing has been selected yet.
 */
#include "ui/reports/birthdayswindow.h"

#include "db/dataset.h"
#include "domain/reports/birthdays.h"
#include "ui/kit/busycursor.h"
#include "ui/kit/messageboxes.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

using namespace RotinasGerais;

BirthdaysWindow::BirthdaysWindow(QSqlDatabase db, QWidget *parent)
    : ReportWindow(QStringLiteral("FormAniv"), QStringLiteral("Aniversariantes do mês"), parent),
      m_db(db), m_aniv(std::make_unique<DataSet>(db, QStringLiteral("TrabAniversariantes"))) {
    btSelecionar =
        addButton("btSelecionar", QStringLiteral("&Selecionar"),
                  QStringLiteral("Selecionar os clientes aniversariantes do mês escolhido."),
                  [this] { btSelecionarClick(); });
    btImprimir = addButton("btImprimir", QStringLiteral("&Imprimir"),
                           QStringLiteral("Imprime a relação de clientes aniversariantes"),
                           [this] { btImprimirClick(); });
    btEtiquetas = addButton(
        "btEtiquetas", QStringLiteral("&Etiquetas"),
        QStringLiteral("Imprime as etiquetas de endereçamento dos clientes aniversariantes."),
        [this] { btEtiquetasClick(); });
    btFechar = addButton("btFechar", QStringLiteral("&Fechar"), QStringLiteral("Fechar Janela"),
                         [this] { close(); });
    auto *top = new QHBoxLayout;
    ComboMes = new QComboBox(this);
    ComboMes->setObjectName(QStringLiteral("ComboMes"));
    // The combo's first entry is index 0, which btSelecionarClick turns into month 1.
    ComboMes->addItems(Birthdays::monthNames());
    auto *l = new QLabel(QStringLiteral("Escolha o Mês:"), this);
    l->setBuddy(ComboMes);
    ComboMes->setAccessibleName(l->text());
    top->addWidget(l);
    top->addWidget(ComboMes);
    top->addStretch();
    panel()->addLayout(top);
    GridAniv =
        addGrid("GridAniv", m_aniv.get(),
                {gridColumn(QStringLiteral("CLIENTE"), QStringLiteral("Cliente"), 360),
                 gridColumn(QStringLiteral("DIA"), QStringLiteral("Dia"), 60, Qt::AlignCenter)});
    // The customers are read for the selection itself; here only the connection is checked.
    if (!Birthdays::customersReadable(m_db))
        ErroBox(MsgSemConexao, this);
}

BirthdaysWindow::~BirthdaysWindow() = default;

void BirthdaysWindow::btSelecionarClick() {
    QString error;
    const bool ok = BusyCursor::during([&] {
        // The index plus one gives the month number, so the first entry sends 1 and the twelfth
        // sends 12. && opens m_aniv only after the selection succeeded. The error text is
        // collected, but the message shown is the generic one.
        return Birthdays::selectMonth(m_db, ComboMes->currentIndex() + 1, &error) &&
               m_aniv->open(Birthdays::SelectJanela);
    });
    if (!ok) {
        ErroBox(MsgSemConexao, this);
        return;
    }
    // After a fresh open the grid starts at the first row.
    m_aniv->first();
}

void BirthdaysWindow::btImprimirClick() {
    // The list report reads with its own query rather than from m_aniv, and is captioned with the
    // combo's current text.
    Report::QuerySource rows(m_db, Birthdays::SelectRelatorio);
    QString error;
    if (!BusyCursor::during([&] { return rows.open(&error); })) {
        ErroBox(MsgSemConexao, this);
        return;
    }
    // The layout is built under the busy cursor and its result is handed to visualizar.
    visualizar(BusyCursor::during([&] {
        return Report::layOut(BirthdaysList::reportDefinition(ComboMes->currentText()), rows);
    }));
}

void BirthdaysWindow::btEtiquetasClick() {
    // Before any selection, the labels are laid out from an empty list source.
    if (!m_aniv->isOpen()) {
        visualizar(BirthdaysLabels::layout(Report::ListSource()));
        return;
    }
    visualizar(BusyCursor::during(
        [this] { return BirthdaysLabels::layout(Report::DataSetSource(*m_aniv)); }));
}
