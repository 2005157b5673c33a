#include "delayproxy.h"
#include "domain/points/purchaseentry.h"
#include "testdb.h"

#include <QSqlQuery>
#include <QtTest>

// Over a wide-area link every exchange with the server costs a round trip: the counter's
// actions keep to a fixed number of them, counted through a proxy (never timed).
namespace {
// The most each action may take.
constexpr int LookupRequests = 5, PurchaseRequests = 3;
} // namespace

class TstRoundtripsServer : public QObject {
    Q_OBJECT
  private slots:
    void counterActions();
};

void TstRoundtripsServer::counterActions() {
    QString error;
    Db::Settings s = newServerDatabase("rt", &error);
    QVERIFY2(!s.host.isEmpty(), qPrintable(error));
    // A link of 100 ms: what the client sends in one go counts once, however the sockets
    // cut it and however busy the machine is.
    DelayProxy proxy(s.host.section(u'/', 1).toInt(), 100);
    QVERIFY(proxy.ok());
    s.host = proxy.host();
    QVERIFY2(Db::open(QStringLiteral("far"), s, &error), qPrintable(error));
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("far"), false);
    {
        QSqlQuery q(db);
        QVERIFY(q.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS) "
                       "VALUES (1, 'ANA', 0, 0)"));
    }
    PurchaseEntry entry(db);
    PurchaseEntry::Purchase p;
    p.codCliente = 1;
    p.codFunc = QStringLiteral("01");
    p.valor = 10;
    p.pontos = 10;
    p.when = QDateTime::currentDateTime();
    // What a connection learns once (column widths) is learnt by a first purchase.
    QVERIFY2(entry.confirm(p, nullptr, &error), qPrintable(error));

    proxy.resetRequests();
    QVERIFY(entry.find(PurchaseEntry::Key::Card, QStringLiteral("1"), &error));
    const int lookup = proxy.requests();
    proxy.resetRequests();
    double balance = 0;
    QVERIFY2(entry.confirm(p, &balance, &error), qPrintable(error));
    const int purchase = proxy.requests();
    QCOMPARE(balance, 20.0);
    qInfo("card lookup: %d requests; purchase confirmation: %d requests", lookup, purchase);
    QVERIFY2(lookup <= LookupRequests, qPrintable(QString::number(lookup)));
    QVERIFY2(purchase <= PurchaseRequests, qPrintable(QString::number(purchase)));
    // A customer removed meanwhile: nothing is written.
    p.codCliente = 99;
    QVERIFY(!entry.confirm(p, &balance, &error));
    QCOMPARE(error, QString("O cliente 99 não existe mais."));
    QSqlQuery q(db);
    QVERIFY(q.exec("SELECT COUNT(*) FROM Vendas") && q.next());
    QCOMPARE(q.value(0).toInt(), 2);
    q.finish();
    db.close();
}

QTEST_MAIN(TstRoundtripsServer)
#include "tst_roundtrips_server.moc"
