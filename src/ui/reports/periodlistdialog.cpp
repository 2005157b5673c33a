/*
 * Builds a dialog that asks for a start and an end date and prints a list whose rows come from the
 * SQL given to the constructor, with the two dates bound. The constructor lays out the period
 * group and the two buttons. A subclass can call offerBranches afterwards to put a branch choice
 * into the period's form and fit it into the tab order. btImprimirClick checks the dates, narrows
 * a copy of the SQL and binds to a branch when the choice exists, and hands the rows and a report
 * definition built from the dates to printList.
 */
#include "ui/reports/periodlistdialog.h"

#include "domain/reports/branches.h"
#include "ui/kit/busycursor.h"
#include "ui/kit/datefield.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"
#include "ui/kit/reportpreviewdialog.h"
#include "ui/reports/branchchoice.h"
#include "ui/reports/periodfields.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace RotinasGerais;
using namespace PeriodFields;

PeriodListDialog::PeriodListDialog(QSqlDatabase db, const QString &objectName, const QString &title,
                                   QString sql, Definicao reportDefinition, QWidget *parent)
    : QDialog(parent), m_db(db), m_sql(std::move(sql)), m_definicao(std::move(reportDefinition)) {
    setObjectName(objectName);
    setWindowTitle(title);
    visualizar = Report::previewIn(this);
    auto *lay = new QVBoxLayout(this);
    QGroupBox *period = periodGroup(this, QStringLiteral(" Período "), Inicio, Fim);
    // The form is kept so offerBranches can add its row to the period box later; qobject_cast
    // gives null if the box's layout is not a QFormLayout.
    m_periodForm = qobject_cast<QFormLayout *>(period->layout());
    lay->addWidget(period);
    lay->addLayout(buttonRow(this, btImprimir, "btImprimir", QStringLiteral("&Imprimir"),
                             btCancelar, "btCancelar", QStringLiteral("&Cancelar")));
    connect(btImprimir, &QPushButton::clicked, this, &PeriodListDialog::btImprimirClick);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(Inicio, Fim);
    setTabOrder(Fim, btImprimir);
    setTabOrder(btImprimir, btCancelar);
    Keys::enterMovesFocus(this);
    Inicio->setFocus();
}

void PeriodListDialog::offerBranches() {
    cbLoja = BranchChoice::addRow(m_periodForm, m_db, this);
    setTabOrder(Fim, cbLoja);
    setTabOrder(cbLoja, btImprimir);
}

void PeriodListDialog::btImprimirClick() {
    if (!checked(Inicio, Fim))
        return;
    // Working on a copy leaves m_sql unchanged, so one print's branch restriction never piles onto
    // the next.
    QString sql = m_sql;
    QVariantList binds = period(Inicio, Fim);
    // cbLoja stays null unless offerBranches ran, so dialogs without it print every branch's rows.
    if (cbLoja)
        Branches::restrict(sql, binds, cbLoja->code());
    Report::QuerySource rows(m_db, sql, binds);
    // The lambda reads the dates by reference when it runs, so the definition matches the dates
    // that were checked.
    printList(
        this, rows, [&] { return m_definicao(Inicio->date(), Fim->date()); }, visualizar);
}
