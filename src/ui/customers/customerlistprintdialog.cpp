/*
 * Builds and shows the customer list report. The dialog's two radio groups choose a status and a
 * sex. btImprimirClick turns those choices into the SQL from CustomerListReport::select, opens it
 * as a Report::QuerySource and lays the rows out with reportDefinition. The finished layout goes
 * to visualizar, which the constructor sets to Report::previewIn(this). When the query fails to
 * open, an error message is shown and the dialog stays open; otherwise it is accepted, whether or
 * not anything was shown.
 */
#include "ui/customers/customerlistprintdialog.h"
#include "ui/kit/reportpreviewdialog.h"

#include "report/catalogue.h"
#include "report/datasource.h"
#include "ui/kit/busycursor.h"
#include "ui/kit/forms.h"
#include "ui/kit/messageboxes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace CustomerListReport {

QString select(Status status, Sexo sexo) {
    // "T" and "S" are inactive; every other value, empty or none included, is active.
    QStringList where;
    // The IS NULL test is needed because NOT IN is never true for a NULL value, so without it
    // customers with no BLOQUEADO value would drop out of the active list.
    if (status == Status::Ativos)
        where << QStringLiteral("(BLOQUEADO IS NULL OR BLOQUEADO NOT IN ('T', 'S'))");
    else if (status == Status::Inativos)
        where << QStringLiteral("BLOQUEADO IN ('T', 'S')");
    if (sexo != Sexo::Todos)
        where << (sexo == Sexo::Masculino ? QStringLiteral("SEXO = 'M'")
                                          : QStringLiteral("SEXO = 'F'"));
    // %1 comes right after the table name, so the inserted text has to bring its own leading
    // space. CODCLIENTE orders customers who share the same name.
    return QStringLiteral("SELECT CODCLIENTE, CLIENTE, EMAIL, TELRES, TELCOM, TELCELULAR FROM "
                          "Clientes%1 ORDER BY CLIENTE, CODCLIENTE")
        .arg(where.isEmpty() ? QString()
                             : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")));
}

Report::Definition reportDefinition() {
    Report::Definition d = Report::catalogueDefinition(QStringLiteral("TFormQRClientes"),
                                                       QStringLiteral("Relação de Clientes"));
    // Each column gives its heading, the field it prints and two numbers. Each column's first
    // number is the previous column's first number plus its second number plus one; for example 19
    // + 55 + 1 = 75 and 144 + 22 + 1 = 167.
    Report::addColumns(d,
                       {{QStringLiteral("Nº cartão"), QStringLiteral("CODCLIENTE"), 0, 18},
                        {QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), 19, 55},
                        {QStringLiteral("E-mail"), QStringLiteral("EMAIL"), 75, 45},
                        {QStringLiteral("Tel.Residencial"), QStringLiteral("TELRES"), 121, 22},
                        {QStringLiteral("Tel.Comercial"), QStringLiteral("TELCOM"), 144, 22},
                        {QStringLiteral("Celular"), QStringLiteral("TELCELULAR"), 167, 23}},
                       false);
    Report::Font bold;
    bold.bold = true;
    // Ends the report with the customer-count line, in bold.
    Report::addSummaryLine(d, QStringLiteral("Total de clientes listados:"), bold, true);
    return d;
}

} // namespace CustomerListReport

CustomerListPrintDialog::CustomerListPrintDialog(QSqlDatabase db, QWidget *parent)
    : QDialog(parent), visualizar(Report::previewIn(this)), m_db(std::move(db)) {
    setObjectName(QStringLiteral("FormRelCli"));
    setWindowTitle(QStringLiteral("Relatório de Clientes"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto *lay = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto group = [this, row](const QString &title, const char *name, QRadioButton *&a,
                             const QString &ta, QRadioButton *&b, const QString &tb,
                             QRadioButton *&c) {
        auto *g = new QGroupBox(title, this);
        g->setObjectName(QString::fromLatin1(name));
        auto *v = new QVBoxLayout(g);
        a = new QRadioButton(ta, g);
        b = new QRadioButton(tb, g);
        c = new QRadioButton(QStringLiteral("Todos"), g);
        c->setChecked(true);
        v->addWidget(a);
        v->addWidget(b);
        v->addWidget(c);
        row->addWidget(g);
        return g;
    };
    rgFiltro = group(QStringLiteral(" Clientes "), "rgFiltro", rbAtivos, QStringLiteral("Ativos"),
                     rbInativos, QStringLiteral("Inativos"), rbTodos);
    rgSexo = group(QStringLiteral(" Sexo "), "rgSexo", rbMasculino, QStringLiteral("Masculino"),
                   rbFeminino, QStringLiteral("Feminino"), rbAmbos);
    lay->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btImprimir =
        Forms::button(buttons, QStringLiteral("&Imprimir"), QStringLiteral("btImprimir"), this);
    btCancelar =
        Forms::button(buttons, QStringLiteral("&Cancelar"), QStringLiteral("btCancelar"), this);
    lay->addLayout(buttons);
    connect(btImprimir, &QPushButton::clicked, this, &CustomerListPrintDialog::btImprimirClick);
    // Cancelar only rejects the dialog; no query is run.
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void CustomerListPrintDialog::btImprimirClick() {
    using namespace CustomerListReport;
    const Status status = rbAtivos->isChecked()     ? Status::Ativos
                          : rbInativos->isChecked() ? Status::Inativos
                                                    : Status::Todos;
    const Sexo sexo = rbMasculino->isChecked()  ? Sexo::Masculino
                      : rbFeminino->isChecked() ? Sexo::Feminino
                                                : Sexo::Todos;
    // The busy cursor is released by hand before the error message and before the preview, so the
    // normal cursor shows while those windows are open.
    BusyCursor busy;
    Report::QuerySource rows(m_db, select(status, sexo));
    QString error;
    if (!rows.open(&error)) {
        busy.release();
        RotinasGerais::ErroGeral(error, this);
        return;
    }
    // The layout is built only when there is a visualizar to show it. With an empty one, the query
    // is still opened and the dialog is still accepted.
    if (visualizar) {
        const Report::Layout layout = Report::layOut(reportDefinition(), rows);
        busy.release();
        visualizar(layout);
    }
    accept();
}
