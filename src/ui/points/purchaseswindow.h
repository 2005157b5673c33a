#pragma once

#include "db/shopsettings.h"
#include "domain/points/purchasesledger.h"
#include "domain/points/statements.h"
#include "foundation/workstationsettings.h"
#include "ui/kit/numberedit.h"

#include <QSqlRecord>
#include <QWidget>

class DataSet;
class QComboBox;
class DateField;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// "Compras": one customer's purchases by value and by product or service.
class PurchasesWindow : public QWidget {
    Q_OBJECT
  public:
    PurchasesWindow(QSqlDatabase db, int codCliente, const WorkstationSettings &workstation,
                    QWidget *parent = nullptr);

    QLabel *lblNome = nullptr;
    QLabel *lblData = nullptr;

    QTableView *GradeFinancas = nullptr;
    DateField *dbData1 = nullptr;
    QComboBox *dbAtendente1 = nullptr;
    NumberEdit *dbValor1 = nullptr;
    QComboBox *dbForma1 = nullptr;
    QPushButton *btIncluir1 = nullptr, *btExcluir1 = nullptr, *btAlterar1 = nullptr,
                *btGravar1 = nullptr, *btCancelar1 = nullptr, *btImprimir1 = nullptr,
                *btFilipeta = nullptr;

    QTableView *GradeProd = nullptr;
    DateField *dbData2 = nullptr;
    QComboBox *dbAtendente2 = nullptr;
    QComboBox *dbProdServ = nullptr;
    NumberEdit *dbQtde = nullptr;
    QLineEdit *dbObs = nullptr;
    QPushButton *btIncluir2 = nullptr, *btExcluir2 = nullptr, *btAlterar2 = nullptr,
                *btGravar2 = nullptr, *btCancelar2 = nullptr, *btImprimir2 = nullptr;

    DataSet *salesRows() const { return m_sales; }
    DataSet *productSalesRows() const { return m_productSales; }

    void btIncluir1Click();
    void btAlterar1Click();
    void btGravar1Click();
    void btCancelar1Click();
    void btExcluir1Click();
    void btFilipetaClick();
    void btImprimir1Click();
    void btIncluir2Click();
    void btAlterar2Click();
    void btGravar2Click();
    void btCancelar2Click();
    void btExcluir2Click();
    void btImprimir2Click();

  signals:
    // The customer's balances or purchases changed (the record shows them).
    void customerUpdated();

  protected:
    void keyPressEvent(QKeyEvent *e) override;

  private:
    enum class EditMode { Idle, Adding, Changing };
    void setMode1(EditMode e);
    void setMode2(EditMode e);
    void showRow1();
    void showRow2();
    void updateBalance();
    void printVoucher(int numVenda, bool alwaysReport);
    void printStatement(Statements::Kind kind);
    bool reaisPerPointConfigured();

    QSqlDatabase m_db;
    int m_customer;
    PurchasesLedger m_ledger;
    ShopSettings m_config;
    WorkstationSettings m_workstation;
    DataSet *m_sales = nullptr;
    DataSet *m_productSales = nullptr;
    EditMode m_mode1 = EditMode::Idle;
    EditMode m_mode2 = EditMode::Idle;
    int m_oldProduto = 0, m_oldQtde = 0;
    double m_oldPontos = 0;
    int m_numVenda1 = 0, m_numVenda2 = 0;
};
