/*
 * Runs a list-and-edit dialog for small reference tables, shaped by a ReferenceCatalog::Member
 * that supplies its fields, grid columns, report and closing behaviour. An editor object owns the
 * data set. showRow copies the current row into the line edits whenever the row changes or the
 * timed refresh reports new data, but never while a row is being edited. setEditing switches
 * between browsing, where the grid and list buttons are live, and editing, where the fields are
 * writable and only Gravar and Cancelar are live. done cleans up once: it stops the timer, cancels
 * any edit and, as the member says, closes the query and announces a customer list.
 * runReferenceWindow builds the chosen dialog and runs it modally through a WindowHost.
 */
#include "ui/catalogs/referencelistdialog.h"

#include "ui/catalogs/attendantsdialog.h"
#include "ui/catalogs/footballteamsdialog.h"
#include "ui/catalogs/professionsdialog.h"
#include "ui/catalogs/salaryrangesdialog.h"

#include "foundation/formats.h"
#include "ui/kit/datasetmodel.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace RotinasGerais;

ReferenceListDialog::ReferenceListDialog(QSqlDatabase db, ReferenceCatalog::Member member,
                                         QWidget *parent)
    : QDialog(parent), m_editor(db, std::move(member)) {
    const ReferenceCatalog::Member &m = m_editor.member();
    setObjectName(m.windowName);
    setWindowTitle(m.caption);
    Qt::WindowFlags flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (m.staysOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);

    auto *top = new QVBoxLayout(this);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Moldura"));
    frame->setStyleSheet(
        QStringLiteral("#Moldura { border: 1px solid gray; border-radius: 8px; }"));
    auto *form = new QFormLayout(frame);
    // m_fields is built in the same order as m.fields, and field, showRow and btGravarClick all
    // rely on that index-for-index match. A maxLength of 0 or less leaves the line edit's default
    // limit. The colon is dropped from the accessible name only when present.
    for (const ReferenceCatalog::Field &f : m.fields) {
        auto *e = new QLineEdit(frame);
        e->setObjectName(f.objectName);
        if (f.maxLength > 0)
            e->setMaxLength(f.maxLength);
        if (f.kind == ReferenceCatalog::Field::Upper)
            Keys::forceUpper(e);
        if (f.kind == ReferenceCatalog::Field::Money)
            e->setAlignment(Qt::AlignRight);
        QString name = f.label;
        if (name.endsWith(u':'))
            name.chop(1);
        e->setAccessibleName(name);
        auto *l = new QLabel(f.label, frame);
        l->setBuddy(e);
        form->addRow(l, e);
        m_fields << e;
    }
    top->addWidget(frame);

    auto *body = new QHBoxLayout;
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(m.caption);
    QList<GridColumn> columns;
    // No widths are given, so the columns take the model's defaults.
    for (const ReferenceCatalog::Column &c : m.columns)
        columns.append({c.column, c.title, c.format, c.alignment});
    auto *model = new DataSetModel(&m_editor.data(), columns, this);
    model->attach(DBGrid1);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    body->addWidget(DBGrid1, 1);

    auto *buttons = new QVBoxLayout;
    // autoDefault is off so Enter does not press the focused button; Enter is left to move focus.
    auto button = [&](QPushButton *&b, const char *name, const QString &caption,
                      void (ReferenceListDialog::*slot)()) {
        b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
    };
    button(btIncluir, "btIncluir", QStringLiteral("&Incluir"),
           &ReferenceListDialog::btIncluirClick);
    button(btExcluir, "btExcluir", QStringLiteral("&Excluir"),
           &ReferenceListDialog::btExcluirClick);
    button(btAlterar, "btAlterar", QStringLiteral("&Alterar"),
           &ReferenceListDialog::btAlterarClick);
    button(btGravar, "btGravar", QStringLiteral("&Gravar"), &ReferenceListDialog::btGravarClick);
    button(btCancelar, "btCancelar", QStringLiteral("&Cancelar"),
           &ReferenceListDialog::btCancelarClick);
    button(btImprimir, "btImprimir", QStringLiteral("I&mprimir"),
           &ReferenceListDialog::btImprimirClick);
    button(btFechar, "btFechar", QStringLiteral("&Fechar"), &ReferenceListDialog::btFecharClick);
    buttons->addStretch();
    body->addLayout(buttons);
    top->addLayout(body, 1);

    // The tab chain runs through the fields and ends at the grid; the buttons keep their default
    // order.
    for (int i = 1; i < m_fields.size(); ++i)
        setTabOrder(m_fields.at(i - 1), m_fields.at(i));
    if (!m_fields.isEmpty())
        setTabOrder(m_fields.last(), DBGrid1);
    Keys::enterMovesFocus(this);

    connect(&m_editor.data(), &DataSet::currentChanged, this, [this] { showRow(); });
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // 60000 ms, so the list is re-checked once a minute; setRefreshInterval can change this.
    Timer1->setInterval(60000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        // refreshTick returns true when the shown fields need to be redrawn.
        if (m_editor.refreshTick())
            showRow();
    });

    // The dialog starts in browse state before the open, so the buttons are consistent even when
    // the open fails.
    setEditing(false);
    // A failed open only shows a message; the dialog is still built and shown.
    if (!m_editor.open())
        MensagemErro(MsgSemConexao, this);
    showRow();
    Timer1->start();
    resize(520, 380);
}

ReferenceListDialog::~ReferenceListDialog() = default;

// Finds the field by column name, using the same index in m_fields. It returns nullptr for a
// column the member does not list.
QLineEdit *ReferenceListDialog::field(const QString &column) const {
    const auto &fields = m_editor.member().fields;
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).column == column)
            return m_fields.at(i);
    return nullptr;
}

