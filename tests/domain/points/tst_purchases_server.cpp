#include "db/database.h"
#include "db/installer.h"
#include "domain/points/purchaseentry.h"
#include "domain/security/passwords.h"
#include "testdb.h"

#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QUuid>
#include <atomic>

// Two workstations confirming purchases for one customer at the same moment.
class TstPurchasesServer : public QObject {
    Q_OBJECT
  private slots:
    void concurrentConfirms();
};

void TstPurchasesServer::concurrentConfirms() {
    Db::Settings s = testServer();
    QVERIFY2(!s.host.isEmpty(), "the private Firebird server is not running (scripts/test.sh)");
    s.database += "/purch-" + QUuid::createUuid().toString(QUuid::Id128) + ".fdb";
    Installer::FirstUser u;
    u.passwordHash = Passwords::hash("1234");
    QString error;
    QVERIFY2(Installer::createMainDatabase(s, u, &error), qPrintable(error));
    QVERIFY(Db::open("setup", s, &error));
    {
        QSqlQuery q(QSqlDatabase::database("setup", false));
        QVERIFY(q.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS) "
                       "VALUES (1, 'ANA', 0, 0)"));
    }

    std::atomic<int> failures{0};
    auto workstation = [&](int id) {
        const QString name = QStringLiteral("ws%1").arg(id);
        QString err;
        if (!Db::open(name, s, &err)) {
            ++failures;
            return;
        }
        {
            PurchaseEntry e(QSqlDatabase::database(name, false));
            for (int i = 0; i < 100; ++i) {
                PurchaseEntry::Purchase p;
                p.codCliente = 1;
                p.codFunc = "01";
                // Points in quarters are exact in binary, so the balance must equal the
                // sum to the last bit whatever the order of the additions.
                p.valor = 10.0 + i + id / 2.0;
                p.pontos = PurchaseEntry::points(p.valor, 2.0);
                p.when = QDateTime::currentDateTime();
                if (!e.confirm(p, nullptr, &err)) {
                    qWarning("%s", qPrintable(err));
                    ++failures;
                }
            }
            QSqlDatabase::database(name, false).close();
        }
        QSqlDatabase::removeDatabase(name);
    };
    QThread *a = QThread::create(workstation, 1);
    QThread *b = QThread::create(workstation, 2);
    a->start();
    b->start();
    QVERIFY(a->wait(300000));
    QVERIFY(b->wait(300000));
    delete a;
    delete b;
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
