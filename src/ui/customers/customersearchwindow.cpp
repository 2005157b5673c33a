/*
 * Searches the shared customer list and opens records from it. The constructor builds six search
 * boxes, the count box, the buttons and a grid bound to the list's customers, then opens the list
 * and counts its rows. Name and street boxes search as the user types. The other boxes search when
 * they lose focus, through the event filter and a zero-delay timer. Enter or a double click on the
 * grid, and F8 or Incluir, emit recordRequested when the data set is open. Closing first closes
 * the dependent windows registered through addDependent, newest first.
 */
#include "ui/customers/customersearchwindow.h"

#include "db/background.h"
#include "db/dataset.h"
#include "db/keptreads.h"
#include "domain/customers/cpf.h"
#include "domain/customers/customerlist.h"
#include "domain/customers/customerrules.h"
#include "domain/customers/flags.h"
#include "foundation/formats.h"
#include "ui/kit/datasetmodel.h"
#include "ui/kit/functionkeys.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"
#include "ui/kit/scaling.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <memory>

CustomerSearchWindow::CustomerSearchWindow(CustomerList *list, QWidget *parent)
    : QWidget(parent), m_list(list) {
    setObjectName(QStringLiteral("FormProcurar"));
    setWindowTitle(QStringLiteral("Procurar clientes"));
    buildUi();

    // When the list cannot be opened, only the error is shown: no scaling and no count.
    // requestRecord then emits nothing, because the data set is not open.
    if (!m_list->open()) {
        RotinasGerais::ErroBox(RotinasGerais::MsgSemConexao, this);
    } else {
        Scaling::apply(this);
        countCustomers();
    }
}

CustomerSearchWindow::~CustomerSearchWindow() = default;

void CustomerSearchWindow::showCount(qlonglong n) {
    // The "#,##0" pattern shows the count with no decimals and with its digits grouped by
    // thousands.
    edCliCad->setText(Formats::formatFloat(double(n), QStringLiteral("#,##0")));
}

void CustomerSearchWindow::countCustomers() {
    // A list that fits in one window is counted already; a large one is counted by the
    // connection's background reader, so that the window shows (and takes keys) meanwhile.
    const DataSet *customers = m_list->customers();
    if (customers->windowAtStart() && customers->windowAtEnd()) {
        showCount(customers->count());
        return;
    }
    // The count is shared by the reader and its completion. It starts at -1 and is shown only
    // after the reader reports success, so -1 never reaches the box.
    auto n = std::make_shared<qlonglong>(-1);
    Db::readInBackground(
        customers->database(), QStringLiteral("count %1").arg(quintptr(this)), this,
        [n](QSqlDatabase db, QString *error) {
            QSqlRecord r;
            bool found = false;
            // A failed query and a missing row both fail the job; the completion then leaves the
            // count box as it was.
            if (!Db::KeptReads::row(db, QStringLiteral("SELECT COUNT(*) FROM Clientes"), {}, &r,
                                    &found, error) ||
                !found)
                return false;
            *n = r.value(0).toLongLong();
            return true;
        },
        [this, n](bool ok, const QString &) {
            if (ok)
                showCount(*n);
        });
}

