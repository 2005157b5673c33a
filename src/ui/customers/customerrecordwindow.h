#pragma once

#include "domain/customers/customerrules.h"
#include "domain/security/login.h"
#include "report/listreport.h"
#include "ui/customers/customernavigator.h"
#include "ui/kit/cpffield.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class DataSet;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class CustomerList;

// "Cadastro de Clientes": edits the current customer of the shared customer list.
class CustomerRecordWindow : public QWidget {
    Q_OBJECT
  public:
    // navigator: how the purchases, redemption and catalogue windows are opened; without
    // one they are not available.
    CustomerRecordWindow(CustomerList *list, bool adding, CustomerNavigator *navigator = nullptr,
                         QWidget *parent = nullptr);
    ~CustomerRecordWindow() override;

    DataSet *customers() const { return m_customers; }
    bool editing() const;

    // Toolbar
    QPushButton *btPrimeiro = nullptr, *btAnterior = nullptr, *btProximo = nullptr,
                *btUltimo = nullptr, *btIncluir = nullptr, *btExcluir = nullptr,
                *btAlterar = nullptr, *btSalvar = nullptr, *btCancelar = nullptr,
                *btImprimir = nullptr, *btFechar = nullptr;
    QLabel *lblPontos = nullptr;
    // Identification
    QLineEdit *dbCodCli = nullptr, *dbCartaoAdicional = nullptr, *dbCliente = nullptr;
    QCheckBox *chkInativo = nullptr;
    QComboBox *dbSexo = nullptr, *dbProfissao = nullptr, *dbEstCivil = nullptr, *dbFaixa = nullptr,
              *dbTime = nullptr;
    QPushButton *btProfissao = nullptr, *btFaixa = nullptr, *btTime = nullptr;
    // Address
    QLineEdit *dbEndereco = nullptr, *dbNumero = nullptr, *dbComplemento = nullptr,
              *dbCEP = nullptr, *dbBairro = nullptr, *dbCidade = nullptr, *dbUF = nullptr,
              *dbReferencia = nullptr;
    // Other information
    CpfField *dbCPF = nullptr;
    QLineEdit *dbIdentidade = nullptr, *dbNascimento = nullptr, *dbTelRes = nullptr,
              *dbTelCom = nullptr, *dbTelCelular = nullptr, *dbDataCadastro = nullptr,
              *dbUltimaCompra = nullptr, *dbEmail = nullptr;
    QPushButton *btEmail = nullptr;
    QCheckBox *chkRecebeEmail = nullptr; // "Aceita receber e-mails"
    QPlainTextEdit *dbInformacoes = nullptr;
    // Bottom bar
    QPushButton *btCRM = nullptr, *btHistorico = nullptr, *btCEPs = nullptr, *btCompras = nullptr;
    QPushButton *btDadosCliente = nullptr, *btAnonimizar = nullptr;
    // Where "Dados do cliente" goes: the preview by default; tests keep it.
    Report::Visualizar visualizar;

    // The user who works in the window, recorded with what is done with the customer's
    // data, and their rights to "Dados do cliente" and "Anonimizar cliente" (without a
    // user both stay off).
    void setPrivacyAccess(const QString &codUser, const Rights::Lookup &rights);
    // Reads the five lookup lists again (after their catalogue windows close).
    bool loadLists();
    // Puts a street and postal code from the directory into the customer being edited.
    void takeAddress(const QString &logradouro, const QString &cep);
    // The settings row's payment password, as read when the window opened.
    QString paymentPassword() const { return m_paymentPassword; }

  signals:
    // The window closed; the search window takes over again.
    void closed();

  protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

  private:
    void btIncluirClick();
    void btAlterarClick();
    void btSalvarClick();
    void btCancelarClick();
    void btExcluirClick();
    void btEmailClick();
    void btCEPsClick();
    void btComprasClick();
    void btDadosClienteClick();
    void btAnonimizarClick();
    void buildUi();
    void setEditing(bool on);
    void showRow();         // fields from the current (or edited) row
    void copyFieldsToRow(); // fields into the row being edited
    void showFailure(const CustomerRules::CheckFailure &f);
    QWidget *inputFor(CustomerRules::CheckedField c) const;
    void markField(QWidget *w);
    void clearMarks();
    void checkOnLeaving(QWidget *field);
    // "Imprimir": the customer list by name, restricted in the dialog; afterwards the
    // list is whole again, by card number, on the same customer.
    void printList();
    void openList(CustomerNavigator::List list); // then the lists are read again
    void notAvailable();

    CustomerNavigator *m_navigator;
    DataSet *m_customers = nullptr;
    bool m_adding = false;
    bool m_started = false;
    QVariant m_originalCode;
    QString m_city, m_uf, m_paymentPassword;
    bool m_askPassword = false;
    QString m_codUser;
    bool m_mayReport = false, m_mayAnonymise = false;
    int m_validityMonths = 0; // Config.VALIDADE: months points last, 0 when they never expire
    struct Bound {
        QWidget *widget;
        QString column;
    };
    QList<Bound> m_bound;
};
