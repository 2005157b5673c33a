#pragma once

#include <QDialog>

class DataSet;
class DataSetModel;
class QLineEdit;
class QPushButton;
class QTableView;
class TFormClientes;

// "CEP": looks a street up in the postal-code directory and copies it into the
// customer being added or changed.
class TFormCEP : public QDialog {
    Q_OBJECT
  public:
    TFormCEP(TFormClientes *cliente, QWidget *parent = nullptr);
    ~TFormCEP() override;
    // False when the directory could not be opened (the message has been shown).
    bool conectado() const { return m_conectado; }

    QLineEdit *edCEP = nullptr;
    QLineEdit *edLogradouro = nullptr;
    QPushButton *btNovaProcura = nullptr;
    QPushButton *btFechar = nullptr;
    QTableView *GridCEP = nullptr;
    DataSet *Resultado = nullptr;

    bool procuraCep();
    bool procuraLogradouro();
    // Copies the selected street; false (with the message) when the customer is not
    // being added or changed.
    bool copia();
    void btNovaProcuraClick();

  protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

  private:
    TFormClientes *m_cliente;
    DataSetModel *m_model = nullptr;
    bool m_conectado = false;
};
