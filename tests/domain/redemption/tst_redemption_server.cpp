/*
 * Creates a private main database with one customer and two gifts, then races two workstation
 * threads through 15 rounds each of redeeming by points and by accumulated quantities. In each
 * round only workstation 1 resets the balance. A two-party barrier then releases both threads into
 * the redemption together, and a second barrier closes the round. Every round must end with
 * exactly one redemption written and no failures. The final table state is then checked against
 * the round count.
 */
#include "db/database.h"
#include "db/installer.h"
#include "domain/redemption/redemptionbypoints.h"
#include "domain/redemption/redemptionbyquantities.h"
#include "domain/security/passwords.h"
#include "testdb.h"

#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QUuid>
#include <atomic>
#include <barrier>

// Two workstations redeeming the same customer's last points (or last accumulated
// quantities) at the same moment: exactly one redemption goes through each time.
class TstRedemptionServer : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void sameLastPoints();
    void sameLastQuantities();

  private:
    // Runs rounds in which both workstations redeem at once after reset() ran.
    // attempt returns 1 for a redemption written, 0 for a refusal, -1 for a failure.
    void race(const std::function<bool(QSqlDatabase)> &reset,
              const std::function<int(QSqlDatabase)> &attempt,
              const std::function<void(QSqlDatabase, int round)> &afterRound);
    // Connection settings for this run's own database file, filled by initTestCase and reused by
    // every workstation connection.
    Db::Settings m_s;
};

namespace {
// Rounds per race. It also sizes the per-round success counters in race().
constexpr int Rounds = 15;
}

void TstRedemptionServer::initTestCase() {
    m_s = testServer();
    QVERIFY2(!m_s.host.isEmpty(), "the private Firebird server is not running (scripts/test.sh)");
    // A fresh database file per run, so leftovers from earlier runs cannot affect the counts.
    m_s.database += "/resg-" + QUuid::createUuid().toString(QUuid::Id128) + ".fdb";
    Installer::FirstUser u;
    u.passwordHash = Passwords::hash("1234");
    QString error;
    QVERIFY2(Installer::createMainDatabase(m_s, u, &error), qPrintable(error));
    QVERIFY(Db::open("setup", m_s, &error));
    QSqlQuery q(QSqlDatabase::database("setup", false));
    QVERIFY(q.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS) VALUES (1, 'ANA', 0)"));
    // Gift 10 costs 99.5 points and starts with 0 stock. Each redemption lowers the stock, so it
    // ends at -Rounds.
    QVERIFY(q.exec("INSERT INTO Brindes (IDBRINDE, DESCRICAO, TIPORESGATE, PONTOS, ESTOQUE, "
                   "INATIVO) VALUES (10, 'BOLA', '1', 99.5, 0, 'F')"));
    // Gift 20 costs 4 of product 7.
    QVERIFY(q.exec("INSERT INTO Brindes (IDBRINDE, DESCRICAO, TIPORESGATE, QTDE, CODPRODUTO, "
                   "INATIVO) VALUES (20, 'LAVAGEM GRATIS', '2', 4, 7, 'F')"));
}