void CustomerSearchWindow::buildUi() {
    auto *lay = new QVBoxLayout(this);
    auto *panel = new QGroupBox(this);
    auto *grid = new QGridLayout(panel);
    // Templated on the box's type, so one helper builds both the plain line edits and edCPF. Each
    // box goes in grid column col*2+1 with its buddy label in col*2; for example, col 2 puts the
    // label in column 4 and the box in column 5.
    auto edit = [&]<typename Edit>(Edit *&e, const char *name, const QString &caption, int row,
                                   int col) {
        e = new Edit(panel);
        e->setObjectName(QString::fromLatin1(name));
        e->setAccessibleName(caption);
        auto *l = new QLabel(caption, panel);
        l->setBuddy(e);
        grid->addWidget(l, row, col * 2);
        grid->addWidget(e, row, col * 2 + 1);
    };
    edit(edProcCod, "edProcCod", QStringLiteral("Nº Cartão:"), 0, 0);
    edit(edProcCartao, "edProcCartao", QStringLiteral("Cartão adicional:"), 0, 1);
    edit(edCPF, "edCPF", QStringLiteral("CPF:"), 0, 2);
    edit(edProcTel, "edProcTel", QStringLiteral("Telefone:"), 1, 0);
    edit(edProcNome, "edProcNome", QStringLiteral("Nome:"), 1, 1);
    edit(edProcEnd, "edProcEnd", QStringLiteral("Endereço:"), 1, 2);
    edit(edCliCad, "edCliCad", QStringLiteral("Clientes cadastrados:"), 2, 0);
    edProcCod->setMaxLength(6);
    edProcCartao->setMaxLength(16);
    edProcTel->setMaxLength(13);
    edProcNome->setMaxLength(50);
    edProcEnd->setMaxLength(50);
    // The additional-card and CPF boxes are left out here, so their case is not forced.
    for (QLineEdit *e : {edProcCod, edProcTel, edProcNome, edProcEnd})
        Keys::forceUpper(e);
    // The count box cannot take focus and is not in searchBoxes, so neither the tab order nor the
    // arrow-key cycle stops on it.
    edCliCad->setReadOnly(true);
    edCliCad->setFocusPolicy(Qt::NoFocus);
    edCliCad->setAlignment(Qt::AlignRight);

    btIncluir = new QPushButton(QStringLiteral("F8 - Incluir"), panel);
    btIncluir->setObjectName(QStringLiteral("btIncluir"));
    btNovaProcura = new QPushButton(QStringLiteral("F9-Nova Procura"), panel);
    btNovaProcura->setObjectName(QStringLiteral("btNovaProcura"));
    btFechar = new QPushButton(QStringLiteral("ESC - Fechar"), panel);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btIncluir, btNovaProcura, btFechar}) {
        // Because the buttons take no focus, clicking one leaves the focus in the current search
        // box, so no focus-out search fires.
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
    }
    // Row 2, from grid column 2 across four columns, beside the count box.
    grid->addLayout(buttons, 2, 2, 1, 4);
    lay->addWidget(panel);

    dbGridCli = new QTableView(this);
    dbGridCli->setObjectName(QStringLiteral("dbGridCli"));
    dbGridCli->setAccessibleName(QStringLiteral("Clientes"));
    const auto centreTitle = Qt::AlignLeft | Qt::AlignVCenter;
    m_model = new DataSetModel(
        m_list->customers(),
        {{QStringLiteral("CODCLIENTE"),
          QStringLiteral("Nº Cartão"),
          {},
          Qt::AlignRight | Qt::AlignVCenter,
          70},
         {QStringLiteral("CARTAOADICIONAL"),
          QStringLiteral("Cartão Adicional"),
          {},
          centreTitle,
          110},
         {QStringLiteral("CLIENTE"), QStringLiteral("Cliente"), {}, centreTitle, 260},
         // A CPF saved empty keeps its box's punctuation: the grid shows it empty.
         {QStringLiteral("CPF"), QStringLiteral("CPF"),
          [](const QVariant &v) {
              const QString t = v.toString();
              return Cpf::digits(t).isEmpty() ? QString() : t;
          },
          centreTitle, 110},
         {QStringLiteral("TELRES"), QStringLiteral("Tel. Residencial"), {}, centreTitle, 100},
         {QStringLiteral("TELCOM"), QStringLiteral("Tel. Comercial"), {}, centreTitle, 100},
         {QStringLiteral("TELCELULAR"), QStringLiteral("Tel. Celular"), {}, centreTitle, 100},
         {QStringLiteral("ENDERECO"), QStringLiteral("Endereço"), {}, centreTitle, 240},
         {QStringLiteral("NUMERO"), QStringLiteral("Número"), {}, centreTitle, 60},
         {QStringLiteral("COMPLEMENTO"), QStringLiteral("Complemento"), {}, centreTitle, 120},
         {QStringLiteral("BAIRRO"), QStringLiteral("Bairro"), {}, centreTitle, 160}},
        this);
    // Rows that Flags::customerInactive reports from BLOQUEADO are drawn in dark red on the
    // tooltip background colour, tagged "inativo". Every other row keeps the default colours.
    const QColor paleYellow = QToolTip::palette().color(QPalette::ToolTipBase);
    m_model->setRowColors([paleYellow](const QSqlRecord &r) -> DataSetModel::RowColors {
        if (Flags::customerInactive(r.value(QStringLiteral("BLOQUEADO"))))
            return {QColor(0x80, 0, 0), paleYellow, QStringLiteral("inativo")};
        return {};
    });
    m_model->attach(dbGridCli);
    dbGridCli->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    dbGridCli->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    dbGridCli->verticalHeader()->hide();
    dbGridCli->setStyleSheet(
        QStringLiteral("QTableView { selection-background-color: navy; selection-color: white; }"));
    lay->addWidget(dbGridCli, 1);

    // The tab chain runs through the six boxes in searchBoxes order and ends on the grid.
    setTabOrder(edProcCod, edProcCartao);
    setTabOrder(edProcCartao, edCPF);
    setTabOrder(edCPF, edProcTel);
    setTabOrder(edProcTel, edProcNome);
    setTabOrder(edProcNome, edProcEnd);
    setTabOrder(edProcEnd, dbGridCli);

    // Focus-out searches, the Enter and arrow keys in the boxes, and Enter on the grid are all
    // handled in eventFilter.
    for (QLineEdit *e : searchBoxes())
        e->installEventFilter(this);
    dbGridCli->installEventFilter(this);
    connect(dbGridCli, &QTableView::doubleClicked, this, [this] { requestRecord(false); });
    // Typing never waits on the server; an answer for a text since changed is dropped
    // (the list outlives the window: so is one that comes after it closed).
    const auto searchWhileTyping = [this](QLineEdit *box, CustomerSearch::Tipo tipo) {
        connect(box, &QLineEdit::textChanged, this,
                [this, tipo, box = QPointer<QLineEdit>(box)](const QString &t) {
                    // An emptied box starts no search. The predicate holds only while the box
                    // exists and still shows t.
                    if (!t.isEmpty())
                        m_list->search().searchWhileTyping(
                            tipo, t, [box, t] { return box && box->text() == t; });
                });
    };
    searchWhileTyping(edProcNome, CustomerSearch::Nome);
    searchWhileTyping(edProcEnd, CustomerSearch::Endereco);
    // Incluir and F8 ask for a new record; a double click and Enter on the grid ask for the
    // current one.
    connect(btIncluir, &QPushButton::clicked, this, [this] { requestRecord(true); });
    connect(btNovaProcura, &QPushButton::clicked, this, &CustomerSearchWindow::btNovaProcuraClick);
    connect(btFechar, &QPushButton::clicked, this, &QWidget::close);

    auto *keys = new FunctionKeys(this);
    keys->on(Qt::Key_F8, [this] { requestRecord(true); });
    keys->on(Qt::Key_F9, [this] { btNovaProcuraClick(); });
    keys->on(Qt::Key_Escape, [this] { close(); });
    keys->install();
}

