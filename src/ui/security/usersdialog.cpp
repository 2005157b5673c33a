/*
 * Maintains users over a UsersAdmin whose users DataSet feeds the grid through DataSetModel;
 * showRow mirrors the current row into the code and name edits. Incluir and Alterar put the
 * DataSet into insert or edit, and setEditing(true) locks the grid and the other buttons until
 * Gravar posts or Cancelar cancels. The password group checks its fields as focus leaves or enters
 * them. Each check is deferred with a zero-delay timer, and m_skipNewEntry and m_restoringFocus
 * keep the focus from being sent back more than once. Acessos opens the rights window with the
 * rights DataSet filtered to the current user's code.
 */
#include "ui/security/usersdialog.h"

#include "domain/security/passwords.h"
#include "ui/kit/datasetmodel.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"
#include "ui/security/accessrightsdialog.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace RotinasGerais;

namespace {
// Not an auto-default button, so Enter, which moves the focus, does not press it.
QPushButton *button(QWidget *parent, const char *name, const QString &caption) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// The accessible name drops one trailing colon: "Anterior:" becomes "Anterior", while "Código"
// stays as it is.
QLineEdit *edit(QWidget *parent, const char *name, const QString &label, QFormLayout *form,
                int maxLength) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    e->setAccessibleName(label.chopped(label.endsWith(u':') ? 1 : 0));
    auto *l = new QLabel(label, parent);
    l->setBuddy(e);
    form->addRow(l, e);
    return e;
}
} // namespace

