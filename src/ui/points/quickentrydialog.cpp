/*
 * Enters a purchase's points quickly. The clerk finds a customer by card, additional card, CPF,
 * phone or name, picks an attendant, types a value and confirms with F12. Leaving Valor turns the
 * value into points with PointsRule. Confirmation goes through m_counter, which can keep purchases
 * on the workstation while the server is away and send them later. A 15 second timer and a chain
 * of 100 ms slices drive that sending. m_lookup tracks which search box the user changed, and
 * m_customer holds the record found. The names list is filled from a background read after the
 * window first shows.
 */
#include "ui/points/quickentrydialog.h"

#include "ui/points/customerlookup.h"
#include "ui/points/voucherprinter.h"

#include "db/background.h"
#include "db/database.h"
#include "domain/customers/flags.h"
#include "domain/points/expiry.h"
#include "domain/points/pointsrule.h"
#include "domain/points/purchaselists.h"
#include "domain/points/serveraway.h"
#include "domain/settings/shopsettings.h"
#include "foundation/formats.h"
#include "ui/kit/forms.h"
#include "ui/kit/keys.h"
#include "ui/kit/messageboxes.h"
#include "ui/kit/numberedit.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>

using namespace RotinasGerais;

namespace {
// The first entry of the names list, which btNovaProcuraClick selects and boxEmpty counts as empty
// once trimmed.
const QString BlankName = QString(30, u' ');
} // namespace

