/*
 * Builds the program's main frame: an MDI area with the installation's logo behind it, a
 * three-button toolbar, and a menu bar generated from the ordered menuEntries table. Every menu
 * leaf and the clients button go through trigger, which runs the handler registered by name with
 * setHandler and shows a notice when none exists. openChild and runModal keep one window per kind
 * in m_open: an open child is reused rather than created again, and childFreeFor refuses a child
 * already open for a different owner. A file-level pointer holds the last frame constructed, so
 * FormLumivar and ToolbarHider can reach it.
 */
#include "tformlumivar.h"

#include "common/rotinasgerais.h"
#include "installation.h"
#include "rights.h"
#include "scaling.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Set by the constructor and cleared by the destructor only while it still points at that
// instance, so the last frame constructed is the one found.
TFormLumivar *mainWindow = nullptr;

// One row of the menu table: nesting depth, shown text, rights tag stored as the "Tag" property,
// and object name.
struct MenuEntry {
    int level;
    const char *caption;
    int tag;
    const char *name; // objectName; the handler is name + "Click"
};

// The whole menu in order; level 4 are the items under "Vendas".
const MenuEntry menuEntries[] = {
    {1, "Cadastros", 10, "Cadastros1"},
    {2, "Atendentes", 1000, "Atendentes1"},
    {2, "Brindes", 1001, "Brindes1"},
    {2, "Clientes", 1002, "Clientes1"},
    {2, "Faixas Salariais", 1003, "FaixasSalariais1"},
    {2, "Produtos / Serviços", 1004, "ProdutosServios1"},
    {2, "Profissões", 1005, "Profisses1"},
    {2, "Times de Futebol", 1006, "imesdeFutebol1"},
    {2, "Usuários", 1007, "Usurios1"},
    {1, "Ferramentas", 20, "Ferramentas1"},
    {2, "Calendário", 2000, "Calendario1"},
    {2, "Calculadora", 2001, "Calculadora1"},
    {2, "Configurações Regionais", 2002, "ConfiguraesRegionais1"},
    {2, "Manual de Operação", 2003, "ManualdeOperao1"},
    {2, "Sobre o Programa", 2005, "SobreoPrograma1"},
    {1, "Gerência", 30, "Gerncia1"},
    {2, "Atualiza Status dos Clientes", 3000, "AtualizaStatusdosClientes1"},
    {2, "Cancelar Pontos", 3001, "CancelarPontos1"},
    {2, "Configurações de impressão", 3002, "Configuraesdeimpresso1"},
    {2, "Configurações do Sistema", 3003, "ConfiguraesdoSistema1"},
    {2, "Creditar / Debitar Pontos", 3004, "CreditarDebitarPontos1"},
    {2, "Exportar E-mail´s", 3005, "ExportarEmails1"},
    {2, "Exportar dados de clientes", 0, "Exportardadosdeclientes1"},
    {2, "Painel do programa", 3007, "Paineldoprograma1"},
    {2, "Relatórios", 3006, "Relatrios1"},
    {3, "Aniversariantes", 300600, "Aniversariantes1"},
    {3, "Brindes Resgatados", 300601, "BrindesResgatados1"},
    {3, "Clientes Novos", 300602, "ClientesNovos1"},
    {3, "Clientes Inativos", 300603, "ClientesInativos1"},
    {3, "Pontos Creditados / Debitados", 300604, "PontosCreditadosDebitados1"},
    {3, "Ranking de Clientes", 300605, "RankingdeClientes1"},
    {3, "Vendas", 300606, "Vendas1"},
    {4, "Vendas :: Por valor", 0, "VendasProdutosServios1"},
    {4, "Vendas :: Produtos/Serviços", 0, "VendasProdutosServios2"},
    {1, "Sair", 40, "Sair1"},
};
} // namespace

TFormLumivar *FormLumivar() {
    return mainWindow;
}

