/*
 * Shows and edits one row at a time of the shared customer DataSet. buildUi creates the widgets
 * and records each bound widget with its column in m_bound. showRow copies the current row into
 * those widgets, and copyFieldsToRow writes back only the values that changed, just before a save.
 * The DataSet's insert or edit state drives the window: Incluir and Alterar start that state,
 * setEditing switches the buttons and the read-only fields to match, Gravar checks the
 * CustomerRules and then saves, and Cancelar and closing cancel. Actions that need other windows
 * (purchases, redemption, reference lists) go through the optional CustomerNavigator; without one
 * they show the not-available message.
 */
#include "ui/customers/customerrecordwindow.h"

#include "db/dataset.h"
#include "domain/customers/flags.h"
#include "foundation/formats.h"
#include "ui/customers/customerlistprintdialog.h"
#include "ui/customers/customernavigator.h"
#include "ui/customers/postcodedialog.h"
#include "ui/customers/purchasespassworddialog.h"
#include "ui/kit/functionkeys.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"
#include "ui/kit/scaling.h"

#include "db/database.h"
#include "domain/customers/cardnumber.h"
#include "domain/customers/customerlist.h"
#include "domain/customers/recordlists.h"
#include "domain/points/expiry.h"
#include "domain/privacy/anonymisation.h"
#include "domain/privacy/customerdata.h"
#include "domain/settings/shopsettings.h"
#include "ui/kit/reportpreviewdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

using CustomerRules::CheckedField;

namespace {
// Shown by notAvailable when no CustomerNavigator was given for purchases, redemption or the
// reference lists.
const QString NaoDisponivel = QStringLiteral("Esta função ainda não está disponível nesta versão.");

} // namespace

// list is used only to take its shared customers DataSet here. navigator may be null.
CustomerRecordWindow::CustomerRecordWindow(CustomerList *list, bool adding,
                                           CustomerNavigator *navigator, QWidget *parent)
    : QWidget(parent), m_navigator(navigator), m_customers(list->customers()), m_adding(adding) {
    setObjectName(QStringLiteral("FormClientes"));
    setWindowTitle(QStringLiteral("Cadastro de Clientes"));
    // The title bar keeps no close or min/max buttons; Fechar and Esc both call close().
    setWindowFlags(windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));
    buildUi();
    visualizar = Report::previewIn(this);

    ShopSettings settings;
    // The && stops early: when the settings cannot be read, loadLists does not run and the combos
    // stay empty. The fields below are still copied, from the default-constructed ShopSettings.
    const bool ok = ShopSettings::read(m_customers->database(), &settings) && loadLists();
    m_city = settings.defaultCity;
    m_uf = settings.defaultState;
    m_askPassword = settings.askPaymentPassword;
    m_paymentPassword = settings.paymentPassword;
    m_validityMonths = settings.pointsValidityMonths;
    // Scaling is applied only when both the settings and the lists were read.
    if (!ok)
        RotinasGerais::ErroBox(RotinasGerais::MsgSemConexao, this);
    else
        Scaling::apply(this);
    // While a row is being edited, moving the shared list does not overwrite what was typed. Save
    // and cancel call showRow themselves once editing ends.
    connect(m_customers, &DataSet::currentChanged, this, [this] {
        if (!editing())
            showRow();
    });
    // The first display happens with editing off, so the bound fields start read-only and the
    // navigation buttons start enabled.
    showRow();
    setEditing(false);
}

CustomerRecordWindow::~CustomerRecordWindow() = default;

// The editing state is read from the DataSet rather than kept in the window, so the buttons and
// checks follow the row's real state.
bool CustomerRecordWindow::editing() const {
    return m_customers->isEditing();
}

