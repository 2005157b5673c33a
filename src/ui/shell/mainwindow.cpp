/*
 * Builds the program's main window: a menu bar generated from the ordered menuItems table, a
 * toolbar of three buttons, a logo behind an MDI area, and the routing from menu entries to
 * handlers. buildMenu turns each table row into a QAction kept in m_items under its MenuEntry, and
 * every leaf's click goes through trigger, which refuses disabled actions and runs the function
 * registered with setHandler. Enabled state comes from applyUser, through Rights::apply, or is
 * cleared by enterContingency. Child windows open through openChild or runModal, which keep one
 * window per kind in m_open; its QPointer values turn null when a window is deleted, so that kind
 * can open again.
 */
#include "ui/shell/mainwindow.h"

#include "foundation/installation.h"
#include "ui/kit/busycursor.h"
#include "ui/kit/manualopener.h"
#include "ui/kit/messageboxes.h"
#include "ui/kit/scaling.h"
#include "ui/shell/menukeys.h"
#include "ui/shell/programicon.h"
#include "ui/shell/rights.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// One table row: level 1 sits on the menu bar and each higher level nests one step deeper; tag is
// stored on the action under Rights::TagProperty, and name becomes its objectName.
struct MenuItem {
    MenuEntry entry;
    int level;
    const char *caption;
    int tag;
    const char *name; // objectName
};

// The whole menu in order; level 4 are the items under "Vendas". Each caption marks its Alt
// letter with '&', one letter per menu; a new item is one line here, with its letter.
const MenuItem menuItems[] = {
    {MenuEntry::Registers, 1, "&Cadastros", 10, "Cadastros1"},
    {MenuEntry::Attendants, 2, "&Atendentes", 1000, "Atendentes1"},
    {MenuEntry::Gifts, 2, "&Brindes", 1001, "Brindes1"},
    {MenuEntry::Customers, 2, "&Clientes", 1002, "Clientes1"},
    {MenuEntry::SalaryRanges, 2, "&Faixas Salariais", 1003, "FaixasSalariais1"},
    {MenuEntry::Products, 2, "&Produtos / Serviços", 1004, "ProdutosServios1"},
    {MenuEntry::Professions, 2, "Pr&ofissões", 1005, "Profisses1"},
    {MenuEntry::FootballTeams, 2, "&Times de Futebol", 1006, "imesdeFutebol1"},
    {MenuEntry::Users, 2, "&Usuários", 1007, "Usurios1"},
    {MenuEntry::Tools, 1, "&Ferramentas", 20, "Ferramentas1"},
    {MenuEntry::Calendar, 2, "&Calendário", 2000, "Calendario1"},
    {MenuEntry::Calculator, 2, "Ca&lculadora", 2001, "Calculadora1"},
    {MenuEntry::RegionalSettings, 2, "Configurações &Regionais", 2002, "ConfiguraesRegionais1"},
    {MenuEntry::Manual, 2, "&Manual de Operação", 2003, "ManualdeOperao1"},
    {MenuEntry::About, 2, "&Sobre o Programa", 2005, "SobreoPrograma1"},
    {MenuEntry::Management, 1, "&Gerência", 30, "Gerncia1"},
    {MenuEntry::StatusUpdate, 2, "&Atualiza Status dos Clientes", 3000,
     "AtualizaStatusdosClientes1"},
    {MenuEntry::CancelPoints, 2, "&Cancelar Pontos", 3001, "CancelarPontos1"},
    {MenuEntry::PendingPurchases, 2, "C&ompras pendentes", 3009, "Compraspendentes1"},
    {MenuEntry::PrintSettings, 2, "Configurações de &impressão", 3002, "Configuraesdeimpresso1"},
    {MenuEntry::SystemSettings, 2, "Configurações do &Sistema", 3003, "ConfiguraesdoSistema1"},
    {MenuEntry::CreditDebitPoints, 2, "Creditar / &Debitar Pontos", 3004, "CreditarDebitarPontos1"},
    {MenuEntry::ExportEmails, 2, "&Exportar E-mail´s", 3005, "ExportarEmails1"},
    {MenuEntry::ExportCustomers, 2, "E&xportar dados de clientes", 0, "Exportardadosdeclientes1"},
    {MenuEntry::ImportReceipts, 2, "Importar &notas fiscais", 3008, "Importarnotasfiscais1"},
    {MenuEntry::ProgrammePanel, 2, "&Painel do programa", 3007, "Paineldoprograma1"},
    {MenuEntry::Reports, 2, "&Relatórios", 3006, "Relatrios1"},
    {MenuEntry::Birthdays, 3, "&Aniversariantes", 300600, "Aniversariantes1"},
    {MenuEntry::RedeemedGifts, 3, "&Brindes Resgatados", 300601, "BrindesResgatados1"},
    {MenuEntry::NewCustomers, 3, "&Clientes Novos", 300602, "ClientesNovos1"},
    {MenuEntry::InactiveCustomers, 3, "Clientes &Inativos", 300603, "ClientesInativos1"},
    {MenuEntry::PointsMovements, 3, "&Pontos Creditados / Debitados", 300604,
     "PontosCreditadosDebitados1"},
    {MenuEntry::PointsToExpire, 3, "Pon&tos a vencer", 300608, "Pontosavencer1"},
    {MenuEntry::Ranking, 3, "&Ranking de Clientes", 300605, "RankingdeClientes1"},
    {MenuEntry::PrivacyRegister, 3, "R&egistro de privacidade", 300607, "Registrodeprivacidade1"},
    {MenuEntry::Sales, 3, "&Vendas", 300606, "Vendas1"},
    {MenuEntry::SalesByValue, 4, "&Vendas :: Por valor", 0, "VendasProdutosServios1"},
    {MenuEntry::SalesByProduct, 4, "Vendas :: &Produtos/Serviços", 0, "VendasProdutosServios2"},
    {MenuEntry::Exit, 1, "&Sair", 40, "Sair1"},
};
} // namespace

