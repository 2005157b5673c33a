/*
 * The test binary is also the worker: main runs worker when it is started with "--worker <path>",
 * and otherwise runs the QTest slot. The slot creates a fresh database file, seeds five customers
 * with 1000 points each and one gift, then 25 times starts the worker on that file, lets it write
 * for 300 to 699 ms and kills it with SIGKILL. It then reopens the file and checks each customer's
 * two balances against the sums of their Vendas, DebCred and ResgatePontos rows, and checks the
 * gift's stock against the redeemed quantities.
 */
#include "db/database.h"
#include "db/installer.h"
#include "domain/points/pointsmaintenance.h"
#include "domain/points/pointsrule.h"
#include "domain/points/purchaseentry.h"
#include "domain/redemption/redemptionbypoints.h"
#include "domain/security/passwords.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

// The program's process killed (SIGKILL) in the middle of purchases, credits, debits and
// redemptions, again and again: afterwards every customer's balances are exactly what
// the stored rows say, and no row is half-written.
class TstCrashSafety : public QObject {
    Q_OBJECT
  private slots:
    void killedManyTimes();
};

namespace {
constexpr int Customers = 5;
constexpr double Start = 1000;

// The process that gets killed: writes for ever, one unit of work after another.
int worker(const QString &path) {
    Db::Settings s;
    s.database = path;
    QString error;
    // A nonzero exit here shows up in the parent only as a worker that was no longer running when
    // the kill was due.
    if (!Db::open("worker", s, &error))
        return 3;
    QSqlDatabase db = QSqlDatabase::database("worker", false);
    PurchaseEntry entry(db);
    auto *random = QRandomGenerator::global();
    // The loop has no exit, so the only way this process ends is the parent's kill.
    for (;;) {
        const int cliente = 1 + random->bounded(Customers);
        const QDateTime now = QDateTime::currentDateTime();
        // bounded(3) yields 0, 1 or 2, so purchase, credit/debit and redemption are equally
        // likely.
        switch (random->bounded(3)) {
        case 0: {
            PurchaseEntry::Purchase p;
            p.codCliente = cliente;
            p.codFunc = "01";
            // bounded(500) is 0 to 499, so the value runs from 1 to 125.75 in steps of a quarter.
            p.valor = 1 + random->bounded(500) / 4.0;
            p.pontos = PointsRule::quickEntry(p.valor, 1.0);
            p.when = now;
            // Results and errors are ignored; the loop simply moves on to the next unit of work
            // whatever happened.
            entry.confirm(p, nullptr, &error);
            break;
        }
        case 1:
            PointsMaintenance::creditDebit(db, cliente, random->bounded(2) ? u'C' : u'D',
                                           random->bounded(40) / 4.0, "ADM", now, &error);
            break;
        default: {
            RedemptionByPoints::Redemption r;
            r.idBrinde = 1;
            // Matches the PONTOS of gift 1 inserted in setup, so every redemption row is worth 10
            // points.
            r.pontosBrinde = 10;
            r.qtde = 1;
            r.when = now;
            RedemptionByPoints(db, cliente).redeem(r, nullptr, &error);
        }
        }
    }
}
} // namespace

