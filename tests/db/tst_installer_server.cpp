/*
 * Builds a new main database on the Firebird server from testServer() under a unique file name. It
 * then checks that a second creation is refused and that two named connections see each other's
 * single-statement writes and the seeded Opcoes rows. Last, it checks that twenty alternating
 * one-point increments made inside Db::transaction all arrive.
 */
#include "db/database.h"
#include "db/installer.h"
#include "domain/security/passwords.h"
#include "testdb.h"

#include <QSqlQuery>
#include <QTest>
#include <QUuid>

// Two workstations on one database through the Firebird server.
class TstInstallerServer : public QObject {
    Q_OBJECT
  private slots:
    void schemaThroughServer();
};

void TstInstallerServer::schemaThroughServer() {
    Db::Settings s = testServer();
    QVERIFY2(!s.host.isEmpty(), "the private Firebird server is not running (scripts/test.sh)");
    // A random 128-bit identifier in the file name keeps each run from meeting a database left by
    // another, which createMainDatabase would refuse.
    s.database += QStringLiteral("/inst-") + QUuid::createUuid().toString(QUuid::Id128) + ".fdb";
    Installer::FirstUser u;
    u.passwordHash = Passwords::hash("1234");
    QString error;
    QVERIFY2(Installer::createMainDatabase(s, u, &error), qPrintable(error));
    // A second run never touches an existing database.
    QVERIFY(!Installer::createMainDatabase(s, u, &error));

    QVERIFY2(Db::open("ws1", s, &error), qPrintable(error));
    QVERIFY2(Db::open("ws2", s, &error), qPrintable(error));
    {
        QSqlDatabase a = QSqlDatabase::database("ws1", false);
        QSqlDatabase b = QSqlDatabase::database("ws2", false);
        QSqlQuery qa(a), qb(b);
        QVERIFY(qa.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS) VALUES (1, 'ANA', 0)"));
        // Each statement commits on its own: the other workstation sees it at once.
        QVERIFY(qb.exec("SELECT CLIENTE FROM Clientes WHERE CODCLIENTE = 1") && qb.next());
        QCOMPARE(qb.value(0).toString(), QString("ANA"));
        QVERIFY(qb.exec("SELECT COUNT(*) FROM Opcoes") && qb.next());
        // More than thirty Opcoes rows shows the installer filled the options table, not only
        // created it.
        QVERIFY(qb.value(0).toInt() > 30);
        // Balance changes from both sides inside transactions are never lost.
        for (int i = 0; i < 20; ++i) {
            // Odd turns use ws1 and even turns ws2, so each connection makes ten of the twenty
            // increments.
            QSqlDatabase db = (i % 2) ? a : b;
            QVERIFY(Db::transaction(
                db,
                [&](QString &err) {
                    QSqlQuery q(db);
                    if (!q.exec("UPDATE Clientes SET PONTOS = PONTOS + 1 WHERE CODCLIENTE = 1")) {
                        err = Db::message(q.lastError());
                        return false;
                    }
                    return true;
                },
                &error));
        }
        QVERIFY(qa.exec("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 1") && qa.next());
        // PONTOS starts at 0, so twenty increments of one must read 20.0 from ws1; a lost update
        // on either side would leave less.
        QCOMPARE(qa.value(0).toDouble(), 20.0);
        a.close();
        b.close();
    }
    QSqlDatabase::removeDatabase("ws1");
    QSqlDatabase::removeDatabase("ws2");
}

QTEST_MAIN(TstInstallerServer)
#include "tst_installer_server.moc"
