#pragma once

#include "ui/redemption/redemptionwindow.h"

// "Brindes promocionais!": every active points gift, whatever the balance.
class TFormBrindesPromo : public PromoWindow {
    Q_OBJECT
  public:
    TFormBrindesPromo(QSqlDatabase db, QWidget *volta = nullptr, QWidget *parent = nullptr);
};