void CustomerRecordWindow::buildUi() {
    auto *lay = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    // Creates a named button in the given layout and sets a tooltip only when one is given.
    auto button = [this](QPushButton *&b, const char *name, const QString &caption,
                         const QString &tip, QLayout *into) {
        b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        if (!tip.isEmpty())
            b->setToolTip(tip);
        into->addWidget(b);
    };
    button(btPrimeiro, "btPrimeiro", QStringLiteral("&Primeiro"),
           QStringLiteral("Primeiro registro"), bar);
    button(btAnterior, "btAnterior", QStringLiteral("A&nterior"),
           QStringLiteral("Registro anterior"), bar);
    button(btProximo, "btProximo", QStringLiteral("P&róximo"), QStringLiteral("Próximo registro"),
           bar);
    button(btUltimo, "btUltimo", QStringLiteral("Ú&ltimo"), QStringLiteral("Último registro"), bar);
    button(btIncluir, "btIncluir", QStringLiteral("&Incluir"), QStringLiteral("Incluir registro"),
           bar);
    button(btExcluir, "btExcluir", QStringLiteral("&Excluir"), QStringLiteral("Excluir registro"),
           bar);
    button(btAlterar, "btAlterar", QStringLiteral("&Alterar"), QStringLiteral("Alterar registro"),
           bar);
    button(btSalvar, "btSalvar", QStringLiteral("&Gravar"), QStringLiteral("Gravar registro"), bar);
    button(btCancelar, "btCancelar", QStringLiteral("&Cancelar"),
           QStringLiteral("Cancelar alterações"), bar);
    button(btImprimir, "btImprimir", QStringLiteral("I&mprimir"), QStringLiteral("Imprimir"), bar);
    button(btFechar, "btFechar", QStringLiteral("&Fechar"), QStringLiteral("Fechar Janela"), bar);
    // The bar stays out of the fields' Tab order; each button answers Alt and the letter its
    // caption underlines.
    for (QPushButton *b : {btPrimeiro, btAnterior, btProximo, btUltimo, btIncluir, btExcluir,
                           btAlterar, btSalvar, btCancelar, btImprimir, btFechar})
        b->setFocusPolicy(Qt::NoFocus);
    bar->addStretch();
    auto *pontos = new QGroupBox(QStringLiteral("Pontos"), this);
    auto *pl = new QVBoxLayout(pontos);
    lblPontos = new QLabel(pontos);
    lblPontos->setObjectName(QStringLiteral("lblPontos"));
    lblPontos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPontos->setStyleSheet(QStringLiteral("color: green; font-size: 20pt; font-weight: bold;"));
    pl->addWidget(lblPontos);
    bar->addWidget(pontos);
    lay->addLayout(bar);

    // A template lambda, so each field is created with its declared type; dbCPF offers digits,
    // maskedText and isBlank, which QLineEdit lacks. A null column keeps the widget out of
    // m_bound, so showRow and copyFieldsToRow never touch it.
    auto line = [this]<typename Edit>(Edit *&e, const char *name, const QString &caption,
                                      const char *column, QGridLayout *g, int row, int col,
                                      int span = 1) {
        e = new Edit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setAccessibleName(caption);
        auto *l = new QLabel(caption, this);
        l->setBuddy(e);
        g->addWidget(l, row, col);
        g->addWidget(e, row, col + 1, 1, span);
        if (column)
            m_bound.append({e, QString::fromLatin1(column)});
    };
    auto combo = [this](QComboBox *&c, const char *name, const QString &caption, const char *column,
                        QGridLayout *g, int row, int col) {
        c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setAccessibleName(caption);
        auto *l = new QLabel(caption, this);
        l->setBuddy(c);
        g->addWidget(l, row, col);
        g->addWidget(c, row, col + 1);
        m_bound.append({c, QString::fromLatin1(column)});
        // Only a choice the user made is written: a stored code missing from the list
        // (deleted since, or a list that failed to load) shows blank and stays stored.
        connect(c, &QComboBox::activated, c, [c] { c->setProperty("escolhido", true); });
    };

    auto *ident = new QGroupBox(QStringLiteral(" Identificação do cliente "), this);
    auto *gi = new QGridLayout(ident);
    line(dbCodCli, "dbCodCli", QStringLiteral("Nº Cartão:"), "CODCLIENTE", gi, 0, 0);
    line(dbCartaoAdicional, "dbCartaoAdicional", QStringLiteral("Cartão adicional:"),
         "CARTAOADICIONAL", gi, 0, 2);
    // chkInativo and chkRecebeEmail are not in m_bound. showRow sets them from BLOQUEADO and
    // RECEBEREMAIL, and saveCustomer receives their checked states directly.
    chkInativo = new QCheckBox(QStringLiteral("Inativo"), this);
    chkInativo->setObjectName(QStringLiteral("chkInativo"));
    chkInativo->setStyleSheet(QStringLiteral("color: red;"));
    gi->addWidget(chkInativo, 0, 4);
    line(dbCliente, "dbCliente", QStringLiteral("Nome:"), "CLIENTE", gi, 1, 0, 3);
    auto *obrig = new QLabel(QStringLiteral("*"), this);
    obrig->setStyleSheet(QStringLiteral("color: red;"));
    gi->addWidget(obrig, 1, 4);
    combo(dbSexo, "dbSexo", QStringLiteral("Sexo:"), "SEXO", gi, 2, 0);
    combo(dbProfissao, "dbProfissao", QStringLiteral("Profissão:"), "CODPROFISSAO", gi, 2, 2);
    combo(dbEstCivil, "dbEstCivil", QStringLiteral("Estado civil:"), "CODESTCIVIL", gi, 3, 0);
    combo(dbFaixa, "dbFaixa", QStringLiteral("Faixa salarial:"), "CODFAIXA", gi, 3, 2);
    combo(dbTime, "dbTime", QStringLiteral("Time de futebol:"), "CODTIME", gi, 4, 0);
    dbProfissao->setMaxVisibleItems(15);
    dbTime->setMaxVisibleItems(20);
    // The "..." buttons open reference lists and take no focus, so Tab passes over them.
    auto small = [this](QPushButton *&b, const char *name, const QString &tip, QGridLayout *g,
                        int row, int col) {
        b = new QPushButton(QStringLiteral("..."), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        b->setAccessibleName(tip);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMaximumWidth(28);
        g->addWidget(b, row, col);
    };
    small(btProfissao, "btProfissao", QStringLiteral("Profissões"), gi, 2, 4);
    small(btFaixa, "btFaixa", QStringLiteral("Faixas salariais"), gi, 3, 4);
    small(btTime, "btTime", QStringLiteral("Incluir novos times de futebol"), gi, 4, 2);
    lay->addWidget(ident);

    auto *end = new QGroupBox(QStringLiteral(" Endereço "), this);
    auto *ge = new QGridLayout(end);
    line(dbEndereco, "dbEndereco", QStringLiteral("Logradouro:"), "ENDERECO", ge, 0, 0, 3);
    line(dbNumero, "dbNumero", QStringLiteral("Número:"), "NUMERO", ge, 0, 4);
    line(dbComplemento, "dbComplemento", QStringLiteral("Complemento:"), "COMPLEMENTO", ge, 1, 0);
    line(dbCEP, "dbCEP", QStringLiteral("CEP:"), "CEP", ge, 1, 2);
    line(dbBairro, "dbBairro", QStringLiteral("Bairro:"), "BAIRRO", ge, 1, 4);
    line(dbCidade, "dbCidade", QStringLiteral("Cidade:"), "CIDADE", ge, 2, 0);
    line(dbUF, "dbUF", QStringLiteral("UF:"), "UF", ge, 2, 2);
    line(dbReferencia, "dbReferencia", QStringLiteral("Referência:"), "REFERENCIA", ge, 2, 4);
    lay->addWidget(end);

    auto *outras = new QGroupBox(QStringLiteral(" Outras informações "), this);
    auto *go = new QGridLayout(outras);
    line(dbCPF, "dbCPF", QStringLiteral("CPF:"), "CPF", go, 0, 0);
    line(dbIdentidade, "dbIdentidade", QStringLiteral("Identidade:"), "IDENTIDADE", go, 0, 2);
    line(dbNascimento, "dbNascimento", QStringLiteral("Nascimento:"), "NASCIMENTO", go, 0, 4);
    line(dbTelRes, "dbTelRes", QStringLiteral("Telefone residencial:"), "TELRES", go, 1, 0);
    line(dbTelCom, "dbTelCom", QStringLiteral("Telefone comercial:"), "TELCOM", go, 1, 2);
    line(dbTelCelular, "dbTelCelular", QStringLiteral("Telefone celular:"), "TELCELULAR", go, 1, 4);
    // These two dates have no column. showRow fills them from DATACADASTRO and ULTIMACOMPRA, and
    // they are never written back.
    line(dbDataCadastro, "dbDataCadastro", QStringLiteral("Data de Cadastro:"), nullptr, go, 2, 0);
    line(dbUltimaCompra, "dbUltimaCompra", QStringLiteral("Última Compra:"), nullptr, go, 2, 2);
    line(dbEmail, "dbEmail", QStringLiteral("e-mail:"), "EMAIL", go, 3, 0, 3);
    btEmail = new QPushButton(QStringLiteral("Enviar e-mail"), this);
    btEmail->setObjectName(QStringLiteral("btEmail"));
    go->addWidget(btEmail, 3, 4);
    chkRecebeEmail = new QCheckBox(QStringLiteral("Aceita receber e-mails"), this);
    chkRecebeEmail->setObjectName(QStringLiteral("chkRecebeEmail"));
    go->addWidget(chkRecebeEmail, 3, 5);
    dbInformacoes = new QPlainTextEdit(this);
    dbInformacoes->setObjectName(QStringLiteral("dbInformacoes"));
    dbInformacoes->setAccessibleName(QStringLiteral("Informações Adicionais"));
    dbInformacoes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    dbInformacoes->setTabChangesFocus(true);
    auto *li = new QLabel(QStringLiteral("Informações Adicionais"), this);
    li->setBuddy(dbInformacoes);
    go->addWidget(li, 4, 0);
    go->addWidget(dbInformacoes, 4, 1, 1, 5);
    // The notes are bound by hand because they are not built through line().
    m_bound.append({dbInformacoes, QStringLiteral("INFORMACOESADICIONAIS")});
    lay->addWidget(outras);

    auto *bottom = new QHBoxLayout;
    button(btCRM, "btCRM", QStringLiteral("F6 - Resgatar por Pontos"), {}, bottom);
    button(btHistorico, "btHistorico", QStringLiteral("F7-Resgatar por Produto/Serviço"), {},
           bottom);
    button(btCEPs, "btCEPs", QStringLiteral("F9-CEP´s"), {}, bottom);
    button(btCompras, "btCompras", QStringLiteral("F11-Compras"), {}, bottom);
    button(btDadosCliente, "btDadosCliente", QStringLiteral("F8-Dados do cliente"), {}, bottom);
    button(btAnonimizar, "btAnonimizar", QStringLiteral("F10-Anonimizar cliente"), {}, bottom);
    // Like the top bar, these buttons are kept out of the Tab order; F6 to F11 reach them.
    for (QPushButton *b : {btCRM, btHistorico, btCEPs, btCompras, btDadosCliente, btAnonimizar})
        b->setFocusPolicy(Qt::NoFocus);
    lay->addLayout(bottom);

    // Widths and case of the typed fields.
    dbCodCli->setMaxLength(CardNumber::TypedDigits);
    // Digits only: a locale's thousands separator would make "12.345" no number at all.
    dbCodCli->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(CardNumber::TypedDigits)), dbCodCli));
    QFont bold = dbCodCli->font();
    bold.setBold(true);
    dbCodCli->setFont(bold);
    // These lengths only limit typing. showRow raises a field's limit when a stored value is
    // longer.
    dbCartaoAdicional->setMaxLength(16);
    dbCliente->setMaxLength(40);
    dbEndereco->setMaxLength(40);
    dbNumero->setMaxLength(10);
    dbComplemento->setMaxLength(20);
    dbCEP->setMaxLength(9);
    dbBairro->setMaxLength(30);
    dbCidade->setMaxLength(30);
    dbUF->setMaxLength(2);
    dbReferencia->setMaxLength(50);
    dbIdentidade->setMaxLength(20);
    dbNascimento->setMaxLength(10);
    dbTelRes->setMaxLength(13);
    dbTelCom->setMaxLength(13);
    dbTelCelular->setMaxLength(13);
    dbEmail->setMaxLength(60);
    for (QLineEdit *e : {dbCartaoAdicional, dbCliente, dbEndereco, dbComplemento, dbCEP, dbBairro,
                         dbCidade, dbUF, dbReferencia, dbIdentidade})
        Keys::forceUpper(e);
    Keys::forceLower(dbEmail);
    // The two dates are for display only and are skipped by Tab.
    for (QLineEdit *e : {dbDataCadastro, dbUltimaCompra}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }

    // Each pair of neighbours is chained with setTabOrder, from the card number down to btEmail.
    // The two calls below then adjust the order around the consent checkbox.
    const QList<QWidget *> order = {
        dbCodCli,   dbCartaoAdicional, dbCliente,    dbSexo,       dbProfissao,
        dbEstCivil, dbFaixa,           dbTime,       chkInativo,   dbEndereco,
        dbNumero,   dbComplemento,     dbCEP,        dbBairro,     dbCidade,
        dbUF,       dbReferencia,      dbCPF,        dbIdentidade, dbNascimento,
        dbTelRes,   dbTelCom,          dbTelCelular, dbEmail,      dbInformacoes,
        btEmail};
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order.at(i), order.at(i + 1));
    // The consent goes with the address it is about.
    setTabOrder(dbEmail, chkRecebeEmail);
    // With the previous call, this places the consent checkbox between the e-mail and the notes.
    // btEmail still follows the notes.
    setTabOrder(chkRecebeEmail, dbInformacoes);

    connect(btPrimeiro, &QPushButton::clicked, this, [this] { m_customers->first(); });
    connect(btAnterior, &QPushButton::clicked, this, [this] { m_customers->prior(); });
    connect(btProximo, &QPushButton::clicked, this, [this] { m_customers->next(); });
    connect(btUltimo, &QPushButton::clicked, this, [this] { m_customers->last(); });
    connect(btIncluir, &QPushButton::clicked, this, &CustomerRecordWindow::btIncluirClick);
    connect(btAlterar, &QPushButton::clicked, this, &CustomerRecordWindow::btAlterarClick);
    connect(btSalvar, &QPushButton::clicked, this, &CustomerRecordWindow::btSalvarClick);
    connect(btCancelar, &QPushButton::clicked, this, &CustomerRecordWindow::btCancelarClick);
    connect(btExcluir, &QPushButton::clicked, this, &CustomerRecordWindow::btExcluirClick);
    connect(btFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(btEmail, &QPushButton::clicked, this, &CustomerRecordWindow::btEmailClick);
    connect(btCEPs, &QPushButton::clicked, this, &CustomerRecordWindow::btCEPsClick);
    connect(btCompras, &QPushButton::clicked, this, &CustomerRecordWindow::btComprasClick);
    connect(btDadosCliente, &QPushButton::clicked, this,
            &CustomerRecordWindow::btDadosClienteClick);
    connect(btAnonimizar, &QPushButton::clicked, this, &CustomerRecordWindow::btAnonimizarClick);
    // Returns a slot for one redemption kind, which hands the request to the navigator or shows
    // the not-available message.
    auto redemption = [this](CustomerNavigator::Redemption kind) {
        return [this, kind] {
            if (m_navigator)
                m_navigator->openRedemption(kind, this);
            else
                notAvailable();
        };
    };
    connect(btCRM, &QPushButton::clicked, this,
            redemption(CustomerNavigator::Redemption::ByPoints));
    connect(btHistorico, &QPushButton::clicked, this,
            redemption(CustomerNavigator::Redemption::ByQuantities));
    connect(btImprimir, &QPushButton::clicked, this, &CustomerRecordWindow::printList);
    connect(btProfissao, &QPushButton::clicked, this,
            [this] { openList(CustomerNavigator::List::Professions); });
    connect(btFaixa, &QPushButton::clicked, this,
            [this] { openList(CustomerNavigator::List::SalaryRanges); });
    connect(btTime, &QPushButton::clicked, this,
            [this] { openList(CustomerNavigator::List::FootballTeams); });

    auto *keys = new FunctionKeys(this);
    // Function keys go through their button's enabled state, so a disabled button ignores its key;
    // for example F12 does not save while no row is being edited.
    auto ifEnabled = [](QPushButton *b) {
        return [b] {
            if (b->isEnabled())
                b->click();
        };
    };
    keys->on(Qt::Key_F6, ifEnabled(btCRM));
    keys->on(Qt::Key_F7, ifEnabled(btHistorico));
    keys->on(Qt::Key_F9, ifEnabled(btCEPs));
    keys->on(Qt::Key_F11, ifEnabled(btCompras));
    keys->on(Qt::Key_F8, ifEnabled(btDadosCliente));
    keys->on(Qt::Key_F10, ifEnabled(btAnonimizar));
    keys->on(Qt::Key_F12, ifEnabled(btSalvar));
    // Esc closes even while editing; closeEvent then cancels the pending change.
    keys->on(Qt::Key_Escape, [this] { close(); });
    keys->install();
    Keys::enterMovesFocus(this);
    // Enter in the notes moves on as well: the notes take no line breaks from Enter.
    dbInformacoes->installEventFilter(this);
    // When focus leaves one of these four fields, eventFilter checks that field.
    for (QWidget *w : {static_cast<QWidget *>(dbCliente), static_cast<QWidget *>(dbCartaoAdicional),
                       static_cast<QWidget *>(dbCPF), static_cast<QWidget *>(dbNascimento)})
        w->installEventFilter(this);
}

