#pragma once

#include "domain/customers/customerrules.h"
#include "ui/customers/customernavigator.h"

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

    DataSet *clientes() const { return m_clientes; }
    bool editando() const;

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
    QLineEdit *dbCPF = nullptr, *dbIdentidade = nullptr, *dbNascimento = nullptr,
              *dbTelRes = nullptr, *dbTelCom = nullptr, *dbTelCelular = nullptr,
              *dbDataCadastro = nullptr, *dbUltimaCompra = nullptr, *dbEmail = nullptr;
    QPushButton *btEmail = nullptr;
    QPlainTextEdit *dbInformacoes = nullptr;
    // Bottom bar
    QPushButton *btCRM = nullptr, *btHistorico = nullptr, *btCEPs = nullptr, *btCompras = nullptr;

    // Reads the five lookup lists again (after their catalogue windows close).
    bool carregaListas();
    // Puts a street and postal code from the directory into the customer being edited.
    void copiaEndereco(const QString &logradouro, const QString &cep);
    // The settings row's payment password, as read when the window opened.
    QString senhaPagto() const { return m_senhaPagto; }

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
    void buildUi();
    void setEditando(bool on);
    void mostra();    // fields from the current (or edited) row
    void transfere(); // fields into the row being edited
    void falhou(const CustomerRules::Falha &f);
    QWidget *campo(CustomerRules::Campo c) const;
    void destaca(QWidget *w);
    void limpaDestaques();
    void checaSaida(QWidget *field);
    // "Imprimir": the customer list by name, restricted in the dialog; afterwards the
    // list is whole again, by card number, on the same customer.
    void imprimir();
    void abreLista(CustomerNavigator::List list); // then the lists are read again
    void naoDisponivel();

    CustomerNavigator *m_navigator;
    DataSet *m_clientes = nullptr;
    bool m_adding = false;
    bool m_started = false;
    QVariant m_codigoOriginal;
    QString m_cidade, m_uf, m_pedirSenha, m_senhaPagto;
    struct Bound {
        QWidget *widget;
        QString column;
    };
    QList<Bound> m_bound;
};
