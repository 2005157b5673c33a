#pragma once

#include "report/listreport.h"

#include <QDialog>
#include <QSqlDatabase>

class NumberEdit;
class QPushButton;

// "Pontos a vencer": the customers whose points expire within the days asked, to warn
// them in time.
class PointsToExpireDialog : public QDialog {
    Q_OBJECT
  public:
    PointsToExpireDialog(QSqlDatabase db, QString codUser, QWidget *parent = nullptr);

    NumberEdit *edDias = nullptr;
    QPushButton *btImprimir = nullptr;
    QPushButton *btCancelar = nullptr;
    Report::Visualizar visualizar;

    void btImprimirClick();

  private:
    QSqlDatabase m_db;
    QString m_codUser;
};