TFormLumivar::TFormLumivar(QWidget *parent) : QMainWindow(parent) {
    mainWindow = this;
    setObjectName(QStringLiteral("FormLumivar"));
    setWindowTitle(QStringLiteral("Lumivar - Gestão de Programa de Fidelidade!"));
    // With no maximize hint, the frame offers only minimize and close.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("AreaFilhas"));
    m_area->setBackground(Qt::white);
    setCentralWidget(m_area);

    // The logo sits behind the child windows, centred at its own size.
    const QString logoPath = Installation::logo();
    // When the file is missing or unreadable, no label is created and the area stays plain white.
    if (QFileInfo::exists(logoPath)) {
        QImageReader reader(logoPath);
        const QImage img = reader.read();
        if (!img.isNull()) {
            Logo = new QLabel(m_area->viewport());
            Logo->setObjectName(QStringLiteral("Logo"));
            Logo->setPixmap(QPixmap::fromImage(img));
            Logo->setAlignment(Qt::AlignCenter);
            // Clicks pass through the logo to the area beneath it.
            Logo->setAttribute(Qt::WA_TransparentForMouseEvents);
            // The layout keeps the label filling the viewport and centred as the area resizes;
            // lower() stacks it beneath the sub-windows, which share the viewport as parent.
            auto *lay = new QVBoxLayout(m_area->viewport());
            lay->setContentsMargins(0, 0, 0, 0);
            lay->addWidget(Logo);
            Logo->lower();
        }
    }

    buildToolbar();
    buildMenu();
    Scaling::apply(this);

    // Only the exit item gets a handler here; every other name stays without one until setHandler
    // is called, and trigger reports it as unavailable.
    setHandler(QStringLiteral("Sair1"), [this] { Sair1Click(); });
}

TFormLumivar::~TFormLumivar() {
    if (mainWindow == this)
        mainWindow = nullptr;
}

void TFormLumivar::buildToolbar() {
    Barra = new QToolBar(QStringLiteral("Barra"), this);
    Barra->setObjectName(QStringLiteral("Barra"));
    Barra->setMovable(false);
    Barra->setIconSize(QSize(32, 32));
    Barra->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Barra->setStyleSheet(QStringLiteral("QToolBar { background: silver; border: 0; }"));
    addToolBar(Qt::TopToolBarArea, Barra);

    auto makeButton = [this](const char *name, const QString &text, const QString &tip,
                             QStyle::StandardPixmap icon) {
        auto *b = new QToolButton(Barra);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(tip);
        b->setAccessibleName(text);
        b->setIcon(style()->standardIcon(icon));
        b->setAutoRaise(true);
        Barra->addWidget(b);
        return b;
    };
    btClientes = makeButton("btClientes", QStringLiteral("Clientes"),
                            QStringLiteral("Cadastro de Clientes"), QStyle::SP_DirHomeIcon);
    Barra->addSeparator();
    btLanc =
        makeButton("btLanc", QStringLiteral("Lançamento rápido de compras"),
                   QStringLiteral("Lançamento rápido de compras"), QStyle::SP_FileDialogNewFolder);
    Barra->addSeparator();
    btFechar = makeButton("btFechar", QStringLiteral("Sair"),
                          QStringLiteral("Finalizar o programa"), QStyle::SP_DialogCloseButton);
    // Going through trigger makes the button follow the Clientes1 item's enabled state and
    // handler.
    connect(btClientes, &QToolButton::clicked, this,
            [this] { trigger(QStringLiteral("Clientes1")); });
    // btLanc has no menu item; it calls its handler directly, skipping trigger's enabled check and
    // notice, so with no handler the click does nothing.
    connect(btLanc, &QToolButton::clicked, this, [this] {
        if (auto h = m_handlers.value(QStringLiteral("btLanc")))
            h();
    });
    connect(btFechar, &QToolButton::clicked, this, [this] { Sair1Click(); });
}