// This order drives the Up/Down cycle in eventFilter and the clearing in btNovaProcuraClick.
QList<QLineEdit *> CustomerSearchWindow::searchBoxes() const {
    return {edProcCod, edProcCartao, edCPF, edProcTel, edProcNome, edProcEnd};
}

// Any box not matched above, edProcEnd included, maps to Endereco.
CustomerSearch::Tipo CustomerSearchWindow::searchKindOf(QLineEdit *field) const {
    if (field == edProcCod)
        return CustomerSearch::Cartao;
    if (field == edProcCartao)
        return CustomerSearch::CartaoAdicional;
    if (field == edCPF)
        return CustomerSearch::CPF;
    if (field == edProcTel)
        return CustomerSearch::Telefone;
    if (field == edProcNome)
        return CustomerSearch::Nome;
    return CustomerSearch::Endereco;
}

// The CPF box decides blankness itself, since its text can hold the box's punctuation with no
// digits.
bool CustomerSearchWindow::isBlankBox(QLineEdit *field) const {
    if (field == edCPF)
        return edCPF->isBlank();
    return field->text().isEmpty();
}

void CustomerSearchWindow::addDependent(QWidget *w) {
    // Held as a QPointer, so a dependent that has been deleted reads as null and closeEvent skips
    // it.
    m_dependents.append(QPointer<QWidget>(w));
}

