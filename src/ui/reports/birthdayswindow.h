#pragma once

#include "ui/reports/reportwindow.h"

#include <memory>

class QComboBox;

// "Aniversariantes do mês": selects the customers born in a month and prints them as a
// list or as labels.
class BirthdaysWindow : public ReportWindow {
    Q_OBJECT
  public:
    explicit BirthdaysWindow(QSqlDatabase db, QWidget *parent = nullptr);
    ~BirthdaysWindow() override;

    QComboBox *ComboMes = nullptr;
    QAction *btSelecionar = nullptr;
    QAction *btImprimir = nullptr;
    QAction *btEtiquetas = nullptr;
    QAction *btFechar = nullptr;
    QTableView *GridAniv = nullptr;

    void btSelecionarClick();
    void btImprimirClick();
    void btEtiquetasClick();

  private:
    QSqlDatabase m_db;
    std::unique_ptr<DataSet> m_aniv;
};
