/*
 * Edits one user's access rights as a checklist. The first row is a bold heading that cannot be
 * ticked, and one checkable row follows for each line returned by UsersAdmin::rightsLines. Gravar
 * collects every row after the heading as a text and tick pair and posts them with postRights. It
 * closes with accept only when the save succeeds. Enter is handled by keyPressEvent, not by a
 * default button.
 */
#include "ui/security/accessrightsdialog.h"

#include "domain/security/usersadmin.h"
#include "ui/kit/messageboxes.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

AccessRightsDialog::AccessRightsDialog(UsersAdmin &admin, const QString &codUser,
                                       const QString &userName, QWidget *parent)
    : QDialog(parent), m_admin(admin), m_codUser(codUser) {
    setObjectName(QStringLiteral("FormAcessos"));
    setWindowTitle(QStringLiteral("Definição de acessos ao sistema !"));
    // With CustomizeWindowHint and only a title hint, the window has no close button; it stays on
    // top until Gravar, Cancelar or Esc ends it.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);

    auto *top = new QVBoxLayout(this);
    lblUsuario = new QLabel(userName, this);
    lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    lblUsuario->setStyleSheet(QStringLiteral("font-weight: bold; color: maroon;"));
    lblUsuario->setAlignment(Qt::AlignCenter);
    lblUsuario->setFrameShape(QFrame::Panel);
    top->addWidget(lblUsuario);

    Lista = new QListWidget(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setAccessibleName(QStringLiteral("Opções"));
    auto *heading = new QListWidgetItem(QStringLiteral("Opções"), Lista);
    // Only ItemIsEnabled is set, so the heading can be neither ticked nor selected; btGravarClick
    // skips it by starting at row 1.
    heading->setFlags(Qt::ItemIsEnabled);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    for (const auto &line : m_admin.rightsLines(codUser)) {
        auto *item = new QListWidgetItem(line.first, Lista);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // Each row's text is what gets posted back, so it must match what postRights expects for
        // that option.
        item->setCheckState(line.second ? Qt::Checked : Qt::Unchecked);
    }
    top->addWidget(Lista);

    auto *buttons = new QHBoxLayout;
    btGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    btGravar->setObjectName(QStringLiteral("btGravar"));
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    // With autoDefault off, no button is the default, which leaves Enter to keyPressEvent.
    btGravar->setAutoDefault(false);
    btCancelar->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(btGravar);
    buttons->addWidget(btCancelar);
    top->addLayout(buttons);
    connect(btGravar, &QPushButton::clicked, this, &AccessRightsDialog::btGravarClick);
    connect(btCancelar, &QPushButton::clicked, this, &AccessRightsDialog::btCancelarClick);
    resize(380, 460);
}

void AccessRightsDialog::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter saves, except on "Cancelar", which it presses.
        if (focusWidget() == btCancelar)
            btCancelarClick();
        else
            btGravarClick();
        return;
    }
    // Other keys go to QDialog, where Esc rejects the dialog as Cancelar does.
    QDialog::keyPressEvent(e);
}

void AccessRightsDialog::btGravarClick() {
    QList<QPair<QString, bool>> lines;
    // Row 0 is the heading, so the rights start at 1; the rows keep the order in which they were
    // listed.
    for (int i = 1; i < Lista->count(); ++i)
        lines.append({Lista->item(i)->text(), Lista->item(i)->checkState() == Qt::Checked});
    QString error;
    if (!m_admin.postRights(m_codUser, lines, &error)) {
        // Nothing was written: the window stays open with the ticks as they are.
        RotinasGerais::ErroRegistro(RotinasGerais::CaptionGravar, error, this);
        return;
    }
    // The dialog is accepted only after postRights reports success.
    accept();
}

void AccessRightsDialog::btCancelarClick() {
    reject();
}
