#include "ui/redemption/promotionalquantitygiftswindow.h"

#include "domain/redemption/redemptionbyquantities.h"

PromotionalQuantityGiftsWindow::PromotionalQuantityGiftsWindow(QSqlDatabase db, QWidget *volta,
                                                               QWidget *parent)
    : PromoWindow(
          db, QStringLiteral("Birndes promocionais!"), RedemptionByQuantities::promoSql(),
          {{QStringLiteral("DESCRICAO"), QStringLiteral("Brinde"), {}},
           {QStringLiteral("QTDE"), QStringLiteral("Qtde"), Redemption::numero, Qt::AlignCenter},
           {QStringLiteral("Produto"), QStringLiteral("Produto / Serviço"), {}}},
          volta, parent) {
    setObjectName(QStringLiteral("FormBrindesPromo2"));
}
