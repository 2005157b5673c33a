#pragma once

#include "domain/customers/customersearch.h"

#include <QList>
#include <QPointer>
#include <QSqlDatabase>
#include <QWidget>
#include <memory>

class DataSet;
class DataSetModel;
class QLineEdit;
class QPushButton;
class QTableView;
class QThread;
class CustomerNavigator;

// "Procurar clientes": holds the one shared customer list. Its current row is the
// current customer of the record, purchases, redemption and statement windows.
class CustomerSearchWindow : public QWidget {
    Q_OBJECT
  public:
    // navigator: how the record and the windows it leads to are opened; without one
    // (a window built on its own) the record opens as a window of its own.
    explicit CustomerSearchWindow(QSqlDatabase db, CustomerNavigator *navigator = nullptr,
                                  QWidget *parent = nullptr);
    ~CustomerSearchWindow() override;

    // The shared customer list: every customer, of which the rows around the current
    // one are read (a windowed DataSet).
    DataSet *Clientes = nullptr;
    // Rows the list holds around the current customer.
    static constexpr int WindowRows = 200;
    // True when the record window was opened by "F8 - Incluir".
    bool Incluindo = false;

    QTableView *dbGridCli = nullptr;
    QLineEdit *edProcCod = nullptr;
    QLineEdit *edProcCartao = nullptr;
    QLineEdit *edCPF = nullptr;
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
    CustomerNavigator *navigator() const { return m_navigator; }
    // The record window opened from here, if any.
    QWidget *cadastro() const { return m_cadastro; }

    void btNovaProcuraClick();
    // Runs the search of a field as leaving it does; false when nothing was found
    // (the message was shown and the focus put back).
    bool procura(QLineEdit *field);
    // Opens the record window on the current customer (adding: on a new one).
    void abreCadastro(bool adding);
    // The window became active again: maximise and start a new search.
    void FormActivate();

  protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

  private:
    void buildUi();
    QList<QLineEdit *> campos() const;
    CustomerSearch::Tipo tipoDe(QLineEdit *field) const;
    bool vazio(QLineEdit *field) const;

    DataSetModel *m_model = nullptr;
    std::unique_ptr<CustomerSearch> m_search;
    CustomerNavigator *m_navigator;
    QPointer<QWidget> m_cadastro;
    QList<QPointer<QWidget>> m_dependentes;
    void contaClientes();
    void mostraContagem(qlonglong n);
    bool m_activationHooked = false;
    QThread *m_contagem = nullptr;
};
