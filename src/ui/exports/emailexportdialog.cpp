/*
 * Shows customer counts for an e-mail export and writes the export file on request. The
 * constructor loads the customers to export and their counts in one call; if that fails, the
 * export button is disabled and the count boxes stay empty. Exportar writes a header and one line
 * per loaded customer, then records the export, and the dialog stays open afterwards.
 */
#include "ui/exports/emailexportdialog.h"

#include "domain/privacy/privacylog.h"
#include "foundation/formats.h"
#include "foundation/installation.h"
#include "ui/kit/busycursor.h"
#include "ui/kit/messageboxes.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace RotinasGerais;

namespace {
// A read-only, right-aligned box whose caption serves as both its buddy label and its accessible
// name, added as one row of the form.
QLineEdit *numberField(QFormLayout *form, const QString &caption, const QString &name,
                       QWidget *parent) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setAccessibleName(caption);
    auto *l = new QLabel(caption, parent);
    l->setBuddy(e);
    form->addRow(l, e);
    return e;
}
} // namespace

EmailExportDialog::EmailExportDialog(QSqlDatabase db, const QString &codUser, QWidget *parent)
    : QDialog(parent), m_db(db), m_codUser(codUser) {
    setObjectName(QStringLiteral("FormExportarEmail"));
    setWindowTitle(QStringLiteral("Exportação de e-mail´s de clientes para OutLook"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edTotCli = numberField(form, QStringLiteral("Total de clientes cadastrados:"),
                           QStringLiteral("edTotCli"), this);
    edTotComEmail = numberField(form, QStringLiteral("Total de clientes com e-mail:"),
                                QStringLiteral("edTotComEmail"), this);
    edTotReceber = numberField(form, QStringLiteral("Total de clientes sem e-mail:"),
                               QStringLiteral("edTotReceber"), this);
    edTotNaoAceitam = numberField(form, QStringLiteral("Não aceitam receber e-mails:"),
                                  QStringLiteral("edTotNaoAceitam"), this);
    lay->addLayout(form);
    auto *buttons = new QHBoxLayout;
    btExportar = new QPushButton(QStringLiteral("Exportar"), this);
    btExportar->setObjectName(QStringLiteral("btExportar"));
    btFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    buttons->addStretch();
    buttons->addWidget(btExportar);
    buttons->addWidget(btFechar);
    lay->addLayout(buttons);
    connect(btExportar, &QPushButton::clicked, this, &EmailExportDialog::btExportarClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    // Exportar is the default button, so Enter in the dialog runs the export.
    btExportar->setDefault(true);
    btExportar->setFocus();

    Exports::EmailCounts counts;
    QString error;
    if (!BusyCursor::during(
            [&] { return Exports::emailCustomers(db, m_customers, counts, &error); })) {
        // Exporting an empty list would replace a good file with a header alone.
        btExportar->setEnabled(false);
        ErroBox(MsgSemConexao, this);
        return;
    }
    // Counts are shown grouped in thousands with no decimals.
    edTotCli->setText(Formats::formatFloat(counts.clientes, QStringLiteral("#,##0")));
    edTotComEmail->setText(Formats::formatFloat(counts.comEmail, QStringLiteral("#,##0")));
    // The without-e-mail figure is worked out by counts.withoutEmail() from the loaded counts, not
    // read separately.
    edTotReceber->setText(Formats::formatFloat(counts.withoutEmail(), QStringLiteral("#,##0")));
    edTotNaoAceitam->setText(Formats::formatFloat(counts.naoAceitam, QStringLiteral("#,##0")));
}

void EmailExportDialog::btExportarClick() {
    QString error;
    const bool ok = BusyCursor::during([&] {
        return Exports::writeLines(
            Exports::emailFile(), int(m_customers.size()) + 1,
            [this](int i) {
                return i == 0 ? Exports::CabecalhoEmail : Exports::emailLine(m_customers.at(i - 1));
            },
            {}, &error);
    });
    // The export is recorded only after the file was written; a failure in either step shows the
    // error and the dialog stays open.
    if (!ok || !Exports::recordExport(m_db, m_codUser, PrivacyLog::ExportacaoEmails,
                                      Exports::emailFile(), int(m_customers.size()), &error)) {
        ErroGeral(error, this);
        return;
    }
    MensagemInfo(QStringLiteral("Exportação efetuada com sucesso !\nFoi criado o arquivo "
                                "EMAIL.CSV na pasta ") +
                     QDir::toNativeSeparators(Installation::folder()) + u' ',
                 this);
}
