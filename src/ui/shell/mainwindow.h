#pragma once

#include "domain/security/login.h"
#include "ui/kit/windowhost.h"

#include <QHash>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class QToolButton;

// Every item of the menu, and the toolbar's quick entry; handlers are bound to these,
// so that a misspelt item does not compile. The items' objectNames are in the table
// of mainwindow.cpp.
enum class MenuEntry {
    Registers, // Cadastros
    Attendants,
    Gifts,
    Customers,
    SalaryRanges,
    Products,
    Professions,
    FootballTeams,
    Users,
    Tools, // Ferramentas
    Calendar,
    Calculator,
    RegionalSettings,
    Manual,
    About,
    Management, // Gerência
    StatusUpdate,
    CancelPoints,
    PendingPurchases,
    PrintSettings,
    SystemSettings,
    CreditDebitPoints,
    ExportEmails,
    ExportCustomers,
    ImportReceipts,
    ProgrammePanel,
    Reports, // Relatórios
    Birthdays,
    RedeemedGifts,
    NewCustomers,
    InactiveCustomers,
    PointsMovements,
    Ranking,
    PrivacyRegister,
    PointsToExpire,
    Sales, // Vendas
    SalesByValue,
    SalesByProduct,
    Exit,
    QuickEntry // the toolbar's btLanc; not a menu item
};

// The main window: menu, toolbar, logo and the area that holds the child windows.
class MainWindow : public QMainWindow, public WindowHost {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    QString CodUserAtual;

    QToolBar *Barra = nullptr;
    QToolButton *btClientes = nullptr;
    QToolButton *btLanc = nullptr;
    QToolButton *btFechar = nullptr;
    QLabel *Logo = nullptr;
    QMdiArea *area() const { return m_area; }

    // Every menu entry that opens something (not a submenu), in menu order.
    static QList<MenuEntry> leafEntries();
    // Every entry of the menu, submenus included, in menu order.
    static QList<MenuEntry> entries();
    // An entry's caption as the user reads it, without the '&' of its Alt letter, and its
    // objectName (empty for QuickEntry).
    static QString caption(MenuEntry entry);
    // The caption as the menu item holds it, '&' included.
    static QString menuText(MenuEntry entry);
    // A menu text without its '&': what captions are compared by.
    static QString plainCaption(const QString &menuText);
    static QString itemName(MenuEntry entry);
    QAction *menuItem(MenuEntry entry) const;
    // The menu item whose objectName is name (e.g. "Clientes1"), or nullptr.
    QAction *menuItem(const QString &name) const;
    // Connects a menu item or the toolbar's quick entry to what it opens.
    void setHandler(MenuEntry entry, std::function<void()> handler);
    bool hasHandler(MenuEntry entry) const;
    // Runs the handler of a menu item as a click would (only when it is enabled).
    bool trigger(MenuEntry entry);
    // The same for the item with that objectName.
    bool trigger(const QString &name);

    // The user who signed in: the menu follows their rights.
    void applyUser(const Login::SignedIn &user);
    // Started without the server: quick entry alone (and leaving), and the title says so.
    void enterContingency();
    // The signed-in user's rights, for the windows whose buttons have rights of their own.
    const Rights::Lookup &userRights() const { return m_rights; }

    QWidget *openChild(const QString &kind, const std::function<QWidget *()> &create,
                       Options options = {}) override;
    int runModal(const QString &kind, const std::function<QDialog *()> &create,
                 Options options = {}) override;
    QWidget *openWindow(const QString &kind) const override;
    // False, after saying so, while the window of that kind is open for another owner:
    // it is never brought forward in place of the one asked for.
    bool childFreeFor(const QString &kind, const QString &owner);

    // Asks "Deseja sair do sistema?" and closes the program on Yes.
    void Sair1Click();

  protected:
    void closeEvent(QCloseEvent *e) override;

  private:
    void buildMenu();
    void buildToolbar();
    // The toolbar is hidden while a window opened with hideToolbar is open.
    void hideToolbarWhileOpen(QObject *window);

    QMdiArea *m_area = nullptr;
    Rights::Lookup m_rights;
    QMap<MenuEntry, QAction *> m_items;
    QMap<MenuEntry, std::function<void()>> m_handlers;
    QHash<QString, QPointer<QWidget>> m_open;
    int m_toolbarHidden = 0;
    bool m_toolbarWasVisible = false;
};