// Refills the five combos from RecordLists and returns false when any list failed to read. Each
// combo first gets a blank item with an invalid code, which stands for no choice.
bool CustomerRecordWindow::loadLists() {
    using RecordLists::List;
    const std::pair<QComboBox *, List> combos[] = {{dbSexo, List::Sexo},
                                                   {dbProfissao, List::Profissoes},
                                                   {dbEstCivil, List::EstadoCivil},
                                                   {dbFaixa, List::Faixas},
                                                   {dbTime, List::Times}};
    bool ok = true;
    for (const auto &[c, list] : combos) {
        // The current code is kept so the same choice can be reselected after the refill. A blank
        // selection gives an invalid value, which maps back to index 0.
        const QVariant keep = c->currentData();
        // Signals are blocked so clearing and refilling the combo fires no change handlers.
        const QSignalBlocker block(c);
        c->clear();
        c->addItem(QString(), QVariant());
        QList<Choice> choices;
        // A failed read leaves this combo with only the blank item and moves on to the next combo.
        if (!RecordLists::read(m_customers->database(), list, &choices)) {
            ok = false;
            continue;
        }
        for (const Choice &choice : choices)
            c->addItem(choice.text, choice.code);
        // A kept code that is no longer in the list falls back to the blank item.
        const int at = keep.isValid() ? c->findData(keep) : 0;
        c->setCurrentIndex(at < 0 ? 0 : at);
    }
    return ok;
}

