/*
 * Shows every active points gift in the shared promotional list, with its description, points and
 * stock. The two numbers are formatted with Redemption::numero and centred.
 */
#include "ui/redemption/promotionalgiftswindow.h"
#include "ui/redemption/promotionallistwindow.h"

#include "domain/redemption/redemptionbypoints.h"

PromotionalGiftsWindow::PromotionalGiftsWindow(QSqlDatabase db, QWidget *volta, QWidget *parent)
    : PromotionalListWindow(db, QStringLiteral("Brindes promocionais!"),
                            RedemptionByPoints::promoSql(),
                            {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), {}},
                             {QStringLiteral("PONTOS"), QStringLiteral("Pontos"),
                              Redemption::numero, Qt::AlignCenter},
                             {QStringLiteral("ESTOQUE"), QStringLiteral("Estoque"),
                              Redemption::numero, Qt::AlignCenter}},
                            volta, parent) {
    // This object name keeps it apart from the quantities list, which is built on the same base.
    setObjectName(QStringLiteral("FormBrindesPromo"));
}