void ReferenceListDialog::setRefreshInterval(int ms) {
    Timer1->setInterval(ms);
}

int ReferenceListDialog::refreshInterval() const {
    return Timer1->interval();
}

// The grid is disabled while editing, so the current row cannot move under the edit.
void ReferenceListDialog::setEditing(bool editing) {
    for (QPushButton *b : {btIncluir, btExcluir, btAlterar, btImprimir, btFechar})
        b->setEnabled(!editing);
    btGravar->setEnabled(editing);
    btCancelar->setEnabled(editing);
    for (QLineEdit *e : m_fields)
        e->setReadOnly(!editing);
    DBGrid1->setEnabled(!editing);
}

void ReferenceListDialog::showRow() {
    if (m_editor.data().isEditing())
        return; // the typed values stay
    const auto &fields = m_editor.member().fields;
    for (int i = 0; i < fields.size(); ++i)
        m_fields.at(i)->setText(m_editor.fieldText(fields.at(i)));
}

void ReferenceListDialog::focusFirst() {
    if (!m_fields.isEmpty())
        m_fields.first()->setFocus();
}

// If append fails, the dialog stays in browse state. The fields are cleared here because showRow
// skips a row being edited.
void ReferenceListDialog::btIncluirClick() {
    if (!m_editor.append()) {
        ErroRegistro(CaptionIncluir, m_editor.lastError(), this);
        return;
    }
    for (QLineEdit *e : m_fields)
        e->clear();
    setEditing(true);
    focusFirst();
}

void ReferenceListDialog::btAlterarClick() {
    if (!m_editor.edit()) {
        ErroRegistro(CaptionAlterar, m_editor.lastError(), this);
        return;
    }
    setEditing(true);
    focusFirst();
}

// A Money field is checked only when it is non-blank, differs from the stored text and fails to
// parse. So an unchanged stored value such as "1.234" is never re-parsed. The values are sent in
// field order, and a failed post leaves the dialog in edit state.
void ReferenceListDialog::btGravarClick() {
    QStringList values;
    for (int i = 0; i < m_fields.size(); ++i) {
        QLineEdit *e = m_fields.at(i);
        const auto &f = m_editor.member().fields.at(i);
        double d = 0;
        // A number that could mean two things is asked again, with the cursor on it.
        if (f.kind == ReferenceCatalog::Field::Money && !e->text().trimmed().isEmpty() &&
            e->text() != m_editor.fieldText(f) && !Formats::parseNumber(e->text(), d)) {
            MensagemErro(Formats::invalidNumberMessage(e->text()), this);
            e->setFocus();
            e->selectAll();
            return;
        }
        values << e->text();
    }
    if (!m_editor.post(values)) {
        ErroRegistro(CaptionGravar, m_editor.lastError(), this);
        return;
    }
    setEditing(false);
    showRow();
    if (m_editor.member().focusFirstAfterSaveOrCancel)
        focusFirst();
}

void ReferenceListDialog::btCancelarClick() {
    m_editor.cancel();
    setEditing(false);
    showRow();
    if (m_editor.member().focusFirstAfterSaveOrCancel)
        focusFirst();
}

// With no rows, nothing happens. The fields are redrawn even after a failed remove.
void ReferenceListDialog::btExcluirClick() {
    if (m_editor.data().isEmpty())
        return;
    if (!ConfirmaExclusao(this))
        return;
    if (!m_editor.remove())
        ErroRegistro(CaptionExcluir, m_editor.lastError(), this);
    showRow();
}

void ReferenceListDialog::btImprimirClick() {
    printAction(m_editor.member().report, m_editor.data(), this);
}

void ReferenceListDialog::btFecharClick() {
    close();
}

// close leads through QDialog's reject to done, which cancels the edit.
void ReferenceListDialog::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Escape) {
        // Esc closes at any time; a row being edited is discarded.
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

// m_closed makes the cleanup run once even if done is reached again; QDialog::done still runs each
// time.
void ReferenceListDialog::done(int r) {
    if (!m_closed) {
        m_closed = true;
        Timer1->stop();
        m_editor.cancel();
        const ReferenceCatalog::Member &m = m_editor.member();
        if (m.closeQueryOnClose)
            m_editor.data().close();
        if (!m.customerList.isEmpty())
            emit customerListChanged(m.customerList);
    }
    QDialog::done(r);
}

// An enum value the switch does not handle makes make return nullptr. kinds is indexed by the
// enum's integer value, so its order must match the enum's declared order.
int runReferenceWindow(ReferenceList list, QSqlDatabase db, QWidget *parent, WindowHost *host,
                       const std::function<void(const QString &)> &customerListChanged) {
    auto make = [&]() -> ReferenceListDialog * {
        switch (list) {
        case ReferenceList::Attendants:
            return new AttendantsDialog(db, parent);
        case ReferenceList::Professions:
            return new ProfessionsDialog(db, parent);
        case ReferenceList::SalaryRanges:
            return new SalaryRangesDialog(db, parent);
        case ReferenceList::FootballTeams:
            return new FootballTeamsDialog(db, parent);
        }
        return nullptr;
    };
    const QString kinds[] = {kindOf<AttendantsDialog>(), kindOf<ProfessionsDialog>(),
                             kindOf<SalaryRangesDialog>(), kindOf<FootballTeamsDialog>()};
    return WindowHost::runModalIn(host, kinds[int(list)], [&]() -> QDialog * {
        ReferenceListDialog *d = make();
        if (d && customerListChanged)
            QObject::connect(d, &ReferenceListDialog::customerListChanged, d, customerListChanged);
        return d;
    });
}