// The work here runs only once, on the first show. For a window opened to add a customer, the
// insert is started from a zero-length timer, so it runs after the show has been processed.
void CustomerRecordWindow::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    if (m_started)
        return;
    m_started = true;
    if (m_adding)
        QTimer::singleShot(0, this, [this] { btIncluirClick(); });
}

// While editing, navigation and the actions that leave the row are disabled, and Gravar and
// Cancelar are enabled. The data-sheet and anonymise buttons also need the rights set by
// setPrivacyAccess. btCEPs stays enabled either way, because the postcode dialog is told whether
// the record is editing. Text fields become read-only rather than disabled; the other bound
// widgets, the combos, are disabled.
void CustomerRecordWindow::setEditing(bool on) {
    for (QPushButton *b : {btPrimeiro, btAnterior, btProximo, btUltimo, btIncluir, btExcluir,
                           btAlterar, btImprimir, btFechar, btCRM, btHistorico, btCompras})
        b->setEnabled(!on);
    btDadosCliente->setEnabled(!on && m_mayReport);
    btAnonimizar->setEnabled(!on && m_mayAnonymise);
    btSalvar->setEnabled(on);
    btCancelar->setEnabled(on);
    chkInativo->setEnabled(on);
    chkRecebeEmail->setEnabled(on);
    btCEPs->setEnabled(true);
    for (const Bound &b : m_bound) {
        if (auto *le = qobject_cast<QLineEdit *>(b.widget))
            le->setReadOnly(!on);
        else if (auto *te = qobject_cast<QPlainTextEdit *>(b.widget))
            te->setReadOnly(!on);
        else
            b.widget->setEnabled(on);
    }
}

