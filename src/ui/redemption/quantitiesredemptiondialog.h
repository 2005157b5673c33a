#pragma once

#include "domain/redemption/redemptionbyquantities.h"
#include "ui/redemption/redemptionentrydialog.h"
#include "ui/redemption/redemptionwindow.h"

// "Resgatar Brindes!": the gift and the quantity of one redemption by quantities.
class QuantitiesRedemptionDialog : public RedemptionEntryDialog {
    Q_OBJECT
  public:
    // gifts: the window's list; acumulado: what the customer has accumulated of a product,
    // as the window shows it.
    QuantitiesRedemptionDialog(DataSet *gifts, QSqlDatabase db, int codCliente,
                               std::function<int(int codProduto)> acumulado, const QDateTime &when,
                               QWidget *parent);
    void btResgatarClick() override;

  signals:
    // The redemption is stored.
    void redeemed(int idBrinde, int custo, int restante);
    // Another workstation used the quantities: the window reads them again.
    void acumuladoEsgotado();

  private:
    QSqlDatabase m_db;
    int m_codCliente;
    std::function<int(int)> m_acumulado;
    QDateTime m_when;
};
