/*
 * Builds a dialog that asks for a number of days and prints the customers whose points fall due
 * between today and today plus those days. btImprimirClick reads and checks the typed number and
 * binds the two dates into the due query. It hands printList a report definition and a second
 * callback that records the report in the privacy log; when recording fails, that callback shows
 * the error and returns false.
 */
#include "ui/reports/pointstoexpiredialog.h"

#include "domain/points/expiry.h"
#include "report/datasource.h"
#include "report/reportlayout.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"
#include "ui/kit/numberedit.h"
#include "ui/kit/reportpreviewdialog.h"
#include "ui/reports/periodfields.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace RotinasGerais;

PointsToExpireDialog::PointsToExpireDialog(QSqlDatabase db, QString codUser, QWidget *parent)
    : QDialog(parent), m_db(db), m_codUser(std::move(codUser)) {
    setObjectName(QStringLiteral("FormPontosAVencer"));
    setWindowTitle(QStringLiteral("Pontos a vencer"));
    visualizar = Report::previewIn(this);
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edDias = new NumberEdit(this);
    edDias->setObjectName(QStringLiteral("edDias"));
    // As with QtdeImp in the ranking print dialog, no decimals, pattern "0" and four characters
    // keep the entry to whole days, at most 9999.
    edDias->setInput(0, false);
    edDias->setPattern(QStringLiteral("0"));
    edDias->setMaxLength(4);
    edDias->setAlignment(Qt::AlignRight);
    edDias->setValue(30);
    auto *label = new QLabel(QStringLiteral("Vencendo nos próximos dias:"), this);
    label->setBuddy(edDias);
    form->addRow(label, edDias);
    lay->addLayout(form);
    lay->addLayout(PeriodFields::buttonRow(this, btImprimir, "btImprimir",
                                           QStringLiteral("&Imprimir"), btCancelar, "btCancelar",
                                           QStringLiteral("&Cancelar")));
    connect(btImprimir, &QPushButton::clicked, this, &PointsToExpireDialog::btImprimirClick);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(edDias, btImprimir);
    setTabOrder(btImprimir, btCancelar);
    Keys::enterMovesFocus(this);
    edDias->setFocus();
}

void PointsToExpireDialog::btImprimirClick() {
    QVariant typed;
    if (!edDias->check(&typed))
        return;
    // An empty field counts as 0 days, so only points due today are listed; a typed 30 gives today
    // through today plus 30.
    const int days = typed.isNull() ? 0 : qRound(typed.toDouble());
    const QDate today = QDate::currentDate();
    // The same rows object is read by the record callback, so the count it logs is the count of
    // the printed list.
    Report::QuerySource rows(m_db, Expiry::SelectDue, {today, today.addDays(days)});
    PeriodFields::printList(
        this, rows, [&] { return Expiry::dueReport(today, days); }, visualizar,
        [&] {
            // Names, e-mails and telephones leave the program: the record of processing
            // says so.
            QString error;
            // The log gets the user, the number of customers listed and the last due date of the
            // window.
            if (Expiry::recordDueReport(m_db, m_codUser, rows.count(), today.addDays(days), &error))
                return true;
            ErroGeral(error, this);
            return false;
        });
}
