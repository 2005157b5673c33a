#pragma once

#include "domain/points/pointsmaintenance.h"

#include <QDialog>

class QProgressBar;
class QPushButton;

// "Atualização do Status dos Clientes [Ativo/Inativo]": marks every customer active or
// inactive from the last purchase and the settings' inactivity months.
class StatusUpdateDialog : public QDialog {
    Q_OBJECT
  public:
    StatusUpdateDialog(QSqlDatabase db, QWidget *parent = nullptr);
    // The day the run counts from (tests set it; today otherwise).
    QDate today = QDate::currentDate();

    QProgressBar *BarraProgresso = nullptr;
    QPushButton *btIniciar = nullptr;
    QPushButton *btFechar = nullptr;

    void btIniciarClick();

  private:
    QSqlDatabase m_db;
    PointsMaintenance::Customers m_customers;
    int m_meses = 0;
};
