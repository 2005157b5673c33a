/*
 * Declares the paged sales-by-value window. It keeps the connection, the paged model, the last
 * selection and the three total boxes whose texts are printed with the report.
 */
#pragma once

#include "domain/reports/sales.h"
#include "ui/reports/periodfields.h"
#include "ui/reports/reportwindow.h"

class BranchChoice;
class DateField;
class QLineEdit;

// "Vendas :: Por valor": the purchases by value of a period with their totals.
class SalesByValueWindow : public ReportWindow {
    Q_OBJECT
  public:
    explicit SalesByValueWindow(QSqlDatabase db, QWidget *parent = nullptr);
    ~SalesByValueWindow() override;

    DateField *Inicio = nullptr;
    DateField *Fim = nullptr;
    BranchChoice *cbLoja = nullptr;
    QLineEdit *edQtde = nullptr;
    QLineEdit *edValor = nullptr;
    QLineEdit *edTM = nullptr;
    QAction *btSelecionar = nullptr;
    QAction *btImprimir = nullptr;
    QAction *btFechar = nullptr;
    QTableView *Gradevalor = nullptr;

    void btSelecionarClick();
    void btImprimirClick();

  private:
    QSqlDatabase m_db;
    PagedGridModel *m_grade = nullptr;
    // Holds the selected period and branch, which the totals and the print both reuse.
    PeriodFields::SalesSelection m_selecao;
};
