/*
 * Lets the user move customer columns between an available and a chosen list, then writes each
 * loaded customer with the chosen columns to the customers file and records the export. The column
 * lists live in m_lists; each arrow button changes them, and refresh rebuilds both list widgets
 * from them and re-enables the buttons. The customers are read once, when the dialog is built, so
 * an export writes what was read then, not what changed while the dialog was open.
 */
#include "ui/exports/customerexportdialog.h"

#include "domain/privacy/privacylog.h"

#include "foundation/installation.h"
#include "ui/kit/busycursor.h"
#include "ui/kit/messageboxes.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace RotinasGerais;

CustomerExportDialog::CustomerExportDialog(QSqlDatabase db, const QString &codUser, QWidget *parent)
    : QDialog(parent), m_db(db), m_codUser(codUser) {
    setObjectName(QStringLiteral("FormExpCli"));
    setWindowTitle(QStringLiteral("Exportação de dados"));
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    // Both lists allow extended selection, so several columns can be moved with one click.
    const auto list = [this](const QString &name, const QString &caption) {
        auto *l = new QListWidget(this);
        l->setObjectName(name);
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setAccessibleName(caption);
        return l;
    };
    SrcList = list(QStringLiteral("SrcList"), QStringLiteral("Campos disponíveis:"));
    DstList = list(QStringLiteral("DstList"), QStringLiteral("Exportar:"));
    auto *lSrc = new QLabel(QStringLiteral("Campos disponíveis:"), this);
    lSrc->setBuddy(SrcList);
    auto *lDst = new QLabel(QStringLiteral("Exportar:"), this);
    lDst->setBuddy(DstList);
    // The arrows say in words what they move, to a screen reader and in their tooltip.
    const auto button = [this](QPushButton *&b, const char *name, const QString &text,
                               const QString &says = {}) {
        b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        if (!says.isEmpty()) {
            b->setAccessibleName(says);
            b->setToolTip(says);
        }
    };
    button(IncludeBtn, "IncludeBtn", QStringLiteral(">"),
           QStringLiteral("Exportar os campos escolhidos"));
    button(IncAllBtn, "IncAllBtn", QStringLiteral(">>"),
           QStringLiteral("Exportar todos os campos"));
    button(ExcludeBtn, "ExcludeBtn", QStringLiteral("<"),
           QStringLiteral("Não exportar os campos escolhidos"));
    button(ExAllBtn, "ExAllBtn", QStringLiteral("<<"), QStringLiteral("Não exportar nenhum campo"));
    button(OKBtn, "OKBtn", QStringLiteral("Exportar"));
    button(CancelBtn, "CancelBtn", QStringLiteral("Cancelar"));
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton *b : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn})
        moves->addWidget(b);
    moves->addStretch();
    grid->addWidget(lSrc, 0, 0);
    grid->addWidget(lDst, 0, 2);
    grid->addWidget(SrcList, 1, 0);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(DstList, 1, 2);
    lay->addLayout(grid);
    Barra = new QProgressBar(this);
    Barra->setObjectName(QStringLiteral("Barra"));
    Barra->setAccessibleName(QStringLiteral("Progresso da exportação"));
    Barra->setValue(0);
    lay->addWidget(Barra);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    lay->addLayout(buttons);

    connect(IncludeBtn, &QPushButton::clicked, this, &CustomerExportDialog::IncludeBtnClick);
    connect(IncAllBtn, &QPushButton::clicked, this, &CustomerExportDialog::IncAllBtnClick);
    connect(ExcludeBtn, &QPushButton::clicked, this, &CustomerExportDialog::ExcludeBtnClick);
    connect(ExAllBtn, &QPushButton::clicked, this, &CustomerExportDialog::ExAllBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &CustomerExportDialog::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Called with no list only to fill both lists and set which arrows are enabled before anything
    // is moved.
    refresh(nullptr, -1);

    QString error;
    if (!BusyCursor::during([&] { return Exports::allCustomersByName(db, m_customers, &error); })) {
        // Exporting an empty list would replace a good file with a header alone.
        OKBtn->setEnabled(false);
        ErroBox(MsgSemConexao, this);
    }
    // The bar counts customers, not lines: the header line is not part of its range.
    Barra->setRange(0, int(m_customers.size()));
}

// Rows come in the order selectedItems gives them; no sorting is done here.
QList<int> CustomerExportDialog::selectedRows(QListWidget *list) {
    QList<int> rows;
    for (QListWidgetItem *i : list->selectedItems())
        rows << list->row(i);
    return rows;
}

// Both widgets are rebuilt from m_lists on every change, so they hold no state of their own.
// select is the row to make current in from after the move; a value outside from's rows, such as
// -1, selects nothing. An arrow is enabled only while the list it takes from has entries.
void CustomerExportDialog::refresh(QListWidget *from, int select) {
    SrcList->clear();
    SrcList->addItems(m_lists.available());
    DstList->clear();
    DstList->addItems(m_lists.chosen());
    if (from) {
        from->setFocus();
        if (select >= 0 && select < from->count())
            from->setCurrentRow(select);
    }
    IncludeBtn->setEnabled(!m_lists.available().isEmpty());
    IncAllBtn->setEnabled(!m_lists.available().isEmpty());
    ExcludeBtn->setEnabled(!m_lists.chosen().isEmpty());
    ExAllBtn->setEnabled(!m_lists.chosen().isEmpty());
}

void CustomerExportDialog::IncludeBtnClick() {
    refresh(SrcList, m_lists.include(selectedRows(SrcList)));
}
void CustomerExportDialog::IncAllBtnClick() {
    refresh(SrcList, m_lists.includeAll());
}
void CustomerExportDialog::ExcludeBtnClick() {
    refresh(DstList, m_lists.exclude(selectedRows(DstList)));
}
void CustomerExportDialog::ExAllBtnClick() {
    refresh(DstList, m_lists.excludeAll());
}

void CustomerExportDialog::OKBtnClick() {
    Barra->setValue(0);
    const QStringList chosen = m_lists.chosen();
    QString error;
    BusyCursor busy;
    const bool ok = Exports::writeLines(
        Exports::customersFile(), int(m_customers.size()) + 1,
        [&](int i) {
            return i == 0 ? Exports::header(chosen) : Exports::line(m_customers.at(i - 1), chosen);
        },
        [this](int written) {
            // The bar moves every 256 lines and on the last one, skipping the header; with 1000
            // customers it shows 255, 511, 767 and then 1000. processEvents lets it repaint while
            // user input stays blocked, so nothing in the dialog can be clicked mid-export.
            if (written > 1 && (written % 256 == 0 || written - 1 == int(m_customers.size()))) {
                Barra->setValue(written - 1);
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        },
        &error);
    // The wait cursor goes before any message box appears.
    busy.release();
    // The export is recorded only when the file was written; a failure in either step shows the
    // error text and leaves the dialog open.
    if (!ok || !Exports::recordExport(m_db, m_codUser, PrivacyLog::ExportacaoClientes,
                                      Exports::customersFile(), int(m_customers.size()), &error)) {
        ErroGeral(error, this);
        return;
    }
    MensagemInfo(QStringLiteral("Exportação efetuada com sucesso !\nFoi criado o arquivo "
                                "Clientes.CSV na pasta ") +
                     QDir::toNativeSeparators(Installation::folder()) + u' ',
                 this);
    accept();
}
