/*
 * Declares the paged product/service sales window. It keeps the connection, the paged model it
 * shares with its grid, and the last selection, which printing reads again in full.
 */
#pragma once

#include "domain/reports/sales.h"
#include "ui/reports/periodfields.h"
#include "ui/reports/reportwindow.h"

class BranchChoice;
class DateField;
class QLineEdit;

// "Vendas de produtos/serviços": the purchases by product or service of a period.
class SalesByProductWindow : public ReportWindow {
    Q_OBJECT
  public:
    explicit SalesByProductWindow(QSqlDatabase db, QWidget *parent = nullptr);
    ~SalesByProductWindow() override;

    DateField *Inicio = nullptr;
    DateField *Fim = nullptr;
    BranchChoice *cbLoja = nullptr;
    QAction *btSelecionar = nullptr;
    QAction *btImprimir = nullptr;
    QAction *btFechar = nullptr;
    QTableView *Grade = nullptr;

    void btSelecionarClick();
    void btImprimirClick();

  private:
    QSqlDatabase m_db;
    PagedGridModel *m_grade = nullptr;
    // Filled through selectPages and passed to readAll, which ties printing to the last selection.
    PeriodFields::SalesSelection m_selecao;
};
