/*
 * Asks for the payment password before purchases open. Confirmar compares the typed text with the
 * stored value given at construction through matches; a match accepts the dialog, anything else
 * shows an error and leaves the dialog open with the focus back in the box.
 */
#include "ui/customers/purchasespassworddialog.h"

#include "domain/security/passwords.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

PurchasesPasswordDialog::PurchasesPasswordDialog(const QString &stored, QWidget *parent)
    : QDialog(parent), m_stored(stored) {
    setObjectName(QStringLiteral("FormSenhaPagto"));
    setWindowTitle(QStringLiteral("Senha!"));
    // A tool window with a title but no close button, so it ends through Confirmar, Cancelar or
    // Esc.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *lay = new QGridLayout(this);
    auto *picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    lay->addWidget(picture, 0, 0, 2, 1);
    edSenha = new QLineEdit(this);
    edSenha->setObjectName(QStringLiteral("edSenha"));
    // At most four characters, upper-cased and shown as asterisks.
    edSenha->setMaxLength(4);
    Keys::forceUpper(edSenha);
    Keys::maskWith(edSenha, '*');
    auto *l = new QLabel(QStringLiteral("Senha:"), this);
    l->setBuddy(edSenha);
    edSenha->setAccessibleName(QStringLiteral("Senha:"));
    lay->addWidget(l, 0, 1);
    lay->addWidget(edSenha, 0, 2);
    btConfirma = new QPushButton(QStringLiteral("Confirmar"), this);
    btConfirma->setObjectName(QStringLiteral("btConfirma"));
    btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    btConfirma->setDefault(true);
    lay->addWidget(btConfirma, 1, 1);
    lay->addWidget(btCancelar, 1, 2);
    connect(btConfirma, &QPushButton::clicked, this, &PurchasesPasswordDialog::btConfirmaClick);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the box presses the default button "Confirmar": once, not twice.
    edSenha->setFocus();
}

bool PurchasesPasswordDialog::matches(const QString &typed, const QString &stored) {
    // With nothing stored, only an empty entry passes; anything else is decided by
    // Passwords::verify.
    if (stored.isEmpty())
        return typed.isEmpty();
    return Passwords::verify(typed, stored);
}

void PurchasesPasswordDialog::btConfirmaClick() {
    if (matches(edSenha->text(), m_stored)) {
        accept();
        return;
    }
    // A wrong password leaves the dialog open, so the caller gets no result until Confirmar
    // succeeds or the user cancels.
    RotinasGerais::MensagemErro(QStringLiteral("Senha incorreta!"), this);
    edSenha->setFocus();
}
