#pragma once

#include "report/listreport.h"

#include <QDialog>
#include <QSqlDatabase>

class DateField;
class QGroupBox;
class QPushButton;
class QRadioButton;

// "Pontos Creditados / Debitados": prints the manual credits and debits of a period.
class PointsMovementsDialog : public QDialog {
    Q_OBJECT
  public:
    explicit PointsMovementsDialog(QSqlDatabase db, QWidget *parent = nullptr);

    DateField *Inicio = nullptr;
    DateField *Fim = nullptr;
    QPushButton *btImprimir = nullptr;
    QPushButton *btCancelar = nullptr;
    Report::Visualizar visualizar;

    void btImprimirClick();

  private:
    QSqlDatabase m_db;
};
