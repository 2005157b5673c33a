#pragma once

#include <QDialog>

class DataSet;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

// The start of both redemption dialogs: gift, quantity and the two buttons.
class RedemptionEntryDialog : public QDialog {
    Q_OBJECT
  public:
    QComboBox *dbBrinde = nullptr;
    QLineEdit *dbQtde = nullptr;
    QPushButton *btResgatar = nullptr;
    QPushButton *btCancelar = nullptr;

    virtual void btResgatarClick() = 0;
    // The quantity typed; empty gives 0.
    qint64 qtde() const;

  protected:
    // gifts: the window's list, shown by descField; choosing one makes it current.
    RedemptionEntryDialog(DataSet *gifts, const QString &descField, QWidget *parent);
    // Adds a labelled control at a row: the gift is on row 0, the quantity on row 2.
    void addRow(const QString &label, QWidget *w, int row);
    void finish();
    bool giftChosen() const;

    DataSet *m_gifts;

  private:
    QGridLayout *m_grid = nullptr;
};
