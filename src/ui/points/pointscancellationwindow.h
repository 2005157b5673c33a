#pragma once

#include "domain/points/pointsmaintenance.h"

#include <QWidget>

class QProgressBar;
class QPushButton;
class QRadioButton;

// "Cancelar Pontos": sets to zero the points of inactive, active or all customers.
class PointsCancellationWindow : public QWidget {
    Q_OBJECT
  public:
    PointsCancellationWindow(QSqlDatabase db, QWidget *parent = nullptr);

    QRadioButton *rbInativos = nullptr;
    QRadioButton *rbAtivos = nullptr;
    QRadioButton *rbTodos = nullptr;
    QProgressBar *BarraProgresso = nullptr;
    QPushButton *btConfirmar = nullptr;
    QPushButton *btFechar = nullptr;

    void btConfirmarClick();

  private:
    QSqlDatabase m_db;
    PointsMaintenance::Customers m_customers;
};
