/*
 * Inactive-customers window. The constructor reads the months-without-purchase setting into
 * m_months. Selecionar opens m_sel with a cut-off date computed from today and m_months. Imprimir
 * and Etiquetas lay their reports out from whatever rows m_sel currently holds.
 */
#include "ui/reports/inactivecustomerswindow.h"

#include "db/dataset.h"
#include "domain/reports/customersbydate.h"
#include "ui/kit/busycursor.h"
#include "ui/kit/messageboxes.h"

#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

using namespace RotinasGerais;

InactiveCustomersWindow::InactiveCustomersWindow(QSqlDatabase db, QWidget *parent)
    : ReportWindow(QStringLiteral("FormCliInativos"), QStringLiteral("Clientes Inativos"), parent),
      m_db(db), m_sel(std::make_unique<DataSet>(db, QStringLiteral("Clientes"))) {
    // The empty third argument leaves these buttons without a tooltip.
    btSelecionar = addButton("btSelecionar", QStringLiteral("&Selecionar"), {},
                             [this] { btSelecionarClick(); });
    btImprimir =
        addButton("btImprimir", QStringLiteral("&Imprimir"), {}, [this] { btImprimirClick(); });
    btEtiquetas =
        addButton("btEtiquetas", QStringLiteral("&Etiquetas"), {}, [this] { btEtiquetasClick(); });
    btFechar = addButton("btFechar", QStringLiteral("&Fechar"), QStringLiteral("Fechar Janela"),
                         [this] { close(); });
    auto *title = new QLabel(QStringLiteral("Clientes Inativos"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    panel()->addWidget(title);
    auto *note = new QLabel(
        QStringLiteral("Os clientes inativos são definidos como aqueles clientes que não compram "
                       "a x meses, onde o valor x é definido na opção de Configurações do "
                       "Sistema!"),
        this);
    note->setWordWrap(true);
    panel()->addWidget(note);
    // The helper defaults to left, vertically centred; only the date and phone columns pass
    // Qt::AlignCenter.
    const auto c = [](const char *f, const QString &t, int w,
                      Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
        return gridColumn(QLatin1String(f), t, w, a);
    };
    // Each first argument is a field name of m_sel's rows, and the number is the column width.
    GradeSQL = addGrid(
        "GradeSQL", m_sel.get(),
        {c("CODCLIENTE", QStringLiteral("Nº Cartão"), 70),
         c("CLIENTE", QStringLiteral("Cliente"), 240),
         c("DATACADASTRO", QStringLiteral("Data de Cadastro"), 100, Qt::AlignCenter),
         c("ULTIMACOMPRA", QStringLiteral("Última Compra"), 100, Qt::AlignCenter),
         c("PONTOS", QStringLiteral("Pontos"), 80),
         c("PONTOSACUMULADOS", QStringLiteral("Acumulado"), 80),
         c("TELRES", QStringLiteral("Tel.Residencial"), 100, Qt::AlignCenter),
         c("TELCOM", QStringLiteral("Tel.Comercial"), 100, Qt::AlignCenter),
         c("TELCELULAR", QStringLiteral("Tel.Celular"), 100, Qt::AlignCenter),
         c("ENDERECO", QStringLiteral("Endereço"), 200), c("NUMERO", QStringLiteral("Número"), 60),
         c("COMPLEMENTO", QStringLiteral("Complemento"), 100),
         c("BAIRRO", QStringLiteral("Bairro"), 120), c("CIDADE", QStringLiteral("Cidade"), 120),
         c("UF", QStringLiteral("UF"), 30), c("CEP", QStringLiteral("CEP"), 80),
         c("EMAIL", QStringLiteral("E-mail"), 200)});
    QString error;
    // A failed read only shows the generic connection message; the window still opens.
    if (!CustomersByDate::inactiveMonths(m_db, m_months, &error))
        ErroBox(MsgSemConexao, this);
}

InactiveCustomersWindow::~InactiveCustomersWindow() = default;

void InactiveCustomersWindow::btSelecionarClick() {
    const bool ok = BusyCursor::during([this] {
        // The cut-off is the only query parameter and is recomputed at each click, so a window
        // left open uses the current date.
        return m_sel->open(CustomersByDate::SelectInativos,
                           {CustomersByDate::corteInativos(hoje(), m_months)});
    });
    if (!ok)
        ErroGeral(m_sel->lastError(), this);
}

void InactiveCustomersWindow::btImprimirClick() {
    // Prints the rows from the last selection held in m_sel.
    visualizar(BusyCursor::during([this] {
        return Report::layOut(InactiveCustomersList::reportDefinition(),
                              Report::DataSetSource(*m_sel));
    }));
}

void InactiveCustomersWindow::btEtiquetasClick() {
    // The labels come from the same rows as the printed list.
    visualizar(BusyCursor::during(
        [this] { return InactiveCustomersLabels::layout(Report::DataSetSource(*m_sel)); }));
}