namespace {
// Declared here because the focus handler in the constructor calls it before its definition near
// the end of the file.
void focusFirstField(QWidget *w, QWidget *chosen);
} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FormLumivar"));
    ProgramIcon::install();
    setWindowTitle(QStringLiteral("Lumivar - Gestão de Programa de Fidelidade!"));
    // No maximize hint is listed, so the frame shows no maximize button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("AreaFilhas"));
    m_area->setBackground(Qt::white);
    setCentralWidget(m_area);
    // A child window's frame never keeps the keyboard (it takes it when the window comes
    // back on top of one that closed): its field does, so Esc and its keys go on working.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Reacts only when the frame of one of this area's own child windows takes focus, not any
        // other widget.
        auto *sub = qobject_cast<QMdiSubWindow *>(now);
        if (!sub || sub->mdiArea() != m_area)
            return;
        // Deferred to the next event-loop turn so the focus change has settled; with sub as
        // context, Qt drops the call if the frame is deleted first.
        QTimer::singleShot(0, sub, [sub] {
            // Rechecked because by then focus may have moved on, or the window may have been
            // minimized.
            if (sub->hasFocus() && sub->widget() && !sub->isMinimized())
                focusFirstField(sub->widget(), sub->widget()->focusWidget());
        });
    });

    // The logo sits behind the child windows, centred at its own size.
    const QString logoPath = Installation::logo();
    // A missing or unreadable logo file leaves Logo null and the area plain white.
    if (QFileInfo::exists(logoPath)) {
        QImageReader reader(logoPath);
        const QImage img = reader.read();
        if (!img.isNull()) {
            Logo = new QLabel(m_area->viewport());
            Logo->setObjectName(QStringLiteral("Logo"));
            Logo->setPixmap(QPixmap::fromImage(img));
            Logo->setAlignment(Qt::AlignCenter);
            // Clicks pass through the label to the area beneath it.
            Logo->setAttribute(Qt::WA_TransparentForMouseEvents);
            // A layout on the viewport keeps the label filling it, so the centred image stays
            // centred as the area resizes.
            auto *lay = new QVBoxLayout(m_area->viewport());
            lay->setContentsMargins(0, 0, 0, 0);
            lay->addWidget(Logo);
            // Sent to the bottom of the viewport's children, under the child windows added later.
            Logo->lower();
        }
    }

    // The toolbar must exist before btClientes is disabled below; the menu must exist before
    // MenuKeys receives the menu bar.
    buildToolbar();
    buildMenu();
    new MenuKeys(this, menuBar(), m_area);
    // Until a user signs in.
    btClientes->setEnabled(false);
    Scaling::apply(this);

    // Exit gets its handler here, so leaving works before sign-in and in contingency; trigger
    // reports any entry still without a handler as unavailable.
    setHandler(MenuEntry::Exit, [this] { Sair1Click(); });
    // One place for the help key: it reaches every window, modal ones included.
    qApp->installEventFilter(new ManualOpener::HelpKey(this));
}

