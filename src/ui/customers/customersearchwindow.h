#pragma once

#include "domain/customers/customersearch.h"
#include "ui/kit/cpffield.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CustomerList;
class DataSetModel;
class QLineEdit;
class QPushButton;
class QTableView;

// "Procurar clientes": searches the shared customer list, whose current row is the
// current customer of the record, purchases, redemption and statement windows. It asks
// for the record window; whoever owns the list opens it.
class CustomerSearchWindow : public QWidget {
    Q_OBJECT
  public:
    // list: opened here when it is not open yet; it outlives the window.
    explicit CustomerSearchWindow(CustomerList *list, QWidget *parent = nullptr);
    ~CustomerSearchWindow() override;

    QTableView *dbGridCli = nullptr;
    QLineEdit *edProcCod = nullptr;
    QLineEdit *edProcCartao = nullptr;
    CpfField *edCPF = nullptr;
    QLineEdit *edProcTel = nullptr;
    QLineEdit *edProcNome = nullptr;
    QLineEdit *edProcEnd = nullptr;
    QLineEdit *edCliCad = nullptr;
    QPushButton *btIncluir = nullptr;
    QPushButton *btNovaProcura = nullptr;
    QPushButton *btFechar = nullptr;

    // A window that works on the current customer: it is closed before this one
    // closes, and this one stays open when it refuses.
    void addDependent(QWidget *w);

    void btNovaProcuraClick();
    // Runs the search of a field as leaving it does; false when nothing was found
    // (the message was shown and the focus put back).
    bool runSearch(QLineEdit *field);
    // The window became active again: maximise and start a new search.
    void FormActivate();

  signals:
    // Enter or a double click on the grid (adding false), or "F8 - Incluir" (true): the
    // record window on the current customer, or on a new one.
    void recordRequested(bool adding);

  protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

  private:
    void buildUi();
    QList<QLineEdit *> searchBoxes() const;
    CustomerSearch::Tipo searchKindOf(QLineEdit *field) const;
    bool isBlankBox(QLineEdit *field) const;

    DataSetModel *m_model = nullptr;
    void requestRecord(bool adding);

    CustomerList *m_list;
    QList<QPointer<QWidget>> m_dependents;
    void countCustomers();
    void showCount(qlonglong n);
    bool m_activationHooked = false;
};
