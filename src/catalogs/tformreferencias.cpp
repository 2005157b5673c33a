/*
 * Builds a general editor dialog for one reference table from a ReferenceCatalog::Member
 * description. The dialog has one line edit per field, a grid over the data, and a column of
 * buttons that switches between browsing and editing. All reads and writes go through m_editor;
 * the dialog only copies text between the editor and the line edits, matched by field index. A
 * timer refreshes the data, and closing cancels any edit and tells an open customer record to
 * reload the matching list. runReferenceWindow makes one of the four kinds by name.
 */
#include "tformreferencias.h"

#include "app/tformlumivar.h"
#include "common/formats.h"
#include "common/keys.h"
#include "common/rotinasgerais.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace RotinasGerais;

namespace {
// The customer record, when open, offers "recarregaLista(QString table)" to re-read
// one of its drop-down lists; a row just added can then be chosen at once.
void reloadCustomerRecordList(const QString &table) {
    TFormLumivar *m = FormLumivar();
    // Without a main window, or without an open customer record, there is nothing to reload.
    QWidget *record = m ? m->openWindow(QStringLiteral("TFormClientes")) : nullptr;
    if (!record)
        return;
    // The method is looked up first, so a record that lacks it is skipped quietly.
    if (record->metaObject()->indexOfMethod("recarregaLista(QString)") < 0)
        return;
    QMetaObject::invokeMethod(record, "recarregaLista", Q_ARG(QString, table));
}
} // namespace

TFormCadastroSimples::TFormCadastroSimples(QSqlDatabase db, ReferenceCatalog::Member member,
                                           QWidget *parent)
    : QDialog(parent), m_editor(db, std::move(member)) {
    const ReferenceCatalog::Member &m = m_editor.member();
    setObjectName(m.windowName);
    setWindowTitle(m.caption);
    // CustomizeWindowHint with only WindowTitleHint keeps the title bar but drops the usual
    // title-bar buttons. Esc and Fechar are then the ways to close.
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
    // m_fields is filled in the same order as m.fields. field, showRow and btGravarClick all rely
    // on index i meaning the same field in both lists.
    for (const ReferenceCatalog::Field &f : m.fields) {
        auto *e = new QLineEdit(frame);
        e->setObjectName(f.objectName);
        // A maxLength of zero or less leaves the edit's default limit in place.
        if (f.maxLength > 0)
            e->setMaxLength(f.maxLength);
        if (f.kind == ReferenceCatalog::Field::Upper)
            Keys::forceUpper(e);
        if (f.kind == ReferenceCatalog::Field::Money)
            e->setAlignment(Qt::AlignRight);
        // Example: the label "Descrição:" gives the accessible name "Descrição".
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
    auto *model = new DataSetModel(&m_editor.data(), m.gridColumns, this);
    model->attach(DBGrid1);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    body->addWidget(DBGrid1, 1);

    auto *buttons = new QVBoxLayout;
    auto button = [&](QPushButton *&b, const char *name, const QString &caption,
                      void (TFormCadastroSimples::*slot)()) {
        b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Auto-default is off so that Enter never presses a button. Enter moves focus instead,
        // through enterMovesFocus below.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
    };
    button(btIncluir, "btIncluir", QStringLiteral("&Incluir"),
           &TFormCadastroSimples::btIncluirClick);
    button(btExcluir, "btExcluir", QStringLiteral("&Excluir"),
           &TFormCadastroSimples::btExcluirClick);
    button(btAlterar, "btAlterar", QStringLiteral("&Alterar"),
           &TFormCadastroSimples::btAlterarClick);
    button(btGravar, "btGravar", QStringLiteral("&Gravar"), &TFormCadastroSimples::btGravarClick);
    button(btCancelar, "btCancelar", QStringLiteral("&Cancelar"),
           &TFormCadastroSimples::btCancelarClick);
    button(btImprimir, "btImprimir", QStringLiteral("I&mprimir"),
           &TFormCadastroSimples::btImprimirClick);
    button(btFechar, "btFechar", QStringLiteral("&Fechar"), &TFormCadastroSimples::btFecharClick);
    buttons->addStretch();
    body->addLayout(buttons);
    top->addLayout(body, 1);

    // Tab runs through the fields in order and then to the grid. The buttons keep their default
    // order after the grid.
    for (int i = 1; i < m_fields.size(); ++i)
        setTabOrder(m_fields.at(i - 1), m_fields.at(i));
    if (!m_fields.isEmpty())
        setTabOrder(m_fields.last(), DBGrid1);
    Keys::enterMovesFocus(this);

    // Moving in the grid refreshes the edits. During an edit, showRow returns early and the typed
    // values stay.
    connect(&m_editor.data(), &DataSet::currentChanged, this, [this] { showRow(); });
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // 60000 ms is one minute; setRefreshInterval can change it. The edits are refreshed only when
    // refreshTick returns true.
    Timer1->setInterval(60000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (m_editor.refreshTick())
            showRow();
    });

    // The dialog starts in browse mode. If the data fails to open, the error is shown but the
    // dialog is still built and the timer still starts.
    setEditing(false);
    if (!m_editor.open())
        MensagemErro(MsgSemConexao, this);
    showRow();
    Timer1->start();
    resize(520, 380);
}

TFormCadastroSimples::~TFormCadastroSimples() = default;

// Maps a column to its edit through the shared field index. An unknown column gives nullptr.
QLineEdit *TFormCadastroSimples::field(const QString &column) const {
    const auto &fields = m_editor.member().fields;
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).column == column)
            return m_fields.at(i);
    return nullptr;
}

void TFormCadastroSimples::setRefreshInterval(int ms) {
    Timer1->setInterval(ms);
}

