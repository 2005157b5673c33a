/*
 * Drives the main window's menu after registerWindows has wired it to a fresh test database and a
 * ScriptedPresenter. Child windows are looked up through openWindow by kind. Modal dialogs are
 * dismissed by a zero-delay timer that is queued before trigger, because trigger only returns once
 * the dialog's own event loop ends. The customer-record case checks that closing a reference list
 * refreshes the matching combo box on an open record. The print case swaps each window's
 * printAction for a lambda that records the report instead.
 */
#include "foundation/workstationsettings.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/catalogs/footballteamsdialog.h"
#include "ui/catalogs/giftcatalogwindow.h"
#include "ui/catalogs/productcatalogwindow.h"
#include "ui/catalogs/referencelistdialog.h"
#include "ui/customers/customerrecordwindow.h"
#include "ui/customers/customersearchwindow.h"
#include "ui/kit/windowhost.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/startup.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

class TstCatalogMenu : public QObject {
    Q_OBJECT
  private slots:
    void childWindows();
    void modalWindows_data();
    void modalWindows();
    void closingReloadsCustomerRecordList();
    void printGoesToTheReportHook();
};

void TstCatalogMenu::childWindows() {
    TestDb t;
    QVERIFY(t.ok());
    ScriptedPresenter p;
    MainWindow m;
    registerWindows(&m, t.db(), WorkstationSettings::read());
    // The toolbar is shown first, so that the hiding caused by opening a child window can be
    // observed.
    m.Barra->setVisible(true);
    QVERIFY(m.trigger(QStringLiteral("Brindes1")));
    auto *gifts =
        qobject_cast<GiftCatalogWindow *>(m.openWindow(QStringLiteral("GiftCatalogWindow")));
    QVERIFY(gifts);
    QCOMPARE(gifts->windowTitle(), QStringLiteral("Cadastro de brindes"));
    QVERIFY(m.Barra->isHidden());
    QVERIFY(m.trigger(QStringLiteral("ProdutosServios1")));
    auto *products =
        qobject_cast<ProductCatalogWindow *>(m.openWindow(QStringLiteral("ProductCatalogWindow")));
    QVERIFY(products);
    // A second choice brings the open window back instead of opening another.
    QVERIFY(m.trigger(QStringLiteral("Brindes1")));
    // The same pointer must come back, not a new window of that kind.
    QCOMPARE(m.openWindow(QStringLiteral("GiftCatalogWindow")), gifts);
    products->close();
    gifts->close();
    // Both closed: the toolbar is back as it was.
    QTRY_VERIFY(!m.Barra->isHidden());
    QVERIFY(p.shown.isEmpty());
}

void TstCatalogMenu::modalWindows_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::newRow("attendants") << "Atendentes1"
                                << "FormFunc"
                                << "Cadastro de Atendentes";
    QTest::newRow("salary ranges") << "FaixasSalariais1"
                                   << "FormFaixas"
                                   << "Faixas Salariais";
    QTest::newRow("professions") << "Profisses1"
                                 << "FormProfissoes"
                                 << "Profissões";
    QTest::newRow("teams") << "imesdeFutebol1"
                           << "FormTimes"
                           << "Times de Futebol";
    QTest::newRow("users") << "Usurios1"
                           << "FormUsr"
                           << "Usuários";
}

