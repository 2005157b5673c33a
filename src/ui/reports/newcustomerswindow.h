/*
 * Declares the new customers window, with its period fields, total box, grid and toolbar actions
 * as public members, plus the handler each action calls; the database handle and the owned DataSet
 * shown by the grid stay private.
 */
#pragma once

#include "ui/reports/reportwindow.h"

#include <memory>

class DateField;
class QLineEdit;

// "Clientes novos": the customers registered within a period, as a list or labels.
class NewCustomersWindow : public ReportWindow {
    Q_OBJECT
  public:
    explicit NewCustomersWindow(QSqlDatabase db, QWidget *parent = nullptr);
    ~NewCustomersWindow() override;

    DateField *DataInicio = nullptr;
    DateField *DataFim = nullptr;
    QLineEdit *edTotal = nullptr;
    QAction *btSelecionar = nullptr;
    QAction *btImprimir = nullptr;
    QAction *btEtiquetas = nullptr;
    QAction *btFechar = nullptr;
    QTableView *Grade = nullptr;

    void btSelecionarClick();
    void btImprimirClick();
    void btEtiquetasClick();

  private:
    QSqlDatabase m_db;
    std::unique_ptr<DataSet> m_sel;
};