UsersDialog::UsersDialog(QSqlDatabase db, QWidget *parent) : QDialog(parent), m_admin(db) {
    setObjectName(QStringLiteral("FormUsr"));
    setWindowTitle(QStringLiteral("Usuários"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *top = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *fields = new QFormLayout;
    dbCodigo = edit(this, "dbCodigo", QStringLiteral("Código"), fields, 4);
    dbNome = edit(this, "dbNome", QStringLiteral("Usuário"), fields, 30);
    Keys::forceUpper(dbNome);
    left->addLayout(fields);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Usuários"));
    // The model keeps the address of the users DataSet inside m_admin, a member that lives as long
    // as the dialog.
    m_model = new DataSetModel(&m_admin.users(),
                               {{QStringLiteral("CODUSER"), QStringLiteral("Código"), {}},
                                {QStringLiteral("NOMEUSER"), QStringLiteral("Usuário"), {}}},
                               this);
    m_model->attach(DBGrid1);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    left->addWidget(DBGrid1);

    GrupoSenha = new QGroupBox(QStringLiteral(" Senha "), this);
    GrupoSenha->setObjectName(QStringLiteral("GrupoSenha"));
    auto *pw = new QFormLayout(GrupoSenha);
    SenhaAnterior =
        edit(GrupoSenha, "SenhaAnterior", QStringLiteral("Anterior:"), pw, Passwords::MaxLength);
    NovaSenha = edit(GrupoSenha, "NovaSenha", QStringLiteral("Nova:"), pw, Passwords::MaxLength);
    ConfSenha =
        edit(GrupoSenha, "ConfSenha", QStringLiteral("Confirmar:"), pw, Passwords::MaxLength);
    // The previous password is left as typed; only the new one and its confirmation are forced to
    // upper case.
    Keys::forceUpper(NovaSenha);
    Keys::forceUpper(ConfSenha);
    for (QLineEdit *e : {SenhaAnterior, NovaSenha, ConfSenha})
        Keys::maskWith(e, '#');
    auto *pwButtons = new QHBoxLayout;
    btConfirmar = button(GrupoSenha, "btConfirmar", QStringLiteral("Con&firmar"));
    btCancelaSenha = button(GrupoSenha, "btCancelaSenha", QStringLiteral("&Cancelar"));
    pwButtons->addWidget(btConfirmar);
    pwButtons->addWidget(btCancelaSenha);
    pw->addRow(pwButtons);
    // Hidden until btSenhasClick; eventFilter and the deferred checks act only while it is
    // visible.
    GrupoSenha->setVisible(false);
    left->addWidget(GrupoSenha);
    top->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    btIncluir = button(this, "btIncluir", QStringLiteral("&Incluir"));
    btExcluir = button(this, "btExcluir", QStringLiteral("&Excluir"));
    btAlterar = button(this, "btAlterar", QStringLiteral("&Alterar"));
    btGravar = button(this, "btGravar", QStringLiteral("&Gravar"));
    btCancelar = button(this, "btCancelar", QStringLiteral("&Cancelar"));
    btSenhas = button(this, "btSenhas", QStringLiteral("&Senhas"));
    btAcessos = button(this, "btAcessos", QStringLiteral("Acess&os"));
    btFechar = button(this, "btFechar", QStringLiteral("&Fechar"));
    for (QPushButton *b :
         {btIncluir, btExcluir, btAlterar, btGravar, btCancelar, btSenhas, btAcessos, btFechar})
        right->addWidget(b);
    right->addStretch();
    top->addLayout(right);

    setTabOrder(dbCodigo, dbNome);
    setTabOrder(dbNome, DBGrid1);
    // Only SenhaAnterior and NovaSenha get the event filter; ConfSenha is checked only when
    // Confirmar is pressed.
    setTabOrder(SenhaAnterior, NovaSenha);
    setTabOrder(NovaSenha, ConfSenha);
    setTabOrder(ConfSenha, btConfirmar);
    setTabOrder(btConfirmar, btCancelaSenha);

    connect(btIncluir, &QPushButton::clicked, this, &UsersDialog::btIncluirClick);
    connect(btExcluir, &QPushButton::clicked, this, &UsersDialog::btExcluirClick);
    connect(btAlterar, &QPushButton::clicked, this, &UsersDialog::btAlterarClick);
    connect(btGravar, &QPushButton::clicked, this, &UsersDialog::btGravarClick);
    connect(btCancelar, &QPushButton::clicked, this, &UsersDialog::btCancelarClick);
    connect(btSenhas, &QPushButton::clicked, this, &UsersDialog::btSenhasClick);
    connect(btAcessos, &QPushButton::clicked, this, &UsersDialog::btAcessosClick);
    connect(btFechar, &QPushButton::clicked, this, &UsersDialog::btFecharClick);
    connect(btConfirmar, &QPushButton::clicked, this, &UsersDialog::btConfirmarClick);
    connect(btCancelaSenha, &QPushButton::clicked, this, &UsersDialog::btCancelaSenhaClick);
    // Moving to another row refreshes the edits, except while a record is being edited (see
    // showRow).
    connect(&m_admin.users(), &DataSet::currentChanged, this, [this] { showRow(); });
    SenhaAnterior->installEventFilter(this);
    NovaSenha->installEventFilter(this);
    Keys::enterMovesFocus(this);

    // The default runs the rights window modally.
    runRightsWindow = [](QDialog *d) { d->exec(); };

    // The error text from open is discarded and the generic no-connection message is shown. The
    // dialog is still built and shows whatever row there is.
    setEditing(false);
    QString error;
    if (!m_admin.open(&error))
        MensagemErro(MsgSemConexao, this);
    showRow();
    resize(520, 420);
}

// While editing, only Gravar and Cancelar work and the grid is disabled, so the current row cannot
// change under the edit.
void UsersDialog::setEditing(bool editing) {
    for (QPushButton *b : {btIncluir, btExcluir, btAlterar, btSenhas, btAcessos, btFechar})
        b->setEnabled(!editing);
    btGravar->setEnabled(editing);
    btCancelar->setEnabled(editing);
    dbCodigo->setReadOnly(!editing);
    dbNome->setReadOnly(!editing);
    DBGrid1->setEnabled(!editing);
}

// While the DataSet is in insert or edit, a row signal must not overwrite what the user is typing.
void UsersDialog::showRow() {
    if (m_admin.users().isEditing())
        return;
    dbCodigo->setText(m_admin.users().text(QStringLiteral("CODUSER")));
    dbNome->setText(m_admin.users().text(QStringLiteral("NOMEUSER")));
}

// On failure the dialog stays out of editing mode and the fields keep the current row.
void UsersDialog::btIncluirClick() {
    if (!m_admin.users().append()) {
        ErroRegistro(CaptionIncluir, m_admin.users().lastError(), this);
        return;
    }
    dbCodigo->clear();
    dbNome->clear();
    setEditing(true);
    dbCodigo->setFocus();
}

// dbCodigo is disabled, not just read-only; Gravar and Cancelar enable it again.
void UsersDialog::btAlterarClick() {
    if (!m_admin.users().edit()) {
        ErroRegistro(CaptionAlterar, m_admin.users().lastError(), this);
        return;
    }
    setEditing(true);
    // A user's code cannot be changed.
    dbCodigo->setEnabled(false);
    dbNome->setFocus();
}

// The code is written only for a new record. The name is stored in upper case even if pasted
// otherwise. A failed post keeps editing mode, so the user can correct or cancel.
void UsersDialog::btGravarClick() {
    DataSet &users = m_admin.users();
    if (users.state() == DataSet::Insert)
        users.setValue(QStringLiteral("CODUSER"), dbCodigo->text());
    users.setValue(QStringLiteral("NOMEUSER"), dbNome->text().toUpper());
    QString error;
    if (!m_admin.post(&error)) {
        ErroRegistro(CaptionGravar, error, this);
        return;
    }
    setEditing(false);
    dbCodigo->setEnabled(true);
    showRow();
    dbCodigo->setFocus();
}

// Always leaves editing mode and reloads the edits from the current row.
void UsersDialog::btCancelarClick() {
    m_admin.users().cancel();
    setEditing(false);
    dbCodigo->setEnabled(true);
    showRow();
}

// Checked before the confirmation, so an empty table never asks. The edits are refreshed even when
// removal fails.
void UsersDialog::btExcluirClick() {
    if (m_admin.users().isEmpty()) {
        MensagemInfo(QStringLiteral("Não há registros a serem excluídos !"), this);
        return;
    }
    if (!ConfirmaExclusao(this))
        return;
    QString error;
    if (!m_admin.remove(&error))
        ErroRegistro(CaptionExcluir, error, this);
    showRow();
}

// Starts each change with empty fields; the main buttons stay enabled while the group shows.
void UsersDialog::btSenhasClick() {
    SenhaAnterior->clear();
    NovaSenha->clear();
    ConfSenha->clear();
    GrupoSenha->setVisible(true);
    SenhaAnterior->setFocus();
}

// Anterior maps to SenhaAnterior, Nova to NovaSenha, and any other field to ConfSenha.
void UsersDialog::focusField(PasswordChange::Field f) {
    QLineEdit *target = f == PasswordChange::Anterior ? SenhaAnterior
                        : f == PasswordChange::Nova   ? NovaSenha
                                                      : ConfSenha;
    // After the focus change under way has finished.
    QTimer::singleShot(0, target, [this, target] {
        // Giving the focus back is no leaving or entering of a field.
        m_restoringFocus = true;
        // This setFocus raises its own focus events; the flag makes eventFilter ignore them.
        target->setFocus();
        m_restoringFocus = false;
    });
}

// The check is rebuilt from the stored password each time, so it follows the current row.
void UsersDialog::SenhaAnteriorExit() {
    const PasswordChange check(m_admin.storedPassword());
    if (auto p = check.leavingPrevious(SenhaAnterior->text())) {
        // The focus goes back, so "Nova:" is not really entered.
        m_skipNewEntry = true;
        MensagemInfo(p->message, this);
        focusField(p->focus);
    }
}

void UsersDialog::NovaSenhaEnter() {
    // A one-shot flag: it is consumed here whether or not a check would have failed.
    if (m_skipNewEntry) {
        m_skipNewEntry = false;
        return;
    }
    const PasswordChange check(m_admin.storedPassword());
    if (auto p = check.enteringNew(SenhaAnterior->text())) {
        MensagemInfo(p->message, this);
        focusField(p->focus);
    }
}

void UsersDialog::NovaSenhaExit() {
    const PasswordChange check(m_admin.storedPassword());
    if (auto p = check.leavingNew(NovaSenha->text())) {
        MensagemInfo(p->message, this);
        focusField(p->focus);
    }
}

// Leaving SenhaAnterior by Tab raises FocusOut on it, then FocusIn on NovaSenha. Both checks are
// queued in that order, so SenhaAnteriorExit can set m_skipNewEntry before NovaSenhaEnter runs.
// The reset on FocusOut clears any flag left from earlier.
bool UsersDialog::eventFilter(QObject *o, QEvent *e) {
    const bool focusOut = e->type() == QEvent::FocusOut;
    const bool focusIn = e->type() == QEvent::FocusIn;
    if ((focusOut || focusIn) && GrupoSenha->isVisible() && !m_restoringFocus) {
        // Switching to another window or opening a menu is no leaving of the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(e)->reason();
        const bool byUser = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        auto later = [this](void (UsersDialog::*check)()) {
            // After the focus change under way has finished.
            QTimer::singleShot(0, this, [this, check] {
                // The check is dropped if the group was hidden meanwhile or if the focus went to
                // its Cancelar, so the user can cancel without being stopped by a message.
                if (GrupoSenha->isVisible() && !btCancelaSenha->hasFocus())
                    (this->*check)();
            });
        };
        if (byUser && o == SenhaAnterior && focusOut) {
            m_skipNewEntry = false;
            later(&UsersDialog::SenhaAnteriorExit);
        } else if (byUser && o == NovaSenha && focusIn) {
            later(&UsersDialog::NovaSenhaEnter);
        } else if (byUser && o == NovaSenha && focusOut) {
            later(&UsersDialog::NovaSenhaExit);
        }
    }
    // Focus events are never consumed; the fields still receive them.
    return QDialog::eventFilter(o, e);
}

// Checks all three fields again, whatever the focus checks found. On any failure the group stays
// open with its text kept.
void UsersDialog::btConfirmarClick() {
    const PasswordChange check(m_admin.storedPassword());
    if (auto p = check.confirm(SenhaAnterior->text(), NovaSenha->text(), ConfSenha->text())) {
        MensagemInfo(p->message, this);
        (p->focus == PasswordChange::Anterior ? SenhaAnterior : NovaSenha)->setFocus();
        return;
    }
    bool editFailed = false;
    QString error;
    // editFailed separates a record locked elsewhere from any other save error.
    if (!m_admin.setPassword(NovaSenha->text(), &editFailed, &error)) {
        if (editFailed)
            MensagemInfo(QStringLiteral("Registro está sendo usado...!"), this);
        else
            ErroRegistro(CaptionGravar, error, this);
        return;
    }
    SenhaAnterior->clear();
    NovaSenha->clear();
    ConfSenha->clear();
    GrupoSenha->setVisible(false);
}

void UsersDialog::btCancelaSenhaClick() {
    SenhaAnterior->clear();
    NovaSenha->clear();
    ConfSenha->clear();
    GrupoSenha->setVisible(false);
}

// Does nothing on an empty table. The filter is cleared after the window closes so the rights
// DataSet shows every user again, and this window stays minimized only while the rights window
// runs.
void UsersDialog::btAcessosClick() {
    DataSet &users = m_admin.users();
    if (users.isEmpty())
        return;
    const QString code = users.text(QStringLiteral("CODUSER"));
    m_admin.rights().setFilter([code](const QSqlRecord &r) {
        return r.value(QStringLiteral("CODUSER")).toString() == code;
    });
    auto *d = new AccessRightsDialog(m_admin, code, users.text(QStringLiteral("NOMEUSER")), this);
    showMinimized();
    runRightsWindow(d);
    delete d;
    m_admin.rights().setFilter({});
    showNormal();
}

// Closes the admin's data before accepting.
void UsersDialog::btFecharClick() {
    m_admin.close();
    accept();
}

// Esc closes only when Fechar is enabled, that is outside editing; during an edit it is swallowed,
// so Esc never drops typed data.
void UsersDialog::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Escape) {
        if (btFechar->isEnabled())
            btFecharClick();
        return;
    }
    QDialog::keyPressEvent(e);
}
