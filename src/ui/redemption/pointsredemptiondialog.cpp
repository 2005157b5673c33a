/*
 * Lets the user pick a points gift and a quantity, shows the points per unit and their total, and
 * stores the redemption through RedemptionByPoints. The gift combo and the quantity edit come from
 * RedemptionEntryDialog. Choosing a gift refreshes both figures, and leaving the quantity
 * refreshes the total. Storing either closes the dialog after redeemed, or keeps it open after
 * balanceUsedUp so the owning window can pass the fresh balance through setBalance, or shows the
 * store's error.
 */
#include "ui/redemption/pointsredemptiondialog.h"
#include "ui/redemption/redemptionentrydialog.h"

#include "db/dataset.h"
#include "foundation/formats.h"
#include "ui/kit/messageboxes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

PointsRedemptionDialog::PointsRedemptionDialog(DataSet *gifts, QSqlDatabase db, int codCliente,
                                               double balance, const QDateTime &when,
                                               QWidget *parent)
    : RedemptionEntryDialog(gifts, QStringLiteral("DESCRICAO"), parent), m_db(db),
      m_codCliente(codCliente), m_balance(balance), m_when(when) {
    setObjectName(QStringLiteral("FormIncResgate"));
    dbPontos = new QLineEdit(this);
    dbPontos->setObjectName(QStringLiteral("dbPontos"));
    // The quantity starts at 0, so choosing a gift first shows a total of 0.
    dbQtde->setText(QStringLiteral("0"));
    dbTotal = new QLineEdit(this);
    dbTotal->setObjectName(QStringLiteral("dbTotal"));
    // Read-only rather than disabled, so that a screen reader reads the figures instead of
    // calling them unavailable; out of the Tab cycle, as Enter goes from the quantity to
    // "Resgatar", and said with the quantity.
    for (QLineEdit *e : {dbPontos, dbTotal}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
    }
    addRow(QStringLiteral("Pontos:"), dbPontos, 1);
    addRow(QStringLiteral("Total de pontos:"), dbTotal, 3);
    finish();
    // Explicit Tab order: gift, quantity, Resgatar, Cancelar.
    setTabOrder(dbBrinde, dbQtde);
    setTabOrder(dbQtde, btResgatar);
    setTabOrder(btResgatar, btCancelar);
    connect(dbBrinde, &QComboBox::currentIndexChanged, this, [this] {
        showPoints();
        showTotal();
    });
    connect(dbQtde, &QLineEdit::editingFinished, this, &PointsRedemptionDialog::showTotal);
    dbBrinde->setFocus();
}

void PointsRedemptionDialog::showPoints() {
    // With no gift chosen the per-unit figure is cleared. The description is rebuilt either way,
    // so it never speaks a figure that is no longer shown.
    if (!giftChosen())
        dbPontos->clear();
    else
        dbPontos->setText(Formats::plain(RedemptionByPoints::pointsPerUnit(
            m_gifts->valueAt(dbBrinde->currentIndex(), QStringLiteral("PONTOS")).toDouble())));
    describeQuantity();
}

void PointsRedemptionDialog::describeQuantity() {
    // Each figure is given as its field's accessible name followed by its text. For example, 50
    // per unit and quantity 3 put "50" and "150" into the description.
    dbQtde->setAccessibleDescription(QStringLiteral("%1 %2 — %3 %4")
                                         .arg(dbPontos->accessibleName(), dbPontos->text(),
                                              dbTotal->accessibleName(), dbTotal->text()));
}

void PointsRedemptionDialog::showTotal() {
    // Without a gift the total keeps its last text.
    if (!giftChosen())
        return;
    const double pontos = RedemptionByPoints::pointsPerUnit(
        m_gifts->valueAt(dbBrinde->currentIndex(), QStringLiteral("PONTOS")).toDouble());
    dbTotal->setText(Formats::plain(pontos * double(qtde())));
    describeQuantity();
}

void PointsRedemptionDialog::btResgatarClick() {
    using C = RedemptionByPoints::Check;
    const int row = dbBrinde->currentIndex();
    // With no gift, 0 points is passed, and check gets giftChosen to tell that case apart.
    const double pontosBrinde =
        giftChosen() ? m_gifts->valueAt(row, QStringLiteral("PONTOS")).toDouble() : 0;
    const C c = RedemptionByPoints::check(giftChosen(), qtde(), m_balance, pontosBrinde);
    if (c != C::Ok) {
        RotinasGerais::MensagemErro(RedemptionByPoints::message(c), this);
        (c == C::NoGift || c == C::ZeroPoints ? static_cast<QWidget *>(dbBrinde) : dbQtde)
            ->setFocus();
        return;
    }
    // Brings the total in line with the quantity about to be stored, even if editingFinished has
    // not run for the last edit.
    showTotal();
    RedemptionByPoints::Redemption r;
    r.idBrinde = m_gifts->valueAt(row, QStringLiteral("IDBRINDE")).toInt();
    r.pontosBrinde = pontosBrinde;
    r.qtde = qtde();
    // m_when is the moment the owning window fixed when it opened the dialog, not the moment of
    // the click.
    r.when = m_when;
    RedemptionByPoints rules(m_db, m_codCliente);
    double newBalance = 0;
    QString error;
    switch (rules.redeem(r, &newBalance, &error)) {
    case RedemptionByPoints::Outcome::Done:
        emit redeemed(newBalance);
        accept();
        return;
    case RedemptionByPoints::Outcome::BalanceGone:
        // Another workstation spent the points: show the balance as it is now.
        emit balanceUsedUp();
        RotinasGerais::MensagemErro(RedemptionByPoints::message(C::NotEnough), this);
        // The dialog stays open on the quantity, so a smaller amount can be tried against the
        // reread balance.
        dbQtde->setFocus();
        return;
    case RedemptionByPoints::Outcome::Failed:
        // The dialog stays open and the focus does not move.
        RotinasGerais::MensagemErro(error, this);
        return;
    }
}
