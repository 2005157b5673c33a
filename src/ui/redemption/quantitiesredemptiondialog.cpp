/*
 * Lets the user pick a quantity gift and how many to take, checks this against what the customer
 * has accumulated of the gift's product, and stores the redemption through RedemptionByQuantities.
 * The accumulated amount is asked of the owning window through m_acumulado, so it matches what
 * that window shows.
 */
#include "ui/redemption/quantitiesredemptiondialog.h"
#include "ui/redemption/redemptionentrydialog.h"

#include "db/dataset.h"
#include "foundation/formats.h"
#include "ui/kit/messageboxes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

QuantitiesRedemptionDialog::QuantitiesRedemptionDialog(DataSet *gifts, QSqlDatabase db,
                                                       int codCliente,
                                                       std::function<int(int)> acumulado,
                                                       const QDateTime &when, QWidget *parent)
    : RedemptionEntryDialog(gifts, QStringLiteral("BRINDE"), parent), m_db(db),
      m_codCliente(codCliente), m_acumulado(std::move(acumulado)), m_when(when) {
    setObjectName(QStringLiteral("FormIncResgate2"));
    // There are no extra figures here, only the inherited gift and quantity rows.
    finish();
    setTabOrder(dbBrinde, dbQtde);
    setTabOrder(dbQtde, btResgatar);
    setTabOrder(btResgatar, btCancelar);
    dbBrinde->setFocus();
}

void QuantitiesRedemptionDialog::btResgatarClick() {
    using C = RedemptionByQuantities::Check;
    const int row = dbBrinde->currentIndex();
    RedemptionByQuantities::Redemption r;
    // The gift's id, product and QTDE cost are read only when a gift is chosen.
    if (giftChosen()) {
        r.idBrinde = m_gifts->valueAt(row, QStringLiteral("IDBRINDE")).toInt();
        r.codProduto = m_gifts->valueAt(row, QStringLiteral("CODPRODUTO")).toInt();
        r.custo = m_gifts->valueAt(row, QStringLiteral("QTDE")).toInt();
    }
    r.qtde = qtde();
    r.when = m_when;
    const C c =
        RedemptionByQuantities::check(giftChosen(), r.qtde, r.custo, m_acumulado(r.codProduto));
    if (c != C::Ok) {
        RotinasGerais::MensagemErro(RedemptionByQuantities::message(c), this);
        (c == C::NoGift ? static_cast<QWidget *>(dbBrinde) : dbQtde)->setFocus();
        return;
    }
    RedemptionByQuantities rules(m_db, m_codCliente);
    int restante = 0;
    QString error;
    switch (rules.redeem(r, &restante, &error)) {
    case RedemptionByQuantities::Outcome::Done:
        // The window gets the gift, its QTDE cost and the amount left before accept() closes the
        // dialog.
        emit redeemed(r.idBrinde, r.custo, restante);
        accept();
        return;
    case RedemptionByQuantities::Outcome::NotEnough:
        // Another workstation used the quantities: show them as they are now.
        emit acumuladoEsgotado();
        RotinasGerais::MensagemErro(RedemptionByQuantities::message(C::NotEnough), this);
        // The dialog stays open, so a smaller quantity can be tried once the window has reread the
        // amounts.
        dbQtde->setFocus();
        return;
    case RedemptionByQuantities::Outcome::Failed:
        RotinasGerais::MensagemErro(error, this);
        return;
    }
}
