/*
 * Ties each main-window menu entry to what it opens: child windows in the MDI area, modal dialogs,
 * reference lists or desktop programs. registerWindows creates the Navigator and sets one handler
 * per entry; each handler passes a factory to the main window's openChild or runModal, so windows
 * are built by those calls rather than at registration. The Navigator, parented to the main
 * window, links the customer search, record, purchases and redemption windows through a customer
 * list that goes with the search window. Navigator calls that need that list or an open search
 * window do nothing without them.
 */
#include "domain/customers/customerlist.h"
#include "foundation/workstationsettings.h"
#include "ui/catalogs/giftcatalogwindow.h"
#include "ui/catalogs/productcatalogwindow.h"
#include "ui/catalogs/referencelistdialog.h"
#include "ui/customers/customernavigator.h"
#include "ui/customers/customerrecordwindow.h"
#include "ui/customers/customersearchwindow.h"
#include "ui/exports/customerexportdialog.h"
#include "ui/exports/emailexportdialog.h"
#include "ui/kit/messageboxes.h"
#include "ui/points/creditdebitwindow.h"
#include "ui/points/pendingpurchaseswindow.h"
#include "ui/points/pointscancellationwindow.h"
#include "ui/points/printsettingsdialog.h"
#include "ui/points/purchaseswindow.h"
#include "ui/points/quickentrydialog.h"
#include "ui/points/receiptimportdialog.h"
#include "ui/points/statusupdatedialog.h"
#include "ui/points/systemsettingsdialog.h"
#include "ui/redemption/redemptionbypointswindow.h"
#include "ui/redemption/redemptionbyquantitieswindow.h"
#include "ui/reports/birthdayswindow.h"
#include "ui/reports/inactivecustomerswindow.h"
#include "ui/reports/newcustomerswindow.h"
#include "ui/reports/pointsmovementsdialog.h"
#include "ui/reports/pointstoexpiredialog.h"
#include "ui/reports/privacyregisterdialog.h"
#include "ui/reports/programmepanelwindow.h"
#include "ui/reports/rankingdialog.h"
#include "ui/reports/redeemedgiftsdialog.h"
#include "ui/reports/salesbyproductwindow.h"
#include "ui/reports/salesbyvaluewindow.h"
#include "ui/security/usersdialog.h"
#include "ui/shell/aboutdialog.h"
#include "ui/shell/calendardialog.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/manualdialog.h"
#include "ui/shell/startup.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <type_traits>

namespace {
// How a window that works on one customer names that customer.
QString ownerText(const DataSet *customers) {
    // With CODCLIENTE 42 and a name N this gives "N (cartão 42)"; the same text is the owner
    // passed to openChild and childFreeFor.
    return QStringLiteral("%1 (cartão %2)")
        .arg(customers->value(QStringLiteral("CLIENTE")).toString(),
             customers->value(QStringLiteral("CODCLIENTE")).toString());
}

// Starts the first of the programs found, without waiting; nothing is shown when none is.
void startFirst(const QList<QStringList> &candidates) {
    // Each candidate holds the program name first and its arguments after; the list order is the
    // order of preference.
    for (const QStringList &c : candidates) {
        const QString exe = QStandardPaths::findExecutable(c.first());
        // A program found on the PATH that fails to start also falls through to the next
        // candidate.
        if (!exe.isEmpty() && QProcess::startDetached(exe, c.mid(1)))
            return;
    }
}

// The customer windows never know each other: the navigator owns the shared customer list
// while the search window is open, hands it to each window it creates, and opens the
// record, purchases and redemption windows in the main window.
class Navigator : public QObject, public CustomerNavigator {
  public:
    // The settings are copied here once; as a child of main the navigator is deleted with the main
    // window.
    Navigator(MainWindow *main, QSqlDatabase db, const WorkstationSettings &workstation)
        : QObject(main), m_main(main), m_db(db), m_workstation(workstation) {}

