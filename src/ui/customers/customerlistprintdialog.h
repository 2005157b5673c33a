#pragma once

#include "report/listreport.h"

#include <QDialog>

class DataSet;
class QGroupBox;
class QPushButton;
class QRadioButton;

// The customer list printed from the customer record: the shared customer list
// restricted by status and sex.
namespace CustomerList {
enum class Status { Ativos, Inativos, Todos };
enum class Sexo { Masculino, Feminino, Todos };
// Whether a customer row is kept by the two choices.
bool aceita(const QSqlRecord &cliente, Status status, Sexo sexo);
// The report "Relação de Clientes".
Report::Definition definicao();
} // namespace CustomerList

// "Relatório de Clientes".
class CustomerListPrintDialog : public QDialog {
    Q_OBJECT
  public:
    // clientes is the shared customer list, already ordered by name by the caller.
    CustomerListPrintDialog(DataSet *clientes, QWidget *parent = nullptr);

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
    DataSet *m_clientes;
};
