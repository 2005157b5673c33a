/*
 * Runs the redeemed-gifts report for a period and, optionally, one branch. The dialog holds a
 * period group with the branch row placed inside it, a choice between redemption by points and
 * redemption by product, and Imprimir/Fechar buttons. On Imprimir, the chosen type picks both the
 * SQL statement and the report definition, so the two must stay paired. The query is opened under
 * a busy cursor, and any error is shown. The rows are then laid out and handed to visualizar. The
 * dialog is not closed, so another print can follow.
 */
#include "ui/reports/redeemedgiftsdialog.h"
#include "ui/kit/reportpreviewdialog.h"

#include "domain/reports/branches.h"
#include "domain/reports/movements.h"
#include "ui/kit/busycursor.h"
#include "ui/kit/datefield.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"
#include "ui/reports/branchchoice.h"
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

RedeemedGiftsDialog::RedeemedGiftsDialog(QSqlDatabase db, QWidget *parent)
    : QDialog(parent), m_db(db) {
    setObjectName(QStringLiteral("FormBrindesResgatados"));
    setWindowTitle(QStringLiteral("Brindes Resgatados"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The default sends the finished layout to a preview owned by this dialog; because the member
    // is public, it can be replaced.
    visualizar = Report::previewIn(this);
    auto *lay = new QVBoxLayout(this);
    QGroupBox *period = periodGroup(this, QStringLiteral(" Período de apuração "), Inicio, Fim);
    // The branch row is added to the period group's own layout, so periodGroup must build a
    // QFormLayout there; otherwise the cast yields null.
    cbLoja = BranchChoice::addRow(qobject_cast<QFormLayout *>(period->layout()), db, this);
    lay->addWidget(period);
    rgTipo = new QGroupBox(QStringLiteral(" Tipo de resgate "), this);
    rgTipo->setObjectName(QStringLiteral("rgTipo"));
    auto *lt = new QVBoxLayout(rgTipo);
    rbPontos = new QRadioButton(QStringLiteral("Por pontos"), rgTipo);
    rbPontos->setObjectName(QStringLiteral("rbPontos"));
    rbProdutos = new QRadioButton(QStringLiteral("Por produto/serviço"), rgTipo);
    rbProdutos->setObjectName(QStringLiteral("rbProdutos"));
    // Both radio buttons share rgTipo as parent, so they are mutually exclusive; checking one here
    // means a type is always chosen.
    rbPontos->setChecked(true);
    lt->addWidget(rbPontos);
    lt->addWidget(rbProdutos);
    lay->addWidget(rgTipo);
    lay->addLayout(buttonRow(this, btImprimir, "btImprimir", QStringLiteral("&Imprimir"), btFechar,
                             "btFechar", QStringLiteral("&Fechar")));
    connect(btImprimir, &QPushButton::clicked, this, &RedeemedGiftsDialog::btImprimirClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    // The tab order follows the visual order: dates, branch, type, then the buttons.
    setTabOrder(Inicio, Fim);
    setTabOrder(Fim, cbLoja);
    setTabOrder(cbLoja, rbPontos);
    setTabOrder(rbPontos, rbProdutos);
    setTabOrder(rbProdutos, btImprimir);
    setTabOrder(btImprimir, btFechar);
    Keys::enterMovesFocus(this);
    Inicio->setFocus();
}

void RedeemedGiftsDialog::btImprimirClick() {
    // When checked rejects the two dates, no query is run and nothing is shown.
    if (!checked(Inicio, Fim))
        return;
    // The choice is read once, so the statement and the report definition below cannot disagree.
    const bool porPontos = rbPontos->isChecked();
    QString sql = porPontos ? Movements::SelectResgPontos : Movements::SelectResgProd;
    QVariantList binds = period(Inicio, Fim);
    // The branch code is applied to both the statement and its bind list, after the period values
    // are already in binds.
    Branches::restrict(sql, binds, cbLoja->code());
    Report::QuerySource rows(m_db, sql, binds);
    QString error;
    // A failed open shows the error text and stops before any layout is built.
    if (!BusyCursor::during([&] { return rows.open(&error); })) {
        ErroGeral(error, this);
        return;
    }
    // The definition receives the same dates that were bound into the query.
    const QDate i = Inicio->date(), f = Fim->date();
    visualizar(BusyCursor::during([&] {
        return Report::layOut(porPontos ? GiftsRedeemedByPointsList::reportDefinition(i, f)
                                        : GiftsRedeemedByQuantitiesList::reportDefinition(i, f),
                              rows);
    }));
}
