/*
 * Declares two sales windows that each keep their connection and own their DataSet through a
 * unique_ptr. The grid model reads that DataSet without owning it, so the DataSet must outlive use
 * by the grid. The widget pointers and handlers are public, set by the constructors and called
 * from the toolbar.
 */
#pragma once

#include "domain/reports/sales.h"
#include "ui/reports/reportwindow.h"

#include <memory>

class DateField;
class QLineEdit;

// "Vendas :: Por valor": the purchases by value of a period with their totals.
class TFormVendas : public ReportWindow {
    Q_OBJECT
  public:
    explicit TFormVendas(QSqlDatabase db, QWidget *parent = nullptr);
    ~TFormVendas() override;

    DateField *Inicio = nullptr;
    DateField *Fim = nullptr;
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
    // Created in the constructor; it is both the grid's data and the report source.
    std::unique_ptr<DataSet> m_sel;
};

// "Vendas de produtos/serviços": the purchases by product or service of a period.
class TFormVendasProdServ : public ReportWindow {
    Q_OBJECT
  public:
    explicit TFormVendasProdServ(QSqlDatabase db, QWidget *parent = nullptr);
    ~TFormVendasProdServ() override;

    DateField *Inicio = nullptr;
    DateField *Fim = nullptr;
    QAction *btSelecionar = nullptr;
    QAction *btImprimir = nullptr;
    QAction *btFechar = nullptr;
    QTableView *Grade = nullptr;

    void btSelecionarClick();
    void btImprimirClick();

  private:
    QSqlDatabase m_db;
    // Created in the constructor; it is both the grid's data and the report source.
    std::unique_ptr<DataSet> m_sel;
};
