#include "db/connection.h"
#include "db/database.h"
#include "db/lockwatch.h"
#include "delayproxy.h"
#include "domain/points/offlinecounter.h"
#include "domain/points/pendingpurchases.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

// The counter while the link to the server is cut: purchases kept at the workstation and,
// once the server answers again, stored there exactly once.
class TstOfflineServer : public QObject {
    Q_OBJECT
  private slots:
    // Links are watched as at the start of a workstation with the switch on.
    void initTestCase() { Db::setWatchLinks(true); }
    void keptWhileCutSentWhenBack_data();
    void keptWhileCutSentWhenBack();
    void killedWhileSendingStoresEachOnce();
    void twoWorkstationsOfflineForOneCustomer();
    void startOverSilentLinkNotWaitedFor();
};

namespace {
QVariant scalar(QSqlDatabase db, const QString &sql) {
    QSqlQuery q(db);
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
}

PurchaseEntry::Purchase purchase(int card, double value) {
    // Points of one per real: exact in binary, so sums compare to the last bit.
    return {card, QStringLiteral("01"), value, value, QDateTime::currentDateTime(), {}, {}};
}

bool addCustomers(QSqlDatabase db, int count) {
    QSqlQuery q(db);
    for (int i = 1; i <= count; ++i)
        if (!q.exec(QStringLiteral("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, "
                                   "PONTOSACUMULADOS) VALUES (%1, 'CLIENTE %1', 0, 0)")
                        .arg(i)))
            return false;
    return true;
}
// A workstation's installation folder whose Config.ini and account name the server.
bool nameServer(const QString &home, const Db::Settings &s) {
    QFile ini(QDir(home).filePath(QStringLiteral("Config.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    ini.write(QStringLiteral("[BancoDedados]\r\nHost=%1\r\nDatabase=%2\r\n")
                  .arg(s.host, s.database)
                  .toUtf8());
    ini.close();
    return Db::writeAccount(QDir(home).filePath(QStringLiteral("Conta.ini")), s.user, s.password,
                            nullptr);
}
} // namespace

void TstOfflineServer::keptWhileCutSentWhenBack_data() {
    QTest::addColumn<bool>("silent");
    // A link that refuses (a server that went away) and one that carries nothing and
    // answers nothing (a route gone down): what was on its way arrives when it is back.
    QTest::newRow("refusing") << false;
    QTest::newRow("silent") << true;
}

void TstOfflineServer::keptWhileCutSentWhenBack() {
    QFETCH(bool, silent);
    QString error;
    Db::Settings s = newServerDatabase(QStringLiteral("offline"), &error);
    QVERIFY2(!s.host.isEmpty(), qPrintable(error));
    DelayProxy proxy(s.host.section(u'/', 1).toInt(), 20);
    QVERIFY(proxy.ok());
    s.host = proxy.host();
    QVERIFY2(Db::open(QStringLiteral("counter"), s, &error), qPrintable(error));
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("counter"), false);
    QVERIFY(addCustomers(db, 2));
    QTemporaryDir dir;
    PendingPurchases store(dir.filePath(QStringLiteral("Pendentes.fdb")));
    OfflineCounter counter(db, &store, QStringLiteral("ADM"));
    double balance = 0;
    QCOMPARE(counter.confirm(purchase(1, 10), &balance, &error), OfflineCounter::Outcome::Stored);
    QCOMPARE(balance, 10.0);

    const auto cut = [&](bool on) { silent ? proxy.setSilent(on) : proxy.setCut(on); };
    cut(true);
    // The counter off: the purchase fails as it always did, and nothing is kept; on a
    // silent link it fails once the lock-wait limit and its grace have passed.
    QElapsedTimer waited;
    waited.start();
    counter.setEnabled(false);
    QCOMPARE(counter.confirm(purchase(1, 7), &balance, &error), OfflineCounter::Outcome::Failed);
    QCOMPARE(error, Db::ConnectionLostMessage);
    QVERIFY2(waited.elapsed() < Db::linkWaitLimit() + 3000,
             qPrintable(QString::number(waited.elapsed())));
    QCOMPARE(counter.kept(), 0);
    QVERIFY(!counter.away());
    counter.setEnabled(true);
    const double values[] = {1.5, 2.25, 3, 4.5, 5.75};
    waited.restart();
    for (int i = 0; i < 5; ++i)
        QCOMPARE(counter.confirm(purchase(1 + i % 2, values[i]), &balance, &error),
                 OfflineCounter::Outcome::Kept);
    QVERIFY(counter.away());
    QCOMPARE(counter.kept(), 5);
    // Asking again never holds the counter, whatever the link does.
    waited.restart();
    QVERIFY(!counter.retry());
    QVERIFY(!counter.retry());
    QVERIFY2(waited.elapsed() < 1000, qPrintable(QString::number(waited.elapsed())));
    QCOMPARE(counter.kept(), 5);

    cut(false);
    QElapsedTimer t;
    t.start();
    // The window asks every 15 s: twice within 30 s.
    while (!counter.retry() && t.elapsed() < 30000)
        QTest::qWait(15000);
    QVERIFY(!counter.away());
    QCOMPARE(counter.kept(), 0);
    // Every purchase carries its id from its first try (what a silent link delivered late
    // is stored once with its kept copy).
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM Vendas").toInt(), 6);
    QCOMPARE(scalar(db, "SELECT COUNT(DISTINCT IDORIGEM) FROM Vendas").toInt(), 6);
    QCOMPARE(scalar(db, "SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 1").toDouble(),
             10 + 1.5 + 3 + 5.75);
    QCOMPARE(scalar(db, "SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 2").toDouble(), 2.25 + 4.5);
    // Live again: the next purchase goes straight to the server.
    QCOMPARE(counter.confirm(purchase(2, 1), &balance, &error), OfflineCounter::Outcome::Stored);
    QCOMPARE(balance, 2.25 + 4.5 + 1);
    db = QSqlDatabase();
    Db::close(QStringLiteral("counter"));
}

void TstOfflineServer::killedWhileSendingStoresEachOnce() {
    QString error;
    Db::Settings s = newServerDatabase(QStringLiteral("offkill"), &error);
    QVERIFY2(!s.host.isEmpty(), qPrintable(error));
    // A link of 10 ms: the 200 take seconds to send, so that the kills land mid-way.
    DelayProxy proxy(s.host.section(u'/', 1).toInt(), 10);
    QVERIFY(proxy.ok());
    s.host = proxy.host();
    QVERIFY2(Db::open(QStringLiteral("check"), s, &error), qPrintable(error));
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("check"), false);
    QVERIFY(addCustomers(db, 10));

