/*
 * Sets up a server database with one customer, then runs two workstation threads that, for each of
 * 30 products, meet and both record the customer's first purchase of that product at the same
 * moment. Afterwards it checks that no call failed, that Acumulado holds one row per product with
 * both quantities added together, and that VendasProd kept a row from each workstation for every
 * product.
 */
#include "db/database.h"
#include "domain/points/purchasesledger.h"
#include "testdb.h"

#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <atomic>

// Two workstations recording a customer's first purchase of the same product at the same
// moment: both quantities count.
class TstAccumulatedServer : public QObject {
    Q_OBJECT
  private slots:
    void firstPurchasesAtOnce();
};

void TstAccumulatedServer::firstPurchasesAtOnce() {
    QString error;
    const Db::Settings s = newServerDatabase("acum", &error);
    QVERIFY2(!s.host.isEmpty(), qPrintable(error));
    QVERIFY(Db::open("setup", s, &error));
    QVERIFY(Db::exec(QSqlDatabase::database("setup", false),
                     "INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (1, 'ANA')", {}, error));

    constexpr int Products = 30;
    std::atomic<int> failures{0}, ready{0};
    QVERIFY(twoWorkstations(s, [&](int id, QSqlDatabase db) {
        PurchasesLedger ledger(db, 1);
        QString err;
        for (int p = 1; p <= Products; ++p) {
            // Both workstations start each product's first purchase together.
            ++ready;
            // ready counts arrivals from both threads, so for product p each thread waits until it
            // reaches 2p (for p = 3, until 6), which means neither starts a product before the
            // other has arrived at it too.
            while (ready.load() < 2 * p)
                QThread::yieldCurrentThread();
            PurchasesLedger::ProductRow r;
            r.data = QDate::currentDate();
            r.codFunc = "01";
            r.codProduto = p;
            // The quantity is the workstation id, so a total of 3 shows that both rows were kept
            // and neither overwrote the other.
            r.qtde = id;
            int num = 0;
            if (!ledger.addProduct(r, QDateTime::currentDateTime(), &num, &err)) {
                qWarning("%s", qPrintable(err));
                ++failures;
            }
        }
    }));
    QCOMPARE(failures.load(), 0);
    QSqlQuery q(QSqlDatabase::database("setup", false));
    QVERIFY(q.exec("SELECT COUNT(*), MIN(QTDE), MAX(QTDE) FROM Acumulado WHERE CODCLIENTE = 1") &&
            q.next());
    // Exactly one Acumulado row per product; a duplicate row from the race would push the count
    // above 30.
    QCOMPARE(q.value(0).toInt(), Products);
    QCOMPARE(q.value(1).toInt(), 3); // 1 from one workstation, 2 from the other
    QCOMPARE(q.value(2).toInt(), 3);
    QVERIFY(q.exec("SELECT COUNT(*) FROM VendasProd") && q.next());
    QCOMPARE(q.value(0).toInt(), 2 * Products);
}

QTEST_MAIN(TstAccumulatedServer)
#include "tst_accumulated_server.moc"
