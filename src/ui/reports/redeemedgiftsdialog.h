/*
 * Declares the redeemed-gifts dialog. Its widget pointers are public and set by the constructor,
 * visualizar receives the laid-out report, and m_db is the connection the print query runs on.
 */
#pragma once

#include "report/listreport.h"

#include <QDialog>
#include <QSqlDatabase>

class BranchChoice;
class DateField;
class QGroupBox;
class QPushButton;
class QRadioButton;

// "Brindes Resgatados": prints the redemptions by points or by products of a period.
class RedeemedGiftsDialog : public QDialog {
    Q_OBJECT
  public:
    explicit RedeemedGiftsDialog(QSqlDatabase db, QWidget *parent = nullptr);

    DateField *Inicio = nullptr;
    DateField *Fim = nullptr;
    BranchChoice *cbLoja = nullptr;
    QGroupBox *rgTipo = nullptr;
    QRadioButton *rbPontos = nullptr;
    QRadioButton *rbProdutos = nullptr;
    QPushButton *btImprimir = nullptr;
    QPushButton *btFechar = nullptr;
    // Set to the dialog's preview in the constructor; it takes the Report::Layout built by
    // btImprimirClick.
    Report::Visualizar visualizar;

    void btImprimirClick();

  private:
    QSqlDatabase m_db;
};
