/*
 * Tests the window that redeems gifts by points. It works over a CustomerList whose current row is
 * customer 1, with one gift seeded in Brindes. Tests replace the window's runModal hook, so the
 * PointsRedemptionDialog is filled and confirmed in place instead of running its own modal loop.
 * They replace showReport so the history layout can be inspected instead of shown. The checks
 * cover the gift list's filter by balance, the rounding of points per unit, and what one
 * redemption writes to ResgatePontos, Clientes and Brindes. They also cover how the window labels
 * and the shared customer row follow, and how the main window's MDI frames minimise and come back
 * around these windows.
 */
#include "db/dataset.h"
#include "domain/customers/customerlist.h"
#include "domain/redemption/historyreports.h"
#include "foundation/workstationsettings.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/customers/customernavigator.h"
#include "ui/customers/customerrecordwindow.h"
#include "ui/customers/customersearchwindow.h"
#include "ui/redemption/pointsredemptiondialog.h"
#include "ui/redemption/redemptionbypointswindow.h"
#include "ui/redemption/redemptionbyquantitieswindow.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/startup.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

// Redemption by points: the gift list, the dialog's checks, what one redemption writes
// and the printed history.
class TstRedemptionByPointsWindow : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void workedExample();
    void balanceAndRounding_data();
    void balanceAndRounding();
    void dialogChecks_data();
    void dialogChecks();
    void emptyListRefusesF2();
    void driftedBalancePays();
    void balanceSpentElsewhere();
    void staysWithItsCustomer();
    void historyReport();
    void recordKeysOpenRedemption();

  private:
    // The customer (code 1) with a balance and one gift (10) of the given points.
    void seed(const QVariant &balance, const QVariant &pontos, const QVariant &estoque = 5);
    // Opens the window and redeems qtde of the gift listed at row (or none when -1).
    void redeem(RedemptionByPointsWindow &w, int row, const QString &qtde);
    // A new database is made for each test in init, so every test starts from the same empty data.
    std::unique_ptr<TestDb> m_db;
    // Built by seed once the rows exist, and positioned on customer 1. cleanup drops it before the
    // database, so the list never outlives the connection it reads.
    std::unique_ptr<CustomerList> m_customers;
    // Copied inside the runModal hook, because the dialog is gone once btResgatarClick returns.
    QStringList m_shown; // "Pontos:" and "Total de pontos:" as the dialog showed them
};

void TstRedemptionByPointsWindow::init() {
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
}

void TstRedemptionByPointsWindow::cleanup() {
    m_customers.reset();
    m_db.reset();
}

void TstRedemptionByPointsWindow::seed(const QVariant &balance, const QVariant &pontos,
                                       const QVariant &estoque) {
    // Customer 1 has 400 accumulated points, which shows that a redemption lowers only PONTOS.
    // Customer 2, with 9 points, is there for the tests that move the shared list away.
    QVERIFY(m_db->exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS) "
                       "VALUES (1, 'ANA LIMA', ?, 400)",
                       {balance}));
    QVERIFY(m_db->exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS) VALUES (2, 'BIA', 9)"));
    // The gift is active ('F' in INATIVO) and has stock 5 by default. A NULL stock is passed
    // through as given.
    QVERIFY(m_db->exec("INSERT INTO Brindes (IDBRINDE, DESCRICAO, TIPORESGATE, PONTOS, ESTOQUE, "
                       "INATIVO, OBS) VALUES (10, 'BOLA', '1', ?, ?, 'F', 'COR AZUL')",
                       {pontos, estoque}));
    m_customers = std::make_unique<CustomerList>(m_db->db());
    QVERIFY(m_customers->open());
    QVERIFY(m_customers->customers()->locate("CODCLIENTE", 1));
}