    CustomerSearchWindow *search() const {
        // qobject_cast gives null unless what openWindow returns is a CustomerSearchWindow.
        return qobject_cast<CustomerSearchWindow *>(
            m_main->openWindow(kindOf<CustomerSearchWindow>()));
    }
    DataSet *currentCustomers() const override {
        // m_list is a QPointer, so this is null once the list is gone, as well as when no search
        // window is open.
        return search() && m_list ? m_list->customers() : nullptr;
    }

    // The search window, with a list of its own that goes with it.
    CustomerSearchWindow *makeSearch() {
        // Each search window gets a fresh list; m_list follows the newest, and the list is deleted
        // later when its window is destroyed.
        auto *list = new CustomerList(m_db, this);
        m_list = list;
        auto *w = new CustomerSearchWindow(list);
        connect(w, &QObject::destroyed, list, &QObject::deleteLater);
        // The flag from the search window tells the record window whether it starts adding a
        // customer.
        connect(w, &CustomerSearchWindow::recordRequested, this,
                [this, w](bool adding) { openRecord(w, adding); });
        return w;
    }

    // A second record window is never opened; the open one comes to the front.
    void openRecord(CustomerSearchWindow *search, bool adding) {
        // Read before openChild so the connections below are made only when no record window
        // existed, not each time the open one is brought forward.
        const bool open = m_record;
        QWidget *w =
            m_main->openChild(kindOf<CustomerRecordWindow>(),
                              [this, adding] {
                                  auto *w = new CustomerRecordWindow(m_list, adding, this);
                                  // Privacy fields depend on the user signed in when the record is
                                  // built.
                                  w->setPrivacyAccess(m_main->CodUserAtual, m_main->userRights());
                                  return w;
                              },
                              {.hideToolbar = true});
        auto *record = qobject_cast<CustomerRecordWindow *>(w);
        // openChild may hand back another widget or null; neither is wired.
        if (open || !record)
            return;
        // A QPointer: it clears when the record is destroyed, so the next call wires a new one.
        m_record = record;
        // Back from the record: the search is maximised again and starts anew.
        connect(record, &CustomerRecordWindow::closed, search,
                [search] { QTimer::singleShot(0, search, [search] { search->FormActivate(); }); });
        search->addDependent(record);
    }

    void openPurchases(CustomerRecordWindow *record) override {
        DataSet *customers = record->customers();
        // No current customer: nothing opens.
        if (!customers || customers->isEmpty())
            return;
        // Taken by value now, so the window is built for the customer current at this moment.
        const int cod = customers->value(QStringLiteral("CODCLIENTE")).toInt();
        // The record may close before the purchases window; the guarded pointer then reads null
        // and the destroyed handler does nothing.
        QPointer<CustomerRecordWindow> back(record);
        m_main->openChild(kindOf<PurchasesWindow>(),
                          [this, cod, customers, back]() -> QWidget * {
                              auto *w = new PurchasesWindow(m_db, cod, m_workstation);
                              // Purchases that change the customer reload that row in the shared
                              // list; the connection ends when either object is destroyed.
                              QObject::connect(w, &PurchasesWindow::customerUpdated, customers,
                                               [customers] { customers->reloadCurrent(); });
                              // On the purchases window's destruction the record's subwindow, if
                              // still there, is maximised again.
                              QObject::connect(w, &QObject::destroyed, [back] {
                                  if (back)
                                      if (auto *sub =
                                              qobject_cast<QMdiSubWindow *>(back->parentWidget()))
                                          sub->showMaximized();
                              });
                              if (CustomerSearchWindow *s = search())
                                  s->addDependent(w);
                              return w;
                          },
                          {.owner = ownerText(customers)});
    }

