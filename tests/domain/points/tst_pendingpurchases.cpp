/*
 * Checks the workstation's store of purchases that could not reach the server, from keeping them
 * to sending or settling them. Each test builds purchases through the local purchase() helper and
 * keeps them with keep(), which fills in each id. It then drives send(), oldest(), count(),
 * assign() and discard(), and reads the results back from Clientes, Vendas and Privacidade. Sales
 * are matched by IDORIGEM, so a purchase the server already stored counts as sent without a second
 * sale row. The last test maps each Db::Error kind to whether Offline::serverAway treats it as the
 * server being away.
 */
#include "domain/points/pendingpurchases.h"
#include "domain/points/pointsrule.h"
#include "domain/points/purchaseentry.h"
#include "domain/points/serveraway.h"
#include "foundation/installation.h"
#include "testdb.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

// The workstation's store of purchases kept while the server was away, and their sending
// (here to an embedded main database, which runs the same procedure as the server).
class TstPendingPurchases : public QObject {
    Q_OBJECT
  private slots:
    void keptInTheirOwnStore();
    void sentOnceOldestFirst();
    void unknownCardWaits();
    void serverAwayOnly_data();
    void serverAwayOnly();
};

namespace {
PendingPurchases::Purchase purchase(int card, double value) {
    PendingPurchases::Purchase p;
    p.card = card;
    p.value = value;
    // Points at 2 reais per point through the quick-entry rule: 25.5 gives 12.75, 30.5 gives 15.25
    // and 10 gives 5, the numbers the tests compare against.
    p.points = PointsRule::quickEntry(value, 2.0);
    p.attendant = QStringLiteral("01");
    p.when = QDateTime(QDate(2026, 12, 18), QTime(10, 30, 15));
    p.branch = QStringLiteral("2");
    p.user = QStringLiteral("ADM");
    return p;
}
} // namespace

void TstPendingPurchases::keptInTheirOwnStore() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    PendingPurchases store;
    QCOMPARE(store.path(), Installation::file(QStringLiteral("Database/Pendentes.fdb")));
    QString error;
    // No store before the first purchase kept.
    QCOMPARE(store.count(&error), 0);
    // Counting must not create the file: the store only appears with the first keep().
    QVERIFY(!QFile::exists(store.path()));
    PendingPurchases::Purchase a = purchase(7, 25.5), b = purchase(8, 10);
    QVERIFY2(store.keep(&a, &error), qPrintable(error));
    QVERIFY2(store.keep(&b, &error), qPrintable(error));
    // keep() writes the id into the purchase passed to it; each id is 36 characters long and
    // differs from every other kept purchase.
    QCOMPARE(a.id.size(), 36);
    QVERIFY(a.id != b.id);
    // The mask 0x0077 selects the group and other permission bits, and none of them may be set on
    // the store file.
    QCOMPARE(QFile::permissions(store.path()) & 0x0077, QFileDevice::Permissions());
    QCOMPARE(store.count(&error), 2);
    const auto old = store.oldest(&error);
    QVERIFY(old);
    QCOMPARE(old->id, a.id);
    QCOMPARE(old->card, 7);
    QCOMPARE(old->value, 25.5);
    QCOMPARE(old->points, 12.75);
    QCOMPARE(old->attendant, QStringLiteral("01"));
    QCOMPARE(old->when, a.when);
    QCOMPARE(old->branch, QStringLiteral("2"));
    QCOMPARE(old->user, QStringLiteral("ADM"));
    Db::Settings s;
    s.database = store.path();
    s.user = QStringLiteral("SYSDBA");
    // The store is opened as a database of its own to confirm forced writes are on, so each kept
    // purchase is written through to disk.
    QVERIFY(Db::withConnection(s, &error, [](QSqlDatabase db) {
        QSqlQuery q(db);
        return q.exec("SELECT MON$FORCED_WRITES FROM MON$DATABASE") && q.next() &&
               q.value(0).toInt() == 1;
    }));
}

void TstPendingPurchases::sentOnceOldestFirst() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS) VALUES "
                   "(7, 'ANA', 100, 100)"));
    PendingPurchases store;
    QString error;
    QList<PendingPurchases::Purchase> kept;
    for (double v : {10.0, 20.0, 30.5}) {
        PendingPurchases::Purchase p = purchase(7, v);
        QVERIFY2(store.keep(&p, &error), qPrintable(error));
        kept << p;
    }
    // The first one reached the server before: its answer was lost on the way back.
    PurchaseEntry::Purchase live{7, "01", 10.0, 5.0, kept[0].when, {}, kept[0].id};
    QVERIFY2(PurchaseEntry(t.db()).confirm(live, nullptr, &error), qPrintable(error));
    // A slice at a time: the oldest first.
    auto out = store.send(t.db(), 1);
    QCOMPARE(out.sent, 1);
    QCOMPARE(store.oldest(&error)->id, kept[1].id);
    out = store.send(t.db());
    QVERIFY2(out.error.isEmpty(), qPrintable(out.error));
    QCOMPARE(out.sent, 2);
    QCOMPARE(store.count(&error), 0);
    // 100 to start, 5 from the live purchase, then 20/2 and 30.5/2 from the two that were not yet
    // stored.
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 7").toDouble(),
             100 + 5 + 10 + 15.25);
    QCOMPARE(
        t.scalar("SELECT LIST(CAST(VALOR AS NUMERIC(9, 1)), ';') FROM (SELECT VALOR FROM Vendas "
                 "ORDER BY NUMVENDA)")
            .toString(),
        QStringLiteral("10.0;20.0;30.5"));
    QCOMPARE(t.scalar("SELECT COUNT(DISTINCT IDORIGEM) FROM Vendas").toInt(), 3);
    // A live purchase carries no id.
    PurchaseEntry::Purchase counter{7, "01", 4.0, 2.0, kept[0].when, {}, {}};
    QVERIFY2(PurchaseEntry(t.db()).confirm(counter, nullptr, &error), qPrintable(error));
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Vendas WHERE IDORIGEM IS NULL").toInt(), 1);
}

