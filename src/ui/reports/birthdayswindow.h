#pragma once

#include "ui/reports/reportwindow.h"

#include <memory>

class QComboBox;

// "Aniversariantes do mês": selects the customers born in a month and prints them as a
// list or as labels.
class TFormAniv : public ReportWindow {
    Q_OBJECT
  public:
    explicit TFormAniv(QSqlDatabase db, QWidget *parent = nullptr);
    ~TFormAniv() override;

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
