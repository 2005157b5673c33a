#pragma once

#include "ui/redemption/redemptionwindow.h"

// "Birndes promocionais!": every active quantity gift, whatever was accumulated.
class PromotionalQuantityGiftsWindow : public PromoWindow {
    Q_OBJECT
  public:
    PromotionalQuantityGiftsWindow(QSqlDatabase db, QWidget *volta = nullptr,
                                   QWidget *parent = nullptr);
};
