#include "db/database.h"
#include "db/dataset.h"
#include "domain/customers/customerlist.h"
#include "domain/heldrows.h"
#include "domain/points/pointsmaintenance.h"
#include "domain/points/purchaseentry.h"
#include "testdb.h"

#include <QSqlQuery>
#include <QTest>

// A workstation that died in the middle of a write leaves its rows locked until the
// server notices; the others give up on those rows after a few seconds with a plain
// message, write nothing, and work normally once the rows are free.
class TstLockWaitServer : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void writesGiveUpOnLockedCustomer();
};

void TstLockWaitServer::initTestCase() {
    Db::setLockWaitLimit(800);
}

void TstLockWaitServer::writesGiveUpOnLockedCustomer() {
    QString error;
    const Db::Settings s = newServerDatabase("lockwait", &error);
    QVERIFY2(!s.host.isEmpty(), qPrintable(error));
    QVERIFY(Db::open("peer", s, &error));
    QVERIFY(Db::open("here", s, &error));
    QSqlDatabase peer = QSqlDatabase::database("peer", false);
    QSqlDatabase here = QSqlDatabase::database("here", false);
    QSqlQuery(peer).exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS) "
                         "VALUES (1, 'ANA', 10, 10)");
    QSqlQuery(peer).exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS) "
                         "VALUES (2, 'BIA', 0, 0)");

    // The customer rows as the customer windows edit them.
    CustomerList customers(here);
    DataSet &record = *customers.customers();
    QVERIFY(record.open("SELECT * FROM Clientes WHERE CODCLIENTE = 1"));

    // The peer changes customer 1 and never ends its transaction.
    QVERIFY(peer.transaction());
    QVERIFY(QSqlQuery(peer).exec("UPDATE Clientes SET PONTOS = PONTOS + 1 WHERE CODCLIENTE = 1"));

    PurchaseEntry entry(here);
    PurchaseEntry::Purchase p;
    p.codCliente = 1;
    p.codFunc = "01";
    p.valor = 50;
    p.pontos = 5;
    p.when = QDateTime::currentDateTime();
    QVERIFY(!entry.confirm(p, nullptr, &error));
    QCOMPARE(error, HeldRows::Customer);
    error.clear();
    QVERIFY(!PointsMaintenance::creditDebit(here, 1, u'C', 3, "01", QDateTime::currentDateTime(),
                                            &error));
    QCOMPARE(error, HeldRows::Customer);
    QVERIFY(record.edit());
    QVERIFY(record.setValue("CLIENTE", "ANA MARIA"));
    QVERIFY(!record.post());
    QCOMPARE(record.lastError(), HeldRows::Customer);

    // Nothing of the attempts was written, and the next work on another customer runs
    // without a leftover cancel.
    p.codCliente = 2;
    QVERIFY2(entry.confirm(p, nullptr, &error), qPrintable(error));
    QSqlQuery q(here);
    QVERIFY(q.exec("SELECT COUNT(*) FROM Vendas WHERE CODCLI = 1") && q.next());
    QCOMPARE(q.value(0).toInt(), 0);

    // The peer gives up its change: the same writes go through.
    QVERIFY(peer.rollback());
    QVERIFY2(record.post(), qPrintable(record.lastError()));
    p.codCliente = 1;
    QVERIFY2(entry.confirm(p, nullptr, &error), qPrintable(error));
    QVERIFY2(PointsMaintenance::creditDebit(here, 1, u'C', 3, "01", QDateTime::currentDateTime(),
                                            &error),
             qPrintable(error));
    // No lock is left behind by the cancelled statements: the peer writes at once.
    QVERIFY2(Db::transaction(
                 peer,
                 [&](QString &err) {
                     return Db::exec(
                         peer, "UPDATE Clientes SET PONTOS = PONTOS WHERE CODCLIENTE = 1", {}, err);
                 },
                 &error),
             qPrintable(error));
    QVERIFY(q.exec("SELECT CLIENTE, PONTOS FROM Clientes WHERE CODCLIENTE = 1") && q.next());
    QCOMPARE(q.value(0).toString(), QString("ANA MARIA"));
    QCOMPARE(q.value(1).toDouble(), 18.0);
}

QTEST_MAIN(TstLockWaitServer)
#include "tst_lockwait_server.moc"