MainWindow::~MainWindow() = default;

void MainWindow::buildToolbar() {
    Barra = new QToolBar(QStringLiteral("Barra"), this);
    Barra->setObjectName(QStringLiteral("Barra"));
    Barra->setMovable(false);
    Barra->setIconSize(QSize(32, 32));
    Barra->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Barra->setStyleSheet(QStringLiteral("QToolBar { background: silver; border: 0; }"));
    addToolBar(Qt::TopToolBarArea, Barra);

    // Each button shows only its standard style icon at 32x32; its text serves as the accessible
    // name.
    auto makeButton = [this](const char *name, const QString &text, const QString &tip,
                             QStyle::StandardPixmap icon) {
        auto *b = new QToolButton(Barra);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(tip);
        b->setAccessibleName(text);
        b->setIcon(style()->standardIcon(icon));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        Barra->addWidget(b);
        return b;
    };
    // The buttons take no focus: each tooltip names the key that does the same.
    btClientes =
        makeButton("btClientes", QStringLiteral("Clientes"),
                   QStringLiteral("Cadastro de Clientes (Alt+C, C)"), QStyle::SP_DirHomeIcon);
    Barra->addSeparator();
    btLanc = makeButton("btLanc", QStringLiteral("Lançamento rápido de compras"),
                        QStringLiteral("Lançamento rápido de compras (Ctrl+L)"),
                        QStyle::SP_FileDialogNewFolder);
    Barra->addSeparator();
    btFechar =
        makeButton("btFechar", QStringLiteral("Sair"),
                   QStringLiteral("Finalizar o programa (Alt+S)"), QStyle::SP_DialogCloseButton);
    // Ctrl+L does what btLanc does, while the button is there to press.
    auto *quickEntryKey = new QAction(this);
    quickEntryKey->setObjectName(QStringLiteral("atalhoLanc"));
    quickEntryKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    addAction(quickEntryKey);
    connect(quickEntryKey, &QAction::triggered, this, [this] {
        // isVisibleTo is false while hideToolbarWhileOpen has hidden Barra, so Ctrl+L also does
        // nothing then, as it does while the button is disabled.
        if (btLanc->isVisibleTo(this) && btLanc->isEnabled())
            btLanc->click();
    });
    // Goes through trigger, so the button behaves as the Customers menu item does, including its
    // rights check and its message when no handler is set.
    connect(btClientes, &QToolButton::clicked, this, [this] { trigger(MenuEntry::Customers); });
    // QuickEntry has no menu action, so it bypasses trigger; with no handler registered, the click
    // does nothing and shows no message.
    connect(btLanc, &QToolButton::clicked, this, [this] {
        if (auto h = m_handlers.value(MenuEntry::QuickEntry))
            h();
    });
    connect(btFechar, &QToolButton::clicked, this, [this] { Sair1Click(); });
}