void TstRedemptionByPointsWindow::redeem(RedemptionByPointsWindow &w, int row,
                                         const QString &qtde) {
    // runModal receives the dialog instead of running it. The hook first checks the dialog opens
    // with a quantity of 0, then picks the gift at row (-1 leaves none chosen) and types the
    // quantity.
    w.runModal = [&](QDialog *d) {
        auto *dlg = static_cast<PointsRedemptionDialog *>(d);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Resgatar Brindes!"));
        QCOMPARE(dlg->dbQtde->text(), QStringLiteral("0"));
        dlg->dbBrinde->setCurrentIndex(row);
        dlg->dbQtde->setText(qtde);
        // Emitting editingFinished makes the dialog work out its per-unit and total fields before
        // they are copied and the redemption is confirmed.
        emit dlg->dbQtde->editingFinished();
        m_shown = {dlg->dbPontos->text(), dlg->dbTotal->text()};
        dlg->btResgatarClick();
    };
    w.btResgatarClick();
}

void TstRedemptionByPointsWindow::workedExample() {
    // 250 points and a gift of 100: three units would need 300.
    seed(250.0, 100.0);
    ScriptedPresenter boxes;
    RedemptionByPointsWindow w(m_customers->customers());
    QCOMPARE(w.windowTitle(), QStringLiteral("Resgatar Brindes :: Por Pontos"));
    QCOMPARE(w.lblNome->text(), QStringLiteral("ANA LIMA"));
    QCOMPARE(w.lblPontos->text(), QStringLiteral("250,00"));
    QCOMPARE(w.gifts()->count(), 1);

    // Three units are refused with the "not enough points" message, and nothing goes into
    // ResgatePontos.
    redeem(w, 0, "3");
    QCOMPARE(boxes.texts(),
             QStringList{"Este cliente não tem pontos suficientes para resgatar esta quantidade "
                         "de brindes!"});
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM ResgatePontos").toInt(), 0);

    boxes.clear();
    // Two units cost 200 and leave 50. PONTOSACUMULADOS stays at 400, and the stock drops from 5
    // to 3.
    redeem(w, 0, "2");
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
    QSqlQuery q(m_db->db());
    QVERIFY(q.exec("SELECT CODCLIENTE, CODPRODUTO, QTDE, PONTOS, TOTALPONTOS FROM ResgatePontos"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toInt(), 10);
    QCOMPARE(q.value(2).toInt(), 2);
    QCOMPARE(q.value(3).toDouble(), 100.0);
    QCOMPARE(q.value(4).toDouble(), 200.0);
    QVERIFY(!q.next());
    QCOMPARE(m_db->scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 1").toDouble(), 50.0);
    QCOMPARE(m_db->scalar("SELECT PONTOSACUMULADOS FROM Clientes WHERE CODCLIENTE = 1").toDouble(),
             400.0);
    QCOMPARE(m_db->scalar("SELECT ESTOQUE FROM Brindes WHERE IDBRINDE = 10").toInt(), 3);
    // The header, the shared customer row and the lists follow at once.
    QCOMPARE(w.lblPontos->text(), QStringLiteral("50,00"));
    QCOMPARE(m_customers->customers()->value("PONTOS").toDouble(), 50.0);
    // With 50 left, the 100-point gift can no longer be paid, so the list empties while the
    // history gains the new row.
    QCOMPARE(w.gifts()->count(), 0);
    QCOMPARE(w.historico()->count(), 1);
    QCOMPARE(w.historico()->text("Descricao"), QStringLiteral("BOLA"));
}

void TstRedemptionByPointsWindow::balanceAndRounding_data() {
    QTest::addColumn<double>("balance");
    QTest::addColumn<double>("pontos");
    QTest::addColumn<QVariant>("estoque");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QString>("qtde");
    QTest::addColumn<double>("perUnit");
    QTest::addColumn<double>("newBalance");
    QTest::addColumn<int>("newStock");
    QTest::addColumn<bool>("stillListed");
    // A gift is listed only when the balance covers one unit, so 99,9 hides a 100-point gift and
    // nothing is redeemed.
    QTest::newRow("99,90 hides 100")
        << 99.9 << 100.0 << QVariant(5) << false << "" << 0.0 << 99.9 << 5 << false;
    // 100,5 less 100 leaves 0,5, too little for another unit, so the gift leaves the list.
    QTest::newRow("100,50 leaves 0,50")
        << 100.5 << 100.0 << QVariant(5) << true << "1" << 100.0 << 0.5 << 4 << false;
    // The stored points per unit are the gift's points rounded to a whole number, with ties going
    // to the even number: 10,5 stores 10, so 2 units take 20 of 40. The 20 left still cover 10,5,
    // so the gift stays listed.
    QTest::newRow("10,5 stores 10")
        << 40.0 << 10.5 << QVariant(5) << true << "2" << 10.0 << 20.0 << 3 << true;
    // 21 is exactly 2 × 10,5 and is accepted. 20 is taken, and the 1 left hides the gift.
    QTest::newRow("equal to quotient")
        << 21.0 << 10.5 << QVariant(5) << true << "2" << 10.0 << 1.0 << 3 << false;
    // 12,5 rounds to 12, the even neighbour, so 2 units take 24 and 1 is left.
    QTest::newRow("12,5 ties to 12")
        << 25.0 << 12.5 << QVariant(5) << true << "2" << 12.0 << 1.0 << 3 << false;
    // 3 × 2,1 is 6,300000000000001 in binary: the dialog and the write agree it is paid.
    QTest::newRow("6,30 pays 3 × 2,1")
        << 6.3 << 2.1 << QVariant(5) << true << "3" << 2.0 << 0.3 << 2 << false;
    // A NULL stock counts as zero, so two units leave -2. The remaining 100 still cover the gift,
    // so it stays listed.
    QTest::newRow("empty stock goes negative")
        << 300.0 << 100.0 << QVariant() << true << "2" << 100.0 << 100.0 << -2 << true;
}

void TstRedemptionByPointsWindow::balanceAndRounding() {
    QFETCH(double, balance);
    QFETCH(double, pontos);
    QFETCH(QVariant, estoque);
    QFETCH(bool, listed);
    QFETCH(QString, qtde);
    QFETCH(double, perUnit);
    QFETCH(double, newBalance);
    QFETCH(int, newStock);
    QFETCH(bool, stillListed);
    seed(balance, pontos, estoque);
    ScriptedPresenter boxes;
    RedemptionByPointsWindow w(m_customers->customers());
    QCOMPARE(w.gifts()->count(), listed ? 1 : 0);
    if (!listed)
        return;
    redeem(w, 0, qtde);
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
    // The dialog shows the rounded per-unit and total as QString::number gives them, e.g. "10" and
    // "20", not the gift's 10,5.
    QCOMPARE(m_shown,
             (QStringList{QString::number(perUnit), QString::number(perUnit * qtde.toInt())}));
    QCOMPARE(m_db->scalar("SELECT PONTOS FROM ResgatePontos").toDouble(), perUnit);
    QCOMPARE(m_db->scalar("SELECT TOTALPONTOS FROM ResgatePontos").toDouble(),
             perUnit * qtde.toInt());
    QCOMPARE(m_db->scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 1").toDouble(),
             newBalance);
    QCOMPARE(m_db->scalar("SELECT ESTOQUE FROM Brindes").toInt(), newStock);
    QCOMPARE(w.gifts()->count(), stillListed ? 1 : 0);
}

void TstRedemptionByPointsWindow::dialogChecks_data() {
    QTest::addColumn<double>("pontos");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("qtde");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Row -1 leaves no gift chosen, and the focus goes to the gift combo.
    QTest::newRow("no gift") << 100.0 << -1 << "0"
                             << "Escolha o Brinde que será resgatado!"
                             << "dbBrinde";
    // Empty, zero and negative quantities share one message, and the focus goes to the quantity.
    QTest::newRow("empty") << 100.0 << 0 << ""
                           << "Digite a Quantidade de brindes!"
                           << "dbQtde";
    QTest::newRow("zero") << 100.0 << 0 << "0"
                          << "Digite a Quantidade de brindes!"
                          << "dbQtde";
    QTest::newRow("negative") << 100.0 << 0 << "-2"
                              << "Digite a Quantidade de brindes!"
                              << "dbQtde";
    // A gift of 0 points is still listed against 250, but it is refused when redeemed.
    QTest::newRow("gift without points")
        << 0.0 << 0 << "1"
        << "Este brinde não tem pontos definidos e não pode ser resgatado!"
        << "dbBrinde";
}

void TstRedemptionByPointsWindow::dialogChecks() {
    QFETCH(double, pontos);
    QFETCH(int, row);
    QFETCH(QString, qtde);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    seed(250.0, pontos);
    ScriptedPresenter boxes;
    RedemptionByPointsWindow w(m_customers->customers());
    // The dialog is gone after the call: keep the name of the control with the focus.
    QString focused;
    bool stillOpen = false;
    w.runModal = [&](QDialog *d) {
        auto *dlg = static_cast<PointsRedemptionDialog *>(d);
        // The dialog is shown here so that focusWidget reports where the refusal put the focus.
        dlg->show();
        dlg->dbBrinde->setCurrentIndex(row);
        dlg->dbQtde->setText(qtde);
        dlg->btResgatarClick();
        focused = dlg->focusWidget() ? dlg->focusWidget()->objectName() : QString();
        // A refusal leaves the result at 0 and the dialog visible, so the clerk can correct it.
        // Nothing is written, and the balance and stock keep their seeded values.
        stillOpen = dlg->result() == 0 && dlg->isVisible();
    };
    w.btResgatarClick();
    QCOMPARE(boxes.texts(), QStringList{message});
    // Every refusal uses the caption "Mensagem".
    QCOMPARE(boxes.shown.first().caption, QStringLiteral("Mensagem"));
    QVERIFY(stillOpen);
    QCOMPARE(focused, focus);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM ResgatePontos").toInt(), 0);
    QCOMPARE(m_db->scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 1").toDouble(), 250.0);
    QCOMPARE(m_db->scalar("SELECT ESTOQUE FROM Brindes").toInt(), 5);
}

// With 50 points and only a 100-point gift the list is empty. F2 then shows the "not enough
// points" message and never calls runModal.
void TstRedemptionByPointsWindow::emptyListRefusesF2() {
    seed(50.0, 100.0);
    ScriptedPresenter boxes;
    RedemptionByPointsWindow w(m_customers->customers());
    bool opened = false;
    w.runModal = [&](QDialog *) { opened = true; };
    QTest::keyClick(&w, Qt::Key_F2);
    QVERIFY(!opened);
    QCOMPARE(boxes.texts(),
             QStringList{"Este cliente não tem pontos suficientes para resgatar brindes!"});
}

void TstRedemptionByPointsWindow::driftedBalancePays() {
    // A hundred purchases of 0,10 points leave 9,99999999999998, shown as 10,00.
    seed(0.0, 10.0);
    for (int i = 0; i < 100; ++i)
        QVERIFY(m_db->exec("UPDATE Clientes SET PONTOS = PONTOS + ? WHERE CODCLIENTE = 1", {0.1}));
    const double balance =
        m_db->scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 1").toDouble();
    // The sum really differs from 10, so the redemption below is paid only because the balance
    // checks allow for this drift.
    QVERIFY(balance != 10.0);
    // The list from seed still holds 0, so it is rebuilt to read the summed balance.
    m_customers = std::make_unique<CustomerList>(m_db->db());
    QVERIFY(m_customers->open());
    QVERIFY(m_customers->customers()->locate("CODCLIENTE", 1));
    ScriptedPresenter boxes;
    RedemptionByPointsWindow w(m_customers->customers());
    QCOMPARE(w.lblPontos->text(), QStringLiteral("10,00"));
    QCOMPARE(w.gifts()->count(), 1);
    redeem(w, 0, "1");
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM ResgatePontos").toInt(), 1);
}

void TstRedemptionByPointsWindow::balanceSpentElsewhere() {
    // The window was opened on 250 points; another workstation then spends 200.
    seed(250.0, 100.0);
    ScriptedPresenter boxes;
    RedemptionByPointsWindow w(m_customers->customers());
    QVERIFY(m_db->exec("UPDATE Clientes SET PONTOS = PONTOS - 200 WHERE CODCLIENTE = 1"));
    redeem(w, 0, "2");
    QCOMPARE(boxes.texts(),
             QStringList{"Este cliente não tem pontos suficientes para resgatar esta quantidade "
                         "de brindes!"});
    QCOMPARE(m_db->scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 1").toDouble(), 50.0);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM ResgatePontos").toInt(), 0);
    QCOMPARE(m_db->scalar("SELECT ESTOQUE FROM Brindes").toInt(), 5);
    QCOMPARE(w.lblPontos->text(), QStringLiteral("50,00"));
}

void TstRedemptionByPointsWindow::staysWithItsCustomer() {
    // The search window moves to another customer while the redemption window is open.
    seed(250.0, 100.0);
    ScriptedPresenter boxes;
    RedemptionByPointsWindow w(m_customers->customers());
    QVERIFY(m_customers->customers()->locate("CODCLIENTE", 2));
    QCOMPARE(w.lblPontos->text(), QStringLiteral("250,00"));
    redeem(w, 0, "2");
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
    QCOMPARE(m_db->scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 1").toDouble(), 50.0);
    QCOMPARE(m_db->scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 2").toDouble(), 9.0);
    QCOMPARE(m_db->scalar("SELECT CODCLIENTE FROM ResgatePontos").toInt(), 1);
    QCOMPARE(w.lblPontos->text(), QStringLiteral("50,00"));
    QCOMPARE(m_customers->customers()->value("PONTOS").toDouble(), 9.0);
    // Back on the customer, the shared list holds the new balance.
    QVERIFY(m_customers->customers()->locate("CODCLIENTE", 1));
    QCOMPARE(m_customers->customers()->value("PONTOS").toDouble(), 50.0);
}

void TstRedemptionByPointsWindow::historyReport() {
    seed(250.0, 100.0);
    // Customer 1 has two redemptions, one of them for gift 99, which Brindes lacks. Customer 2's
    // row must be left out of the report.
    QVERIFY(
        m_db->exec("INSERT INTO ResgatePontos (CODCLIENTE, DATARESGATE, HORARESGATE, CODPRODUTO, "
                   "QTDE, PONTOS, TOTALPONTOS) VALUES (1, '2026-03-01', '10:00:00', 10, 1, "
                   "100, 100)"));
    QVERIFY(
        m_db->exec("INSERT INTO ResgatePontos (CODCLIENTE, DATARESGATE, HORARESGATE, CODPRODUTO, "
                   "QTDE, PONTOS, TOTALPONTOS) VALUES (1, '2026-03-02', '09:30:00', 99, 2, "
                   "100, 200)"));
    QVERIFY(
        m_db->exec("INSERT INTO ResgatePontos (CODCLIENTE, DATARESGATE, HORARESGATE, CODPRODUTO, "
                   "QTDE, PONTOS, TOTALPONTOS) VALUES (2, '2026-03-03', '09:30:00', 10, 5, "
                   "100, 500)"));
    RedemptionByPointsWindow w(m_customers->customers());
    Report::Layout layout;
    // F5 hands the layout to this hook instead of showing it, so its pages and placed texts can be
    // read.
    w.showReport = [&](Report::Layout l) { layout = std::move(l); };
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(layout.pageCount(), 1);
    QCOMPARE(layout.page.sizeId, QPageSize::A4);
    QVERIFY(!layout.page.landscape);
    const QStringList t = layout.pages.first().textList();
    // Customer 1's rows appear with the later one first. The total is 100 + 200 = 300, so customer
    // 2's 500 is not counted.
    const QStringList expected{"Histórico de Resgate de Brindes", "ANA LIMA", "Data", "Hora",
                               "Brinde", "Pontos", "Qtde", "Total de Pontos", "02/03/2026",
                               "09:30:00",
                               // the gift no longer exists: no description
                               "100", "2", "200", "01/03/2026", "10:00:00", "BOLA", "100", "1",
                               "100", "Total de pontos utilizados:", "300"};
    const int from = int(t.indexOf(expected.first()));
    QVERIFY2(from >= 0, qPrintable(t.join('|')));
    // Only the title and the name are checked where they first appear. From "Data" on, the page
    // text must match to its very end, so nothing follows the total.
    QCOMPARE(t.mid(from, expected.size()).mid(0, 2), expected.mid(0, 2));
    const int cols = int(t.indexOf("Data"));
    QCOMPARE(t.mid(cols), expected.mid(2));
    // The total sits right-aligned under the last column.
    const Report::PlacedText *total = layout.pages.first().find("300");
    const Report::PlacedText *title = layout.pages.first().find("Total de Pontos");
    QVERIFY(total && title);
    QCOMPARE(total->align, Report::Align::Right);
    QCOMPARE(total->rect.right(), title->rect.right());
}

void TstRedemptionByPointsWindow::recordKeysOpenRedemption() {
    seed(250.0, 100.0);
    // The seeded list is dropped. From here on the windows use the list that the search window
    // opens, which the navigator reports as current.
    m_customers.reset();
    ScriptedPresenter boxes;
    MainWindow m;
    CustomerNavigator *navigator = registerWindows(&m, m_db->db(), WorkstationSettings::read());
    QVERIFY(!navigator->currentCustomers());
    QVERIFY(m.trigger(MenuEntry::Customers));
    // QPointer is used so that the test can see when a window has been deleted after closing.
    QPointer<CustomerSearchWindow> search =
        qobject_cast<CustomerSearchWindow *>(m.openWindow(kindOf<CustomerSearchWindow>()));
    QVERIFY(search);
    // The open search window's list is the current customer's.
    DataSet *customers = navigator->currentCustomers();
    QVERIFY(customers && customers->locate("CODCLIENTE", 1));
    QTest::keyClick(search->dbGridCli, Qt::Key_Return);
    auto *record =
        qobject_cast<CustomerRecordWindow *>(m.openWindow(kindOf<CustomerRecordWindow>()));
    QVERIFY(record);
    auto *recordFrame = qobject_cast<QMdiSubWindow *>(record->parentWidget());
    QVERIFY(recordFrame);

    // F6 on the record opens redemption by points and minimises the record's frame. After
    // redeeming, both the record's label and the search list show the new 50.
    QTest::keyClick(record, Qt::Key_F6);
    QPointer<RedemptionByPointsWindow> byPoints = qobject_cast<RedemptionByPointsWindow *>(
        m.openWindow(QStringLiteral("RedemptionByPointsWindow")));
    QVERIFY(byPoints);
    QVERIFY(recordFrame->isMinimized());
    redeem(*byPoints, 0, "2");
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
    // The record and the search window's list hold the new balance.
    QCOMPARE(record->lblPontos->text(), QStringLiteral("50,00"));
    QCOMPARE(customers->value("PONTOS").toDouble(), 50.0);
    // F3: the redemption window gives way to the promotional list and comes back.
    auto *frame = qobject_cast<QMdiSubWindow *>(byPoints->parentWidget());
    // F3 minimises the redemption frame behind the promotional gifts window. Escape deletes that
    // window and maximises the frame again.
    QTest::keyClick(byPoints, Qt::Key_F3);
    QPointer<QWidget> promo = m.openWindow(QStringLiteral("PromotionalGiftsWindow"));
    QVERIFY(promo);
    QCOMPARE(promo->windowTitle(), QStringLiteral("Brindes promocionais!"));
    QVERIFY(frame->isMinimized());
    QTest::keyClick(promo, Qt::Key_Escape);
    QTRY_VERIFY(!promo);
    QTRY_VERIFY(frame->isMaximized());
    // Closing the redemption window maximises the record's frame again.
    byPoints->close();
    QTRY_VERIFY(!byPoints);
    QTRY_VERIFY(recordFrame->isMaximized());

    // F7 opens redemption by quantities, which is tied to the search window: closing the search
    // deletes both.
    QTest::keyClick(record, Qt::Key_F7);
    QPointer<QWidget> byQuantities = m.openWindow(QStringLiteral("RedemptionByQuantitiesWindow"));
    QVERIFY(qobject_cast<RedemptionByQuantitiesWindow *>(byQuantities.data()));
    QVERIFY(recordFrame->isMinimized());
    // Closing the search closes the redemption window with it.
    QVERIFY(search->close());
    QTRY_VERIFY(!byQuantities);
    QTRY_VERIFY(!search);
}

QTEST_MAIN(TstRedemptionByPointsWindow)
#include "tst_redemptionbypointswindow.moc"
