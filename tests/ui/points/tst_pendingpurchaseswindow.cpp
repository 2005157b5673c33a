/*
 * Sets up a purchase kept locally that the server refused for an unknown card, then drives
 * PendingPurchasesWindow by keyboard while a scripted presenter answers its boxes. In the first
 * test, a declined confirmation changes nothing, and an accepted one adds the points once. It also
 * records a sale tied to the purchase id and a privacy log line, and a second attempt finds
 * nothing to assign. In the second test, discarding first asks for a reason; once confirmed, the
 * purchase goes away with no sale and the discard is logged with its details.
 */
#include "domain/points/pendingpurchases.h"
#include "hands.h"
#include "scriptedpresenter.h"
#include "testdb.h"
#include "ui/points/pendingpurchaseswindow.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

// "Compras pendentes" from the keyboard: a purchase the server refused (a card it does not
// know) given to a customer, whose points grow once, or discarded with a reason. A button's
// letter clicks it a moment later, as a click seen on screen.
class TstPendingPurchasesWindow : public QObject {
    Q_OBJECT
  private slots:
    void assignedOnce();
    void discardedWithReason();
};

namespace {
// A purchase for card, kept while the server was away and refused by it on sending.
QString refusedPurchase(TestDb &t, int card, double value) {
    PendingPurchases store;
    PendingPurchases::Purchase p;
    p.card = card;
    p.value = value;
    // Points are half the value, so the 10.00 purchase below carries the 5 points the customer
    // ends with.
    p.points = value / 2;
    p.attendant = QStringLiteral("01");
    p.when = QDateTime(QDate(2026, 12, 18), QTime(10, 30, 15));
    p.branch = QStringLiteral("1");
    p.user = QStringLiteral("ADM");
    QString error;
    // The id is returned only if the purchase was kept and sending it to the test database refused
    // exactly one purchase. Any other outcome gives an empty id, which the callers reject.
    if (!store.keep(&p, &error) || store.send(t.db()).refused != 1)
        return {};
    return p.id;
}

int kept() {
    QString error;
    // A fresh store is read on each call, so the count reflects what the window left behind.
    return PendingPurchases().count(&error);
}
} // namespace

void TstPendingPurchasesWindow::assignedOnce() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS) VALUES (7, 'ANA', 0)"));
    const QString id = refusedPurchase(t, 99, 10);
    QVERIFY(!id.isEmpty());
    ScriptedPresenter boxes;
    PendingPurchasesWindow w(t.db(), QStringLiteral("ADM"));
    Hands hands(&w);
    QVERIFY(hands.ready());
    QCOMPARE(hands.focusName(), QStringLiteral("gridPendentes"));
    QCOMPARE(w.gridPendentes->rowCount(), 1);
    QCOMPARE(w.gridPendentes->item(0, 0)->text(), QStringLiteral("99"));
    // The value is shown with a comma and two decimal places, and column 6 carries the server's
    // reason for refusing.
    QCOMPARE(w.gridPendentes->item(0, 1)->text(), QStringLiteral("10,00"));
    QCOMPARE(w.gridPendentes->item(0, 3)->text(), QStringLiteral("18/12/2026"));
    QCOMPARE(w.gridPendentes->item(0, 6)->text(),
             QStringLiteral("O cartão 99 não está cadastrado no servidor."));
    hands.press(Qt::Key_Home, Qt::ControlModifier);
    QVERIFY(w.gridPendentes->selectionModel()->isRowSelected(0));

    // The card box by its letter; a screen reader names it and says what was typed.
    hands.press(Qt::Key_C, Qt::AltModifier);
    QCOMPARE(hands.focusName(), QStringLiteral("edCartao"));
    hands.type(QStringLiteral("7"));
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w.edCartao);
    QVERIFY(a);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Cartão que recebe a compra"));
    QCOMPARE(a->text(QAccessible::Value), QStringLiteral("7"));

    // Not confirmed: nothing changes.
    boxes.no();
    hands.press(Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(boxes.lastText(),
                 QStringLiteral("Confirma a atribuição da compra do cartão 99 ao cartão 7?"));
    QCOMPARE(kept(), 1);
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 7").toDouble(), 0.0);

    boxes.yes();
    hands.press(Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(boxes.lastText(), QStringLiteral("Compra atribuída ao cartão 7."));
    QCOMPARE(kept(), 0);
    QCOMPARE(w.gridPendentes->rowCount(), 0);
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 7").toDouble(), 5.0);
    // The sale points back to the pending purchase through IDORIGEM, so exactly one sale was made
    // from it.
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Vendas WHERE IDORIGEM = ?", {id}).toInt(), 1);
    QCOMPARE(
        t.scalar("SELECT ACAO || '|' || CODCLIENTE || '|' || CODUSER FROM Privacidade").toString(),
        QStringLiteral("Compra pendente atribuída|7|ADM"));
    // Nothing left to give again.
    boxes.yes();
    // With its only row gone the grid has no selection, so the action stops at the selection
    // warning. The balance and the sale count stay as they were.
    hands.press(Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(boxes.lastText(), QStringLiteral("Selecione uma compra pendente!"));
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 7").toDouble(), 5.0);
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Vendas").toInt(), 1);
}

void TstPendingPurchasesWindow::discardedWithReason() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(!refusedPurchase(t, 97, 3).isEmpty());
    ScriptedPresenter boxes;
    PendingPurchasesWindow w(t.db(), QStringLiteral("ADM"));
    Hands hands(&w);
    QVERIFY(hands.ready());
    // The reason is required.
    boxes.yes();
    hands.press(Qt::Key_D, Qt::AltModifier);
    QTRY_COMPARE(boxes.lastText(), QStringLiteral("Informe o motivo do descarte."));
    // After the warning, focus goes to the reason box so the reason can be typed straight away.
    QCOMPARE(hands.focusName(), QStringLiteral("edMotivo"));
    QCOMPARE(kept(), 1);
    hands.type(QStringLiteral("cartão digitado errado"));
    hands.press(Qt::Key_D, Qt::AltModifier);
    QTRY_COMPARE(boxes.lastText(),
                 QStringLiteral("Confirma o descarte da compra do cartão 97, de R$ 3,00?"));
    // Once confirmed, the purchase leaves both the store and the grid, and no sale is written.
    QCOMPARE(kept(), 0);
    QCOMPARE(w.gridPendentes->rowCount(), 0);
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Vendas").toInt(), 0);
    // A discard belongs to no customer, so its log line has a null CODCLIENTE.
    QCOMPARE(t.scalar("SELECT ACAO || '|' || CODUSER FROM Privacidade WHERE CODCLIENTE IS NULL")
                 .toString(),
             QStringLiteral("Compra pendente descartada|ADM"));
    QVERIFY(t.scalar("SELECT DETALHE FROM Privacidade")
                .toString()
                .endsWith(QStringLiteral("no cartão 97, R$ 3,00, motivo: cartão digitado errado")));
    // Esc closes.
    hands.press(Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

QTEST_MAIN(TstPendingPurchasesWindow)
#include "tst_pendingpurchaseswindow.moc"