void TstRedemptionServer::race(const std::function<bool(QSqlDatabase)> &reset,
                               const std::function<int(QSqlDatabase)> &attempt,
                               const std::function<void(QSqlDatabase, int)> &afterRound) {
    // The first wait keeps either thread from redeeming before the reset is done. The second keeps
    // workstation 1 from resetting the next round while workstation 2 is still redeeming.
    std::barrier sync(2);
    // Successes per round, which must sum to exactly 1: one thread wins and the other is refused.
    std::atomic<int> done[Rounds] = {};
    std::atomic<int> failures{0};
    QSqlDatabase setup = QSqlDatabase::database("setup", false);
    auto workstation = [&](int id) {
        const QString name = QStringLiteral("ws%1").arg(id);
        QString err;
        const bool open = Db::open(name, m_s, &err);
        // A thread that failed to open still goes through every barrier, returning -1 each time,
        // so the other thread never blocks forever.
        if (!open)
            ++failures;
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            for (int round = 0; round < Rounds; ++round) {
                if (id == 1 && open && !reset(db))
                    ++failures;
                sync.arrive_and_wait(); // both start the redemption together
                const int r = open ? attempt(db) : -1;
                if (r < 0)
                    ++failures;
                else
                    done[round] += r;
                sync.arrive_and_wait();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    };
    QThread *a = QThread::create(workstation, 1);
    QThread *b = QThread::create(workstation, 2);
    a->start();
    b->start();
    // Up to 300 seconds per thread, after which the test fails instead of hanging.
    QVERIFY(a->wait(300000));
    QVERIFY(b->wait(300000));
    delete a;
    delete b;
    QCOMPARE(failures.load(), 0);
    for (int round = 0; round < Rounds; ++round)
        QCOMPARE(done[round].load(), 1);
    // Final checks go through the setup connection, after both workstation connections are
    // removed.
    afterRound(setup, Rounds);
}

void TstRedemptionServer::sameLastPoints() {
    // 150 points pay for one 99,5-point gift (stored as 100 per unit), never two.
    race(
        [](QSqlDatabase db) {
            QSqlQuery q(db);
            return q.exec("UPDATE Clientes SET PONTOS = 150 WHERE CODCLIENTE = 1");
        },
        [](QSqlDatabase db) {
            RedemptionByPoints r(db, 1);
            RedemptionByPoints::Redemption x;
            x.idBrinde = 10;
            x.pontosBrinde = 99.5;
            x.qtde = 1;
            x.when = QDateTime::currentDateTime();
            QString err;
            // 150 points cover one redemption of 100 and leave 50, which is short of a second. The
            // loser sees BalanceGone, counted as a refusal.
            switch (r.redeem(x, nullptr, &err)) {
            case RedemptionByPoints::Outcome::Done:
                return 1;
            case RedemptionByPoints::Outcome::BalanceGone:
                return 0;
            default:
                qWarning("%s", qPrintable(err));
                return -1;
            }
        },
        [](QSqlDatabase db, int rounds) {
            QSqlQuery q(db);
            QVERIFY(q.exec("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 1") && q.next());
            // Every round starts again from 150, so the final balance is 150 - 100 = 50.
            QCOMPARE(q.value(0).toDouble(), 50.0);
            QVERIFY(q.exec("SELECT COUNT(*), SUM(TOTALPONTOS) FROM ResgatePontos") && q.next());
            QCOMPARE(q.value(0).toInt(), rounds);
            // Each stored redemption is worth 100 points, not 99.5.
            QCOMPARE(q.value(1).toDouble(), 100.0 * rounds);
            QVERIFY(q.exec("SELECT ESTOQUE FROM Brindes WHERE IDBRINDE = 10") && q.next());
            QCOMPARE(q.value(0).toInt(), -rounds);
        });
}

void TstRedemptionServer::sameLastQuantities() {
    // 6 of the product pay for one gift costing 4, never two.
    race(
        [](QSqlDatabase db) {
            QSqlQuery q(db);
            // Customer 1 starts each round with 6 of product 7.
            return q.exec("DELETE FROM Acumulado") &&
                   q.exec("INSERT INTO Acumulado VALUES (1, 7, 6)");
        },
        [](QSqlDatabase db) {
            RedemptionByQuantities r(db, 1);
            RedemptionByQuantities::Redemption x;
            x.idBrinde = 20;
            x.codProduto = 7;
            x.custo = 4;
            x.qtde = 1;
            x.when = QDateTime::currentDateTime();
            QString err;
            switch (r.redeem(x, nullptr, &err)) {
            case RedemptionByQuantities::Outcome::Done:
                return 1;
            case RedemptionByQuantities::Outcome::NotEnough:
                return 0;
            default:
                qWarning("%s", qPrintable(err));
                return -1;
            }
        },
        [](QSqlDatabase db, int rounds) {
            QSqlQuery q(db);
            QVERIFY(q.exec("SELECT QTDE FROM Acumulado WHERE CODCLIENTE = 1") && q.next());
            // 6 - 4 = 2 remain after the one allowed redemption. The loser's NotEnough leaves them
            // alone.
            QCOMPARE(q.value(0).toInt(), 2);
            QVERIFY(q.exec("SELECT COUNT(*) FROM ResgateProdutos") && q.next());
            QCOMPARE(q.value(0).toInt(), rounds);
        });
}

QTEST_MAIN(TstRedemptionServer)
#include "tst_redemption_server.moc"
