#pragma once

#include "report/listreport.h"

#include <QDate>
#include <QDialog>
#include <QSqlDatabase>

#include <functional>

class DateField;
class QPushButton;

// A dialog that prints one list of a period: "Início", "Fim", "Imprimir" and "Cancelar".
class PeriodListDialog : public QDialog {
    Q_OBJECT
  public:
    using Definicao = std::function<Report::Definition(const QDate &inicio, const QDate &fim)>;
    // sql reads the period's rows with the two dates bound.
    PeriodListDialog(QSqlDatabase db, const QString &objectName, const QString &title, QString sql,
                     Definicao reportDefinition, QWidget *parent = nullptr);

    DateField *Inicio = nullptr;
    DateField *Fim = nullptr;
    QPushButton *btImprimir = nullptr;
    QPushButton *btCancelar = nullptr;
    Report::Visualizar visualizar;

    void btImprimirClick();

  private:
    QSqlDatabase m_db;
    QString m_sql;
    Definicao m_definicao;
};
