#pragma once

#include "ui/redemption/redemptionwindow.h"

// "Birndes promocionais!": every active quantity gift, whatever was accumulated.
class TFormBrindesPromo2 : public PromoWindow {
    Q_OBJECT
  public:
    TFormBrindesPromo2(QSqlDatabase db, QWidget *volta = nullptr, QWidget *parent = nullptr);
};
