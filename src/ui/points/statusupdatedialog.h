#pragma once

#include "domain/points/pointsmaintenance.h"

#include <QDate>
#include <QDialog>
#include <functional>

class QProgressBar;
class QPushButton;

// "Atualização do Status dos Clientes [Ativo/Inativo]": marks every customer active or
// inactive from the last purchase and the settings' inactivity months.
class StatusUpdateDialog : public QDialog {
    Q_OBJECT
  public:
    StatusUpdateDialog(QSqlDatabase db, QWidget *parent = nullptr);
    // The day the run counts from (tests set it; today otherwise).
    // Read when the user starts the update, not when the window opened.
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    QProgressBar *BarraProgresso = nullptr;
    QPushButton *btIniciar = nullptr;
    QPushButton *btFechar = nullptr;

    void btIniciarClick();

  private:
    QSqlDatabase m_db;
    PointsMaintenance::Customers m_customers;
    int m_months = 0;
};
