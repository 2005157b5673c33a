#include "domain/points/pointsrule.h"
#include "domain/points/purchaseentry.h"
#include "domain/points/purchasesledger.h"
#include "testdb.h"

#include <QTest>

// The two ways a purchase by value is recorded, side by side: the counter's quick entry
// and the customer's purchases screen store the same row and move the same balances;
// they part only where the shop's rules make them (rounding, the customer's status).
class TstPurchasesLedger : public QObject {
    Q_OBJECT
  private slots:
    void bothWays_data();
    void bothWays();
    void goneCustomer_data();
    void goneCustomer();

  private:
    // Records 10,00 at 3,00 per point for customer 5 the given way.
    static bool record(QSqlDatabase db, bool quickEntry, int customer, QString *error);
};

bool TstPurchasesLedger::record(QSqlDatabase db, bool quickEntry, int customer, QString *error) {
    const QDateTime now(QDate::currentDate(), QTime(12, 0));
    if (quickEntry) {
        PurchaseEntry::Purchase p;
        p.codCliente = customer;
        p.codFunc = QStringLiteral("01");
        p.valor = 10;
        p.pontos = PointsRule::quickEntry(10, 3);
        p.when = now;
        return PurchaseEntry(db).confirm(p, nullptr, error);
    }
    PurchasesLedger::ValueRow r;
    r.data = now.date();
    r.codFunc = QStringLiteral("01");
    r.valor = 10;
    r.formaPagto = QStringLiteral("1");
    int num = 0;
    return PurchasesLedger(db, customer).addValue(r, 3, now, &num, error);
}

void TstPurchasesLedger::bothWays_data() {
    QTest::addColumn<bool>("quickEntry");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("status");
    // The counter rounds and makes a blocked customer active with the purchase.
    QTest::newRow("quick entry") << true << 3.33 << "N";
    // The purchases screen keeps the quotient and leaves the status to the manager.
    QTest::newRow("purchases screen") << false << 10.0 / 3.0 << "S";
}

void TstPurchasesLedger::bothWays() {
    QFETCH(bool, quickEntry);
    QFETCH(double, points);
    QFETCH(QString, status);
    TestDb t;
    QVERIFY(t.ok());
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS, "
                   "BLOQUEADO, ULTIMACOMPRA) VALUES (5, 'CARLA', 1, 2, 'S', '2020-01-01')"));
    QVERIFY(t.exec("SET GENERATOR AI_VENDAS TO 40"));
    QString error;
    QVERIFY2(record(t.db(), quickEntry, 5, &error), qPrintable(error));
    QCOMPARE(t.scalar("SELECT NUMVENDA FROM Vendas WHERE CODCLI = 5").toInt(), 41);
    QCOMPARE(t.scalar("SELECT PONTOS FROM Vendas WHERE NUMVENDA = 41").toDouble(), points);
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 5").toDouble(), 1 + points);
    QCOMPARE(t.scalar("SELECT PONTOSACUMULADOS FROM Clientes WHERE CODCLIENTE = 5").toDouble(),
             2 + points);
    QCOMPARE(t.scalar("SELECT ULTIMACOMPRA FROM Clientes WHERE CODCLIENTE = 5").toDate(),
             QDate::currentDate());
    QCOMPARE(t.scalar("SELECT BLOQUEADO FROM Clientes WHERE CODCLIENTE = 5").toString(), status);
}

void TstPurchasesLedger::goneCustomer_data() {
    QTest::addColumn<bool>("quickEntry");
    QTest::newRow("quick entry") << true;
    QTest::newRow("purchases screen") << false;
}

void TstPurchasesLedger::goneCustomer() {
    // A customer another workstation deleted gets no purchase from either way.
    QFETCH(bool, quickEntry);
    TestDb t;
    QVERIFY(t.ok());
    QString error;
    QVERIFY(!record(t.db(), quickEntry, 77, &error));
    QCOMPARE(error, QStringLiteral("O cliente 77 não existe mais."));
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Vendas").toInt(), 0);
}

QTEST_MAIN(TstPurchasesLedger)
#include "tst_purchasesledger.moc"