void CustomerRecordWindow::showRow() {
    for (const Bound &b : m_bound) {
        const QVariant v = m_customers->value(b.column);
        // Clearing "escolhido" means a combo is written back only after the user picks in it again
        // on this row.
        b.widget->setProperty("escolhido", false);
        if (auto *le = qobject_cast<QLineEdit *>(b.widget)) {
            // A stored value longer than what may be typed is shown (and kept) whole.
            const QString t = v.isNull() ? QString() : v.toString();
            if (!le->inputMask().isEmpty()) {
                le->setText(t);
                continue;
            }
            // The typing limit is saved once in "limite". Each row then gets the larger of that
            // limit and the stored text's length: with a limit of 40, a 45-character value sets
            // 45, and the next row with 10 characters goes back to 40.
            if (!le->property("limite").isValid())
                le->setProperty("limite", le->maxLength());
            le->setMaxLength(std::max(le->property("limite").toInt(), int(t.size())));
            le->setText(t);
        } else if (auto *te = qobject_cast<QPlainTextEdit *>(b.widget)) {
            te->setPlainText(v.toString());
        } else if (auto *c = qobject_cast<QComboBox *>(b.widget)) {
            // A null value shows the blank first item. Otherwise the code is looked up with
            // findData, then falls back to the blank item, and then is compared as a string over
            // items from index 1 on, where a later match wins. For example, a stored "3" still
            // finds an item whose code is the number 3.
            int at = v.isNull() ? 0 : c->findData(v);
            if (at < 0) // codes come back as text or numbers depending on the column
                at = c->findText(QString(), Qt::MatchExactly);
            for (int i = 1; i < c->count() && !v.isNull(); ++i)
                if (c->itemData(i).toString() == v.toString())
                    at = i;
            c->setCurrentIndex(at < 0 ? 0 : at);
        }
    }
    dbDataCadastro->setText(
        Formats::date(m_customers->value(QStringLiteral("DATACADASTRO")).toDate()));
    dbUltimaCompra->setText(
        Formats::date(m_customers->value(QStringLiteral("ULTIMACOMPRA")).toDate()));
    // The balance is formatted with thousands grouping and two decimals.
    const QString balance = Formats::formatFloat(
        m_customers->value(QStringLiteral("PONTOS")).toDouble(), QStringLiteral("###,###,##0.00"));
    // The next expiry under the balance, read only where points can expire.
    lblPontos->setText(
        m_validityMonths > 0 && !editing()
            ? Expiry::withNotice(m_customers->database(),
                                 m_customers->value(QStringLiteral("CODCLIENTE")).toInt(), balance)
            : balance);
    // During an insert, the checkboxes keep the state btIncluirClick gave them. In every other
    // case they follow the stored BLOQUEADO and RECEBEREMAIL.
    if (!editing() || m_customers->state() == DataSet::Edit) {
        chkInativo->setChecked(
            Flags::customerInactive(m_customers->value(QStringLiteral("BLOQUEADO"))));
        chkRecebeEmail->setChecked(
            Flags::isTrue(m_customers->value(QStringLiteral("RECEBEREMAIL"))));
    }
}

