#pragma once

#include "ui/catalogs/cataloglistwindow.h"

class QCheckBox;
class QPushButton;

// The product list "Cadastro de Produtos/Serviços".
class ProductCatalogWindow : public CatalogListWindow {
    Q_OBJECT
  public:
    explicit ProductCatalogWindow(QSqlDatabase db, QWidget *parent = nullptr);

    QTableView *DBGrid1 = nullptr;
    DataSet &tbProdutos() { return m_produtos; }

  protected:
    QDialog *makeDialog() override;
    QDialog *makeSearchBox(const std::function<void(const QString &)> &search) override;
    CatalogReports::ListReport report() const override;

  private:
    DataSet m_produtos;
};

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
    DataSet &m_produtos;
};

class ProductSearchDialog : public CatalogSearchDialog {
    Q_OBJECT
  public:
    ProductSearchDialog(std::function<void(const QString &)> search, QWidget *parent = nullptr);
};
