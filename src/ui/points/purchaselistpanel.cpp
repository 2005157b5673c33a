/*
 * Builds a tab holding a grid of purchase rows from a DataSet, plus a date and attendant form, and
 * runs a small editing cycle over it. In Idle mode the grid and the rest-only buttons are enabled
 * and the form mirrors the current row. Incluir and Alterar switch to Adding or Changing, which
 * enable the form, Gravar and Cancelar instead. The owner extends the form with addInput and
 * addButton, fills its own fields through showFields, and does the writing through save and
 * remove. start() sets the first Idle state.
 */
#include "ui/points/purchaselistpanel.h"

#include "db/dataset.h"
#include "ui/kit/datefield.h"
#include "ui/kit/forms.h"
#include "ui/kit/messageboxes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// A purchase always has its date: a whole, real one.
bool dateGiven(DateField *d, QWidget *w) {
    // The date must first pass DateField's own check; only after that is a blank date refused.
    if (!d->check())
        return false;
    if (!d->isBlank())
        return true;
    RotinasGerais::MensagemErro(QStringLiteral("Digite a Data da compra!"), w);
    d->setFocus();
    return false;
}
} // namespace

void PurchaseListPanel::selectCode(QComboBox *c, const QVariant &code) {
    // A null code leaves no item chosen. So does a code not in the list, since findData then
    // returns -1.
    c->setCurrentIndex(code.isNull() ? -1 : c->findData(code.toString()));
}

QVariant PurchaseListPanel::chosenOr(const QComboBox *c, const QVariant &stored) {
    // When no item is chosen, the stored value is kept. For example, when a row is changed and its
    // attendant is no longer in the list, the row keeps its CODFUNC.
    return c->currentIndex() >= 0 ? c->currentData() : stored;
}

PurchaseListPanel::PurchaseListPanel(const Shape &shape, DataSet *rows, QWidget *parent)
    : QTabWidget(parent), m_rows(rows) {
    m_page = new QWidget(this);
    addTab(m_page, shape.tabCaption);
    auto *v = new QVBoxLayout(m_page);
    grid = new QTableView(m_page);
    grid->setObjectName(shape.gridName);
    grid->setAccessibleName(shape.tabCaption);
    v->addWidget(grid);
    m_form = new QFormLayout;
    // Object names take shape.suffix, so two panels in one window get distinct names.
    dbData = Forms::row(m_form, new DateField(m_page), QStringLiteral("Data:"),
                        QStringLiteral("dbData") + shape.suffix);
    dbAtendente = Forms::row(m_form, new QComboBox(m_page), QStringLiteral("Atendente:"),
                             QStringLiteral("dbAtendente") + shape.suffix);
    dbAtendente->setMaxVisibleItems(20);
    setTabOrder(dbData, dbAtendente);
    m_fields << dbData << dbAtendente;
    m_lastField = dbAtendente;
    v->addLayout(m_form);
    m_buttons = new QHBoxLayout;
    const auto button = [&](const QString &caption, const char *name) {
        return Forms::button(m_buttons, caption, QLatin1String(name) + shape.suffix, m_page);
    };
    btIncluir = button(QStringLiteral("Incluir"), "btIncluir");
    btExcluir = button(QStringLiteral("Excluir"), "btExcluir");
    btAlterar = button(QStringLiteral("Alterar"), "btAlterar");
    btGravar = button(QStringLiteral("Gravar"), "btGravar");
    btCancelar = button(QStringLiteral("Cancelar"), "btCancelar");
    btImprimir = button(shape.printCaption, "btImprimir");
    v->addLayout(m_buttons);
    // These buttons work only in Idle, while Gravar and Cancelar work only outside it.
    m_restOnly << btIncluir << btExcluir << btAlterar;
    if (shape.printAtRestOnly)
        m_restOnly << btImprimir;

    connect(btIncluir, &QPushButton::clicked, this, &PurchaseListPanel::include);
    connect(btAlterar, &QPushButton::clicked, this, &PurchaseListPanel::change);
    connect(btGravar, &QPushButton::clicked, this, &PurchaseListPanel::write);
    connect(btCancelar, &QPushButton::clicked, this, &PurchaseListPanel::cancel);
    connect(btExcluir, &QPushButton::clicked, this, &PurchaseListPanel::erase);
    connect(btImprimir, &QPushButton::clicked, this, &PurchaseListPanel::printPressed);
    // Moving through the rows refreshes the form, though showRow acts only in Idle.
    connect(m_rows, &DataSet::currentChanged, this, [this] { showRow(); });
}

