/*
 * Drives the window that redeems gifts against a customer's accumulated quantity of one product.
 * Each test swaps the window's modal dialog for a lambda through runModal, so the test fills the
 * dialog's gift and quantity fields and presses its button. seed() builds every case, and its
 * second customer and the other workstation's Temp001 row act as controls that must stay as
 * seeded. After each redemption the tests read four things: the message boxes captured by
 * ScriptedPresenter, the Acumulado row read back by accumulated(), the gift list and the
 * ResgateProdutos rows. init and cleanup give each test function, and each data row of
 * dialogChecks, a database of its own.
 */
#include "db/dataset.h"
#include "domain/customers/customerlist.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/redemption/promotionalquantitygiftswindow.h"
#include "ui/redemption/quantitiesredemptiondialog.h"
#include "ui/redemption/redemptionbyquantitieswindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

// Redemption by accumulated quantities: the available list, the checks, the
// accumulated row lowered or deleted and the gift leaving the list.
class TstRedemptionByQuantitiesWindow : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void workedExample();
    void costEqualToAccumulatedDeletesRow();
    void twoGiftsOfOneProduct();
    void deletedRowRefusesNextGift();
    void dialogChecks_data();
    void dialogChecks();
    void emptyListRefusesF2();
    void historyReportAndPromo();

  private:
    // Customer 1 with qtde of product 7 (none when qtde < 0) and gifts of that product.
    void seed(int qtde, const QList<QPair<QString, int>> &gifts);
    // Redeems qtde of the gift named brinde through the dialog.
    void redeem(RedemptionByQuantitiesWindow &w, const QString &brinde, const QString &qtde);
    // Reads the BRINDE column of the window's gift list and sorts it, so comparisons do not depend
    // on the order in which the window lists gifts.
    QStringList listed(RedemptionByQuantitiesWindow &w) const;
    int accumulated() const;
    // Rebuilt in init for every test function, so no rows carry over from one test to the next.
    std::unique_ptr<TestDb> m_db;
    // Built by seed() after the rows are inserted and positioned on customer 1; the window under
    // test is constructed on its customers dataset.
    std::unique_ptr<CustomerList> m_customers;
};

void TstRedemptionByQuantitiesWindow::init() {
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
}

void TstRedemptionByQuantitiesWindow::cleanup() {
    // The customer list is built on the test database's connection, so it is released before the
    // database.
    m_customers.reset();
    m_db.reset();
}

