#include "db/database.h"
#include "ownserver.h"

#include <QSqlQuery>
#include <QTest>

// The Firebird server restarted under an open connection: the failure is told in
// Portuguese, nothing is half-written, and the next unit of work connects again.
class TstLostConnectionServer : public QObject {
    Q_OBJECT
  private slots:
    void serverRestarted();
};

void TstLostConnectionServer::serverRestarted() {
    // A server of this test's own: the shared one serves other tests meanwhile.
    OwnServer server;
    QVERIFY2(server.ok(), "the private Firebird server did not start");
    QString error;
    QVERIFY2(server.openNew("lost.fdb", "ws", &error), qPrintable(error));
    QSqlDatabase db = QSqlDatabase::database("ws", false);
    QVERIFY(
        Db::exec(db, "INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (1, 'ANA')", {}, error));

    QVERIFY2(server.restart(), "the private Firebird server did not come back");
    {
        QSqlQuery q(db);
        QVERIFY(!q.exec("SELECT COUNT(*) FROM Clientes"));
        QCOMPARE(Db::message(q), Db::ConnectionLostMessage);
    }
    QVERIFY(Db::Session::of(db).lost());
    // The next unit of work connects again and goes through whole.
    QVERIFY2(Db::transaction(
                 db,
                 [&](QString &err) {
                     return Db::exec(db,
                                     "INSERT INTO Clientes (CODCLIENTE, CLIENTE) VALUES (2, 'BIA')",
                                     {}, err);
                 },
                 &error),
             qPrintable(error));
    QVERIFY(!Db::Session::of(db).lost());
    QSqlQuery q(db);
    QVERIFY(q.exec("SELECT COUNT(*) FROM Clientes") && q.next());
    QCOMPARE(q.value(0).toInt(), 2);
    q.finish();
    db.close();
}

QTEST_MAIN(TstLostConnectionServer)
#include "tst_lostconnection_server.moc"