    // A workstation whose Config.ini names the server, with 200 purchases kept.
    QTemporaryDir home;
    QVERIFY(nameServer(home.path(), s));
    double expected[11] = {};
    {
        PendingPurchases store(home.filePath(QStringLiteral("Database/Pendentes.fdb")));
        for (int i = 0; i < 200; ++i) {
            PendingPurchases::Purchase p;
            p.card = 1 + i % 10;
            p.value = p.points = 0.25 * (i + 1);
            p.attendant = QStringLiteral("01");
            p.when = QDateTime::currentDateTime();
            QVERIFY2(store.keep(&p, &error), qPrintable(error));
            expected[p.card] += p.points;
        }
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMIVAR_HOME"), home.path());
    const QString admin =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/lumivar-admin");
    const auto storedNow = [&] { return scalar(db, "SELECT COUNT(*) FROM Vendas").toInt(); };
    {
        QProcess check;
        check.setProcessEnvironment(env);
        check.start(admin, {QStringLiteral("check")});
        QVERIFY(check.waitForFinished(60000));
        const QString out = QString::fromUtf8(check.readAllStandardOutput());
        QVERIFY2(out.contains(QStringLiteral("Compras guardadas nesta estação: 200\n  mais "
                                             "antiga: ")) &&
                     out.contains(QStringLiteral(", cartão 1, R$ 0,25\n")),
                 qPrintable(out));
    }
    QStringList counts;
    for (int k = 0; k < 10; ++k) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(admin, {QStringLiteral("send-pending")});
        QVERIFY(p.waitForStarted());
        QTest::qWait(int(QRandomGenerator::global()->bounded(100, 700)));
        ::kill(pid_t(p.processId()), SIGKILL);
        QVERIFY(p.waitForFinished(30000));
        counts << QString::number(storedNow());
    }
    qInfo("stored after each kill: %s", qPrintable(counts.join(u' ')));
    // What is left goes on the next run (a kill may leave a write the server still holds:
    // that run waits for it or gives up, and the one after goes on).
    QProcess last;
    for (int k = 0; k < 3; ++k) {
        last.setProcessEnvironment(env);
        last.start(admin, {QStringLiteral("send-pending")});
        QVERIFY(last.waitForFinished(120000));
        if (last.exitCode() == 0)
            break;
    }
    QVERIFY2(last.exitCode() == 0, last.readAllStandardError().constData());
    QCOMPARE(storedNow(), 200);
    QCOMPARE(scalar(db, "SELECT COUNT(DISTINCT IDORIGEM) FROM Vendas").toInt(), 200);
    for (int card = 1; card <= 10; ++card)
        QCOMPARE(
            scalar(db,
                   QStringLiteral("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = %1").arg(card))
                .toDouble(),
            expected[card]);
    PendingPurchases store(home.filePath(QStringLiteral("Database/Pendentes.fdb")));
    QCOMPARE(store.count(&error), 0);
    db = QSqlDatabase();
    Db::close(QStringLiteral("check"));
}