// Writes a column only when the widget's value differs from the stored one. Empty text becomes
// null, and combos the user did not pick in are skipped.
void CustomerRecordWindow::copyFieldsToRow() {
    for (const Bound &b : m_bound) {
        QVariant v;
        if (auto *le = qobject_cast<QLineEdit *>(b.widget)) {
            // The CPF is taken with its mask. When dbCPF->isBlank() is true, the text is cleared
            // so that null is written.
            QString t = le == dbCPF ? dbCPF->maskedText() : le->text();
            if (le == dbCPF && dbCPF->isBlank())
                t.clear();
            // The card number is stored as the parsed value. Text that does not parse leaves v
            // null.
            if (le == dbCodCli) {
                if (const auto card = CardNumber::parse(t, CardNumber::Form::Typed))
                    v = *card;
            } else if (!t.isEmpty())
                v = t;
        } else if (auto *te = qobject_cast<QPlainTextEdit *>(b.widget)) {
            if (!te->toPlainText().isEmpty())
                v = te->toPlainText();
        } else if (auto *c = qobject_cast<QComboBox *>(b.widget)) {
            if (!c->property("escolhido").toBool())
                continue;
            v = c->currentData();
        }
        const QVariant old = m_customers->value(b.column);
        // Null matches a stored null or empty string, and any other value is compared as text. For
        // example, an empty field over a stored "" writes nothing, and "123" over a stored integer
        // 123 also writes nothing.
        const bool same = (v.isNull() && (old.isNull() || old.toString().isEmpty())) ||
                          (!v.isNull() && !old.isNull() && v.toString() == old.toString());
        if (!same)
            m_customers->setValue(b.column, v);
    }
}

// Starts a new row with today's registration date, the shop's default city and state (null when
// blank) and zero points. It then enters editing mode.
void CustomerRecordWindow::btIncluirClick() {
    if (editing())
        return;
    if (!m_customers->append()) {
        RotinasGerais::ErroRegistro(RotinasGerais::CaptionIncluir, m_customers->lastError(), this);
        return;
    }
    // m_originalCode is handed to the save and leave checks; it is empty for a new row.
    m_originalCode = QVariant();
    m_customers->setValue(QStringLiteral("DATACADASTRO"), QDate::currentDate());
    m_customers->setValue(QStringLiteral("CIDADE"), m_city.isEmpty() ? QVariant() : m_city);
    m_customers->setValue(QStringLiteral("UF"), m_uf.isEmpty() ? QVariant() : m_uf);
    m_customers->setValue(QStringLiteral("PONTOS"), 0.0);
    m_customers->setValue(QStringLiteral("PONTOSACUMULADOS"), 0.0);
    // showRow runs while the DataSet is already inserting, so it shows the defaults and skips the
    // checkboxes, which are cleared just below.
    showRow();
    chkInativo->setChecked(false);
    chkRecebeEmail->setChecked(false);
    setEditing(true);
    dbCartaoAdicional->setFocus();
}

void CustomerRecordWindow::btAlterarClick() {
    if (editing())
        return;
    // Captured before edit(), so the checks can compare against the card number the row had when
    // editing began.
    m_originalCode = m_customers->value(QStringLiteral("CODCLIENTE"));
    if (!m_customers->edit()) {
        RotinasGerais::ErroRegistro(RotinasGerais::CaptionAlterar, m_customers->lastError(), this);
        return;
    }
    setEditing(true);
    dbCartaoAdicional->setFocus();
}

// Maps a failed check to the field to mark. None gives nullptr, and showFailure then shows only
// the message.
QWidget *CustomerRecordWindow::inputFor(CheckedField c) const {
    switch (c) {
    case CheckedField::Name:
        return dbCliente;
    case CheckedField::AdditionalCard:
        return dbCartaoAdicional;
    case CheckedField::Cpf:
        return dbCPF;
    case CheckedField::BirthDate:
        return dbNascimento;
    case CheckedField::None:
        break;
    }
    return nullptr;
}

// Marks the field with the tooltip background colour and red text. The "destacado" property
// records that the field is marked.
void CustomerRecordWindow::markField(QWidget *w) {
    const QColor bg = QToolTip::palette().color(QPalette::ToolTipBase);
    w->setStyleSheet(QStringLiteral("background-color: %1; color: red;").arg(bg.name()));
    w->setProperty("destacado", true);
}

