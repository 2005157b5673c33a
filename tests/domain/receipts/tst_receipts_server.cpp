/*
 * Sets up a fresh server database with a shop and its customers, writes 300 generated receipt
 * files (plus cancellations for some) into a temporary folder, and then has two workstations
 * import that folder at once. Each callback adds its import's stored and cancelled counts to
 * shared atomics. The summed counts and the Vendas and Clientes rows must then match a single
 * import, showing that the concurrent imports neither duplicate nor lose receipts or points.
 */
#include "db/database.h"
#include "domain/receipts/receiptimport.h"
#include "receiptfixtures.h"
#include "receiptgen.h"
#include "testdb.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <atomic>

// Two workstations importing the same folder at the same moment.
class TstReceiptsServer : public QObject {
    Q_OBJECT
  private slots:
    void twoImportsStoreEachReceiptOnce();
};

void TstReceiptsServer::twoImportsStoreEachReceiptOnce() {
    QString error;
    // An empty host means no server database could be made, with the reason in error.
    const Db::Settings s = newServerDatabase("nfce", &error);
    QVERIFY2(!s.host.isEmpty(), qPrintable(error));
    QVERIFY(Db::open("setup", s, &error));
    QSqlQuery q(QSqlDatabase::database("setup", false));
    for (const QString &sql : ReceiptFixtures::shopRows())
        QVERIFY2(q.exec(sql), qPrintable(sql));
    // 300 receipts over three customers, and the cancellation of every tenth.
    QTemporaryDir folder;
    const QString shop = QStringLiteral("11222333000181");
    const QString cpfs[] = {QStringLiteral("52998224725"), QStringLiteral("11144477735"),
                            QStringLiteral("93541134780")};
    double expected[3] = {0, 0, 0};
    // Customer index is n % 3, so cpfs[0] and expected[0] are paired and checked against
    // CODCLIENTE 1. For example, n = 1 goes to cpfs[1] and is checked against CODCLIENTE 2.
    for (int n = 1; n <= 300; ++n) {
        const QString key = ReceiptGen::key(shop, n);
        // Receipts are one minute apart from 08:00 at UTC-3, so n = 300 falls at 13:00.
        const QDateTime when(QDate(2026, 11, 3), QTime(8, 0).addSecs(n * 60), Qt::OffsetFromUTC,
                             -3 * 3600);
        QFile f(folder.path() + QStringLiteral("/%1-nfe.xml").arg(key));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ReceiptGen::receipt(key, shop, cpfs[n % 3], when, 10.0 * n));
        if (n % 10 == 0) {
            QFile c(folder.path() + QStringLiteral("/%1-can.xml").arg(key));
            QVERIFY(c.open(QIODevice::WriteOnly));
            QFile model(
                ReceiptFixtures::folder(QStringLiteral("table/cancelada-depois/cancelamento.xml")));
            QVERIFY(model.open(QIODevice::ReadOnly));
            QByteArray text = model.readAll();
            const QByteArray old = "35261111222333000181650010000000091000000635";
            // Checking first keeps the replace below from silently doing nothing if the model file
            // changes.
            QVERIFY(text.contains(old));
            text.replace(old, key.toLatin1());
            // Moves the cancellation's time of day from 12:05 to 23:00.
            text.replace("2026-11-03T12:05:00", "2026-11-03T23:00:00");
            c.write(text);
        } else {
            // Receipt n is worth 10 * n, so it earns n points. Cancelled receipts (n = 10, 20,
            // ...) earn none.
            expected[n % 3] += n; // 10 reais a point
        }
    }
    // Atomics because both workstations' callbacks add to these totals at the same time.
    std::atomic<int> stored{0}, cancelled{0}, failures{0};
    QVERIFY(twoWorkstations(s, [&](int, QSqlDatabase db) {
        const ReceiptImport::Result r = ReceiptImport::run(db, folder.path(), {});
        if (!r.ok) {
            qWarning("%s", qPrintable(r.error));
            ++failures;
        }
        stored += r.count(ReceiptImport::Outcome::Stored);
        cancelled += r.count(ReceiptImport::Outcome::Cancelled);
    }));
    QCOMPARE(failures.load(), 0);
    // The sum over both imports must equal one import's worth. A receipt stored by both
    // workstations would push this past 300.
    QCOMPARE(stored.load(), 300);
    QCOMPARE(cancelled.load(), 30);
    // COUNT(CANCELADA) counts only non-null values, so 30 rows must be marked cancelled. COUNT
    // DISTINCT equal to COUNT means no key appears twice.
    QVERIFY(q.exec("SELECT COUNT(*), COUNT(DISTINCT CHAVENFE), COUNT(CANCELADA) FROM Vendas") &&
            q.next());
    QCOMPARE(q.value(0).toInt(), 300);
    QCOMPARE(q.value(1).toInt(), 300);
    QCOMPARE(q.value(2).toInt(), 30);
    for (int c = 1; c <= 3; ++c) {
        QVERIFY(
            q.exec(QStringLiteral("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = %1").arg(c)) &&
            q.next());
        // Exact comparison holds because every expected total is a whole number.
        QCOMPARE(q.value(0).toDouble(), expected[c - 1]);
    }
}

QTEST_MAIN(TstReceiptsServer)
#include "tst_receipts_server.moc"