void TstOfflineServer::twoWorkstationsOfflineForOneCustomer() {
    QString error;
    const Db::Settings s = newServerDatabase(QStringLiteral("offtwo"), &error);
    QVERIFY2(!s.host.isEmpty(), qPrintable(error));
    QVERIFY2(Db::open(QStringLiteral("setup"), s, &error), qPrintable(error));
    QSqlDatabase setup = QSqlDatabase::database(QStringLiteral("setup"), false);
    QVERIFY(addCustomers(setup, 1));
    QTemporaryDir dir;
    std::atomic<int> failures{0};
    // Each kept its purchases while the server was away; both send at once when it is back.
    QVERIFY(twoWorkstations(s, [&](int id, QSqlDatabase db) {
        PendingPurchases store(dir.filePath(QStringLiteral("Pendentes%1.fdb").arg(id)));
        QString err;
        for (int i = 0; i < 40; ++i) {
            PendingPurchases::Purchase p;
            p.card = 1;
            p.value = p.points = i + id / 4.0;
            p.when = QDateTime::currentDateTime();
            if (!store.keep(&p, &err))
                ++failures;
        }
        const auto out = store.send(db);
        if (out.sent != 40 || !out.error.isEmpty() || store.count(&err) != 0) {
            qWarning("workstation %d: %d sent, %s", id, out.sent, qPrintable(out.error));
            ++failures;
        }
    }));
    QCOMPARE(failures.load(), 0);
    double sum = 0;
    for (int id = 1; id <= 2; ++id)
        for (int i = 0; i < 40; ++i)
            sum += i + id / 4.0;
    QCOMPARE(scalar(setup, "SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 1").toDouble(), sum);
    QCOMPARE(scalar(setup, "SELECT COUNT(*) FROM Vendas").toInt(), 80);
    setup = QSqlDatabase();
    Db::close(QStringLiteral("setup"));
}

void TstOfflineServer::startOverSilentLinkNotWaitedFor() {
    QString error;
    Db::Settings s = newServerDatabase(QStringLiteral("offstart"), &error);
    QVERIFY2(!s.host.isEmpty(), qPrintable(error));
    DelayProxy proxy(s.host.section(u'/', 1).toInt(), 20);
    QVERIFY(proxy.ok());
    s.host = proxy.host();
    {
        Connection setup;
        QVERIFY2(setup.open(s, &error), qPrintable(error));
        QVERIFY(addCustomers(setup.database(), 1));
    }
    QTemporaryDir home;
    qputenv("LUMIVAR_HOME", home.path().toUtf8());
    QVERIFY(nameServer(home.path(), s));

    // The program starts while the link carries nothing: it is not held for the client
    // library's connect timeout, and says the server did not answer.
    proxy.setSilent(true);
    Connection connection;
    Db::Error refused;
    QElapsedTimer waited;
    waited.start();
    QVERIFY(!connection.open(refused, true));
    QVERIFY2(waited.elapsed() < Connection::AskMs + 2000,
             qPrintable(QString::number(waited.elapsed())));
    QCOMPARE(refused.kind, Db::Error::Kind::ConnectionLost);
    // Quick entry goes on with the connection set up but not opened, and opens it once
    // the server answers.
    PendingPurchases store(home.filePath(QStringLiteral("Database/Pendentes.fdb")));
    OfflineCounter counter(connection.database(), &store, QStringLiteral("ADM"));
    double balance = 0;
    QCOMPARE(counter.confirm(purchase(1, 4), &balance, &error), OfflineCounter::Outcome::Kept);
    waited.restart();
    QVERIFY(!counter.retry());
    QVERIFY2(waited.elapsed() < 1000, qPrintable(QString::number(waited.elapsed())));
    proxy.setSilent(false);
    QTRY_VERIFY_WITH_TIMEOUT(counter.retry(), 30000);
    QCOMPARE(counter.kept(), 0);
    QCOMPARE(scalar(connection.database(), "SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 1")
                 .toDouble(),
             4.0);
    qunsetenv("LUMIVAR_HOME");
}

QTEST_GUILESS_MAIN(TstOfflineServer)
#include "tst_offline_server.moc"
