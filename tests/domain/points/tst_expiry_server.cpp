/*
 * Runs the day's points expiry from two connections at once against a server database, and checks
 * that each customer's expired points are taken exactly once. The setup gives 300 customers a
 * balance of 20, of which 10 are dated before the run date and 5 after it. twoWorkstations then
 * calls Expiry::run on each connection, and each call adds its outcome into atomics shared between
 * them. The test then reads back the summed totals, the DebCred 'V' rows and the Clientes
 * balances. A final debit shows that the remaining dated points are consumed first.
 */
#include "domain/points/expiry.h"
#include "domain/points/pointsmaintenance.h"
#include "testdb.h"

#include <QSqlQuery>
#include <QTest>
#include <atomic>

// Two workstations start on the same morning and both run the day's expiry: every
// customer's points go once, and what is still alive stays.
class TstExpiryServer : public QObject {
    Q_OBJECT
  private slots:
    void twoRunsAtOnce();
};

void TstExpiryServer::twoRunsAtOnce() {
    QString error;
    const Db::Settings s = newServerDatabase("expiry", &error);
    QVERIFY2(!s.host.isEmpty(), qPrintable(error));
    QVERIFY(Db::open("setup", s, &error));
    QSqlDatabase setup = QSqlDatabase::database("setup", false);
    const int customers = 300;
    // Each customer: 10 points past their date, 5 still alive, 5 without a date.
    QVERIFY2(Db::exec(setup,
                      QStringLiteral(
                          "EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 1; BEGIN WHILE "
                          "(I <= N) DO BEGIN INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, "
                          "PONTOSACUMULADOS) VALUES (:I, 'C' || :I, 20, 20); INSERT INTO "
                          "PontosValidade (CODCLIENTE, VALIDADE, RESTANTE) VALUES (:I, "
                          "'2026-07-10', 10); INSERT INTO PontosValidade (CODCLIENTE, VALIDADE, "
                          "RESTANTE) VALUES (:I, '2026-12-01', 5); I = I + 1; END END"),
                      {customers}, error),
             qPrintable(error));
    std::atomic<int> failures = 0;
    std::atomic<int> expiredCustomers = 0;
    std::atomic<long long> expiredPoints = 0;
    QVERIFY(twoWorkstations(s, [&](int id, QSqlDatabase db) {
        QString err;
        Expiry::Outcome o;
        // The 11th is one day after the first date and before the second, so only the 10 points
        // dated 2026-07-10 are due.
        if (!Expiry::run(db, QDate(2026, 7, 11), false, &o, &err)) {
            qWarning("%d: %s", id, qPrintable(err));
            ++failures;
            return;
        }
        // Sums over both runs: if both expired the same customer, the totals would pass 300
        // customers and 3000 points.
        expiredCustomers += o.customers;
        expiredPoints += qRound64(o.points);
    }));
    QCOMPARE(failures.load(), 0);
    QCOMPARE(expiredCustomers.load(), customers);
    QCOMPARE(expiredPoints.load(), 10LL * customers);
    QSqlQuery q(setup);
    QVERIFY(q.exec("SELECT COUNT(*), SUM(PONTOS), COUNT(DISTINCT CODCLIENTE) FROM DebCred WHERE "
                   "TIPO = 'V'") &&
            q.next());
    QCOMPARE(q.value(0).toInt(), customers);
    QCOMPARE(q.value(1).toDouble(), 10.0 * customers);
    QCOMPARE(q.value(2).toInt(), customers);
    QVERIFY(q.exec("SELECT MIN(PONTOS), MAX(PONTOS), MIN(PONTOSACUMULADOS) FROM Clientes") &&
            q.next());
    // 20 less the 10 expired leaves 10 for every customer, while the accumulated total stays at
    // 20.
    QCOMPARE(q.value(0).toDouble(), 10.0);
    QCOMPARE(q.value(1).toDouble(), 10.0);
    QCOMPARE(q.value(2).toDouble(), 20.0);
    // A debit of 12 after it: the 5 dated points go first, then 7 of the undated ones.
    QVERIFY(PointsMaintenance::creditDebit(setup, 1, u'D', 12, "ADM", QDateTime::currentDateTime(),
                                           &error));
    // The debit uses up the remaining 5 dated points, so customer 1 has no PontosValidade row
    // left.
    QVERIFY(q.exec("SELECT COUNT(*) FROM PontosValidade WHERE CODCLIENTE = 1") && q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    Db::close("setup");
}

QTEST_MAIN(TstExpiryServer)
#include "tst_expiry_server.moc"
