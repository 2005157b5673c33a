#include "db/database.h"
#include "domain/points/pointsrule.h"
#include "domain/points/purchaseentry.h"
#include "testdb.h"

#include <QSqlQuery>
#include <QTest>
#include <atomic>

// Workstations confirming purchases for one customer at the same moment: each waits for
// the row while another holds it for a moment, and none gives up.
class TstPurchasesServer : public QObject {
    Q_OBJECT
  private slots:
    void concurrentConfirms_data();
    void concurrentConfirms();
};

void TstPurchasesServer::concurrentConfirms_data() {
    QTest::addColumn<int>("counters");
    QTest::addColumn<int>("each");
    QTest::newRow("two workstations") << 2 << 100;
    // Every confirmation but one waits behind the others on the customer's row.
    QTest::newRow("twenty-five workstations") << 25 << 20;
}

void TstPurchasesServer::concurrentConfirms() {
    QFETCH(int, counters);
    QFETCH(int, each);
    QString error;
    const Db::Settings s = newServerDatabase("purch", &error);
    QVERIFY2(!s.host.isEmpty(), qPrintable(error));
    QVERIFY(Db::open("setup", s, &error));
    {
        QSqlQuery q(QSqlDatabase::database("setup", false));
        QVERIFY(q.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS) "
                       "VALUES (1, 'ANA', 0, 0)"));
    }

    std::atomic<int> failures{0};
    QVERIFY(workstations(counters, s, [&](int id, QSqlDatabase db) {
        PurchaseEntry e(db);
        QString err;
        for (int i = 0; i < each; ++i) {
            PurchaseEntry::Purchase p;
            p.codCliente = 1;
            p.codFunc = "01";
            // Points in quarters are exact in binary, so the balance must equal the
            // sum to the last bit whatever the order of the additions.
            p.valor = 10.0 + i + id / 2.0;
            p.pontos = PointsRule::quickEntry(p.valor, 2.0);
            p.when = QDateTime::currentDateTime();
            if (!e.confirm(p, nullptr, &err)) {
                qWarning("%s", qPrintable(err));
                ++failures;
            }
        }
    }));
    QCOMPARE(failures.load(), 0);
    QSqlQuery q(QSqlDatabase::database("setup", false));
    QVERIFY(q.exec("SELECT COUNT(*), SUM(PONTOS) FROM Vendas") && q.next());
    QCOMPARE(q.value(0).toInt(), counters * each);
    const double sum = q.value(1).toDouble();
    QVERIFY(q.exec("SELECT PONTOS, PONTOSACUMULADOS FROM Clientes WHERE CODCLIENTE = 1") &&
            q.next());
    QCOMPARE(q.value(0).toDouble(), sum);
    QCOMPARE(q.value(1).toDouble(), sum);
}

QTEST_MAIN(TstPurchasesServer)
#include "tst_purchases_server.moc"
