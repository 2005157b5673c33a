#pragma once

#include "domain/redemption/redemptionbyquantities.h"
#include "ui/redemption/redemptionwindow.h"

class TFormResgPontos2;

// "Resgatar Brindes!": the gift and the quantity of one redemption by quantities.
class TFormIncResgate2 : public IncResgateDialog {
    Q_OBJECT
  public:
    TFormIncResgate2(TFormResgPontos2 *janela, const QDateTime &when);
    void btResgatarClick() override;

  private:
    TFormResgPontos2 *m_janela;
    QDateTime m_when;
};
