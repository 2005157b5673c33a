/*
 * Builds the login window and signs a user in through a Login object, which reads users and rights
 * from the database or takes the data start-up already read. The constructor lays out the name
 * combo, the password field, a hidden new-password group and the buttons, then fills the names;
 * opened() reports whether that read worked. Every press of Ok enters btOkClick. It branches to
 * changePassword while the new-password group shows, to contingencyCheck in contingency mode, and
 * otherwise to Login::check. On success m_signedIn holds the user's code and rights. When the
 * initial password must change, the dialog stays open, holding the typed password in m_typed until
 * changePassword succeeds.
 */
#include "ui/security/logindialog.h"

#include "domain/security/contingencylogin.h"
#include "domain/security/passwords.h"
#include "foundation/log.h"
#include "ui/kit/forms.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace RotinasGerais;

namespace {
// Only exactly 1 takes the singular: 1 gives "1 segundo", 30 gives "30 segundos".
QString waitMessage(int seconds) {
    return QStringLiteral("Muitas senhas erradas para este usuário: aguarde %1 antes de tentar "
                          "de novo.")
        .arg(seconds == 1 ? QStringLiteral("1 segundo")
                          : QStringLiteral("%1 segundos").arg(seconds));
}
} // namespace

// m_login gets the database and the clock. When read is given, the tables are not read here and
// the dialog counts as opened whatever the data holds.
LoginDialog::LoginDialog(QSqlDatabase db, QWidget *parent, Login::Clock clock,
                         const Login::Data *read)
    : QDialog(parent), m_login(db, std::move(clock)) {
    setObjectName(QStringLiteral("FormSenha"));
    setWindowTitle(QStringLiteral("Bem vindo ao sistema!"));
    // A fixed tool window that cannot be closed from its frame.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto *top = new QVBoxLayout(this);
    auto *banner = new QLabel(QStringLiteral("Lumivar"), this);
    banner->setObjectName(QStringLiteral("Banner"));
    banner->setStyleSheet(QStringLiteral(
        "background: #7a0019; color: white; font-size: 20pt; font-weight: bold; padding: 8px;"));
    banner->setAlignment(Qt::AlignCenter);
    top->addWidget(banner);
    top->addWidget(
        new QLabel(QStringLiteral("Software para Gestão de Programa de Fidelidade"), this));
    versao = new QLabel(this);
    versao->setObjectName(QStringLiteral("versao"));
    top->addWidget(versao);

    auto *group = new QGroupBox(QStringLiteral("Login"), this);
    auto *form = new QFormLayout(group);
    edNome = new QComboBox(group);
    edNome->setObjectName(QStringLiteral("edNome"));
    edNome->setEditable(true);
    edNome->setInsertPolicy(QComboBox::NoInsert);
    // User names are compared in upper case: btOkClick and contingencyCheck both upper-case the
    // text before the lookup.
    Keys::forceUpper(edNome);
    EdSenha = new QLineEdit(group);
    EdSenha->setObjectName(QStringLiteral("EdSenha"));
    EdSenha->setMaxLength(Passwords::MaxLength);
    // The password is not forced to upper case here. The normal check receives it as typed, while
    // contingencyCheck upper-cases it before verifying.
    Keys::maskWith(EdSenha, '#');
    auto *lNome = new QLabel(QStringLiteral("Usuário"), group);
    lNome->setBuddy(edNome);
    auto *lSenha = new QLabel(QStringLiteral("Senha"), group);
    lSenha->setBuddy(EdSenha);
    edNome->setAccessibleName(QStringLiteral("Usuário"));
    EdSenha->setAccessibleName(QStringLiteral("Senha"));
    form->addRow(lNome, edNome);
    form->addRow(lSenha, EdSenha);
    top->addWidget(group);

    GrupoNovaSenha = new QGroupBox(QStringLiteral("Nova senha"), this);
    GrupoNovaSenha->setObjectName(QStringLiteral("GrupoNovaSenha"));
    auto *change = new QFormLayout(GrupoNovaSenha);
    auto *why = new QLabel(QStringLiteral("Sua senha ainda é a senha inicial da instalação. "
                                          "Escolha uma senha nova para continuar."),
                           GrupoNovaSenha);
    why->setWordWrap(true);
    change->addRow(why);
    NovaSenha = Forms::row(change, new QLineEdit(GrupoNovaSenha), QStringLiteral("Nova:"),
                           QStringLiteral("NovaSenha"));
    ConfSenha = Forms::row(change, new QLineEdit(GrupoNovaSenha), QStringLiteral("Confirmar:"),
                           QStringLiteral("ConfSenha"));
    for (QLineEdit *e : {NovaSenha, ConfSenha}) {
        e->setMaxLength(Passwords::MaxLength);
        Keys::forceUpper(e);
        Keys::maskWith(e, '#');
    }
    // Stays hidden until askNewPassword. Its visibility is what routes the next Ok to
    // changePassword.
    GrupoNovaSenha->hide();
    top->addWidget(GrupoNovaSenha);

    auto *buttons = new QHBoxLayout;
    btOk = new QPushButton(QStringLiteral("Ok"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    // Neither button acts as the default, so Enter never clicks Ok; Enter only moves the focus.
    btOk->setAutoDefault(false);
    btFechar->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btFechar);
    top->addLayout(buttons);
    setTabOrder(edNome, EdSenha);
    setTabOrder(EdSenha, NovaSenha);
    setTabOrder(NovaSenha, ConfSenha);
    setTabOrder(ConfSenha, btOk);
    setTabOrder(btOk, btFechar);
    connect(btOk, &QPushButton::clicked, this, &LoginDialog::btOkClick);
    connect(btFechar, &QPushButton::clicked, this, &LoginDialog::btFecharClick);
    Keys::enterMovesFocus(this);

    // Data handed in is used as it is; otherwise load() reads the tables, and its result decides
    // opened().
    if (read)
        m_login.use(*read);
    m_opened = read || m_login.load();
    // On a failed read, the version label and the name list stay empty; the caller checks
    // opened().
    if (!m_opened)
        return;
    versao->setText(QStringLiteral("versão ") + VersaoPrograma());
    edNome->addItems(m_login.userNames());
    // No user is preselected: the name must be typed or picked.
    edNome->setCurrentIndex(-1);
    edNome->setEditText(QString());
}

void LoginDialog::showEvent(QShowEvent *e) {
    QDialog::showEvent(e);
    edNome->setFocus();
}

void LoginDialog::keyPressEvent(QKeyEvent *e) {
    // Esc does nothing here; Enter is handled as Tab by the window's filter.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(e);
}

// The order matters. After a check that needs a new password, m_signedIn is already set and the
// name and password fields are disabled, so the next Ok must change the password instead of
// checking again.
void LoginDialog::btOkClick() {
    if (GrupoNovaSenha->isVisible()) {
        changePassword();
        return;
    }
    if (m_contingency) {
        contingencyCheck();
        return;
    }
    QString cod;
    switch (m_login.check(edNome->currentText().toUpper(), EdSenha->text(), &cod)) {
    case Login::UnknownUser:
        MensagemErro(QStringLiteral("Usuário não cadastrado !"), this);
        edNome->setFocus();
        return;
    case Login::WrongPassword:
        // The wait text is appended only when the lockout has already started.
        MensagemErro(QStringLiteral("A senha não confere !") +
                         (m_login.waitSeconds() > 0
                              ? QStringLiteral("\n") + waitMessage(m_login.waitSeconds())
                              : QString()),
                     this);
        EdSenha->setFocus();
        return;
    case Login::MustWait:
        MensagemErro(waitMessage(m_login.waitSeconds()), this);
        EdSenha->setFocus();
        return;
    case Login::Ok:
        break;
    }
    // Set before the new password is asked, because changePassword takes the user's code from
    // here.
    m_signedIn = {cod, m_login.rightsOf(cod)};
    if (m_login.mustChangePassword()) {
        askNewPassword();
        return;
    }
    accept();
}

// Looks up the exact upper-cased name in the users already loaded. Login::check and its wait are
// not used here. A hash that Passwords::isProtected rejects is refused like a wrong password, and
// a success skips the must-change-password step.
void LoginDialog::contingencyCheck() {
    const QString name = edNome->currentText().toUpper();
    const QList<Login::User> &users = m_login.data().users;
    auto u = std::find_if(users.cbegin(), users.cend(),
                          [&](const Login::User &x) { return x.name == name; });
    if (u == users.cend()) {
        MensagemErro(ContingencyLogin::neverKept(), this);
        edNome->setFocus();
        return;
    }
    if (!Passwords::isProtected(u->password) ||
        !Passwords::verify(EdSenha->text().toUpper(), u->password)) {
        qCWarning(lcProgram).noquote()
            << "login em contingência recusado: senha errada do usuário" << name;
        MensagemErro(QStringLiteral("A senha não confere !"), this);
        EdSenha->setFocus();
        return;
    }
    qCInfo(lcProgram).noquote() << "login em contingência: usuário" << name;
    m_signedIn = {u->code, m_login.rightsOf(u->code)};
    accept();
}

// Keeps the initial password for changeInitialPassword and disables the login fields, so the
// signed-in user cannot be swapped. adjustSize grows the window to fit the group.
void LoginDialog::askNewPassword() {
    m_typed = EdSenha->text();
    edNome->setEnabled(false);
    EdSenha->setEnabled(false);
    GrupoNovaSenha->show();
    adjustSize();
    NovaSenha->setFocus();
}

// A returned problem names the field to fix: Confirmar focuses ConfSenha and anything else focuses
// NovaSenha. m_typed survives a failure so the user can try again.
void LoginDialog::changePassword() {
    const auto problem = m_login.changeInitialPassword(m_signedIn.code, m_typed, NovaSenha->text(),
                                                       ConfSenha->text());
    if (problem) {
        MensagemInfo(problem->message, this);
        (problem->focus == PasswordChange::Confirmar ? ConfSenha : NovaSenha)->setFocus();
        return;
    }
    m_typed.clear();
    accept();
}

// The caller sees a rejected dialog and signedIn() stays empty.
void LoginDialog::btFecharClick() {
    reject();
}
