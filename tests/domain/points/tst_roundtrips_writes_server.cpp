#include "delayproxy.h"
#include "domain/points/pointsmaintenance.h"
#include "domain/redemption/redemptionbypoints.h"
#include "domain/redemption/redemptionbyquantities.h"
#include "testdb.h"

#include <QSqlQuery>
#include <QtTest>
#include <algorithm>
#include <functional>

// Over a wide-area link every exchange with the server costs a round trip: the manager's
// credit or debit and both redemptions keep to a fixed number of them, counted through a
// proxy (never timed).
namespace {
// The most each write may take: the transaction's start, the procedure's run (prepared
// once per connection) and the commit.
constexpr int WriteRequests = 3;
} // namespace

class TstRoundtripsWritesServer : public QObject {
    Q_OBJECT
  private slots:
    void writes();
};

void TstRoundtripsWritesServer::writes() {
    QString error;
    Db::Settings s = newServerDatabase(QStringLiteral("rtw"), &error);
    QVERIFY2(!s.host.isEmpty(), qPrintable(error));
    // A link of 100 ms: what the client sends in one go counts once, however the sockets
    // cut it and however busy the machine is.
    DelayProxy proxy(s.host.section(u'/', 1).toInt(), 100);
    QVERIFY(proxy.ok());
    s.host = proxy.host();
    s.branch = QStringLiteral("2");
    QVERIFY2(Db::open(QStringLiteral("far"), s, &error), qPrintable(error));
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("far"), false);
    {
        QSqlQuery q(db);
        for (const char *sql :
             {"INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS) VALUES (1, "
              "'ANA', 1000, 1000)",
              "INSERT INTO Brindes (IDBRINDE, DESCRICAO, TIPORESGATE, PONTOS, ESTOQUE, INATIVO) "
              "VALUES (1, 'CANECA', '1', 10, 100, 'F')",
              "INSERT INTO Brindes (IDBRINDE, DESCRICAO, TIPORESGATE, QTDE, CODPRODUTO, ESTOQUE, "
              "INATIVO) VALUES (2, 'LAVAGEM', '2', 2, 7, 100, 'F')",
              "INSERT INTO Acumulado (CODCLIENTE, CODPRODUTO, QTDE) VALUES (1, 7, 100)"})
            QVERIFY2(q.exec(QLatin1String(sql)), sql);
    }
    const QDateTime when = QDateTime::currentDateTime();
    RedemptionByPoints byPoints(db, 1);
    RedemptionByQuantities byQuantities(db, 1);
    const struct {
        const char *name;
        std::function<bool()> write;
    } writes[] = {
        {"credit",
         [&] {
             return PointsMaintenance::creditDebit(db, 1, u'C', 50, QStringLiteral("ADM"), when,
                                                   &error);
         }},
        {"debit",
         [&] {
             return PointsMaintenance::creditDebit(db, 1, u'D', 20, QStringLiteral("ADM"), when,
                                                   &error);
         }},
        {"redemption by points",
         [&] {
             double balance = 0;
             return byPoints.redeem({1, 10, 2, when}, &balance, &error) ==
                    RedemptionByPoints::Outcome::Done;
         }},
        {"redemption by products",
         [&] {
             int left = 0;
             return byQuantities.redeem({2, 7, 2, 3, when}, &left, &error) ==
                    RedemptionByQuantities::Outcome::Done;
         }},
    };
    for (const auto &w : writes) {
        // What a connection learns once is learnt by a first write.
        QVERIFY2(w.write(), qPrintable(error));
        // The least of two runs: a busy machine can make the proxy see one exchange as
        // two, never the reverse.
        int requests = 0;
        for (int i = 0; i < 2; ++i) {
            proxy.resetRequests();
            QVERIFY2(w.write(), qPrintable(error));
            requests = i == 0 ? proxy.requests() : std::min(requests, proxy.requests());
        }
        qInfo("%s: %d requests", w.name, requests);
        QVERIFY2(requests <= WriteRequests,
                 qPrintable(QStringLiteral("%1: %2").arg(w.name).arg(requests)));
    }
    // Each write did its work three times.
    QSqlQuery q(db);
    QVERIFY(q.exec("SELECT PONTOS, PONTOSACUMULADOS FROM Clientes WHERE CODCLIENTE = 1") &&
            q.next());
    QCOMPARE(q.value(0).toDouble(), 1000.0 + 150 - 60 - 60);
    QCOMPARE(q.value(1).toDouble(), 1000.0 + 150 - 60);
    QVERIFY(q.exec("SELECT QTDE FROM Acumulado WHERE CODCLIENTE = 1") && q.next());
    QCOMPARE(q.value(0).toInt(), 100 - 18);
    QVERIFY(q.exec("SELECT (SELECT COUNT(*) FROM DebCred WHERE CODLOJA = '2'), (SELECT COUNT(*) "
                   "FROM ResgatePontos WHERE CODLOJA = '2'), (SELECT COUNT(*) FROM "
                   "ResgateProdutos WHERE CODLOJA = '2') FROM RDB$DATABASE") &&
            q.next());
    QCOMPARE(q.value(0).toInt(), 6);
    QCOMPARE(q.value(1).toInt(), 3);
    QCOMPARE(q.value(2).toInt(), 3);
    q.finish();
    db.close();
}

QTEST_MAIN(TstRoundtripsWritesServer)
#include "tst_roundtrips_writes_server.moc"