// Resets all four checked fields at once, marked or not, after a save or a cancel.
void CustomerRecordWindow::clearMarks() {
    for (QWidget *w : {static_cast<QWidget *>(dbCliente), static_cast<QWidget *>(dbCartaoAdicional),
                       static_cast<QWidget *>(dbCPF), static_cast<QWidget *>(dbNascimento)}) {
        w->setStyleSheet(QStringLiteral("background-color: white; color: navy;"));
        w->setProperty("destacado", false);
    }
}

// The message is shown first, and then focus returns to the marked field.
void CustomerRecordWindow::showFailure(const CustomerRules::CheckFailure &f) {
    QWidget *w = inputFor(f.failedField);
    if (w)
        markField(w);
    RotinasGerais::MensagemInfo(f.message, this);
    if (w)
        w->setFocus();
}

// Every rule is checked against the database before anything is written. A database error stops
// with its own message, and a failed rule marks its field. Only then are the fields copied into
// the row and saveCustomer called with the two checkbox states. If the save fails, the window
// stays in editing mode.
void CustomerRecordWindow::btSalvarClick() {
    if (!editing())
        return;
    // The Insert state tells the checks that the row is new.
    const bool adding = m_customers->state() == DataSet::Insert;
    const CustomerRules::FieldValues v{dbCliente->text(), dbCartaoAdicional->text(),
                                       dbCPF->digits(), dbNascimento->text()};
    QString dbError;
    const CustomerRules::CheckFailure f = CustomerRules::checkBeforeSave(
        m_customers->database(), v, adding, m_originalCode, &dbError);
    if (!dbError.isEmpty()) {
        RotinasGerais::ErroGeral(dbError, this);
        return;
    }
    if (!f.ok()) {
        showFailure(f);
        return;
    }
    copyFieldsToRow();
    QString error;
    if (!CustomerRules::saveCustomer(m_customers, chkInativo->isChecked(),
                                     chkRecebeEmail->isChecked(), &error)) {
        RotinasGerais::ErroGeral(error, this);
        return;
    }
    setEditing(false);
    clearMarks();
    showRow();
    dbCartaoAdicional->setFocus();
}

// There is no editing guard here; the button is enabled only while editing. The marks and fields
// are reset either way.
void CustomerRecordWindow::btCancelarClick() {
    m_customers->cancel();
    setEditing(false);
    clearMarks();
    showRow();
    dbCartaoAdicional->setFocus();
}

// Ignored while editing or when the list is empty, and runs only after the user confirms.
void CustomerRecordWindow::btExcluirClick() {
    if (editing() || m_customers->isEmpty())
        return;
    if (!RotinasGerais::ConfirmaExclusao(this))
        return;
    if (!m_customers->remove())
        RotinasGerais::ErroGeral(m_customers->lastError(), this);
}

void CustomerRecordWindow::btEmailClick() {
    // The check goes by the stored RECEBEREMAIL rather than the checkbox, and the mailto uses the
    // stored EMAIL.
    if (Flags::isTrue(m_customers->value(QStringLiteral("RECEBEREMAIL"))))
        RotinasGerais::AcessarURL(this, QStringLiteral("mailto: ") +
                                            m_customers->text(QStringLiteral("EMAIL")));
    else
        RotinasGerais::MensagemErro(QStringLiteral("Este cliente não deseja receber e-mail´s!"),
                                    this);
}

void CustomerRecordWindow::btCEPsClick() {
    // The dialog is told whether the record is editing. It runs only when isConnected, and it is
    // deleted right after, which also removes its connection to takeAddress.
    auto *d = new PostcodeDialog(editing(), this);
    connect(d, &PostcodeDialog::addressChosen, this, &CustomerRecordWindow::takeAddress);
    if (d->isConnected())
        d->exec();
    delete d;
}

// Example: with a 60-character column, the typing limit becomes 60 and the street is cut to 60.
// With a 30-character column, the limit stays 40 but the street is cut to 30.
void CustomerRecordWindow::takeAddress(const QString &logradouro, const QString &cep) {
    // Typing is limited to 40 characters; a street from the directory fills the column.
    const int width = Db::columnWidth(m_customers->database(), QStringLiteral("Clientes"),
                                      QStringLiteral("ENDERECO"));
    dbEndereco->setMaxLength(std::max(width, 40));
    dbEndereco->setText(logradouro.left(width));
    dbCEP->setText(cep);
}

void CustomerRecordWindow::btComprasClick() {
    if (editing())
        return;
    // The purchases open only after the configured payment password is accepted.
    if (m_askPassword) {
        PurchasesPasswordDialog prompt(m_paymentPassword, this);
        if (prompt.exec() != QDialog::Accepted)
            return;
    }
    if (m_navigator)
        m_navigator->openPurchases(this);
    else
        notAvailable();
}

// An action is allowed only for a logged-in user (a non-empty codUser). With no rights lookup, or
// a lookup with no answer for the tag, it is allowed; otherwise the lookup's answer decides.
void CustomerRecordWindow::setPrivacyAccess(const QString &codUser, const Rights::Lookup &rights) {
    m_codUser = codUser;
    // As in the menu: no rights row leaves the item on.
    const auto may = [&](const char *tag) {
        return !codUser.isEmpty() && (!rights || rights(QLatin1String(tag)).value_or(true));
    };
    m_mayReport = may("100200");
    m_mayAnonymise = may("100201");
    // Re-applies the button states so the new rights take effect at once.
    setEditing(editing());
}

