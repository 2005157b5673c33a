#pragma once

#include "ui/reports/reportwindow.h"

#include <QDate>
#include <functional>
#include <memory>

// "Clientes Inativos": the customers whose last purchase is older than the settings'
// inactivity months, as a list or labels.
class InactiveCustomersWindow : public ReportWindow {
    Q_OBJECT
  public:
    explicit InactiveCustomersWindow(QSqlDatabase db, QWidget *parent = nullptr);
    ~InactiveCustomersWindow() override;

    // The day the cut-off counts from (tests set it; today otherwise).
    // Read when the user selects, not when the window opened.
    std::function<QDate()> hoje = [] { return QDate::currentDate(); };

    QAction *btSelecionar = nullptr;
    QAction *btImprimir = nullptr;
    QAction *btEtiquetas = nullptr;
    QAction *btFechar = nullptr;
    QTableView *GradeSQL = nullptr;

    void btSelecionarClick();
    void btImprimirClick();
    void btEtiquetasClick();

  private:
    QSqlDatabase m_db;
    int m_months = 0;
    std::unique_ptr<DataSet> m_sel;
};