void TstCrashSafety::killedManyTimes() {
    QTemporaryDir dir;
    Db::Settings s;
    s.database = dir.filePath("crash.fdb");
    Installer::FirstUser u;
    u.passwordHash = Passwords::hash("1234");
    QString error;
    QVERIFY2(Installer::createMainDatabase(s, u, &error), qPrintable(error));
    QVERIFY(Db::open("setup", s, &error));
    {
        QSqlDatabase db = QSqlDatabase::database("setup", false);
        for (int c = 1; c <= Customers; ++c)
            QVERIFY(Db::exec(db,
                             "INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS) "
                             "VALUES (?, 'CLIENTE', ?, ?)",
                             {c, Start, Start}, error));
        // Stock starts at 0, so at the end -ESTOQUE is the number of units taken out.
        QVERIFY(Db::exec(db,
                         "INSERT INTO Brindes (IDBRINDE, DESCRICAO, TIPORESGATE, PONTOS, ESTOQUE, "
                         "INATIVO) VALUES (1, 'BONE', '1', 10, 0, 'F')",
                         {}, error));
        db.close();
    }
    // Closing and removing the setup connection leaves this process holding nothing open on the
    // file while the workers write to it.
    QSqlDatabase::removeDatabase("setup");

    int kills = 0;
    for (int round = 0; round < 25; ++round) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {"--worker", s.database});
        QVERIFY(p.waitForStarted());
        // A random delay so the kill lands at a different point of the worker's cycle in each
        // round.
        QTest::qWait(300 + QRandomGenerator::global()->bounded(400));
        // A worker that stopped on its own never reached the kill; its stderr is shown to explain
        // why.
        if (p.state() != QProcess::Running)
            QFAIL(qPrintable("the worker stopped by itself: " + p.readAllStandardError()));
        ::kill(pid_t(p.processId()), SIGKILL);
        // Waits for the killed process to be reaped before the next round starts a new worker on
        // the same file.
        QVERIFY(p.waitForFinished(10000));
        ++kills;
    }
    qInfo("killed %d times", kills);

    QVERIFY2(Db::open("check", s, &error), qPrintable(error));
    QSqlQuery q(QSqlDatabase::database("check", false));
    // Balance = start + purchases + credits - debits - redemptions, to the cent.
    QVERIFY(
        q.exec("SELECT c.CODCLIENTE, c.PONTOS, c.PONTOSACUMULADOS, "
               "(SELECT COALESCE(SUM(v.PONTOS), 0) FROM Vendas v WHERE v.CODCLI = c.CODCLIENTE), "
               "(SELECT COALESCE(SUM(IIF(d.TIPO = 'C', d.PONTOS, -d.PONTOS)), 0) FROM DebCred d "
               " WHERE d.CODCLIENTE = c.CODCLIENTE), "
               "(SELECT COALESCE(SUM(r.TOTALPONTOS), 0) FROM ResgatePontos r "
               " WHERE r.CODCLIENTE = c.CODCLIENTE), "
               "(SELECT COUNT(*) FROM Vendas v WHERE v.CODCLI = c.CODCLIENTE) "
               "FROM Clientes c ORDER BY 1"));
    int customers = 0, purchases = 0;
    while (q.next()) {
        ++customers;
        purchases += q.value(6).toInt();
        const double salesRows = q.value(3).toDouble(), debCred = q.value(4).toDouble(),
                     resgates = q.value(5).toDouble();
        // Both sides are scaled to hundredths and rounded, so float error below a cent cannot fail
        // the check; for example 1000 + 12.5 + 3.25 - 10 = 1005.75 compares as 100575.
        QCOMPARE(qRound64(q.value(1).toDouble() * 100),
                 qRound64((Start + salesRows + debCred - resgates) * 100));
        // PONTOSACUMULADOS is held to the same sum but without the redemptions.
        QCOMPARE(qRound64(q.value(2).toDouble() * 100),
                 qRound64((Start + salesRows + debCred) * 100));
    }
    QCOMPARE(customers, Customers);
    // Guards against a run where every kill came before the worker wrote anything, which would
    // make the balance checks pass trivially.
    QVERIFY2(purchases > 0, "the worker never got to write");
    // The gift's stock fell once per redemption row, never more or less.
    QVERIFY(q.exec("SELECT (SELECT -ESTOQUE FROM Brindes WHERE IDBRINDE = 1), "
                   "(SELECT COALESCE(SUM(QTDE), 0) FROM ResgatePontos) FROM RDB$DATABASE") &&
            q.next());
    // The stock went down exactly once per redeemed unit: -ESTOQUE must equal SUM(QTDE).
    QCOMPARE(q.value(0).toInt(), q.value(1).toInt());
    q.finish();
    QSqlDatabase::database("check", false).close();
    QSqlDatabase::removeDatabase("check");
}

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // Worker mode needs exactly the flag and a path; any other arguments go to QTest.
    if (argc == 3 && QByteArray(argv[1]) == "--worker")
        return worker(QString::fromLocal8Bit(argv[2]));
    TstCrashSafety t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_crashsafety.moc"