void CustomerRecordWindow::btDadosClienteClick() {
    // Runs only for a stored customer, outside editing, and with report rights. An error with no
    // text is reported as a customer that was not found.
    if (editing() || m_customers->isEmpty() || !m_mayReport)
        return;
    CustomerData::Sheet sheet;
    QString error;
    const int card = m_customers->value(QStringLiteral("CODCLIENTE")).toInt();
    if (CustomerData::report(m_customers->database(), card, m_codUser, sheet, &error) !=
        CustomerData::Outcome::Done) {
        RotinasGerais::ErroGeral(
            error.isEmpty() ? QStringLiteral("O cliente não foi encontrado.") : error, this);
        return;
    }
    visualizar(CustomerData::layout(sheet));
}

void CustomerRecordWindow::btAnonimizarClick() {
    // Runs only after confirmation, which names the card and the customer. An error with no text
    // is reported as a customer that was not found.
    if (editing() || m_customers->isEmpty() || !m_mayAnonymise)
        return;
    const int card = m_customers->value(QStringLiteral("CODCLIENTE")).toInt();
    if (!RotinasGerais::Confirma(
            Anonymisation::confirmation(card, m_customers->text(QStringLiteral("CLIENTE"))), this))
        return;
    QString error;
    if (Anonymisation::anonymise(m_customers->database(), card, m_codUser, &error) !=
        Anonymisation::Outcome::Done) {
        RotinasGerais::ErroGeral(
            error.isEmpty() ? QStringLiteral("O cliente não foi encontrado.") : error, this);
        return;
    }
    // Re-reads the current row so that showRow displays what anonymise stored.
    m_customers->reloadCurrent();
    showRow();
    RotinasGerais::MensagemInfo(QStringLiteral("Cliente anonimizado."), this);
}

void CustomerRecordWindow::notAvailable() {
    RotinasGerais::MensagemInfo(NaoDisponivel, this);
}

void CustomerRecordWindow::printList() {
    // The report reads the customers itself; afterwards the list is in card order on the
    // customer that was current.
    const DataSet::Bookmark back = m_customers->bookmark();
    {
        // The dialog is scoped so it is destroyed before the list is re-sorted.
        CustomerListPrintDialog dialog(m_customers->database(), this);
        dialog.exec();
    }
    m_customers->sortBy(QStringLiteral("CODCLIENTE"));
    m_customers->gotoBookmark(back);
}

// The navigator shows the list modally. loadLists then rereads every combo, keeping each current
// choice where its code still exists.
void CustomerRecordWindow::openList(CustomerNavigator::List list) {
    if (!m_navigator) {
        notAvailable();
        return;
    }
    m_navigator->openList(list, this);
    loadLists();
}

void CustomerRecordWindow::checkOnLeaving(QWidget *field) {
    // Runs only while editing and on screen, so checks that were deferred after a save, cancel or
    // close do nothing.
    if (!editing() || !isVisible())
        return;
    const bool adding = m_customers->state() == DataSet::Insert;
    CustomerRules::CheckFailure f;
    if (field == dbCliente) {
        // A blank name gets a message and focus back, without marking the field.
        if (dbCliente->text().trimmed().isEmpty()) {
            RotinasGerais::MensagemInfo(QStringLiteral("Campo obrigatório!"), this);
            dbCliente->setFocus();
        }
        return;
    }
    if (field == dbCartaoAdicional)
        f = CustomerRules::checkAdditionalCard(m_customers->database(), dbCartaoAdicional->text(),
                                               adding, m_originalCode);
    else if (field == dbCPF) {
        // The format is checked first; uniqueness is looked up in the database only for a
        // well-formed CPF.
        f = CustomerRules::checkCpf(dbCPF->digits());
        if (f.ok())
            f = CustomerRules::checkCpfUnique(m_customers->database(), dbCPF->digits(), adding);
    } else if (field == dbNascimento)
        f = CustomerRules::checkBirthDate(dbNascimento->text());
    if (!f.ok())
        showFailure(f);
}

bool CustomerRecordWindow::eventFilter(QObject *obj, QEvent *ev) {
    // In the notes, Enter moves to the next field and is consumed; all other keys pass through.
    if (obj == dbInformacoes && ev->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(ev)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        return false;
    }
    // Also reached for the notes, because the filter is installed on them as well.
    if (ev->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(ev)->reason();
        // Focus lost to another window or to a popup, such as a combo's list, does not count as
        // leaving the field.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        // Checked once the click or key that moved the focus has been handled, so
        // "Cancelar" and Esc discard without a message.
        QTimer::singleShot(0, this, [this, w = QPointer<QWidget>(qobject_cast<QWidget *>(obj))] {
            // The QPointer skips a widget destroyed in the meantime. Focus already back on the
            // same field means it was not left.
            if (w && QApplication::focusWidget() != w)
                checkOnLeaving(w);
        });
    }
    return false;
}

// An unsaved insert or edit is cancelled. Closing is never refused, and closed() is emitted after
// the event is accepted.
void CustomerRecordWindow::closeEvent(QCloseEvent *e) {
    if (editing())
        m_customers->cancel();
    e->accept();
    emit closed();
}
