#include "ui/shell/manualdialog.h"

#include "foundation/installation.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

ManualDialog::ManualDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormManual"));
    setWindowTitle(QStringLiteral("Manual de Operação"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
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
    btOk = new QPushButton(QStringLiteral("&Ok"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    lay->addWidget(btOk, 0, Qt::AlignCenter);
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
}
