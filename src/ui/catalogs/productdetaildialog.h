#pragma once

#include "db/dataset.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The product dialog "Produtos / Serviços", working on the current row of the list.
class ProductDetailDialog : public QDialog {
    Q_OBJECT
  public:
    ProductDetailDialog(DataSet &produtos, QWidget *parent = nullptr);

    QLineEdit *dbCodInterno = nullptr;
    QLineEdit *dbCodExterno = nullptr;
    QLineEdit *dbDescricao = nullptr;
    QCheckBox *chkInativo = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    void BitBtn1Click();
    void BitBtn2Click();

  protected:
    void keyPressEvent(QKeyEvent *e) override;

  private:
    DataSet &m_products;
};
