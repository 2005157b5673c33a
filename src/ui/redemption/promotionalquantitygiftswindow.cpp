/*
 * Shows every active quantity gift in the shared promotional list: the gift, its Qtde (centred and
 * formatted with Redemption::numero), and the product or service it belongs to.
 */
#include "ui/redemption/promotionalquantitygiftswindow.h"
#include "ui/redemption/promotionallistwindow.h"

#include "domain/redemption/redemptionbyquantities.h"

PromotionalQuantityGiftsWindow::PromotionalQuantityGiftsWindow(QSqlDatabase db, QWidget *volta,
                                                               QWidget *parent)
    : PromotionalListWindow(
          db, QStringLiteral("Birndes promocionais!"), RedemptionByQuantities::promoSql(),
          {{QStringLiteral("DESCRICAO"), QStringLiteral("Brinde"), {}},
           {QStringLiteral("QTDE"), QStringLiteral("Qtde"), Redemption::numero, Qt::AlignCenter},
           {QStringLiteral("Produto"), QStringLiteral("Produto / Serviço"), {}}},
          volta, parent) {
    // This object name keeps it apart from the points list, which is built on the same base.
    setObjectName(QStringLiteral("FormBrindesPromo2"));
}
