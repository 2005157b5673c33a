#include "db/database.h"
#include "db/keptreads.h"
#include "domain/points/purchaseentry.h"
#include "ownserver.h"

#include <QSqlQuery>
#include <QTest>

// The server restarted under two connections: each learns the loss from the engine's codes
// when it next uses the attachment (a statement through Qt's driver, a kept read through
// the status vector), and opens again by itself when asked, leaving the other alone.
class TstSessionServer : public QObject {
    Q_OBJECT
  private slots:
    void lostPerConnection();
};

void TstSessionServer::lostPerConnection() {
    OwnServer server;
    QVERIFY2(server.ok(), "the private Firebird server did not start");
    QString error;
    QVERIFY2(server.openNew("session.fdb", "one", &error), qPrintable(error));
    QVERIFY2(Db::open("two", server.settings("session.fdb"), &error), qPrintable(error));
    QSqlDatabase one = QSqlDatabase::database("one", false);
    QSqlDatabase two = QSqlDatabase::database("two", false);
    QVERIFY(
        Db::exec(one, "INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (1, 'ANA')", {}, error));
    PurchaseEntry entry(two);
    QVERIFY2(entry.find(PurchaseEntry::Key::Card, "1", &error), qPrintable(error));

    QVERIFY2(server.restart(), "the private Firebird server did not come back");
    QVERIFY(!Db::exec(one, "UPDATE Clientes SET CLIENTE = 'ANA' WHERE CODCLIENTE = 1", {}, error));
    QCOMPARE(error, Db::ConnectionLostMessage);
    Db::Session &first = Db::Session::of(one), &second = Db::Session::of(two);
    QVERIFY2(first.lastFailure().kind == Db::Error::Kind::ConnectionLost,
             Db::kindName(first.lastFailure().kind));
    QVERIFY(first.lost());
    // The other connection has not used its attachment yet.
    QVERIFY(!second.lost());

    // Asked to, the first opens again; the second is left as it is and learns its loss
    // from its own kept read.
    QVERIFY(first.reconnect());
    QVERIFY(!first.lost());
    QVERIFY2(
        Db::exec(one, "UPDATE Clientes SET CLIENTE = 'ANA MARIA' WHERE CODCLIENTE = 1", {}, error),
        qPrintable(error));
    QVERIFY(!second.lost());
    QSqlRecord row;
    bool found = false;
    QVERIFY(!Db::KeptReads::row(two, "SELECT CLIENTE FROM Clientes WHERE CODCLIENTE = 1", {}, &row,
                                &found, &error));
    QCOMPARE(error, Db::ConnectionLostMessage);
    QVERIFY2(second.lastFailure().kind == Db::Error::Kind::ConnectionLost,
             Db::kindName(second.lastFailure().kind));
    QVERIFY(second.lost());
    // Its next lookup connects again and sees what the first wrote meanwhile.
    const auto c = entry.find(PurchaseEntry::Key::Card, "1", &error);
    QVERIFY2(c, qPrintable(error));
    QCOMPARE(c->value("CLIENTE").toString(), QString("ANA MARIA"));
    QVERIFY(!second.lost());
    Db::close("one");
    Db::close("two");
}

QTEST_MAIN(TstSessionServer)
#include "tst_session_server.moc"
