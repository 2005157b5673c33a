#pragma once

#include "domain/redemption/redemptionbypoints.h"
#include "ui/redemption/redemptionwindow.h"

class TFormResgPontos;

// "Resgatar Brindes!": the gift and the quantity of one redemption by points.
class TFormIncResgate : public IncResgateDialog {
    Q_OBJECT
  public:
    TFormIncResgate(TFormResgPontos *janela, const QDateTime &when);

    QLineEdit *dbPontos = nullptr;
    QLineEdit *dbTotal = nullptr;

    void btResgatarClick() override;

  private:
    void mostraPontos();
    void mostraTotal();
    TFormResgPontos *m_janela;
    QDateTime m_when;
};
