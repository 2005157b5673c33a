#include "ui/redemption/promotionalgiftswindow.h"

#include "domain/redemption/redemptionbypoints.h"

PromotionalGiftsWindow::PromotionalGiftsWindow(QSqlDatabase db, QWidget *volta, QWidget *parent)
    : PromoWindow(db, QStringLiteral("Brindes promocionais!"), RedemptionByPoints::promoSql(),
                  {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), {}},
                   {QStringLiteral("PONTOS"), QStringLiteral("Pontos"), Redemption::numero,
                    Qt::AlignCenter},
                   {QStringLiteral("ESTOQUE"), QStringLiteral("Estoque"), Redemption::numero,
                    Qt::AlignCenter}},
                  volta, parent) {
    setObjectName(QStringLiteral("FormBrindesPromo"));
}
