#pragma once

#include "report/listreport.h"

#include <QDate>
#include <QDialog>
#include <QSqlDatabase>

#include <functional>

class BranchChoice;
class DateField;
class QFormLayout;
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
    // The "Loja" choice, when offerBranches() added it.
    BranchChoice *cbLoja = nullptr;
    QPushButton *btImprimir = nullptr;
    QPushButton *btCancelar = nullptr;
    Report::Visualizar visualizar;

    void btImprimirClick();

  protected:
    // Adds the "Loja" choice under the period: the list then keeps to one branch's rows.
    void offerBranches();

  private:
    QSqlDatabase m_db;
    QFormLayout *m_periodForm = nullptr;
    QString m_sql;
    Definicao m_definicao;
};