QuickEntryDialog::QuickEntryDialog(QSqlDatabase db, const WorkstationSettings &workstation,
                                   QWidget *parent)
    : QDialog(parent), m_db(db), m_entry(db), m_counter(db, &m_store, QString()),
      m_workstation(workstation) {
    // The workstation setting decides whether purchases can be kept locally while the server is
    // away.
    m_counter.setEnabled(workstation.offlineCounter);
    setObjectName(QStringLiteral("FormLancPontos"));
    setWindowTitle(QStringLiteral("Lançamento de Pontos"));
    auto *lay = new QVBoxLayout(this);

    auto *gProc = new QGroupBox(QStringLiteral(" Procurar "), this);
    auto *fProc = new QFormLayout(gProc);
    edCartao = Forms::row(fProc, new QLineEdit(gProc), QStringLiteral("Nº Cartão:"),
                          QStringLiteral("edCartao"));
    edCartao->setMaxLength(10);
    edCartaoAdicional = Forms::row(fProc, new QLineEdit(gProc), QStringLiteral("Cartão Adicional:"),
                                   QStringLiteral("edCartaoAdicional"));
    edCartaoAdicional->setMaxLength(16);
    edCPF = Forms::row(fProc, new CpfField(gProc), QStringLiteral("CPF:"), QStringLiteral("edCPF"));
    edTel = Forms::row(fProc, new QLineEdit(gProc), QStringLiteral("Telefone:"),
                       QStringLiteral("edTel"));
    edTel->setMaxLength(16);
    ComboCli = Forms::row(fProc, new QComboBox(gProc), QStringLiteral("Nome:"),
                          QStringLiteral("ComboCli"));
    // The name box is editable with NoInsert, so a typed name is searched for but never added to
    // the list.
    ComboCli->setMaxVisibleItems(20);
    ComboCli->setEditable(true);
    ComboCli->setInsertPolicy(QComboBox::NoInsert);
    // The CPF box is left out here; it keeps its own input handling.
    for (QWidget *w : {static_cast<QWidget *>(edCartao), static_cast<QWidget *>(edCartaoAdicional),
                       static_cast<QWidget *>(edTel), static_cast<QWidget *>(ComboCli)})
        Keys::forceUpper(w);
    lay->addWidget(gProc);

    auto *gCli = new QGroupBox(QStringLiteral(" Cliente "), this);
    auto *vCli = new QVBoxLayout(gCli);
    lblCliente = new QLabel(gCli);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    lblTelefones = new QLabel(gCli);
    lblTelefones->setObjectName(QStringLiteral("lblTelefones"));
    vCli->addWidget(lblCliente);
    vCli->addWidget(lblTelefones);
    lay->addWidget(gCli);

    auto *gAt = new QGroupBox(QStringLiteral(" Atendente "), this);
    auto *vAt = new QVBoxLayout(gAt);
    ComboAtend = new QComboBox(gAt);
    ComboAtend->setObjectName(QStringLiteral("ComboAtend"));
    ComboAtend->setAccessibleName(QStringLiteral("Atendente"));
    ComboAtend->setEditable(true);
    ComboAtend->setInsertPolicy(QComboBox::NoInsert);
    Keys::forceUpper(ComboAtend);
    vAt->addWidget(ComboAtend);
    lay->addWidget(gAt);

    auto *row = new QHBoxLayout;
    auto *gVal = new QGroupBox(QStringLiteral(" Valor "), this);
    auto *vVal = new QVBoxLayout(gVal);
    dbValor = new NumberEdit(gVal);
    dbValor->setObjectName(QStringLiteral("dbValor"));
    dbValor->setAccessibleName(QStringLiteral("Valor"));
    dbValor->setPattern(QStringLiteral("R$ #,##0.00"));
    vVal->addWidget(dbValor);
    row->addWidget(gVal);
    auto *gPts = new QGroupBox(QStringLiteral(" Pontos "), this);
    auto *vPts = new QVBoxLayout(gPts);
    dbPontos = new QLineEdit(gPts);
    dbPontos->setObjectName(QStringLiteral("dbPontos"));
    dbPontos->setAccessibleName(QStringLiteral("Pontos"));
    dbPontos->setReadOnly(true);
    dbPontos->setAlignment(Qt::AlignRight);
    vPts->addWidget(dbPontos);
    row->addWidget(gPts);
    auto *gSaldo = new QGroupBox(QStringLiteral("Saldo de Pontos"), this);
    auto *vSaldo = new QVBoxLayout(gSaldo);
    lblPontos = new QLabel(gSaldo);
    lblPontos->setObjectName(QStringLiteral("lblPontos"));
    lblPontos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    vSaldo->addWidget(lblPontos);
    row->addWidget(gSaldo);
    lay->addLayout(row);

    auto *buttons = new QHBoxLayout;
    btConfirmar = new QPushButton(QStringLiteral("F12 - &Confirmar"), this);
    btConfirmar->setObjectName(QStringLiteral("btConfirmar"));
    btFechar = new QPushButton(QStringLiteral("ESC-&Fechar"), this);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    btNovaProcura = new QPushButton(QStringLiteral("F9-&Nova procura"), this);
    btNovaProcura->setObjectName(QStringLiteral("btNovaProcura"));
    // With autoDefault off, no button is pressed by Enter; keyPressEvent also swallows Enter.
    for (QPushButton *b : {btConfirmar, btFechar, btNovaProcura}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    lay->addLayout(buttons);
    lblConexao = new QLabel(this);
    lblConexao->setObjectName(QStringLiteral("lblConexao"));
    lblConexao->hide();
    lay->addWidget(lblConexao);

    // Chains the 11 widgets in pairs, making 10 setTabOrder calls from the card box through to
    // Nova procura.
    QWidget *order[] = {edCartao,    edCartaoAdicional, edCPF,        edTel,
                        ComboCli,    ComboAtend,        dbValor,      dbPontos,
                        btConfirmar, btFechar,          btNovaProcura};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(btConfirmar, &QPushButton::clicked, this, &QuickEntryDialog::btConfirmarClick);
    connect(btNovaProcura, &QPushButton::clicked, this, &QuickEntryDialog::btNovaProcuraClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    // The filter drives arrow-key moves between the search boxes, the name list opening on focus
    // and the points being worked out when Valor is left.
    for (QWidget *w : {static_cast<QWidget *>(edCartao), static_cast<QWidget *>(edCartaoAdicional),
                       static_cast<QWidget *>(edCPF), static_cast<QWidget *>(edTel),
                       static_cast<QWidget *>(ComboCli), static_cast<QWidget *>(dbValor)})
        w->installEventFilter(this);

    Keys::enterMovesFocus(this);
    setUpLookup();

    // Settings and attendants are read when the window opens; the customers' names come
    // after it shows, from the connection's background reader (at a million customers they
    // are tens of megabytes), and fill the list as they arrive.
    QString error;
    // A link that stopped answering is not waited for: the window opens away.
    Db::LinkWatch link(db, Db::linkWaitLimit());
    // The rate is taken only from settings that were actually read.
    bool ok = ShopSettings::read(db, &m_config);
    if (ok)
        m_reaisPorPonto = m_config.reaisPerPoint;
    QList<Choice> atendentes;
    ok = ok && PurchaseLists::attendants(db, &atendentes, &error);
    // The link watch ends before anything is shown, so only the reads themselves are bounded by
    // the wait limit.
    link.end();
    for (const Choice &a : atendentes)
        m_atendentes.append({a.text, a.code.toString()});
    // If the server could not be read and no earlier readings can stand in, the window stays with
    // m_ready false. In that state neither the names load nor does F12 do anything.
    if (!ok && !startAway()) {
        MensagemErro(MsgSemConexao, this);
        return;
    }
    // Only readings taken from the server are remembered, so a later window that starts away uses
    // live figures.
    if (ok)
        OfflineCounter::remember({true, m_config, atendentes});
    // A model that grows at its end keeps a list of many thousand names quick to fill.
    m_names = new TextListModel({BlankName}, ComboCli);
    ComboCli->setModel(m_names);
    ComboCli->setCurrentIndex(0);
    for (const auto &a : m_atendentes)
        ComboAtend->addItem(a.first);
    // No attendant is preselected, so the clerk must choose one.
    ComboAtend->setCurrentIndex(-1);
    m_ready = true;
    btNovaProcuraClick();
    // The timer is made after the first connection state may already have been shown, so
    // showConnectionState must cope with a null m_retry.
    m_retry = new QTimer(this);
    m_retry->setInterval(15000);
    connect(m_retry, &QTimer::timeout, this, &QuickEntryDialog::retryServer);
    showConnectionState();
    // Purchases left from an earlier outage go as soon as the window is up.
    if (m_counter.sending())
        QTimer::singleShot(0, this, &QuickEntryDialog::retryServer);
}

// The callback returns whether the search found a customer, which the lookup uses to decide
// whether the box is settled.
void QuickEntryDialog::setUpLookup() {
    // A box looks the customer up only after the user changed its text: the boxes the
    // window fills itself with the customer found never replace that customer.
    m_lookup = new CustomerLookup(this, [this](QWidget *box, bool) {
        runSearch(*searchKey(box));
        return m_customer.has_value();
    });
    m_lookup->setCloseButton(btFechar);
    // Each of these boxes is passed as its own line edit, so searchKey always finds a key for it.
    for (QWidget *box :
         {static_cast<QWidget *>(edCartao), static_cast<QWidget *>(edCartaoAdicional),
          static_cast<QWidget *>(edCPF), static_cast<QWidget *>(edTel)})
        m_lookup->addBox(box, static_cast<QLineEdit *>(box),
                         [this, box] { return boxEmpty(*searchKey(box)); });
    m_lookup->addBox(ComboCli, ComboCli->lineEdit(),
                     [this] { return boxEmpty(PurchaseEntry::Key::Name); });
    // A name picked from the list is the user's change, as one typed is.
    connect(ComboCli, &QComboBox::activated, m_lookup, [this] { m_lookup->markChanged(ComboCli); });
}

// The reader holds its own copy of the stop flag, so it can still read the flag after the window
// is gone.
QuickEntryDialog::~QuickEntryDialog() {
    // A read still running stops at its next row; its answer goes nowhere.
    *m_stopNames = true;
}

// Names are asked for only once, on the first show of a window that finished starting. The request
// is queued, so the window paints first.
void QuickEntryDialog::showEvent(QShowEvent *e) {
    QDialog::showEvent(e);
    if (m_ready && !m_namesAsked) {
        m_namesAsked = true;
        QMetaObject::invokeMethod(this, &QuickEntryDialog::prepareStatements, Qt::QueuedConnection);
    }
}

void QuickEntryDialog::prepareStatements() {
    // Right after the window shows, while the attendant reaches for the card: the first
    // lookup and purchase then cost what later ones do. A failure here is met again, and
    // said, by the lookup itself.
    QString error;
    m_entry.prepare(&error);
    // The names come after, on the background reader: the link is the window's first.
    loadNames();
}

// The reader fills a shared list, and the window touches it only in the finish callback. The
// task's name carries this window's address, so it is distinct from other windows' reads.
void QuickEntryDialog::loadNames() {
    // On the connection's background reader: a window opened again does not attach again.
    auto names = std::make_shared<QStringList>();
    Db::readInBackground(
        m_db, QStringLiteral("names %1").arg(quintptr(this)), this,
        [names, stop = m_stopNames](QSqlDatabase db, QString *error) {
            return PurchaseEntry::customerNames(db, names.get(), *stop, error);
        },
        [this, names](bool ok, const QString &error) {
            // A failure that the counter takes as the server being away only updates the banner;
            // any other failure is shown.
            if (!ok) {
                if (!noteServerAway())
                    ErroGeral(error, this);
                return;
            }
            addNames(*names);
        });
}

void QuickEntryDialog::addNames(const QStringList &names) {
    // Added after the blank entry: the entry chosen and the text typed stay as they are.
    m_names->append(names);
    // A list open while they arrived grows to its height, on the same entry.
    if (ComboCli->view()->isVisible())
        ComboCli->showPopup();
}

// Wraps around the five boxes: i = -1 gives the name box and i = 5 gives the card box, so Up from
// Nº Cartão reaches Nome and Down from Nome returns to Nº Cartão.
QWidget *QuickEntryDialog::searchBox(int i) const {
    QWidget *boxes[] = {edCartao, edCartaoAdicional, edCPF, edTel, ComboCli};
    return boxes[(i + 5) % 5];
}

// Returns no key for any widget that is not a search box.
std::optional<PurchaseEntry::Key> QuickEntryDialog::searchKey(const QWidget *w) const {
    using Key = PurchaseEntry::Key;
    const std::pair<const QWidget *, Key> boxes[] = {{edCartao, Key::Card},
                                                     {edCartaoAdicional, Key::AdditionalCard},
                                                     {edCPF, Key::Cpf},
                                                     {edTel, Key::Phone},
                                                     {ComboCli, Key::Name}};
    for (const auto &[box, key] : boxes)
        if (box == w)
            return key;
    return std::nullopt;
}

bool QuickEntryDialog::boxEmpty(PurchaseEntry::Key key) const {
    switch (key) {
    case PurchaseEntry::Key::Card:
        return edCartao->text().isEmpty();
    case PurchaseEntry::Key::AdditionalCard:
        return edCartaoAdicional->text().isEmpty();
    case PurchaseEntry::Key::Cpf:
        return edCPF->isBlank();
    case PurchaseEntry::Key::Phone:
        return edTel->text().isEmpty();
    case PurchaseEntry::Key::Name:
        // Trimmed, so the blank first entry of 30 spaces counts as empty.
        return ComboCli->currentText().trimmed().isEmpty();
    }
    return true;
}

bool QuickEntryDialog::eventFilter(QObject *obj, QEvent *ev) {
    auto *w = qobject_cast<QWidget *>(obj);
    if (ev->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(ev);
        // Up and Down move between the search boxes, except in the name box while its list is
        // open, where the list keeps the arrows.
        for (int i = 0; i < 5; ++i) {
            if (searchBox(i) != w)
                continue;
            if (w == ComboCli && ComboCli->view()->isVisible())
                break;
            if (ke->key() == Qt::Key_Down || ke->key() == Qt::Key_Up) {
                searchBox(ke->key() == Qt::Key_Down ? i + 1 : i - 1)->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    } else if (ev->type() == QEvent::FocusIn && w == ComboCli) {
        // Queued, so the popup opens only if the name box still has focus once the focus change is
        // done.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (ComboCli->hasFocus())
                    ComboCli->showPopup();
            },
            Qt::QueuedConnection);
    } else if (ev->type() == QEvent::FocusOut && w == dbValor) {
        const auto reason = static_cast<QFocusEvent *>(ev)->reason();
        // Focus lost to a popup or to another window does not count as leaving Valor.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            dbValorExit();
    }
    // Every event still goes on to QDialog, so the filter never consumes anything except the arrow
    // moves.
    return QDialog::eventFilter(obj, ev);
}

void QuickEntryDialog::keyPressEvent(QKeyEvent *e) {
    switch (e->key()) {
    case Qt::Key_F12:
        btConfirmarClick();
        return;
    case Qt::Key_F9:
        btNovaProcuraClick();
        return;
    // Swallowed, so Enter never reaches QDialog's own key handling.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void QuickEntryDialog::runSearch(PurchaseEntry::Key key) {
    // While away, one send attempt runs first, so a server that has come back is used for this
    // search.
    if (m_counter.away())
        retryServer();
    if (m_counter.away()) {
        offlineSearch(key);
        return;
    }
    QString typed;
    QWidget *box = nullptr;
    QString notFound;
    switch (key) {
    case PurchaseEntry::Key::Card:
        typed = edCartao->text();
        box = edCartao;
        notFound = QStringLiteral("Este Cartão não está cadastrado!");
        break;
    case PurchaseEntry::Key::AdditionalCard:
        typed = edCartaoAdicional->text();
        box = edCartaoAdicional;
        notFound = QStringLiteral("Este Cartão Adicional não está cadastrado!");
        break;
    case PurchaseEntry::Key::Cpf:
        // The CPF is searched with its mask applied.
        typed = edCPF->maskedText();
        box = edCPF;
        notFound = QStringLiteral("Este CPF não está cadastrado!");
        break;
    case PurchaseEntry::Key::Phone:
        typed = edTel->text();
        box = edTel;
        notFound = QStringLiteral("Este Telefone não está cadastrado!");
        break;
    case PurchaseEntry::Key::Name:
        typed = ComboCli->currentText();
        box = ComboCli;
        notFound = QStringLiteral("Este Cliente não está cadastrado!");
        break;
    }
    QString error;
    const auto c = m_entry.find(key, typed, &error);
    // A failure that the counter takes as the server being away falls back to the card-only
    // search; any other failure is shown.
    if (!error.isEmpty()) {
        if (noteServerAway()) {
            offlineSearch(key);
            return;
        }
        ErroGeral(error, this);
        return;
    }
    // The previous customer is dropped, so F12 cannot credit a customer the boxes no longer name.
    if (!c) {
        m_customer.reset();
        MensagemErro(notFound, this);
        box->setFocus();
        return;
    }
    showCustomer(*c);
}

void QuickEntryDialog::showCustomer(const QSqlRecord &c) {
    m_customer = c;
    // Marked settled before the boxes are filled, so the window's own text is never taken as a new
    // search.
    m_lookup->settled();
    edCartao->setText(c.value(QStringLiteral("CODCLIENTE")).toString());
    edCartaoAdicional->setText(c.value(QStringLiteral("CARTAOADICIONAL")).toString());
    const QString cpf = c.value(QStringLiteral("CPF")).toString();
    edCPF->setText(cpf.isEmpty() ? QString() : cpf);
    edTel->setText(c.value(QStringLiteral("TELRES")).toString());
    const QString nome = c.value(QStringLiteral("CLIENTE")).toString();
    // When the name is not in the list, for example before the names have arrived, it is shown as
    // edited text instead.
    const int idx = ComboCli->findText(nome, Qt::MatchExactly);
    if (idx >= 0)
        ComboCli->setCurrentIndex(idx);
    else
        ComboCli->setEditText(nome);
    lblCliente->setText(nome);
    lblTelefones->setText(QStringLiteral("Tels.: ") + c.value(QStringLiteral("TELRES")).toString() +
                          QStringLiteral("  ") + c.value(QStringLiteral("TELCOM")).toString() +
                          QStringLiteral("  ") + c.value(QStringLiteral("TELCELULAR")).toString());
    const QString balance = Formats::formatFloat(c.value(QStringLiteral("PONTOS")).toDouble(),
                                                 QStringLiteral("###,##0.00"));
    // The expiry notice is added only when points have a validity.
    lblPontos->setText(
        m_config.pointsValidityMonths > 0
            ? Expiry::withNotice(m_db, c.value(QStringLiteral("CODCLIENTE")).toInt(), balance)
            : balance);
    ComboAtend->setFocus(Qt::OtherFocusReason);
    // The attendant list opens only once the window is on screen.
    if (isVisible())
        ComboAtend->showPopup();
}

bool QuickEntryDialog::dbValorExit() {
    QVariant valor;
    if (!dbValor->check(&valor))
        return false;
    // Points stay 0 when the rate is not configured; confirmation then stops at its own check.
    m_pontos = PointsRule::configured(m_reaisPorPonto)
                   ? PointsRule::quickEntry(valor.toDouble(), m_reaisPorPonto)
                   : 0;
    dbPontos->setText(Formats::formatFloat(m_pontos, QStringLiteral(",0.00;-,0.00")));
    return true;
}

void QuickEntryDialog::btConfirmarClick() {
    if (!m_ready)
        return;
    // While away, the server is tried again first, so the purchase goes straight to it when it is
    // back.
    if (m_counter.away())
        retryServer();
    // A search box changed and not yet left is looked up first: the customer credited
    // is the one its text names.
    if (!m_lookup->settle())
        return;
    // The points follow the value even when F12 is pressed without leaving Valor.
    if (!dbValorExit())
        return;
    if (!m_customer) {
        MensagemErro(QStringLiteral("Procure o cliente antes de confirmar a compra!"), this);
        edCartao->setFocus();
        return;
    }
    if (ComboAtend->currentText().isEmpty()) {
        MensagemErro(QStringLiteral("Preencha o campo ATENDENTE!"), this);
        ComboAtend->setFocus();
        return;
    }
    QString codFunc;
    bool found = false;
    // The attendant box is editable, so its text is matched exactly against the names read, and
    // typed text that names no attendant is refused.
    for (const auto &a : m_atendentes)
        if (a.first == ComboAtend->currentText()) {
            codFunc = a.second;
            found = true;
            break;
        }
    if (!found) {
        MensagemErro(QStringLiteral("Este atendente não está cadastrado!"), this);
        ComboAtend->setFocus();
        return;
    }
    if (dbValor->value() == 0) {
        MensagemErro(QStringLiteral("Preencha o VALOR da venda!"), this);
        dbValor->setFocus();
        return;
    }
    if (!PointsRule::configured(m_reaisPorPonto)) {
        MensagemErro(PointsRule::NotConfiguredMessage, this);
        return;
    }
    // Declining the confirmation still clears the form below. A failed write, by contrast, returns
    // early and keeps the form filled.
    if (Confirma(QStringLiteral("Confirma a inclusão dos pontos?"), this)) {
        PurchaseEntry::Purchase p;
        p.codCliente = m_customer->value(QStringLiteral("CODCLIENTE")).toInt();
        p.codFunc = codFunc;
        p.valor = dbValor->value();
        p.pontos = m_pontos;
        p.when = QDateTime::currentDateTime();
        p.expires = Expiry::dateFor(p.when.date(), m_config.pointsValidityMonths);
        double balance = 0;
        QString error;
        const auto outcome = m_counter.confirm(p, &balance, &error);
        showConnectionState();
        if (outcome == OfflineCounter::Outcome::Failed) {
            ErroGeral(error, this);
            return;
        }
        if (m_config.printVoucher) {
            // A voucher that cannot be printed is reported by the printing itself; the
            // purchase stays stored.
            VoucherData v =
                purchaseVoucher(m_config, {lblCliente->text(), edCartao->text(), p.pontos, balance},
                                p.when, VoucherSource::QuickEntry);
            // A purchase kept on the workstation gets a voucher without the name or balance. Only
            // a purchase sent to the server gets the expiry line.
            if (outcome == OfflineCounter::Outcome::Kept)
                keptVoucher(v);
            else
                v.expiryLine = Expiry::voucherLine(m_db, m_config.pointsValidityMonths,
                                                   p.codCliente, p.when.date());
            ImprimeFilipeta(v, outputForType(m_config.printerType), m_workstation, this);
        }
    }
    btNovaProcuraClick();
}

void QuickEntryDialog::btNovaProcuraClick() {
    edCartao->clear();
    edCartaoAdicional->clear();
    edCPF->clear();
    edTel->clear();
    // Index 0 is the blank entry; the edit text is then cleared as well.
    ComboCli->setCurrentIndex(0);
    ComboCli->setEditText(QString());
    lblCliente->clear();
    lblTelefones->clear();
    lblPontos->clear();
    ComboAtend->setCurrentIndex(-1);
    dbValor->setValue(0);
    m_pontos = 0;
    dbPontos->setText(Formats::formatFloat(0, QStringLiteral(",0.00;-,0.00")));
    m_customer.reset();
    // Marked settled after clearing, so the emptied boxes do not count as the user's changes.
    m_lookup->settled();
    edCartao->setFocus();
}

// Falls back to the remembered readings only when the counter takes the server as away. Without
// valid readings, the window cannot start.
bool QuickEntryDialog::startAway() {
    // The settings row gives no error of its own: the counter asks the server itself.
    if (!noteServerAway() && (m_counter.retry() || !m_counter.away()))
        return false;
    const OfflineCounter::Readings last = OfflineCounter::lastReadings();
    if (!last.valid)
        return false;
    m_config = last.config;
    m_reaisPorPonto = m_config.reaisPerPoint;
    m_atendentes.clear();
    for (const Choice &a : last.attendants)
        m_atendentes.append({a.text, a.code.toString()});
    return true;
}

// Returns true only when the counter counts the failure as the server being away, and refreshes
// the banner in that case.
bool QuickEntryDialog::noteServerAway() {
    if (!m_counter.noteFailure())
        return false;
    showConnectionState();
    return true;
}

void QuickEntryDialog::offlineSearch(PurchaseEntry::Key key) {
    if (key != PurchaseEntry::Key::Card) {
        MensagemInfo(QStringLiteral("Sem conexão com o servidor: procure pelo Nº do cartão. O "
                                    "cliente será conferido quando a conexão voltar."),
                     this);
        edCartao->setFocus();
        return;
    }
    // The card is all the workstation can check alone: a number written as typed.
    const QString typed = edCartao->text();
    bool ok = false;
    const int code = typed.toInt(&ok);
    if (!ok || code <= 0 || QString::number(code) != typed) {
        m_customer.reset();
        MensagemErro(QStringLiteral("Este Cartão não está cadastrado!"), this);
        edCartao->setFocus();
        return;
    }
    // The record holds only CODCLIENTE, so the other boxes and labels that showCustomer fills come
    // out empty until the lines below.
    QSqlRecord card;
    card.append(QSqlField(QStringLiteral("CODCLIENTE"), QMetaType(QMetaType::Int)));
    card.setValue(0, code);
    showCustomer(card);
    const QString later = QStringLiteral("O cliente será conferido quando a conexão voltar.");
    lblCliente->setText(later);
    lblPontos->setText(later);
}

void QuickEntryDialog::retryServer() {
    PendingPurchases::Outcome sent;
    // Each attempt sends a slice and reports how many purchases went in sent.
    m_counter.retry(&sent);
    showConnectionState();
    // The rest goes a slice at a time between the clerk's actions.
    if (sent.sent > 0 && m_counter.sending())
        QTimer::singleShot(100, this, &QuickEntryDialog::retryServer);
}

void QuickEntryDialog::showConnectionState() {
    const bool away = m_counter.away();
    const bool sending = !away && m_counter.sending();
    if (away || sending)
        lblConexao->setText(
            (away ? QStringLiteral(
                        "Sem conexão com o servidor — compras guardadas nesta estação: %1")
                  : QStringLiteral("Enviando ao servidor as compras guardadas nesta estação: %1"))
                .arg(std::max(0, m_counter.kept())));
    lblConexao->setVisible(away || sending);
    // During construction, startAway can reach this before m_retry exists.
    if (!m_retry)
        return;
    // The timer runs only while the server is away or purchases are waiting to be sent, and
    // starting it again does not reset it.
    if ((away || sending) && !m_retry->isActive())
        m_retry->start();
    else if (!away && !sending)
        m_retry->stop();
}

void QuickEntryDialog::keptVoucher(VoucherData &v) const {
    // Neither the name nor the balance is known at the workstation.
    v.customerName.clear();
    v.balanceNote = QStringLiteral("Pontos serão somados ao saldo quando a conexão voltar");
}