void TstRedemptionByQuantitiesWindow::seed(int qtde, const QList<QPair<QString, int>> &gifts) {
    QVERIFY(m_db->exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS) VALUES (1, 'ANA', 40)"));
    QVERIFY(m_db->exec("INSERT INTO Produtos (CODPRODUTO, DESCRICAO, INATIVO) VALUES (7, "
                       "'LAVAGEM', 'F')"));
    // A negative qtde leaves customer 1 with no Acumulado row at all, which is how
    // emptyListRefusesF2 gets an empty gift list.
    if (qtde >= 0)
        QVERIFY(m_db->exec("INSERT INTO Acumulado VALUES (1, 7, ?)", {qtde}));
    // Another customer's quantities and another workstation's work table stay as they are.
    QVERIFY(m_db->exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (2, 'BIA')"));
    QVERIFY(m_db->exec("INSERT INTO Acumulado VALUES (2, 7, 50)"));
    QVERIFY(m_db->exec("INSERT INTO Temp001 VALUES (99, 7, 1, 'OUTRO', 'LAVAGEM')"));
    // Gift ids start at 20 and follow the order of the gifts argument, so the first gift is id 20,
    // the id workedExample reads back from ResgateProdutos. Each gift gets 5 in stock, so two
    // gifts sum to the 10 that must not change.
    int id = 20;
    for (const auto &[nome, custo] : gifts)
        QVERIFY(m_db->exec("INSERT INTO Brindes (IDBRINDE, DESCRICAO, TIPORESGATE, QTDE, "
                           "CODPRODUTO, ESTOQUE, INATIVO, PONTOS) VALUES (?, ?, '2', ?, 7, 5, "
                           "'F', 0)",
                           {id++, nome, custo}));
    m_customers = std::make_unique<CustomerList>(m_db->db());
    QVERIFY(m_customers->open());
    // The window reads the current customer from this dataset, so it must sit on customer 1 before
    // any window is built.
    QVERIFY(m_customers->customers()->locate("CODCLIENTE", 1));
}

void TstRedemptionByQuantitiesWindow::redeem(RedemptionByQuantitiesWindow &w, const QString &brinde,
                                             const QString &qtde) {
    // Runs in place of showing the dialog modally. It checks that the quantity field opens empty,
    // picks the gift by its shown text and presses the dialog's own redeem button. findText gives
    // -1 for an unknown name, which leaves no gift chosen.
    w.runModal = [&](QDialog *d) {
        auto *dlg = static_cast<QuantitiesRedemptionDialog *>(d);
        QVERIFY(dlg->dbQtde->text().isEmpty());
        dlg->dbBrinde->setCurrentIndex(dlg->dbBrinde->findText(brinde));
        dlg->dbQtde->setText(qtde);
        dlg->btResgatarClick();
    };
    w.btResgatarClick();
}

QStringList TstRedemptionByQuantitiesWindow::listed(RedemptionByQuantitiesWindow &w) const {
    QStringList r;
    for (int i = 0; i < w.gifts()->count(); ++i)
        r << w.gifts()->valueAt(i, "BRINDE").toString();
    r.sort();
    return r;
}

// MAX over customer 1's single row yields that row's QTDE; COALESCE turns a missing row into -1,
// so a deleted row can be told apart from a lowered one.
int TstRedemptionByQuantitiesWindow::accumulated() const {
    return m_db->scalar("SELECT COALESCE(MAX(QTDE), -1) FROM Acumulado WHERE CODCLIENTE = 1")
        .toInt();
}

// Expected whenever the quantity asked for costs more than the customer has accumulated.
const QString NotEnough = QStringLiteral(
    "O cliente não possui quantidade de produtos/serviços suficientes\npara resgatar esta "
    "quantidade de brindes!");

// Customer 1 has 7 accumulated; X costs 3 and Y costs 8, so only X is listed. Asking for 3 of X
// needs 9 > 7 and is refused with nothing changed. Asking for 2 needs 6 and leaves 7 - 6 = 1, and
// X then leaves the list.
void TstRedemptionByQuantitiesWindow::workedExample() {
    seed(7, {{"X", 3}, {"Y", 8}});
    ScriptedPresenter boxes;
    RedemptionByQuantitiesWindow w(m_customers->customers());
    QCOMPARE(w.windowTitle(), QStringLiteral("Resgate de Brindes :: Por produto/serviço"));
    QCOMPARE(listed(w), QStringList{"X"});
    QCOMPARE(w.gifts()->text("PRODUTO"), QStringLiteral("LAVAGEM"));

    redeem(w, "X", "3");
    QCOMPARE(boxes.texts(), QStringList{NotEnough});
    QCOMPARE(accumulated(), 7);

    boxes.clear();
    redeem(w, "X", "2");
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
    QCOMPARE(accumulated(), 1);
    QCOMPARE(listed(w), QStringList{});
    QCOMPARE(w.acumulado()->value("QTDE").toInt(), 1);
    QSqlQuery q(m_db->db());
    QVERIFY(q.exec("SELECT CODCLIENTE, IDBRINDE, QTDE FROM ResgateProdutos"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toInt(), 20);
    QCOMPARE(q.value(2).toInt(), 2);
    QVERIFY(!q.next());
    // The window's history grid shows the new redemption without being reopened.
    QCOMPARE(w.historico()->count(), 1);
    QCOMPARE(w.historico()->text("Brinde"), QStringLiteral("X"));
    // Points, stock, other customers and the shared work table are untouched.
    QCOMPARE(m_db->scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 1").toDouble(), 40.0);
    QCOMPARE(m_db->scalar("SELECT SUM(ESTOQUE) FROM Brindes").toInt(), 10);
    QCOMPARE(m_db->scalar("SELECT QTDE FROM Acumulado WHERE CODCLIENTE = 2").toInt(), 50);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Temp001").toInt(), 1);
}

// Z costs exactly the 7 accumulated, so one Z leaves 0 and the row is expected to be deleted
// rather than kept at zero. Only the redeemed gift leaves the list; X stays although nothing is
// left to pay for it.
void TstRedemptionByQuantitiesWindow::costEqualToAccumulatedDeletesRow() {
    seed(7, {{"X", 3}, {"Y", 8}, {"Z", 7}});
    ScriptedPresenter boxes;
    RedemptionByQuantitiesWindow w(m_customers->customers());
    QCOMPARE(listed(w), (QStringList{"X", "Z"}));
    redeem(w, "Z", "1");
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
    QCOMPARE(accumulated(), -1);
    QCOMPARE(w.acumulado()->count(), 0);
    QCOMPARE(listed(w), QStringList{"X"});
}

// With 6 accumulated both gifts fit. One CINCO leaves 1, and one DOIS then needs 2 > 1, so it is
// refused while still listed, and only one redemption row exists.
void TstRedemptionByQuantitiesWindow::twoGiftsOfOneProduct() {
    seed(6, {{"DOIS", 2}, {"CINCO", 5}});
    ScriptedPresenter boxes;
    RedemptionByQuantitiesWindow w(m_customers->customers());
    QCOMPARE(listed(w), (QStringList{"CINCO", "DOIS"}));
    redeem(w, "CINCO", "1");
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.lastText()));
    QCOMPARE(accumulated(), 1);
    QCOMPARE(listed(w), QStringList{"DOIS"});
    redeem(w, "DOIS", "1");
    QCOMPARE(boxes.texts(), QStringList{NotEnough});
    QCOMPARE(accumulated(), 1);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM ResgateProdutos").toInt(), 1);
}

// A costs all 5, so redeeming it deletes the row; the next request must be refused against the
// missing row.
void TstRedemptionByQuantitiesWindow::deletedRowRefusesNextGift() {
    seed(5, {{"A", 5}, {"B", 2}});
    ScriptedPresenter boxes;
    RedemptionByQuantitiesWindow w(m_customers->customers());
    redeem(w, "A", "1");
    QCOMPARE(accumulated(), -1);
    // B stays listed until the window opens again, but the row that paid for it is gone.
    QCOMPARE(listed(w), QStringList{"B"});
    redeem(w, "B", "1");
    QCOMPARE(boxes.texts(), QStringList{NotEnough});
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM ResgateProdutos").toInt(), 1);
}

// Each row gives the gift to choose (empty chooses none), the quantity typed, the one message
// expected and the object name of the widget that should hold focus after the refusal.
void TstRedemptionByQuantitiesWindow::dialogChecks_data() {
    QTest::addColumn<QString>("brinde");
    QTest::addColumn<QString>("qtde");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no gift") << ""
                             << "1"
                             << "Escolha o Brinde que será resgatado!"
                             << "dbBrinde";
    QTest::newRow("empty") << "X"
                           << ""
                           << "Digite a quantidade de brindes a resgatar!"
                           << "dbQtde";
    QTest::newRow("zero") << "X"
                          << "0"
                          << "Digite a quantidade de brindes a resgatar!"
                          << "dbQtde";
    QTest::newRow("negative") << "X"
                              << "-1"
                              << "Digite a quantidade de brindes a resgatar!"
                              << "dbQtde";
    // 3 of X costs 3 × 3 = 9 against the 7 accumulated.
    QTest::newRow("need above accumulated") << "X"
                                            << "3" << NotEnough << "dbQtde";
}

void TstRedemptionByQuantitiesWindow::dialogChecks() {
    QFETCH(QString, brinde);
    QFETCH(QString, qtde);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    seed(7, {{"X", 3}});
    ScriptedPresenter boxes;
    RedemptionByQuantitiesWindow w(m_customers->customers());
    QString focused;
    w.runModal = [&](QDialog *d) {
        auto *dlg = static_cast<QuantitiesRedemptionDialog *>(d);
        // Shown so that focus changes take effect and focusWidget reports the field the dialog
        // moved focus to.
        dlg->show();
        dlg->dbBrinde->setCurrentIndex(dlg->dbBrinde->findText(brinde));
        dlg->dbQtde->setText(qtde);
        dlg->btResgatarClick();
        focused = dlg->focusWidget() ? dlg->focusWidget()->objectName() : QString();
    };
    w.btResgatarClick();
    QCOMPARE(boxes.texts(), QStringList{message});
    QCOMPARE(focused, focus);
    // A refused request leaves the accumulated quantity and the redemption table as seeded.
    QCOMPARE(accumulated(), 7);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM ResgateProdutos").toInt(), 0);
}

void TstRedemptionByQuantitiesWindow::emptyListRefusesF2() {
    // No accumulated row means no gift to list, so F2 is expected to refuse with a message before
    // any dialog reaches runModal.
    seed(-1, {{"X", 3}});
    ScriptedPresenter boxes;
    RedemptionByQuantitiesWindow w(m_customers->customers());
    bool opened = false;
    w.runModal = [&](QDialog *) { opened = true; };
    QTest::keyClick(&w, Qt::Key_F2);
    QVERIFY(!opened);
    QCOMPARE(boxes.texts(), QStringList{"Este cliente não tem nenhum brinde para resgatar!"});
}

// A redemption of gift 20 (X) is inserted straight into ResgateProdutos, then F5 must hand a
// one-page history to showReport. The texts from the Data heading on are the four headings
// followed by the single row, with the stored date shown day first.
void TstRedemptionByQuantitiesWindow::historyReportAndPromo() {
    seed(7, {{"X", 3}, {"Y", 8}});
    QVERIFY(m_db->exec("INSERT INTO ResgateProdutos (CODCLIENTE, DATARESGATE, HORARESGATE, "
                       "IDBRINDE, QTDE) VALUES (1, '2026-03-01', '10:00:00', 20, 2)"));
    RedemptionByQuantitiesWindow w(m_customers->customers());
    Report::Layout layout;
    w.showReport = [&](Report::Layout l) { layout = std::move(l); };
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(layout.pageCount(), 1);
    const QStringList t = layout.pages.first().textList();
    QVERIFY2(t.contains("Histórico de Resgate de Brindes") && t.contains("ANA"),
             qPrintable(t.join('|')));
    const int from = int(t.indexOf("Data"));
    QCOMPARE(t.mid(from),
             (QStringList{"Data", "Hora", "Brinde", "Qtde", "01/03/2026", "10:00:00", "X", "2"}));

    // Both seeded gifts are listed here, whatever the customer, with their product's description.
    PromotionalQuantityGiftsWindow promo(m_db->db());
    QCOMPARE(promo.windowTitle(), QStringLiteral("Birndes promocionais!"));
    QCOMPARE(promo.gifts()->count(), 2);
    QCOMPARE(promo.gifts()->text("Produto"), QStringLiteral("LAVAGEM"));
}

QTEST_MAIN(TstRedemptionByQuantitiesWindow)
#include "tst_redemptionbyquantitieswindow.moc"
