/*
 * Builds the import window and runs the receipt import on a chosen folder, either as a preview or
 * for real. The folder comes from typing or from the folder picker. The buttons and the F5 and F12
 * keys all end in the same two click handlers, which both call runImport. runImport passes the
 * folder and the user code to ReceiptImport::run under a busy cursor, shows the result's report in
 * the read-only memo and, after a real import, shows the counts of stored and refused purchases.
 */
#include "ui/points/receiptimportdialog.h"

#include "domain/receipts/receiptimport.h"
#include "ui/kit/busycursor.h"
#include "ui/kit/forms.h"
#include "ui/kit/functionkeys.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

ReceiptImportDialog::ReceiptImportDialog(QSqlDatabase db, const QString &codUser, QWidget *parent)
    : QDialog(parent), m_db(db), m_codUser(codUser) {
    setObjectName(QStringLiteral("FormImportarNotas"));
    setWindowTitle(QStringLiteral("Importar notas fiscais"));
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    auto *folderRow = new QHBoxLayout;
    edPasta = new QLineEdit(this);
    edPasta->setObjectName(QStringLiteral("edPasta"));
    edPasta->setAccessibleName(QStringLiteral("Pasta das notas fiscais:"));
    edPasta->setMinimumWidth(360);
    folderRow->addWidget(edPasta);
    btProcurar = Forms::button(folderRow, QStringLiteral("Procurar..."),
                               QStringLiteral("btProcurar"), this, true);
    auto *label = new QLabel(QStringLiteral("Pasta das notas fiscais:"), this);
    label->setBuddy(edPasta);
    form->addRow(label, folderRow);
    lay->addLayout(form);
    memoRelatorio = new QPlainTextEdit(this);
    memoRelatorio->setObjectName(QStringLiteral("memoRelatorio"));
    memoRelatorio->setAccessibleName(QStringLiteral("Resultado da leitura das notas"));
    memoRelatorio->setReadOnly(true);
    memoRelatorio->setTabChangesFocus(true);
    memoRelatorio->setMinimumSize(560, 300);
    lay->addWidget(memoRelatorio);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btVisualizar = Forms::button(buttons, QStringLiteral("F5 - Visualizar"),
                                 QStringLiteral("btVisualizar"), this, true);
    btImportar = Forms::button(buttons, QStringLiteral("F12 - Importar"),
                               QStringLiteral("btImportar"), this, true);
    btFechar =
        Forms::button(buttons, QStringLiteral("Fechar"), QStringLiteral("btFechar"), this, true);
    lay->addLayout(buttons);
    // A cancelled picker returns an empty string, so the box keeps the folder it already held.
    connect(btProcurar, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(
            this, QStringLiteral("Pasta das notas fiscais"), edPasta->text());
        if (!folder.isEmpty())
            edPasta->setText(folder);
    });
    connect(btVisualizar, &QPushButton::clicked, this, &ReceiptImportDialog::btVisualizarClick);
    connect(btImportar, &QPushButton::clicked, this, &ReceiptImportDialog::btImportarClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    // F5 and F12 call the same handlers as the buttons, so keyboard and mouse take one path.
    auto *keys = new FunctionKeys(this);
    keys->on(Qt::Key_F5, [this] { btVisualizarClick(); });
    keys->on(Qt::Key_F12, [this] { btImportarClick(); });
    keys->install();
    Keys::enterMovesFocus(this);
}

void ReceiptImportDialog::btVisualizarClick() {
    runImport(true);
}

void ReceiptImportDialog::btImportarClick() {
    // With an empty box the confirmation is skipped. runImport then only asks for the folder and
    // runs nothing, so there is nothing to confirm.
    if (edPasta->text().trimmed().isEmpty()) {
        runImport(false);
        return;
    }
    if (RotinasGerais::Confirma(QStringLiteral("Confirma a importação das notas fiscais?"), this))
        runImport(false);
}

void ReceiptImportDialog::runImport(bool dryRun) {
    // The text is trimmed before the check, so a box of spaces counts as empty and the cursor goes
    // back into it.
    const QString folder = edPasta->text().trimmed();
    if (folder.isEmpty()) {
        RotinasGerais::MensagemInfo(QStringLiteral("Informe a pasta das notas fiscais!"), this);
        edPasta->setFocus();
        return;
    }
    ReceiptImport::Result r;
    {
        const BusyCursor busy;
        r = ReceiptImport::run(m_db, folder, {dryRun, m_codUser});
    }
    // The memo is replaced even when the run failed, so a report from an earlier run never sits
    // beside a new error.
    memoRelatorio->setPlainText(r.report());
    // A failure shows the error box, a real import that succeeded also shows the counts, and a
    // successful preview shows only the report.
    if (!r.ok)
        RotinasGerais::MensagemErro(r.error, this);
    else if (!dryRun)
        RotinasGerais::MensagemInfo(
            QStringLiteral("Importação concluída: %1 compras registradas, %2 recusadas.")
                .arg(r.count(ReceiptImport::Outcome::Stored))
                .arg(r.count(ReceiptImport::Outcome::Refused)),
            this);
}
