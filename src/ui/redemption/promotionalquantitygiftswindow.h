#pragma once

#include "ui/redemption/promotionallistwindow.h"
#include "ui/redemption/redemptionwindow.h"

// "Birndes promocionais!": every active quantity gift, whatever was accumulated.
class PromotionalQuantityGiftsWindow : public PromotionalListWindow {
    Q_OBJECT
  public:
    PromotionalQuantityGiftsWindow(QSqlDatabase db, QWidget *volta = nullptr,
                                   QWidget *parent = nullptr);
};
