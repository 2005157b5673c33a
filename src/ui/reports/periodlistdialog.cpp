#include "ui/reports/periodlistdialog.h"

#include "ui/kit/busycursor.h"
#include "ui/kit/datefield.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"
#include "ui/kit/reportpreviewdialog.h"
#include "ui/reports/periodfields.h"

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
    lay->addWidget(periodGroup(this, QStringLiteral(" Período "), Inicio, Fim));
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

void PeriodListDialog::btImprimirClick() {
    if (!checked(Inicio, Fim))
        return;
    Report::QuerySource rows(m_db, m_sql, period(Inicio, Fim));
    QString error;
    const bool ok = BusyCursor::during([&] { return rows.open(&error); });
    if (!ok) {
        ErroGeral(error, this);
        return;
    }
    if (rows.count() == 0) {
        MensagemInfo(QStringLiteral("Não há nada a listar!"), this);
        return;
    }
    visualizar(BusyCursor::during(
        [&] { return Report::layOut(m_definicao(Inicio->date(), Fim->date()), rows); }));
}