void TstCatalogMenu::modalWindows() {
    QFETCH(QString, item);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    TestDb t;
    QVERIFY(t.ok());
    ScriptedPresenter p;
    MainWindow m;
    registerWindows(&m, t.db(), WorkstationSettings::read());
    QString seen, title;
    // The timer fires inside the modal dialog's event loop. If no modal widget is active at that
    // point, seen stays empty and the comparison below fails.
    QTimer::singleShot(0, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        seen = w->objectName();
        title = w->windowTitle();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QVERIFY(m.trigger(item));
    QCOMPARE(seen, window);
    QCOMPARE(title, caption);
    QVERIFY(p.shown.isEmpty());
}

void TstCatalogMenu::closingReloadsCustomerRecordList() {
    TestDb t;
    QVERIFY(t.ok());
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (1, 'ANA')"));
    ScriptedPresenter p;
    MainWindow m;
    registerWindows(&m, t.db(), WorkstationSettings::read());
    QVERIFY(m.trigger(MenuEntry::Customers));
    auto *search =
        qobject_cast<CustomerSearchWindow *>(m.openWindow(kindOf<CustomerSearchWindow>()));
    QVERIFY(search);
    // Return on the grid opens the record of the only customer, ANA.
    QTest::keyClick(search->dbGridCli, Qt::Key_Return);
    // The QPointer becomes null if the record window is deleted, so the later checks fail instead
    // of dereferencing a dangling pointer.
    QPointer<CustomerRecordWindow> record =
        qobject_cast<CustomerRecordWindow *>(m.openWindow(kindOf<CustomerRecordWindow>()));
    QVERIFY(record);
    // While each list is open another workstation adds a row to it; once it closes, the
    // record offers that row.
    const struct {
        MenuEntry item;
        const char *insert;
        // This pointer to member selects which combo box of the record to search for each list.
        QComboBox *CustomerRecordWindow::*list;
    } cases[] = {
        {MenuEntry::FootballTeams, "INSERT INTO Times (CODTIME, NOMETIME) VALUES (90, 'NOVO')",
         &CustomerRecordWindow::dbTime},
        {MenuEntry::SalaryRanges, "INSERT INTO Faixas (CODFAIXA, FAIXA) VALUES (90, 'NOVO')",
         &CustomerRecordWindow::dbFaixa},
        {MenuEntry::Professions,
         "INSERT INTO Profissoes (CODPROFISSAO, PROFISSAO) VALUES (90, 'NOVO')",
         &CustomerRecordWindow::dbProfissao},
    };
    for (const auto &c : cases) {
        // The insert runs while the dialog is open, standing in for another workstation. The
        // lambda captures c by reference, which holds because the timer fires within this
        // iteration.
        QTimer::singleShot(0, [&] {
            QVERIFY(t.exec(QLatin1String(c.insert)));
            if (QWidget *w = QApplication::activeModalWidget())
                QTest::keyClick(w, Qt::Key_Escape);
        });
        QVERIFY(m.trigger(c.item));
        QVERIFY(record);
        // The test requires an index above 0, so the new row must not be the first entry.
        QVERIFY((record.data()->*c.list)->findText("NOVO") > 0);
    }
    // The attendants are not a list of the record; closing them changes nothing there.
    QTimer::singleShot(0, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            QTest::keyClick(w, Qt::Key_Escape);
    });
    QVERIFY(m.trigger(MenuEntry::Attendants));
    QVERIFY(record);
}

void TstCatalogMenu::printGoesToTheReportHook() {
    TestDb t;
    QVERIFY(t.ok());
    QVERIFY(t.exec("INSERT INTO Times (CODTIME, NOMETIME) VALUES (1, 'BAHIA')"));
    ScriptedPresenter p;
    QStringList printed;
    // Each print call is recorded as "reportClass:rowCount", in call order.
    const CatalogPrint::PrintAction keep = [&](const CatalogReports::ListReport &r,
                                               const DataSet &rows, QWidget *) {
        printed << QStringLiteral("%1:%2").arg(r.reportClass).arg(rows.count());
    };
    {
        GiftCatalogWindow gifts(t.db());
        gifts.printAction = keep;
        // No gifts were inserted, so F11 here gives "TFormQRBrindes:0".
        QTest::keyClick(&gifts, Qt::Key_F11); // the print key of the gift list
        ProductCatalogWindow products(t.db());
        products.printAction = keep;
        QTest::keyClick(&products, Qt::Key_F11); // the product list has none
        // F11 added nothing for products, so only this button click is recorded, as
        // "TFormQRProd:0".
        products.btImprimir->click();
        FootballTeamsDialog teams(t.db());
        teams.printAction = keep;
        // The one team, BAHIA, makes "TFormQRTimes:1". The enclosing block destroys all three
        // windows before the comparison.
        teams.btImprimir->click();
    }
    QCOMPARE(printed, QStringList({"TFormQRBrindes:0", "TFormQRProd:0", "TFormQRTimes:1"}));
}

QTEST_MAIN(TstCatalogMenu)
#include "tst_catalogmenu.moc"
