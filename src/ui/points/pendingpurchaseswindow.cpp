/*
 * Builds the "Compras pendentes" dialog and runs it. A table lists the refused purchases held in
 * PendingPurchases, and the user either assigns the selected one to a typed card or discards it
 * with a reason. Each action follows the same steps: selected(), a confirmation, the store call, a
 * message, then refresh(). refresh() reloads the store and rebuilds the table, so that m_rows and
 * the grid rows stay in the same order. After an assignment the store is also asked to send at
 * once, and a failed send is reported as a later retry rather than an error.
 */
#include "ui/points/pendingpurchaseswindow.h"

#include "domain/customers/cardnumber.h"
#include "foundation/formats.h"
#include "ui/kit/busycursor.h"
#include "ui/kit/forms.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace RotinasGerais;

namespace {
// Adds a caption and edit row to form. The label's buddy makes its & shortcut focus the edit, and
// spoken is what a screen reader announces.
QLineEdit *labelled(QFormLayout *form, QWidget *parent, const QString &caption,
                    const QString &spoken, const QString &name) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(spoken);
    auto *label = new QLabel(caption, parent);
    label->setBuddy(edit);
    form->addRow(label, edit);
    return edit;
}

// Two decimals with thousands grouping, used for both the value and the points columns.
QString money(double v) {
    return Formats::formatFloat(v, QStringLiteral("###,##0.00"));
}
} // namespace

PendingPurchasesWindow::PendingPurchasesWindow(QSqlDatabase db, QString codUser, QWidget *parent)
    : QDialog(parent), m_db(db), m_codUser(std::move(codUser)) {
    setObjectName(QStringLiteral("FormComprasPendentes"));
    setWindowTitle(QStringLiteral("Compras pendentes"));
    auto *lay = new QVBoxLayout(this);
    // Seven columns, which refresh() fills in the order of the header labels below.
    gridPendentes = new QTableWidget(0, 7, this);
    gridPendentes->setObjectName(QStringLiteral("gridPendentes"));
    gridPendentes->setAccessibleName(QStringLiteral("Compras pendentes"));
    gridPendentes->setHorizontalHeaderLabels({QStringLiteral("Cartão"), QStringLiteral("Valor"),
                                              QStringLiteral("Pontos"), QStringLiteral("Data"),
                                              QStringLiteral("Hora"), QStringLiteral("Atendente"),
                                              QStringLiteral("Motivo")});
    gridPendentes->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridPendentes->setSelectionMode(QAbstractItemView::SingleSelection);
    gridPendentes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for edCartao instead of moving through its cells.
    gridPendentes->setTabKeyNavigation(false);
    gridPendentes->verticalHeader()->hide();
    gridPendentes->horizontalHeader()->setStretchLastSection(true);
    gridPendentes->setMinimumSize(640, 220);
    lay->addWidget(gridPendentes, 1);
    auto *form = new QFormLayout;
    edCartao = labelled(form, this, QStringLiteral("&Cartão que recebe a compra:"),
                        QStringLiteral("Cartão que recebe a compra"), QStringLiteral("edCartao"));
    // Limited to the digits of a typed card number, the form in which btAtribuirClick parses it.
    edCartao->setMaxLength(CardNumber::TypedDigits);
    edMotivo = labelled(form, this, QStringLiteral("&Motivo do descarte:"),
                        QStringLiteral("Motivo do descarte"), QStringLiteral("edMotivo"));
    edMotivo->setMaxLength(200);
    lay->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btAtribuir = Forms::button(buttons, QStringLiteral("&Atribuir"), QStringLiteral("btAtribuir"),
                               this, true);
    btDescartar = Forms::button(buttons, QStringLiteral("&Descartar"),
                                QStringLiteral("btDescartar"), this, true);
    btFechar =
        Forms::button(buttons, QStringLiteral("&Fechar"), QStringLiteral("btFechar"), this, true);
    lay->addLayout(buttons);
    connect(btAtribuir, &QPushButton::clicked, this, &PendingPurchasesWindow::btAtribuirClick);
    connect(btDescartar, &QPushButton::clicked, this, &PendingPurchasesWindow::btDescartarClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(gridPendentes, edCartao);
    setTabOrder(edCartao, edMotivo);
    setTabOrder(edMotivo, btAtribuir);
    setTabOrder(btAtribuir, btDescartar);
    setTabOrder(btDescartar, btFechar);
    // Enter moves the cursor on like Tab, following the tab order set just above.
    Keys::enterMovesFocus(this);
    // Filled before taking focus, so the table already has its current row.
    refresh();
    gridPendentes->setFocus();
}

void PendingPurchasesWindow::refresh() {
    QList<PendingPurchases::Purchase> all;
    QString error;
    // A failed load is reported, and the window still goes on with whatever all holds, so the
    // table can come out empty.
    if (!m_store.all(&all, &error))
        MensagemErro(error, this);
    m_rows.clear();
    // Only purchases with a refusal reason are listed.
    for (const PendingPurchases::Purchase &p : all)
        if (!p.refusal.isEmpty())
            m_rows << p;
    // Grid row r shows m_rows[r], and selected() depends on that match.
    gridPendentes->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        const PendingPurchases::Purchase &p = m_rows.at(r);
        const QStringList cells{QString::number(p.card),
                                money(p.value),
                                money(p.points),
                                p.when.date().toString(QStringLiteral("dd/MM/yyyy")),
                                p.when.time().toString(QStringLiteral("HH:mm:ss")),
                                p.attendant,
                                p.refusal};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            // The first three columns (card, value, points) are numbers, so they are
            // right-aligned.
            if (c < 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            gridPendentes->setItem(r, c, item);
        }
    }
    gridPendentes->resizeColumnsToContents();
    // Row 0 is made current so Atribuir and Descartar can act without a click. With no rows,
    // currentRow stays -1 and selected() asks for a choice.
    if (!m_rows.isEmpty())
        gridPendentes->setCurrentCell(0, 0);
}

