#pragma once

#include "report/listreport.h"

#include <QDialog>
#include <QSqlDatabase>

class DateField;
class QGroupBox;
class QPushButton;
class QRadioButton;

// "Pontos Creditados / Debitados": prints the manual credits and debits of a period.
class TFormRelPontosCD : public QDialog {
    Q_OBJECT
  public:
    explicit TFormRelPontosCD(QSqlDatabase db, QWidget *parent = nullptr);

    DateField *Inicio = nullptr;
    DateField *Fim = nullptr;
    QPushButton *btImprimir = nullptr;
    QPushButton *btCancelar = nullptr;
    Report::Visualizar visualizar;

    void btImprimirClick();

  private:
    QSqlDatabase m_db;
};

// "Brindes Resgatados": prints the redemptions by points or by products of a period.
class TFormBrindesResgatados : public QDialog {
    Q_OBJECT
  public:
    explicit TFormBrindesResgatados(QSqlDatabase db, QWidget *parent = nullptr);

    DateField *Inicio = nullptr;
    DateField *Fim = nullptr;
    QGroupBox *rgTipo = nullptr;
    QRadioButton *rbPontos = nullptr;
    QRadioButton *rbProdutos = nullptr;
    QPushButton *btImprimir = nullptr;
    QPushButton *btFechar = nullptr;
    Report::Visualizar visualizar;

    void btImprimirClick();

  private:
    QSqlDatabase m_db;
};
