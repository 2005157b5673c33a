#pragma once

#include "domain/redemption/redemptionbyquantities.h"
#include "ui/redemption/redemptionwindow.h"

#include <QSet>
#include <QSqlRecord>

// "Resgate de Brindes :: Por produto/serviço": the current customer's accumulated
// quantities, the gifts they pay for and the customer's redemptions.
class RedemptionByQuantitiesWindow : public RedemptionWindow {
    Q_OBJECT
  public:
    explicit RedemptionByQuantitiesWindow(DataSet *customers, QWidget *volta = nullptr,
                                          QWidget *parent = nullptr);

    QTableView *GradeAcumulado = nullptr;

    DataSet *acumulado() const { return m_acumulado; }
    // The gifts available to this customer, computed for this window alone.
    DataSet *gifts() const { return m_gifts; }
    DataSet *historico() const { return m_historico; }
    // The accumulated quantity of a product as this window read it; -1 without a row.
    int acumuladoDe(int codProduto) const;

    void btResgatarClick() override;
    void btPromocionaisClick() override;
    void btImprimirClick() override;
    // After a redemption of a gift: the quantities and history read again, and the
    // gift taken off the list when what is left can no longer pay for it.
    void updateGift(int idBrinde, int custo, int restante);
    // The stored quantities read again (another workstation may have used them).
    void rereadAccumulated();

  private:
    // Hides the gifts taken off the list since the window opened.
    std::function<bool(const QSqlRecord &)> filtro() const;
    DataSet *m_acumulado = nullptr;
    DataSet *m_gifts = nullptr;
    DataSet *m_historico = nullptr;
    QSet<int> m_removidos;
};