void TFormLumivar::buildMenu() {
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuBar"));
    // menus[L] holds the latest submenu opened at level L; index 0 is unused, and level-4 entries
    // hang under menus[3].
    QMenu *menus[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    for (const MenuEntry &e : menuEntries) {
        const QString caption = QString::fromUtf8(e.caption);
        const QString name = QString::fromLatin1(e.name);
        QAction *action = nullptr;
        // An item is a submenu when the next entry is one level deeper.
        const MenuEntry *next = &e + 1;
        // For example, "Relatórios" (level 2) followed by "Aniversariantes" (level 3) becomes a
        // submenu, as does "Vendas" before its level-4 rows, while the last entry "Sair" becomes a
        // plain action on the bar.
        const bool hasChildren = next < std::end(menuEntries) && next->level == e.level + 1;
        if (e.level == 1) {
            if (hasChildren) {
                menus[1] = bar->addMenu(caption);
                action = menus[1]->menuAction();
            } else {
                action = bar->addAction(caption);
            }
        } else {
            // Relies on table order: every deeper entry follows its parent, so menus[level - 1] is
            // already set.
            QMenu *parentMenu = menus[e.level - 1];
            if (hasChildren) {
                menus[e.level] = parentMenu->addMenu(caption);
                action = menus[e.level]->menuAction();
            } else {
                action = parentMenu->addAction(caption);
            }
        }
        // A submenu gets its name plus "Menu", while its action keeps the bare name.
        if (action->menu())
            action->menu()->setObjectName(name + QStringLiteral("Menu"));
        action->setObjectName(name);
        action->setProperty(Rights::TagProperty, e.tag);
        m_items.insert(name, action);
        // Only leaves are wired to trigger; a submenu's action just opens its menu.
        if (!hasChildren)
            connect(action, &QAction::triggered, this, [this, name] { trigger(name); });
    }
}

QAction *TFormLumivar::menuItem(const QString &name) const {
    return m_items.value(name);
}

void TFormLumivar::setHandler(const QString &name, std::function<void()> handler) {
    m_handlers.insert(name, std::move(handler));
}

// A name with no menu item skips the enabled check; a disabled item returns false without a
// message, and a missing handler shows the notice and returns false.
bool TFormLumivar::trigger(const QString &name) {
    QAction *a = m_items.value(name);
    if (a && !a->isEnabled())
        return false;
    const auto h = m_handlers.value(name);
    if (!h) {
        RotinasGerais::MensagemInfo(
            QStringLiteral("Esta função ainda não está disponível nesta versão."), this);
        return false;
    }
    h();
    return true;
}

QWidget *TFormLumivar::openWindow(const QString &kind) const {
    return m_open.value(kind);
}

// Free when nothing is open, the open window has no owner, or the owner matches; a window open for
// owner "12" refuses owner "15" with a message naming its title and 12.
bool TFormLumivar::childFreeFor(const QString &kind, const QString &owner) {
    QWidget *w = m_open.value(kind);
    const QString current = w ? w->property("childOwner").toString() : QString();
    if (!w || current.isEmpty() || current == owner)
        return true;
    RotinasGerais::MensagemInfo(QStringLiteral("A janela \"%1\" está aberta para o cliente %2. "
                                               "Feche-a antes de abri-la para outro cliente.")
                                    .arg(w->windowTitle(), current),
                                this);
    return false;
}

QWidget *TFormLumivar::openChild(const QString &kind, const std::function<QWidget *()> &create,
                                 const QString &owner) {
    if (!childFreeFor(kind, owner))
        return nullptr;
    // An existing child is activated and maximized again instead of creating a second one.
    if (QWidget *w = m_open.value(kind)) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget())) {
            m_area->setActiveSubWindow(sub);
            sub->showMaximized();
        }
        w->raise();
        w->activateWindow();
        return w;
    }
    QWidget *w = create();
    if (!w)
        return nullptr;
    // Both the widget and its sub-window delete themselves on close, and destroyed closes the
    // frame, so closing the widget alone also removes the frame.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setProperty("childOwner", owner);
    m_open.insert(kind, w);
    QMdiSubWindow *sub = m_area->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    connect(w, &QObject::destroyed, sub, [sub] { sub->close(); });
    sub->showMaximized();
    w->setFocus();
    return w;
}

int TFormLumivar::runModal(const QString &kind, const std::function<QDialog *()> &create) {
    // Any window already recorded for the kind blocks a second modal, returning -1 as a failed
    // creation does.
    if (m_open.value(kind))
        return -1;
    QDialog *d = create();
    if (!d)
        return -1;
    m_open.insert(kind, d);
    const int r = d->exec();
    // The dialog is deleted as soon as exec returns; only its result code survives.
    delete d;
    return r;
}

void TFormLumivar::Sair1Click() {
    // Asks only when leaving through the menu or toolbar; closeEvent exits without asking.
    if (RotinasGerais::Confirma(QStringLiteral("Deseja sair do sistema?"), this)) {
        m_area->closeAllSubWindows();
        QApplication::exit(0);
    }
}

void TFormLumivar::closeEvent(QCloseEvent *e) {
    // Closing the frame ends the program without asking; open edits are discarded.
    e->accept();
    QApplication::exit(0);
}

ToolbarHider::ToolbarHider() {
    if (TFormLumivar *m = FormLumivar()) {
        // isHidden reads the toolbar's own flag rather than whether it is currently on screen, so
        // the destructor restores exactly that state.
        m_wasVisible = !m->Barra->isHidden();
        m->Barra->setVisible(false);
    }
}

ToolbarHider::~ToolbarHider() {
    if (TFormLumivar *m = FormLumivar())
        m->Barra->setVisible(m_wasVisible);
}
