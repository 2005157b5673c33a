#pragma once

#include "domain/catalogs/catalogrules.h"
#include "ui/catalogs/cataloglistwindow.h"
#include "ui/kit/numberedit.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

// The gift list "Cadastro de brindes".
class GiftCatalogWindow : public CatalogListWindow {
    Q_OBJECT
  public:
    explicit GiftCatalogWindow(QSqlDatabase db, QWidget *parent = nullptr);

    QTableView *GradeBrindes = nullptr;
    DataSet &tbBrindes() { return m_brindes; }
    DataSet &tbProd() { return m_prod; }

  protected:
    QDialog *makeDialog() override;
    QDialog *makeSearchBox(const std::function<void(const QString &)> &search) override;
    CatalogReports::ListReport report() const override;

  private:
    DataSet m_brindes;
    DataSet m_prod;
};

// The gift dialog "Brindes", working on the current row of the gift list.
class GiftDetailDialog : public QDialog {
    Q_OBJECT
  public:
    GiftDetailDialog(DataSet &brindes, DataSet &produtos, QWidget *parent = nullptr);

    QLineEdit *dbDescricao = nullptr;
    QComboBox *dbTipo = nullptr;
    QPlainTextEdit *dbObs = nullptr;
    QCheckBox *chkInativo = nullptr;
    QGroupBox *PainelPontos = nullptr;
    NumberEdit *dbPontos = nullptr;
    QGroupBox *PainelProdutos = nullptr;
    QComboBox *dbProduto = nullptr;
    QLineEdit *dbQtde = nullptr;
    QGroupBox *PainelEstoque = nullptr;
    QLineEdit *dbEstoque = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    void BitBtn1Click();
    void BitBtn2Click();
    void dbTipoChange();
    void dbTipoExit();

  protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

  private:
    void showPointsGroup(bool points);

    DataSet &m_brindes;
};

class GiftSearchDialog : public CatalogSearchDialog {
    Q_OBJECT
  public:
    GiftSearchDialog(std::function<void(const QString &)> search, QWidget *parent = nullptr);
};