void MainWindow::buildMenu() {
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuBar"));
    // menus[L] holds the most recent submenu created at level L; index 0 stays unused and levels
    // reach 4, so a level-4 row hangs under menus[3].
    QMenu *menus[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    // Relies on the table order: each row is at most one level deeper than the row before it, so
    // menus[level - 1] was already filled by an earlier row.
    for (const MenuItem &e : menuItems) {
        const QString caption = QString::fromUtf8(e.caption);
        const QString name = QString::fromLatin1(e.name);
        QAction *action = nullptr;
        // An item is a submenu when the next entry is one level deeper.
        const MenuItem *next = &e + 1;
        // Example: "Relatórios" (level 2) is followed by "Aniversariantes" (level 3), so it
        // becomes a submenu of Gerência stored in menus[2]; "Sair" is last, so it becomes a plain
        // action on the bar.
        const bool hasChildren = next < std::end(menuItems) && next->level == e.level + 1;
        if (e.level == 1) {
            if (hasChildren) {
                menus[1] = bar->addMenu(caption);
                action = menus[1]->menuAction();
            } else {
                action = bar->addAction(caption);
            }
        } else {
            QMenu *parentMenu = menus[e.level - 1];
            if (hasChildren) {
                menus[e.level] = parentMenu->addMenu(caption);
                action = menus[e.level]->menuAction();
            } else {
                action = parentMenu->addAction(caption);
            }
        }
        // A submenu gets its own objectName as well, the item's name with "Menu" appended.
        if (action->menu())
            action->menu()->setObjectName(name + QStringLiteral("Menu"));
        action->setObjectName(name);
        action->setProperty(Rights::TagProperty, e.tag);
        // Submenu actions are stored too, so Rights::apply and enterContingency can disable whole
        // branches through the same map.
        m_items.insert(e.entry, action);
        // Only leaves are connected; a submenu's action just opens the submenu.
        if (!hasChildren)
            connect(action, &QAction::triggered, this, [this, entry = e.entry] { trigger(entry); });
    }
}

QList<MenuEntry> MainWindow::leafEntries() {
    QList<MenuEntry> r;
    for (const MenuItem *e = std::begin(menuItems); e != std::end(menuItems); ++e) {
        const MenuItem *next = e + 1;
        // A row is a leaf when it is the last row or the next row is not deeper. Example:
        // "Usuários" (2) followed by "Ferramentas" (1) is a leaf; "Cadastros" (1) followed by
        // "Atendentes" (2) is not.
        if (next == std::end(menuItems) || next->level <= e->level)
            r << e->entry;
    }
    return r;
}

QList<MenuEntry> MainWindow::entries() {
    QList<MenuEntry> r;
    for (const MenuItem &e : menuItems)
        r << e.entry;
    return r;
}

namespace {
// Linear search returning the first row for entry; QuickEntry has no row, so callers get nullptr
// and return empty strings.
const MenuItem *findItem(MenuEntry entry) {
    for (const MenuItem &e : menuItems)
        if (e.entry == entry)
            return &e;
    return nullptr;
}
} // namespace

QString MainWindow::caption(MenuEntry entry) {
    // Example: "Pr&ofissões" becomes "Profissões".
    return plainCaption(menuText(entry));
}

QString MainWindow::menuText(MenuEntry entry) {
    const MenuItem *e = findItem(entry);
    return e ? QString::fromUtf8(e->caption) : QString();
}

QString MainWindow::plainCaption(const QString &menuText) {
    // Works on a copy and removes every '&' in the text, not only the first.
    return QString(menuText).remove(u'&');
}

QString MainWindow::itemName(MenuEntry entry) {
    const MenuItem *e = findItem(entry);
    return e ? QString::fromLatin1(e->name) : QString();
}

QAction *MainWindow::menuItem(MenuEntry entry) const {
    return m_items.value(entry);
}

QAction *MainWindow::menuItem(const QString &name) const {
    // Linear scan over m_items, so submenu actions (such as "Relatrios1") can match as well as
    // leaves.
    for (QAction *a : m_items)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void MainWindow::setHandler(MenuEntry entry, std::function<void()> handler) {
    // A later call for the same entry replaces the earlier handler.
    m_handlers.insert(entry, std::move(handler));
}

bool MainWindow::hasHandler(MenuEntry entry) const {
    // A missing key yields an empty std::function, which converts to false.
    return bool(m_handlers.value(entry));
}

bool MainWindow::trigger(MenuEntry entry) {
    // Null for QuickEntry, which has no action, so the enabled check is skipped for it.
    QAction *a = m_items.value(entry);
    if (a && !a->isEnabled())
        return false;
    const auto h = m_handlers.value(entry);
    if (!h) {
        RotinasGerais::MensagemInfo(
            QStringLiteral("Esta função ainda não está disponível nesta versão."), this);
        return false;
    }
    h();
    return true;
}

bool MainWindow::trigger(const QString &name) {
    // Returns the result for the first action, in map order, whose objectName matches; an unknown
    // name returns false with no message.
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        if (it.value()->objectName() == name)
            return trigger(it.key());
    return false;
}

void MainWindow::applyUser(const Login::SignedIn &user) {
    CodUserAtual = user.code;
    m_rights = user.rights;
    // Each action's enabled state is decided by the user's rights through the tag set in
    // buildMenu.
    Rights::apply(menuBar(), user.rights);
    // The Customers action always exists because it is built from the table, so the button simply
    // mirrors it after the rights have been applied.
    btClientes->setEnabled(menuItem(MenuEntry::Customers)->isEnabled());
    Barra->setVisible(true);
}

void MainWindow::enterContingency() {
    setWindowTitle(windowTitle() + QStringLiteral(" (contingência: sem conexão com o servidor)"));
    // Disables every stored action except Exit, submenu actions included, so trigger refuses them
    // all; the toolbar's quick entry stays usable through btLanc.
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        if (it.key() != MenuEntry::Exit)
            it.value()->setEnabled(false);
    btClientes->setEnabled(false);
    btLanc->setEnabled(true);
}

QWidget *MainWindow::openWindow(const QString &kind) const {
    // Null once the window of that kind has been deleted, because m_open holds QPointers.
    return m_open.value(kind);
}

void MainWindow::hideToolbarWhileOpen(QObject *window) {
    // Only the first of several overlapping windows saves whether Barra was shown and hides it.
    // Example: two windows open, the count goes 0→1 (save, hide), then 1→2; closing them goes 2→1
    // (still hidden), then 1→0 (restore).
    if (m_toolbarHidden++ == 0) {
        m_toolbarWasVisible = !Barra->isHidden();
        Barra->setVisible(false);
    }
    // Runs when the window is destroyed, which WA_DeleteOnClose in openChild and the delete in
    // runModal both bring about.
    connect(window, &QObject::destroyed, this, [this] {
        if (--m_toolbarHidden == 0)
            Barra->setVisible(m_toolbarWasVisible);
    });
}

bool MainWindow::childFreeFor(const QString &kind, const QString &owner) {
    QWidget *w = m_open.value(kind);
    const QString current = w ? w->property("childOwner").toString() : QString();
    // Free when no window of the kind is open, when it was opened without an owner, or when it
    // belongs to the same owner. Example: with the window open for "123", asking for "456" shows
    // the message and returns false.
    if (!w || current.isEmpty() || current == owner)
        return true;
    RotinasGerais::MensagemInfo(QStringLiteral("A janela \"%1\" está aberta para o cliente %2. "
                                               "Feche-a antes de abri-la para outro cliente.")
                                    .arg(w->windowTitle(), current),
                                this);
    return false;
}

namespace {
// A window starts in the field it chose, while it was built or as it was shown, otherwise in
// the first of its Tab order, so that what is typed at once lands there.
void focusFirstField(QWidget *w, QWidget *chosen) {
    // The window's own choice wins only if it is still visible within w and enabled.
    QWidget *field = chosen && chosen->isVisibleTo(w) && chosen->isEnabled() ? chosen : nullptr;
    // Without such a choice, focus that already sits inside w is left where it is, so the user's
    // place survives the frame regaining focus.
    if (!field) {
        QWidget *now = QApplication::focusWidget();
        if (now && now != w && w->isAncestorOf(now))
            return;
    }
    // Walks the focus chain from w until it wraps back to w, taking the first descendant that
    // accepts Tab focus and is visible and enabled; if none does, w itself gets the focus.
    for (QWidget *c = w->nextInFocusChain(); !field && c && c != w; c = c->nextInFocusChain())
        if (w->isAncestorOf(c) && (c->focusPolicy() & Qt::TabFocus) && c->isVisibleTo(w) &&
            c->isEnabled())
            field = c;
    (field ? field : w)->setFocus(Qt::OtherFocusReason);
}
} // namespace

QWidget *MainWindow::openChild(const QString &kind, const std::function<QWidget *()> &create,
                               Options options) {
    // Checked first, so a window open for another owner is neither raised nor replaced.
    if (!childFreeFor(kind, options.owner))
        return nullptr;
    // An existing window of this kind is brought forward and maximized instead of a second one
    // being built.
    if (QWidget *w = m_open.value(kind)) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget())) {
            m_area->setActiveSubWindow(sub);
            sub->showMaximized();
        }
        w->raise();
        w->activateWindow();
        return w;
    }
    // A window may read a large selection as it opens.
    QWidget *w = BusyCursor::during(create);
    // A failed create records nothing, so a later call tries again.
    if (!w)
        return nullptr;
    // Closing destroys the widget, which nulls its m_open entry and fires the toolbar counter's
    // destroyed connection.
    w->setAttribute(Qt::WA_DeleteOnClose);
    // Read back by childFreeFor on later calls for this kind.
    w->setProperty("childOwner", options.owner);
    m_open.insert(kind, w);
    if (options.hideToolbar)
        hideToolbarWhileOpen(w);
    // The field the window chose while it was built; moving it into the area forgets it.
    const QPointer<QWidget> chosen = w->focusWidget();
    QMdiSubWindow *sub = m_area->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // If the widget is destroyed by its own code, its frame closes with it; with sub as context,
    // the connection is dropped if the frame goes first.
    connect(w, &QObject::destroyed, sub, [sub] { sub->close(); });
    sub->showMaximized();
    focusFirstField(w, chosen);
    return w;
}

int MainWindow::runModal(const QString &kind, const std::function<QDialog *()> &create,
                         Options options) {
    // Unlike openChild, an open dialog of this kind is not brought forward and the owner is not
    // checked; -1 also means that create returned null.
    if (m_open.value(kind))
        return -1;
    QDialog *d = BusyCursor::during(create);
    if (!d)
        return -1;
    m_open.insert(kind, d);
    if (options.hideToolbar)
        hideToolbarWhileOpen(d);
    // exec runs a nested event loop and returns only when the dialog ends.
    const int r = d->exec();
    // Deleting the dialog emits destroyed, which nulls its m_open entry and restores the toolbar
    // counter if the dialog hid it.
    delete d;
    return r;
}

void MainWindow::Sair1Click() {
    if (RotinasGerais::Confirma(QStringLiteral("Deseja sair do sistema?"), this)) {
        // Child windows are closed before the event loop is told to exit; the program ends only on
        // confirmation.
        m_area->closeAllSubWindows();
        QApplication::exit(0);
    }
}

void MainWindow::closeEvent(QCloseEvent *e) {
    // Closing the frame ends the program without asking; open edits are discarded.
    e->accept();
    QApplication::exit(0);
}
