/*
 * Shows a small white dialog that gives the folder holding the operation manual, in native path
 * form, and says a PDF reader is needed. "Abrir o manual" passes the dialog to ManualOpener::open
 * and leaves it open; "Ok" accepts it.
 */
#include "ui/shell/manualdialog.h"

#include "foundation/installation.h"
#include "ui/kit/forms.h"
#include "ui/kit/manualopener.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

ManualDialog::ManualDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormManual"));
    setWindowTitle(QStringLiteral("Manual de Operação"));
    // CustomizeWindowHint with only the title hint gives a title bar without a close button, so
    // the dialog ends through Ok or Esc, as for any QDialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Needed so the white Window colour set below is actually painted behind the child widgets.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto *lay = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *text = new QLabel(this);
    text->setObjectName(QStringLiteral("lblTexto"));
    text->setText(
        QStringLiteral("O manual de operação do sistema Lumivar encontra-se na pasta:\n") +
        QDir::toNativeSeparators(Installation::manualFolder()) +
        QStringLiteral(" .\n\nÉ necessário ter o programa Adobe Reader, ou similar, para \n"
                       "leitura de arquivos PDF."));
    row->addWidget(text);
    lay->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btAbrir =
        Forms::button(buttons, QStringLiteral("&Abrir o manual"), QStringLiteral("btAbrir"), this);
    btOk = Forms::button(buttons, QStringLiteral("&Ok"), QStringLiteral("btOk"), this);
    buttons->addStretch();
    lay->addLayout(buttons);
    // The dialog stays open after the manual opens, so the user can still read the folder path.
    connect(btAbrir, &QPushButton::clicked, this, [this] { ManualOpener::open(this); });
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
}
