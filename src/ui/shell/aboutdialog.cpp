/*
 * Shows the version and the licensed shop's data. Each entry of fields gives one read-only line
 * edit named after its Config column, and load reads ShopSettings and copies each value through
 * the entry's member pointer.
 */
#include "ui/shell/aboutdialog.h"

#include "db/database.h"
#include "domain/settings/shopsettings.h"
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
// Each field is named after its column of Config.
const struct {
    const char *caption;
    const char *column;
    // load reads settings.*value, so adding a row here adds both the edit and its filling.
    QString ShopSettings::*value;
} fields[] = {
    {"Razão Social:", "EMPRESA", &ShopSettings::companyName},
    {"Endereço:", "ENDERECO", &ShopSettings::companyAddress},
    {"Bairro:", "BAIRRO", &ShopSettings::companyDistrict},
    {"Cidade:", "CIDADEEMPRESA", &ShopSettings::companyCity},
    {"UF:", "UFEMPRESA", &ShopSettings::companyState},
    {"Telefones:", "TELEMPRESA", &ShopSettings::companyPhones},
    {"E-mail:", "OUTROSEMPRESA", &ShopSettings::companyOtherContact},
};
} // namespace

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent) {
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
        // The column name is the object name, which field() uses to find the edit again.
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
    // Ok only closes the window; nothing is saved.
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
}

// Finds the edit by object name. Only the column names from fields were given to edits.
QLineEdit *AboutDialog::field(const char *name) {
    return findChild<QLineEdit *>(QString::fromLatin1(name));
}

// When the read fails, the edits are left untouched and keep their empty text.
bool AboutDialog::load(QSqlDatabase db, QString *error) {
    ShopSettings settings;
    if (!ShopSettings::read(db, &settings, error))
        return false;
    for (const auto &f : fields)
        field(f.column)->setText(settings.*f.value);
    return true;
}
