#include "db/database.h"
#include "domain/points/pointsrule.h"
#include "domain/points/purchaseentry.h"
#include "testdb.h"

#include <QSqlQuery>
#include <QTest>
#include <atomic>

// Two workstations confirming purchases for one customer at the same moment.
class TstPurchasesServer : public QObject {
    Q_OBJECT
  private slots:
    void concurrentConfirms();
};

void TstPurchasesServer::concurrentConfirms() {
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
    QVERIFY(twoWorkstations(s, [&](int id, QSqlDatabase db) {
        PurchaseEntry e(db);
        QString err;
        for (int i = 0; i < 100; ++i) {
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
    QCOMPARE(q.value(0).toInt(), 200);
    const double sum = q.value(1).toDouble();
    QVERIFY(q.exec("SELECT PONTOS, PONTOSACUMULADOS FROM Clientes WHERE CODCLIENTE = 1") &&
            q.next());
    QCOMPARE(q.value(0).toDouble(), sum);
    QCOMPARE(q.value(1).toDouble(), sum);
}

QTEST_MAIN(TstPurchasesServer)
#include "tst_purchases_server.moc"