    // The record is minimised while the redemption window is open, and the search window
    // closes the redemption window with it.
    void openRedemption(Redemption kind, CustomerRecordWindow *record) override {
        CustomerSearchWindow *s = search();
        DataSet *customers = currentCustomers();
        // Without the search window or a current customer nothing opens and the record is left as
        // it is.
        if (!s || !customers || customers->isEmpty())
            return;
        const QString kindName = kind == Redemption::ByPoints
                                     ? kindOf<RedemptionByPointsWindow>()
                                     : kindOf<RedemptionByQuantitiesWindow>();
        const WindowHost::Options options{.owner = ownerText(customers)};
        // Checked before minimising the record, so a refused open never leaves the record
        // minimised.
        if (!m_main->childFreeFor(kindName, options.owner))
            return;
        ::Redemption::minimise(record);
        QWidget *w = m_main->openChild(
            kindName,
            [&]() -> QWidget * {
                RedemptionWindow *r = nullptr;
                if (kind == Redemption::ByPoints)
                    r = new RedemptionByPointsWindow(customers, record);
                else
                    r = new RedemptionByQuantitiesWindow(customers, record);
                r->setHost(m_main);
                return r;
            },
            options);
        // Only a window actually returned joins the search window's dependents.
        if (w)
            s->addDependent(w);
    }

    void openList(List list, CustomerRecordWindow *record) override {
        // Any value other than the two named maps to FootballTeams.
        const ReferenceList which = list == List::Professions    ? ReferenceList::Professions
                                    : list == List::SalaryRanges ? ReferenceList::SalaryRanges
                                                                 : ReferenceList::FootballTeams;
        // Unlike the menu's reference handlers, no reload callback is passed here.
        runReferenceWindow(which, m_db, record, m_main);
    }

  private:
    MainWindow *m_main;
    QSqlDatabase m_db;
    WorkstationSettings m_workstation;
    // Null once the current list is deleted with its search window.
    QPointer<CustomerList> m_list;
    // The one record window opened through the navigator; null after it closes.
    QPointer<CustomerRecordWindow> m_record;
};
} // namespace

