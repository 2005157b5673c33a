#pragma once

#include "report/listreport.h"

#include <QDialog>
#include <QSqlDatabase>

class QGroupBox;
class QPushButton;
class QRadioButton;

// The customer list printed from the customer record: the customers restricted by
// status and sex.
namespace CustomerListReport {
enum class Status { Ativos, Inativos, Todos };
enum class Sexo { Masculino, Feminino, Todos };
// The customers the two choices keep, in name order.
QString select(Status status, Sexo sexo);
// The report "Relação de Clientes".
Report::Definition reportDefinition();
} // namespace CustomerListReport

// "Relatório de Clientes".
class CustomerListPrintDialog : public QDialog {
    Q_OBJECT
  public:
    // Reads the customers of the choices with its own query, in name order.
    explicit CustomerListPrintDialog(QSqlDatabase db, QWidget *parent = nullptr);

    QGroupBox *rgFiltro = nullptr;
    QRadioButton *rbAtivos = nullptr, *rbInativos = nullptr, *rbTodos = nullptr;
    QGroupBox *rgSexo = nullptr;
    QRadioButton *rbMasculino = nullptr, *rbFeminino = nullptr, *rbAmbos = nullptr;
    QPushButton *btImprimir = nullptr;
    QPushButton *btCancelar = nullptr;
    // Shows the prepared report (the preview; tests keep the layout).
    Report::Visualizar visualizar;

    void btImprimirClick();

  private:
    QSqlDatabase m_db;
};