void CustomerSearchWindow::btNovaProcuraClick() {
    // Signals are blocked while clearing, so emptying the boxes triggers nothing through
    // textChanged.
    for (QLineEdit *e : searchBoxes()) {
        const QSignalBlocker block(e);
        e->clear();
    }
    edProcCod->setFocus();
}

// Returns false only when the search found nothing; the message is then shown and the focus goes
// back to the box.
bool CustomerSearchWindow::runSearch(QLineEdit *field) {
    // Name and street search while typing; leaving them searches nothing more.
    if (field == edProcNome || field == edProcEnd || isBlankBox(field))
        return true;
    const CustomerSearch::Tipo tipo = searchKindOf(field);
    // The CPF is searched by its masked text, not by its bare digits.
    const QString texto = field == edCPF ? edCPF->maskedText() : field->text();
    if (m_list->search().runSearch(tipo, texto))
        return true;
    RotinasGerais::MensagemErro(CustomerSearch::notFoundMessage(tipo), this);
    field->setFocus();
    return false;
}

void CustomerSearchWindow::requestRecord(bool adding) {
    // Nothing is emitted while the customers data set is closed, for example after the open in the
    // constructor failed.
    if (m_list->customers()->isOpen())
        emit recordRequested(adding);
}

// Each time its sub-window becomes active, the window is maximized and the boxes are cleared, with
// the focus on the card number.
void CustomerSearchWindow::FormActivate() {
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        if (!sub->isMaximized())
            sub->showMaximized();
    btNovaProcuraClick();
}

void CustomerSearchWindow::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    // showEvent runs on every show, so the activation hook and the first clearing are set up only
    // once.
    if (!m_activationHooked) {
        m_activationHooked = true;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            if (QMdiArea *area = sub->mdiArea())
                connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow *w) {
                    if (w == sub)
                        FormActivate();
                });
        // Not when a window opened from this one (Enter on a row before the loop ran) is
        // in front by now: taking the focus would bring this one back over it.
        QTimer::singleShot(0, this, [this] {
            auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
            if (!sub || !sub->mdiArea() || sub->mdiArea()->activeSubWindow() == sub)
                btNovaProcuraClick();
        });
    }
}

bool CustomerSearchWindow::eventFilter(QObject *obj, QEvent *ev) {
    auto *field = qobject_cast<QLineEdit *>(obj);
    // Focus lost to another window or to a popup starts no search. Otherwise the search waits for
    // the next event-loop pass, so the focus change finishes first, and the QPointer skips a box
    // deleted in between.
    if (field && ev->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(ev)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, [this, f = QPointer<QLineEdit>(field)] {
                if (f)
                    runSearch(f);
            });
        // Focus-out is never consumed, so the box still handles its own focus change.
        return false;
    }
    if (ev->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(ev)->key();
    if (obj == dbGridCli) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            requestRecord(false);
            return true;
        }
        return false;
    }
    if (!field)
        return false;
    const QList<QLineEdit *> cycle = searchBoxes();
    const int i = int(cycle.indexOf(field));
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves to the grid; the box's focus-out then runs its search.
        dbGridCli->setFocus();
        return true;
    case Qt::Key_Down:
        // The cycle wraps: Down from edProcEnd (i=5) gives (5+1)%6=0, edProcCod. Up from edProcCod
        // gives (0+6-1)%6=5, edProcEnd.
        cycle.at((i + 1) % cycle.size())->setFocus();
        return true;
    case Qt::Key_Up:
        cycle.at((i + cycle.size() - 1) % cycle.size())->setFocus();
        return true;
    default:
        return false;
    }
}

void CustomerSearchWindow::closeEvent(QCloseEvent *e) {
    // The windows working on the current customer go first; one that refuses to
    // close (or is still there) keeps this window open.
    for (int i = int(m_dependents.size()) - 1; i >= 0; --i) {
        QPointer<QWidget> w = m_dependents.at(i);
        if (w && !w->close()) {
            e->ignore();
            return;
        }
    }
    // A dependent whose close() succeeded but which is still visible also keeps this window open.
    for (const QPointer<QWidget> &w : m_dependents)
        if (w && w->isVisible()) {
            e->ignore();
            return;
        }
    // The list is cleared only once every dependent is closed or gone.
    m_dependents.clear();
    e->accept();
}