void TstPendingPurchases::unknownCardWaits() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS) VALUES (7, 'ANA', 0)"));
    PendingPurchases store;
    QString error;
    PendingPurchases::Purchase unknown = purchase(99, 10), known = purchase(7, 4);
    QVERIFY(store.keep(&unknown, &error));
    QVERIFY(store.keep(&known, &error));
    auto out = store.send(t.db());
    QVERIFY2(out.error.isEmpty(), qPrintable(out.error));
    // The unknown card is refused, but the known one behind it still goes through: 4 reais give 2
    // points.
    QCOMPARE(out.sent, 1);
    QCOMPARE(out.refused, 1);
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Vendas").toInt(), 1);
    const auto left = store.oldest(&error);
    QVERIFY(left);
    QCOMPARE(left->id, unknown.id);
    // The refusal reason is kept with the purchase, which stays in the store.
    QCOMPARE(left->refusal, QStringLiteral("O cartão 99 não está cadastrado no servidor."));
    // Not offered again at each try.
    out = store.send(t.db());
    // A refused purchase stays out of later sends until it is assigned or discarded.
    QCOMPARE(out.sent + out.refused, 0);
    QCOMPARE(store.count(&error), 1);

    // Given to a card the server knows, its points go there once.
    QVERIFY(!store.assign(t.db(), unknown.id, 98, QStringLiteral("ADM"), &error));
    QCOMPARE(error, QStringLiteral("Este Cartão não está cadastrado!"));
    QVERIFY2(store.assign(t.db(), unknown.id, 7, QStringLiteral("ADM"), &error), qPrintable(error));
    out = store.send(t.db());
    QCOMPARE(out.sent, 1);
    QCOMPARE(store.count(&error), 0);
    // 2 from the earlier purchase plus 10/2 from the reassigned one.
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = 7").toDouble(), 2.0 + 5.0);
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM Vendas WHERE IDORIGEM = ?", {unknown.id}).toInt(), 1);
    // Dropped with a reason; both recorded.
    PendingPurchases::Purchase other = purchase(97, 3);
    QVERIFY(store.keep(&other, &error));
    QCOMPARE(store.send(t.db()).refused, 1);
    // A reason made only of a space is not accepted.
    QVERIFY(!store.discard(t.db(), other.id, QStringLiteral(" "), QStringLiteral("ADM"), &error));
    QVERIFY2(store.discard(t.db(), other.id, QStringLiteral("cartão digitado errado"),
                           QStringLiteral("ADM"), &error),
             qPrintable(error));
    QCOMPARE(store.count(&error), 0);
    // COALESCE turns the discard's NULL customer into 0 so both actions fit in one list.
    QCOMPARE(t.scalar("SELECT LIST(ACAO || '|' || COALESCE(CODCLIENTE, 0), ';') FROM (SELECT "
                      "ACAO, CODCLIENTE FROM Privacidade ORDER BY DATA, HORA, ACAO)")
                 .toString(),
             QStringLiteral("Compra pendente atribuída|7;Compra pendente descartada|0"));
    QVERIFY(t.scalar("SELECT DETALHE FROM Privacidade WHERE CODCLIENTE IS NULL")
                .toString()
                .endsWith(QStringLiteral("no cartão 97, R$ 3,00, motivo: cartão digitado errado")));
}

void TstPendingPurchases::serverAwayOnly_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("away");
    using K = Db::Error::Kind;
    // Only a lost connection and a lock-wait timeout count as the server being away; the other
    // kinds are answers from a server that is working.
    QTest::newRow("lost") << int(K::ConnectionLost) << true;
    QTest::newRow("no answer in the lock-wait time") << int(K::LockTimeout) << true;
    QTest::newRow("row held by a transaction") << int(K::LockConflict) << false;
    QTest::newRow("key") << int(K::KeyViolation) << false;
    QTest::newRow("update conflict") << int(K::UpdateConflict) << false;
    QTest::newRow("customer gone") << int(K::Other) << false;
}

void TstPendingPurchases::serverAwayOnly() {
    QFETCH(int, kind);
    QFETCH(bool, away);
    Db::Error e;
    e.kind = Db::Error::Kind(kind);
    QCOMPARE(Offline::serverAway(e), away);
}

QTEST_GUILESS_MAIN(TstPendingPurchases)
#include "tst_pendingpurchases.moc"