void PurchaseListPanel::addInput(QWidget *input, const QString &caption, const QString &name) {
    Forms::row(m_form, input, caption, name);
    // Each added input follows the previous one in tab order.
    setTabOrder(m_lastField, input);
    m_lastField = input;
    m_fields << input;
}

QPushButton *PurchaseListPanel::addButton(const QString &caption, const QString &name) {
    QPushButton *b = Forms::button(m_buttons, caption, name, m_page);
    m_restOnly << b;
    return b;
}

QVariant PurchaseListPanel::before(const QString &column) const {
    // The values from before the change count only while Changing. When Adding, before() gives
    // null, so attendantCode falls back to nothing.
    return m_mode == Mode::Changing ? m_before.value(column) : QVariant();
}

QVariant PurchaseListPanel::attendantCode() const {
    return chosenOr(dbAtendente, before(QStringLiteral("CODFUNC")));
}

void PurchaseListPanel::start() {
    setMode(Mode::Idle);
}

void PurchaseListPanel::setMode(Mode m) {
    m_mode = m;
    const bool rest = m == Mode::Idle;
    for (QPushButton *b : std::as_const(m_restOnly))
        b->setEnabled(rest);
    btGravar->setEnabled(!rest);
    btCancelar->setEnabled(!rest);
    for (QWidget *w : std::as_const(m_fields))
        w->setEnabled(!rest);
    // The grid is disabled while editing, so the current row cannot move under the form.
    grid->setEnabled(rest);
    if (rest)
        showRow();
}

void PurchaseListPanel::fill(bool fromRow) {
    // A new purchase starts dated today, with no attendant chosen.
    dbData->setDate(fromRow ? m_rows->value(QStringLiteral("DATAVENDA")).toDate()
                            : QDate::currentDate());
    selectCode(dbAtendente, fromRow ? m_rows->value(QStringLiteral("CODFUNC")) : QVariant());
    if (showFields)
        showFields(fromRow);
}

void PurchaseListPanel::showRow() {
    // With no rows, the form shows the same start values as a new purchase.
    if (m_mode == Mode::Idle)
        fill(!m_rows->isEmpty());
}

void PurchaseListPanel::include() {
    setMode(Mode::Adding);
    fill(false);
    dbData->setFocus();
}

void PurchaseListPanel::change() {
    if (m_rows->isEmpty())
        return;
    // The row is kept before editing, so chosenOr can fall back to its values.
    m_before = m_rows->recordAt(m_rows->currentIndex());
    setMode(Mode::Changing);
    fill(true);
    dbData->setFocus();
}

void PurchaseListPanel::write() {
    // Nothing is saved without a date or a save handler.
    if (!dateGiven(dbData, this) || !save)
        return;
    // save is told whether this is a new purchase and returns its number. If it returns nothing,
    // the mode stays as it is and the user can go on editing.
    const std::optional<int> num = save(m_mode == Mode::Adding);
    if (!num)
        return;
    // Idle is set before the refresh so that the currentChanged signals it causes fill the form.
    // locate then makes the saved purchase the current row.
    m_mode = Mode::Idle;
    m_rows->refresh();
    m_rows->locate(QStringLiteral("NUMVENDA"), *num);
    setMode(Mode::Idle);
    dbData->setFocus();
    emit saved(*num);
}

void PurchaseListPanel::cancel() {
    setMode(Mode::Idle);
    dbData->setFocus();
}

void PurchaseListPanel::erase() {
    // Deleting needs a current row, the user's confirmation and a remove handler.
    if (m_rows->isEmpty() || !RotinasGerais::ConfirmaExclusao(this) || !remove)
        return;
    QString error;
    if (!remove(&error)) {
        RotinasGerais::ErroGeral(error, this);
        return;
    }
    // The rows are refreshed only after a successful remove; on failure the row stays and the
    // error is shown.
    m_rows->refresh();
    emit removed();
}
