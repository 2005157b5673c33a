#pragma once

#include "domain/points/purchasesledger.h"
#include "domain/points/statements.h"
#include "domain/settings/shopsettings.h"
#include "foundation/workstationsettings.h"
#include "ui/kit/numberedit.h"
#include "ui/points/purchaselistpanel.h"

#include <QSqlRecord>
#include <QWidget>
#include <optional>

class DataSet;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Compras": one customer's purchases by value and by product or service.
class PurchasesWindow : public QWidget {
    Q_OBJECT
  public:
    PurchasesWindow(QSqlDatabase db, int codCliente, const WorkstationSettings &workstation,
                    QWidget *parent = nullptr);

    QLabel *lblNome = nullptr;
    QLabel *lblData = nullptr;

    // Purchases by value ("Informações Financeiras"): GradeFinancas, dbData1, dbAtendente1,
    // btIncluir1 … btImprimir1, and the list's own fields.
    PurchaseListPanel *byValue = nullptr;
    NumberEdit *dbValor1 = nullptr;
    QComboBox *dbForma1 = nullptr;
    QPushButton *btFilipeta = nullptr;

    // Purchases by product or service ("Produtos e Serviços"): GradeProd, dbData2, …
    PurchaseListPanel *byProduct = nullptr;
    QComboBox *dbProdServ = nullptr;
    NumberEdit *dbQtde = nullptr;
    QLineEdit *dbObs = nullptr;

    DataSet *salesRows() const { return m_sales; }
    DataSet *productSalesRows() const { return m_productSales; }

    void btFilipetaClick();

  signals:
    // The customer's balances or purchases changed (the record shows them).
    void customerUpdated();

  protected:
    void keyPressEvent(QKeyEvent *e) override;

  private:
    PurchaseListPanel *buildValueList();
    PurchaseListPanel *buildProductList();
    std::optional<int> saveValue(bool adding);
    std::optional<int> saveProduct(bool adding);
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
};
