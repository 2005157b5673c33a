/*
 * Shows a customer's points redemption screen: the balance in the header, the gifts listed for
 * that balance with their notes, and the customer's redemption history. Its buttons redeem, open
 * every promotional gift, and print the history. The balance lives in m_balance. It is taken from
 * the shared customer row while that row is this customer's, and otherwise from the stored figure
 * that rereadBalance reads. A redemption goes through PointsRedemptionDialog, whose signals bring
 * the balance, the gift list and the history up to date.
 */
#include "ui/redemption/redemptionbypointswindow.h"

#include "db/dataset.h"
#include "domain/redemption/historyreports.h"
#include "foundation/formats.h"
#include "ui/kit/messageboxes.h"
#include "ui/redemption/pointsredemptiondialog.h"
#include "ui/redemption/promotionalgiftswindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace RotinasGerais;

namespace {
// Shorthand for the centred numeric columns of the gift grid.
const Qt::Alignment Centro = Qt::AlignCenter;
}

RedemptionByPointsWindow::RedemptionByPointsWindow(DataSet *customers, QWidget *volta,
                                                   QWidget *parent)
    : RedemptionWindow(customers, volta, QStringLiteral("Resgatar Brindes :: Por Pontos"), parent) {
    setObjectName(QStringLiteral("FormResgPontos"));
    // Both datasets use the customer list's connection.
    const QSqlDatabase db = customers->database();
    m_gifts = new DataSet(db, QStringLiteral("Brindes"), this);
    m_historico = new DataSet(db, QStringLiteral("ResgatePontos"), this);

    auto *caption = new QLabel(QStringLiteral("Pontos:"), this);
    caption->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    lblPontos = new QLabel(this);
    lblPontos->setObjectName(QStringLiteral("lblPontos"));
    lblPontos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPontos->setMinimumWidth(140);
    lblPontos->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold; color: green;"));
    m_header->addWidget(caption);
    m_header->addWidget(lblPontos);

    auto *tituloBrindes = new QLabel(QStringLiteral("Brindes disponíveis para resgate"), this);
    tituloBrindes->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    m_left->addWidget(tituloBrindes);
    GradeBrindes =
        grade("GradeBrindes", m_gifts,
              {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), {}},
               {QStringLiteral("PONTOS"), QStringLiteral("Pontos"), Redemption::numero, Centro},
               {QStringLiteral("ESTOQUE"), QStringLiteral("Estoque"), Redemption::numero, Centro}});
    GradeBrindes->setAccessibleName(tituloBrindes->text());
    m_left->addWidget(GradeBrindes, 1);
    memoBrinde = new QPlainTextEdit(this);
    memoBrinde->setObjectName(QStringLiteral("memoBrinde"));
    memoBrinde->setReadOnly(true);
    memoBrinde->setAccessibleName(QStringLiteral("Observações do brinde"));
    memoBrinde->setMaximumHeight(90);
    m_left->addWidget(memoBrinde);
    GradeResgates = grade(
        "GradeResgates", m_historico,
        {{QStringLiteral("DATARESGATE"), QStringLiteral("Data"), Redemption::data},
         {QStringLiteral("HORARESGATE"), QStringLiteral("Hora"), Redemption::hora},
         {QStringLiteral("Descricao"), QStringLiteral("Brinde"), {}},
         {QStringLiteral("QTDE"), QStringLiteral("Qtde"), Redemption::numero},
         {QStringLiteral("PONTOS"), QStringLiteral("Pontos"), Redemption::numero},
         {QStringLiteral("TOTALPONTOS"), QStringLiteral("Total Pontos"), Redemption::numero}});
    finish();

    connect(m_gifts, &DataSet::currentChanged, this,
            [this] { memoBrinde->setPlainText(m_gifts->text(QStringLiteral("OBS"))); });
    // The balance follows the shared customer row while it is this customer's.
    connect(customers, &DataSet::currentChanged, this, &RedemptionByPointsWindow::showBalance);
    connect(customers, &DataSet::rowChanged, this, &RedemptionByPointsWindow::showBalance);
    // The list is built from the balance as stored now, not as read by the search.
    m_balance = customers->value(QStringLiteral("PONTOS")).toDouble();
    // The row's PONTOS is only a starting value. rereadBalance replaces it with the stored
    // balance, when that can be read, before openGifts uses it.
    rereadBalance();
    // Because of the short-circuit, if the settings fail neither list is opened. On any failure
    // the name and notes are cleared and the no-connection box is shown.
    if (!openSettings() || !openGifts() ||
        !m_historico->open(RedemptionByPoints::historySql(), {codCliente()})) {
        lblNome->clear();
        memoObs->clear();
        ErroBox(MsgSemConexao, this);
    }
}

