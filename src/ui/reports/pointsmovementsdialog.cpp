#include "ui/reports/pointsmovementsdialog.h"
#include "ui/kit/reportpreviewdialog.h"

#include "domain/reports/movements.h"
#include "ui/kit/busycursor.h"
#include "ui/kit/datefield.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"
#include "ui/reports/periodfields.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace RotinasGerais;

using namespace PeriodFields;

PointsMovementsDialog::PointsMovementsDialog(QSqlDatabase db, QWidget *parent)
    : QDialog(parent), m_db(db) {
    setObjectName(QStringLiteral("FormRelPontosCD"));
    setWindowTitle(QStringLiteral("Pontos Creditados / Debitados"));
    visualizar = Report::previewIn(this);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(periodGroup(this, QStringLiteral(" Período "), Inicio, Fim));
    lay->addLayout(buttonRow(this, btImprimir, "btImprimir", QStringLiteral("&Imprimir"),
                             btCancelar, "btCancelar", QStringLiteral("&Cancelar")));
    connect(btImprimir, &QPushButton::clicked, this, &PointsMovementsDialog::btImprimirClick);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(Inicio, Fim);
    setTabOrder(Fim, btImprimir);
    setTabOrder(btImprimir, btCancelar);
    Keys::enterMovesFocus(this);
    Inicio->setFocus();
}

void PointsMovementsDialog::btImprimirClick() {
    if (!checked(Inicio, Fim))
        return;
    Report::QuerySource rows(m_db, Movements::SelectPontosCD, period(Inicio, Fim));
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
    visualizar(BusyCursor::during([&] {
        return Report::layOut(PointsMovementsList::definicao(Inicio->date(), Fim->date()), rows);
    }));
}
