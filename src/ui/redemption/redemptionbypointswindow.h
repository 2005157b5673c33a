#pragma once

#include "domain/redemption/redemptionbypoints.h"
#include "ui/redemption/redemptionwindow.h"

// "Resgatar Brindes :: Por Pontos": the gifts the current customer can afford now and
// the customer's redemptions.
class RedemptionByPointsWindow : public RedemptionWindow {
    Q_OBJECT
  public:
    // customers: the search window's list, its current row the customer; volta: the
    // record window, maximised again when this one closes.
    explicit RedemptionByPointsWindow(DataSet *customers, QWidget *volta = nullptr,
                                      QWidget *parent = nullptr);

    QLabel *lblPontos = nullptr;
    QPlainTextEdit *memoBrinde = nullptr; // the selected gift's notes

    DataSet *gifts() const { return m_gifts; }
    DataSet *historico() const { return m_historico; }
    // The customer's balance as last read (shared row, or stored after a redemption).
    double balance() const { return m_balance; }
    // Reads the stored balance again and shows it everywhere.
    void rereadBalance();

    void btResgatarClick() override;
    void btPromocionaisClick() override;
    void btImprimirClick() override;
    // After a redemption: the balance, the gift list with the new B and the history.
    void updateGift(double newBalance);

  private:
    bool openGifts();
    void showBalance();
    double m_balance = 0;
    DataSet *m_gifts = nullptr;
    DataSet *m_historico = nullptr;
};
