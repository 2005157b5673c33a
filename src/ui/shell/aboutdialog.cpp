#include "ui/shell/aboutdialog.h"

#include "db/database.h"
#include "ui/kit/messageboxes.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {
const struct {
    const char *caption;
    const char *column;
} fields[] = {
    {"Razão Social:", "EMPRESA"}, {"Endereço:", "ENDERECO"}, {"Bairro:", "BAIRRO"},
    {"Cidade:", "CIDADEEMPRESA"}, {"UF:", "UFEMPRESA"},      {"Telefones:", "TELEMPRESA"},
    {"E-mail:", "OUTROSEMPRESA"},
};
} // namespace

TFormSobre::TFormSobre(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormSobre"));
    setWindowTitle(QStringLiteral("Sobre!"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *lay = new QVBoxLayout(this);
    auto *banner = new QLabel(QStringLiteral("Lumivar"), this);
    banner->setStyleSheet(QStringLiteral(
        "background: #7a0019; color: white; font-size: 20pt; font-weight: bold; padding: 8px;"));
    banner->setAlignment(Qt::AlignCenter);
    lay->addWidget(banner);
    lay->addWidget(
        new QLabel(QStringLiteral("Software para Gestão de Programa de Fidelidade"), this));
    lblVersao = new QLabel(QStringLiteral("versão: ") + RotinasGerais::VersaoPrograma(), this);
    lblVersao->setObjectName(QStringLiteral("lblVersao"));
    lay->addWidget(lblVersao);
    auto *group = new QGroupBox(QStringLiteral(" Dados da Empresa Licenciada "), this);
    auto *form = new QFormLayout(group);
    for (const auto &f : fields) {
        auto *e = new QLineEdit(group);
        e->setObjectName(QString::fromLatin1(f.column));
        e->setReadOnly(true);
        e->setAccessibleName(QString::fromUtf8(f.caption));
        auto *l = new QLabel(QString::fromUtf8(f.caption), group);
        l->setBuddy(e);
        form->addRow(l, e);
    }
    lay->addWidget(group);
    btOk = new QPushButton(QStringLiteral("&Ok"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    lay->addWidget(btOk, 0, Qt::AlignCenter);
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
}

QLineEdit *TFormSobre::field(const char *name) {
    return findChild<QLineEdit *>(QString::fromLatin1(name));
}

bool TFormSobre::load(QSqlDatabase db, QString *error) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("Select * from Config"))) {
        if (error)
            *error = Db::message(q.lastError());
        return false;
    }
    const bool has = q.next();
    for (const auto &f : fields)
        field(f.column)->setText(has ? q.value(QString::fromLatin1(f.column)).toString()
                                     : QString());
    return true;
}
