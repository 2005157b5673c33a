#pragma once

#include "domain/redemption/redemptionbypoints.h"
#include "ui/redemption/redemptionentrydialog.h"
#include "ui/redemption/redemptionwindow.h"

// "Resgatar Brindes!": the gift and the quantity of one redemption by points.
class PointsRedemptionDialog : public RedemptionEntryDialog {
    Q_OBJECT
  public:
    // gifts: the window's list; balance: the customer's balance as the window shows it.
    PointsRedemptionDialog(DataSet *gifts, QSqlDatabase db, int codCliente, double balance,
                           const QDateTime &when, QWidget *parent);
    // The balance read again after another workstation spent points.
    void setBalance(double balance) { m_balance = balance; }

    QLineEdit *dbPontos = nullptr;
    QLineEdit *dbTotal = nullptr;

    void btResgatarClick() override;

  signals:
    // The redemption is stored; the customer's new balance.
    void redeemed(double newBalance);
    // Another workstation spent the points: the window reads the balance again.
    void balanceUsedUp();

  private:
    void showPoints();
    void showTotal();
    // The two figures, said with the quantity where the cursor is.
    void describeQuantity();
    QSqlDatabase m_db;
    int m_codCliente;
    double m_balance;
    QDateTime m_when;
};
