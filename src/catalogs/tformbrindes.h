/*
 * Declares the gift list window, the dialog that edits one gift, and the gift search box. The list
 * owns two data sets, one for gifts and one for products, and exposes both. TFormDetBrindes keeps
 * a reference to the gift data set it is given, so that data set must outlive the dialog.
 */
#pragma once

#include "catalogrules.h"
#include "catalogwindow.h"
#include "common/numberedit.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

// The gift list "Cadastro de brindes".
class TFormBrindes : public CatalogListWindow {
    Q_OBJECT
  public:
    explicit TFormBrindes(QSqlDatabase db, QWidget *parent = nullptr);

    QTableView *GradeBrindes = nullptr;
    // These return references to members, which stay valid only while the list window exists.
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
class TFormDetBrindes : public QDialog {
    Q_OBJECT
  public:
    // Only brindes is kept, as m_brindes. Nothing of produtos is stored in a member.
    TFormDetBrindes(DataSet &brindes, DataSet &produtos, QWidget *parent = nullptr);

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

    // This is a reference, not a copy: edits in the dialog act directly on the data set of the
    // list it came from.
    DataSet &m_brindes;
};

class TFormProcBrinde : public TFormProcura {
    Q_OBJECT
  public:
    TFormProcBrinde(std::function<void(const QString &)> search, QWidget *parent = nullptr);
};