std::optional<PendingPurchases::Purchase> PendingPurchasesWindow::selected() {
    const int row = gridPendentes->currentRow();
    // A current row in range is not enough: the current cell can remain after the selection is
    // cleared, so a real selection is also required.
    if (row < 0 || row >= m_rows.size() || !gridPendentes->selectionModel()->hasSelection()) {
        MensagemInfo(QStringLiteral("Selecione uma compra pendente!"), this);
        gridPendentes->setFocus();
        return std::nullopt;
    }
    return m_rows.at(row);
}

void PendingPurchasesWindow::btAtribuirClick() {
    const auto p = selected();
    if (!p)
        return;
    // An empty or unparsable text yields no card, and the cursor goes back to the box.
    const auto card = CardNumber::parse(edCartao->text(), CardNumber::Form::Typed);
    if (!card) {
        MensagemInfo(QStringLiteral("Informe o número do cartão!"), this);
        edCartao->setFocus();
        return;
    }
    if (!Confirma(QStringLiteral("Confirma a atribuição da compra do cartão %1 ao cartão %2?")
                      .arg(p->card)
                      .arg(*card),
                  this))
        return;
    QString error;
    bool assigned = false;
    PendingPurchases::Outcome out;
    {
        // Scoped so that the busy cursor ends before any message box appears.
        const BusyCursor busy;
        assigned = m_store.assign(m_db, p->id, *card, m_codUser, &error);
        // Sent now, so its points reach the customer while the user is here.
        if (assigned)
            out = m_store.send(m_db);
    }
    // There are three outcomes. If the assignment failed, the error is shown and nothing was sent.
    // If it was assigned but the send failed, the user is told the send will be retried. Otherwise
    // the assignment is confirmed.
    if (!assigned)
        MensagemErro(error, this);
    else if (!out.error.isEmpty())
        MensagemInfo(QStringLiteral("Compra atribuída ao cartão %1; será enviada ao servidor "
                                    "na próxima tentativa.")
                         .arg(*card),
                     this);
    else
        MensagemInfo(QStringLiteral("Compra atribuída ao cartão %1.").arg(*card), this);
    // The card is cleared only on success, so a failed one can be corrected and tried again.
    if (assigned)
        edCartao->clear();
    // The table is reloaded in every case, so it shows the store as it is after the attempt.
    refresh();
    gridPendentes->setFocus();
}

void PendingPurchasesWindow::btDescartarClick() {
    const auto p = selected();
    if (!p)
        return;
    // A reason made only of spaces counts as none, but the text passed to discard is the untrimmed
    // one.
    if (edMotivo->text().trimmed().isEmpty()) {
        MensagemInfo(QStringLiteral("Informe o motivo do descarte."), this);
        edMotivo->setFocus();
        return;
    }
    if (!Confirma(QStringLiteral("Confirma o descarte da compra do cartão %1, de R$ %2?")
                      .arg(p->card)
                      .arg(money(p->value)),
                  this))
        return;
    QString error;
    // On failure the reason stays in the box for another try.
    if (!m_store.discard(m_db, p->id, edMotivo->text(), m_codUser, &error))
        MensagemErro(error, this);
    else
        edMotivo->clear();
    refresh();
    gridPendentes->setFocus();
}