CustomerNavigator *registerWindows(MainWindow *m, QSqlDatabase db,
                                   const WorkstationSettings &workstation) {
    // Parented to m and also returned to the caller.
    auto *navigator = new Navigator(m, db, workstation);
    const WindowHost::Options hideToolbar{.hideToolbar = true};
    // Every child window of the menu hides the main toolbar while it is open.
    auto child = [m, hideToolbar](MenuEntry entry, auto make) {
        using W = std::remove_pointer_t<decltype(make())>;
        // kindOf<W> takes the type from what make returns, so each factory's window type also
        // names its kind.
        m->setHandler(entry,
                      [m, make, hideToolbar] { m->openChild(kindOf<W>(), make, hideToolbar); });
    };
    // Options default to none; only StatusUpdate passes hideToolbar.
    auto modal = [m](MenuEntry entry, auto make, WindowHost::Options options = {}) {
        using D = std::remove_pointer_t<decltype(make())>;
        m->setHandler(entry, [m, make, options] { m->runModal(kindOf<D>(), make, options); });
    };
    m->setHandler(MenuEntry::Calendar, [m] {
        m->runModal(kindOf<CalendarDialog>(), [m] { return new CalendarDialog(m); });
    });
    m->setHandler(MenuEntry::Calculator, [] {
        // Calculators of the common desktops, tried in order; when none is found the entry does
        // nothing.
        startFirst({{QStringLiteral("gnome-calculator")},
                    {QStringLiteral("kcalc")},
                    {QStringLiteral("galculator")},
                    {QStringLiteral("mate-calc")},
                    {QStringLiteral("xcalc")}});
    });
    m->setHandler(MenuEntry::RegionalSettings, [] {
        // The strings after each program name are its arguments, asking for its regional page.
        startFirst({{QStringLiteral("gnome-control-center"), QStringLiteral("region")},
                    {QStringLiteral("systemsettings"), QStringLiteral("kcm_regionandlang")},
                    {QStringLiteral("xfce4-settings-manager")}});
    });
    modal(MenuEntry::Manual, [m] { return new ManualDialog(m); });
    m->setHandler(MenuEntry::About, [m, db] {
        m->runModal(kindOf<AboutDialog>(), [m, db]() -> QDialog * {
            auto *d = new AboutDialog(m);
            QString error;
            // On a failed load the dialog is deleted, the error is shown and null goes back to
            // runModal.
            if (!d->load(db, &error)) {
                delete d;
                RotinasGerais::ErroGeral(error, m);
                return nullptr;
            }
            return d;
        });
    });
    child(MenuEntry::CreditDebitPoints,
          [m, db] { return new CreditDebitWindow(db, m->CodUserAtual); });
    child(MenuEntry::CancelPoints, [db] { return new PointsCancellationWindow(db); });
    modal(
        MenuEntry::StatusUpdate, [m, db] { return new StatusUpdateDialog(db, m); }, hideToolbar);
    // The workstation settings are copied into the handler; the user code is set after
    // construction.
    modal(MenuEntry::QuickEntry, [m, db, workstation] {
        auto *d = new QuickEntryDialog(db, workstation, m);
        d->setUser(m->CodUserAtual);
        return d;
    });
    // Each choice goes through the navigator, whose makeSearch creates a new list for the window.
    child(MenuEntry::Customers, [navigator] { return navigator->makeSearch(); });
    modal(MenuEntry::SystemSettings, [m, db] { return new SystemSettingsDialog(db, m); });
    modal(MenuEntry::PrintSettings, [m, db] { return new PrintSettingsDialog(db, m); });
    // A list the customer record shows is read again by an open record.
    auto reloadRecordList = [m](const QString &) {
        // The list name is ignored: any change reloads the open record's lists, and nothing
        // happens with no record open.
        if (auto *record =
                qobject_cast<CustomerRecordWindow *>(m->openWindow(kindOf<CustomerRecordWindow>())))
            record->loadLists();
    };
    // One handler per pair; list is copied into each lambda so every handler keeps its own kind.
    for (const auto &[entry, list] :
         {std::pair{MenuEntry::Attendants, ReferenceList::Attendants},
          std::pair{MenuEntry::SalaryRanges, ReferenceList::SalaryRanges},
          std::pair{MenuEntry::Professions, ReferenceList::Professions},
          std::pair{MenuEntry::FootballTeams, ReferenceList::FootballTeams}})
        m->setHandler(entry, [m, db, list = list, reloadRecordList] {
            runReferenceWindow(list, db, m, m, reloadRecordList);
        });
    child(MenuEntry::Gifts, [db] { return new GiftCatalogWindow(db); });
    child(MenuEntry::Products, [db] { return new ProductCatalogWindow(db); });
    modal(MenuEntry::Users, [m, db] { return new UsersDialog(db, m); });
    modal(MenuEntry::Ranking, [m, db] { return new RankingDialog(db, m); });
    child(MenuEntry::Birthdays, [db] { return new BirthdaysWindow(db); });
    child(MenuEntry::NewCustomers, [db] { return new NewCustomersWindow(db); });
    child(MenuEntry::InactiveCustomers, [db] { return new InactiveCustomersWindow(db); });
    child(MenuEntry::SalesByValue, [db] { return new SalesByValueWindow(db); });
    child(MenuEntry::SalesByProduct, [db] { return new SalesByProductWindow(db); });
    child(MenuEntry::ProgrammePanel, [db] { return new ProgrammePanelWindow(db); });
    modal(MenuEntry::PointsMovements, [m, db] { return new PointsMovementsDialog(db, m); });
    modal(MenuEntry::RedeemedGifts, [m, db] { return new RedeemedGiftsDialog(db, m); });
    modal(MenuEntry::PrivacyRegister, [m, db] { return new PrivacyRegisterDialog(db, m); });
    // These dialogs also take the user code current when each is opened.
    modal(MenuEntry::PointsToExpire,
          [m, db] { return new PointsToExpireDialog(db, m->CodUserAtual, m); });
    modal(MenuEntry::ExportEmails,
          [m, db] { return new EmailExportDialog(db, m->CodUserAtual, m); });
    modal(MenuEntry::ImportReceipts,
          [m, db] { return new ReceiptImportDialog(db, m->CodUserAtual, m); });
    modal(MenuEntry::PendingPurchases,
          [m, db] { return new PendingPurchasesWindow(db, m->CodUserAtual, m); });
    modal(MenuEntry::ExportCustomers,
          [m, db] { return new CustomerExportDialog(db, m->CodUserAtual, m); });
    // The caller receives the same navigator the customer windows use.
    return navigator;
}
