#pragma once

#include "ui/redemption/promotionallistwindow.h"
#include "ui/redemption/redemptionwindow.h"

// "Brindes promocionais!": every active points gift, whatever the balance.
class PromotionalGiftsWindow : public PromotionalListWindow {
    Q_OBJECT
  public:
    PromotionalGiftsWindow(QSqlDatabase db, QWidget *volta = nullptr, QWidget *parent = nullptr);
};