int TFormCadastroSimples::refreshInterval() const {
    return Timer1->interval();
}

// While editing, only Gravar and Cancelar are enabled. The grid is disabled so the current row
// cannot move under the edit.
void TFormCadastroSimples::setEditing(bool editing) {
    for (QPushButton *b : {btIncluir, btExcluir, btAlterar, btImprimir, btFechar})
        b->setEnabled(!editing);
    btGravar->setEnabled(editing);
    btCancelar->setEnabled(editing);
    for (QLineEdit *e : m_fields)
        e->setReadOnly(!editing);
    DBGrid1->setEnabled(!editing);
}

void TFormCadastroSimples::showRow() {
    if (m_editor.data().isEditing())
        return; // the typed values stay
    const auto &fields = m_editor.member().fields;
    for (int i = 0; i < fields.size(); ++i)
        m_fields.at(i)->setText(m_editor.fieldText(fields.at(i)));
}

void TFormCadastroSimples::focusFirst() {
    if (!m_fields.isEmpty())
        m_fields.first()->setFocus();
}

void TFormCadastroSimples::btIncluirClick() {
    // When the editor refuses the insert, the error is shown and the dialog stays in browse mode
    // with its edits untouched.
    if (!m_editor.incluir()) {
        ErroRegistro(CaptionIncluir, m_editor.lastError(), this);
        return;
    }
    for (QLineEdit *e : m_fields)
        e->clear();
    setEditing(true);
    focusFirst();
}

void TFormCadastroSimples::btAlterarClick() {
    if (!m_editor.alterar()) {
        ErroRegistro(CaptionAlterar, m_editor.lastError(), this);
        return;
    }
    setEditing(true);
    focusFirst();
}

void TFormCadastroSimples::btGravarClick() {
    QStringList values;
    for (int i = 0; i < m_fields.size(); ++i) {
        QLineEdit *e = m_fields.at(i);
        const auto &f = m_editor.member().fields.at(i);
        // Only Money fields are parsed, and d receives the parsed number but the text itself is
        // what gets saved. Empty text, or text equal to the stored value, is never parsed, so a
        // stored value is never rejected.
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
    // gravar receives the raw texts in field order. If it fails, the dialog stays in editing mode
    // with the typed values.
    if (!m_editor.gravar(values)) {
        ErroRegistro(CaptionGravar, m_editor.lastError(), this);
        return;
    }
    setEditing(false);
    showRow();
    if (m_editor.member().focusFirstAfterSaveOrCancel)
        focusFirst();
}

void TFormCadastroSimples::btCancelarClick() {
    m_editor.cancelar();
    setEditing(false);
    showRow();
    if (m_editor.member().focusFirstAfterSaveOrCancel)
        focusFirst();
}

void TFormCadastroSimples::btExcluirClick() {
    // An empty table has nothing to delete, so no confirmation is asked.
    if (m_editor.data().isEmpty())
        return;
    if (!ConfirmaExclusao(this))
        return;
    if (!m_editor.excluir())
        ErroRegistro(CaptionExcluir, m_editor.lastError(), this);
    // After the delete, the edits show the row that is now current, whether or not the delete
    // succeeded.
    showRow();
}

void TFormCadastroSimples::btImprimirClick() {
    CatalogReports::print(m_editor.member().report, m_editor.data(), this);
}

void TFormCadastroSimples::btFecharClick() {
    close();
}

void TFormCadastroSimples::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Escape) {
        // Esc closes at any time; a row being edited is discarded.
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFormCadastroSimples::done(int r) {
    // m_closed makes the cleanup run once, even if done is reached again.
    if (!m_closed) {
        m_closed = true;
        Timer1->stop();
        m_editor.cancelar();
        const ReferenceCatalog::Member &m = m_editor.member();
        if (m.closeQueryOnClose)
            m_editor.data().close();
        // customerList names the table behind one of the customer record's drop-down lists. That
        // list is reloaded so a row added here can be chosen at once.
        if (!m.customerList.isEmpty())
            reloadCustomerRecordList(m.customerList);
    }
    QDialog::done(r);
}

TFormFunc::TFormFunc(QSqlDatabase db, QWidget *parent)
    : TFormCadastroSimples(db, ReferenceCatalog::atendentes(), parent) {}

TFormProfissoes::TFormProfissoes(QSqlDatabase db, QWidget *parent)
    : TFormCadastroSimples(db, ReferenceCatalog::profissoes(), parent) {}

TFormFaixas::TFormFaixas(QSqlDatabase db, QWidget *parent)
    : TFormCadastroSimples(db, ReferenceCatalog::faixas(), parent) {}

TFormTimes::TFormTimes(QSqlDatabase db, QWidget *parent)
    : TFormCadastroSimples(db, ReferenceCatalog::times(), parent) {}

int runReferenceWindow(const QString &kind, QSqlDatabase db, QWidget *parent) {
    // An unknown kind gives nullptr.
    auto create = [kind, db, parent]() -> QDialog * {
        if (kind == QLatin1String("TFormFunc"))
            return new TFormFunc(db, parent);
        if (kind == QLatin1String("TFormProfissoes"))
            return new TFormProfissoes(db, parent);
        if (kind == QLatin1String("TFormFaixas"))
            return new TFormFaixas(db, parent);
        if (kind == QLatin1String("TFormTimes"))
            return new TFormTimes(db, parent);
        return nullptr;
    };
    if (TFormLumivar *m = FormLumivar())
        return m->runModal(kind, create);
    // Without a main window, the dialog runs directly and is deleted after exec. An unknown kind
    // returns -1.
    QDialog *d = create();
    if (!d)
        return -1;
    const int r = d->exec();
    delete d;
    return r;
}
