#pragma once

#include <QDialog>

class DataSet;
class DataSetModel;
class QLineEdit;
class QPushButton;
class QTableView;

// "CEP": looks a street up in the postal-code directory and copies it into the
// customer being added or changed.
class PostcodeDialog : public QDialog {
    Q_OBJECT
  public:
    // customerEditing: the record is adding or changing a customer, so a street may be copied.
    explicit PostcodeDialog(bool customerEditing, QWidget *parent = nullptr);
    ~PostcodeDialog() override;
    // False when the directory could not be opened (the message has been shown).
    bool isConnected() const { return m_connected; }

    QLineEdit *edCEP = nullptr;
    QLineEdit *edLogradouro = nullptr;
    QPushButton *btNovaProcura = nullptr;
    QPushButton *btFechar = nullptr;
    QTableView *GridCEP = nullptr;
    DataSet *Resultado = nullptr;

    bool searchPostcode();
    bool searchStreet();
    // Copies the selected street; false (with the message) when the customer is not
    // being added or changed.
    bool copySelected();

  signals:
    // The street and postal code chosen for the customer being edited.
    void addressChosen(const QString &logradouro, const QString &cep);

  protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

  private:
    void btNovaProcuraClick();

    bool m_customerEditing;
    DataSetModel *m_model = nullptr;
    bool m_connected = false;
};