void RedemptionByPointsWindow::showBalance() {
    // Without a current customer, the balance already held is shown unchanged.
    if (hasCurrentCustomer())
        m_balance = customers()->value(QStringLiteral("PONTOS")).toDouble();
    // For example, 1234.5 shows with two decimals and grouped thousands.
    lblPontos->setText(Formats::formatFloat(m_balance, QStringLiteral("###,###,##0.00")));
}

void RedemptionByPointsWindow::rereadBalance() {
    double stored = 0;
    // If the stored balance cannot be read, m_balance keeps its previous value and no error is
    // shown here.
    if (RedemptionByPoints(customers()->database(), codCliente()).currentBalance(&stored, nullptr))
        m_balance = stored;
    // The customer row is reread first because showBalance prefers that row's PONTOS; this way the
    // old figure is not put back.
    rereadCustomer();
    showBalance();
}

bool RedemptionByPointsWindow::openGifts() {
    // The query is bound to wholeBalance of the balance held now.
    return m_gifts->open(RedemptionByPoints::giftsSql(),
                         {RedemptionByPoints::wholeBalance(balance())});
}

void RedemptionByPointsWindow::btResgatarClick() {
    // With no gift listed, the dialog is not opened.
    if (m_gifts->isEmpty()) {
        MensagemErro(RedemptionByPoints::MsgSemBrindes, this);
        return;
    }
    // One timestamp is used for the whole dialog, so each redemption stored from it carries the
    // moment it opened.
    m_f2 = QDateTime::currentDateTime();
    PointsRedemptionDialog d(gifts(), customers()->database(), codCliente(), balance(), m_f2, this);
    connect(&d, &PointsRedemptionDialog::redeemed, this, &RedemptionByPointsWindow::updateGift);
    // After another workstation spends points, the balance is reread and handed to the still-open
    // dialog, so its next check uses it.
    connect(&d, &PointsRedemptionDialog::balanceUsedUp, this, [this, &d] {
        rereadBalance();
        d.setBalance(balance());
    });
    runModal(&d);
}

void RedemptionByPointsWindow::updateGift(double newBalance) {
    m_balance = newBalance;
    rereadCustomer();
    showBalance();
    // The list is reopened with the new balance, and its result is not checked. Both lists then go
    // back to their first row.
    m_gifts->open(RedemptionByPoints::giftsSql(), {RedemptionByPoints::wholeBalance(newBalance)});
    m_historico->refresh();
    m_gifts->first();
    m_historico->first();
}

void RedemptionByPointsWindow::btPromocionaisClick() {
    // This window is minimised and passed to the promotional window as its volta.
    Redemption::minimise(this);
    const QSqlDatabase db = customers()->database();
    openChildWindow(kindOf<PromotionalGiftsWindow>(),
                    [db, this] { return new PromotionalGiftsWindow(db, this); });
}

void RedemptionByPointsWindow::btImprimirClick() {
    Report::ListSource rows;
    QString error;
    // The rows are read from the database. On failure the error is shown and nothing is printed.
    if (!PointsRedemptionHistory::linhas(customers()->database(), codCliente(), rows, &error)) {
        ErroGeral(error, this);
        return;
    }
    const Report::Definition d =
        PointsRedemptionHistory::reportDefinition(customerNameText(), rows);
    // The layout is built from the same rows as the definition.
    showReport(Report::layOut(d, rows));
}
