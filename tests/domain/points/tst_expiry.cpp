/*
 * Tests point expiry: calendar-month arithmetic for expiry dates, a worked example of three
 * customers expired both through Expiry::run and through the admin command, the notice and voucher
 * or statement lines for the next expiry, the list of points falling due, cancellation clearing
 * dated points, detection of due points at start-up, and purchase-screen edits that spend the
 * earliest dated points. Most tests build their data with example() on a fresh TestDb. The steps
 * table drives both worked-example tests, so the direct run and the admin command must give the
 * same counts and balances.
 */
#include "adminrun.h"
#include "testdb.h"

#include "domain/points/expiry.h"
#include "domain/points/pointsmaintenance.h"
#include "domain/points/purchaseentry.h"
#include "domain/points/purchasesledger.h"
#include "domain/points/statements.h"
#include "domain/points/voucher.h"
#include "domain/redemption/redemptionbypoints.h"
#include "domain/reports/movements.h"
#include "domain/setup/startupread.h"
#include "foundation/formats.h"
#include "report/datasource.h"
#include "report/reportlayout.h"

#include <QtTest>

class TstExpiry : public QObject {
    Q_OBJECT
  private slots:
    void calendarMonths_data();
    void calendarMonths();
    void workedExample();
    void workedExampleThroughAdmin();
    void noticeAndVoucherLine();
    void cancelledBalanceTakesItsDates();
    void startSeesPointsToExpire();
    void purchasesScreenChangesSpendEarliest();
};

namespace {
// A text that is not in dd/MM/yyyy form gives an invalid QDate.
QDate d(const char *text) {
    return QDate::fromString(QLatin1String(text), QStringLiteral("dd/MM/yyyy"));
}

// Customers A (1), B (2) and C (3) of the shop's example, validity 6 months: A and B
// earn dated points, A redeems, B is debited; C's points came before validity existed.
bool example(QSqlDatabase db) {
    QString error;
    // Names come from the code number: 1 becomes "A", 2 "B" and 3 "C".
    for (int c : {1, 2, 3})
        if (!Db::exec(db,
                      QStringLiteral("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, "
                                     "PONTOSACUMULADOS) VALUES (?, ?, 0, 0)"),
                      {c, QString(QChar(u'A' + c - 1))}, error))
            return false;
    const PurchaseEntry entry(db);
    // The purchase value equals its points, and the expiry date comes from Expiry::dateFor, so
    // months = 0 gives the null date that never expires.
    const auto buy = [&](int c, const char *date, double points, int months) {
        PurchaseEntry::Purchase p;
        p.codCliente = c;
        p.valor = points;
        p.pontos = points;
        p.when = QDateTime(d(date), QTime(10, 0));
        p.expires = Expiry::dateFor(p.when.date(), months);
        return entry.confirm(p, nullptr, &error);
    };
    RedemptionByPoints redemption(db, 1);
    RedemptionByPoints::Redemption r;
    r.idBrinde = 1;
    r.pontosBrinde = 120;
    r.qtde = 1;
    r.when = QDateTime(d("01/04/2026"), QTime(11, 0));
    // The order matters: A's 120-point redemption on 01/04 comes after both of A's purchases, and
    // B's 40-point debit on 01/02 comes between B's two purchases. This leaves A with 150 - 120 =
    // 30 and B with 170 - 40 = 130.
    const bool ok =
        Db::exec(db,
                 QStringLiteral("INSERT INTO Brindes (IDBRINDE, DESCRICAO, TIPORESGATE, PONTOS, "
                                "ESTOQUE) VALUES (1, 'CAFETEIRA', 'P', 120, 5)"),
                 {}, error) &&
        buy(1, "10/01/2026", 100, 6) && buy(1, "05/03/2026", 50, 6) &&
        redemption.redeem(r, nullptr, &error) == RedemptionByPoints::Outcome::Done &&
        buy(2, "10/01/2026", 100, 6) &&
        PointsMaintenance::creditDebit(db, 2, u'D', 40, QStringLiteral("ADM"),
                                       QDateTime(d("01/02/2026"), QTime(9, 0)), &error) &&
        buy(2, "01/06/2026", 70, 6) && buy(3, "01/03/2025", 80, 0);
    if (!ok)
        qWarning() << error;
    return ok;
}

// customers and points are what Expiry::Outcome must report for a run on that date; the three
// balances are PONTOS for customers 1, 2 and 3 afterwards.
struct Step {
    const char *date;
    int customers;
    double points;
    double balanceA, balanceB, balanceC;
};
// The runs of the example in order, each with what it takes away and the balances after.
const Step steps[] = {
    {"11/07/2026", 1, 60, 30, 70, 80}, // B's January points: 100 - 40 debited
    {"11/07/2026", 0, 0, 30, 70, 80},  // the same run again
    {"06/09/2026", 1, 30, 0, 70, 80},  // A's March points left after the redemption
    {"02/12/2026", 1, 70, 0, 0, 80},   // B's June points
    {"01/01/2030", 0, 0, 0, 0, 80},    // C's points never expire
};

double balance(TestDb &t, int c) {
    return t.scalar("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = ?", {c}).toDouble();
}
} // namespace

void TstExpiry::calendarMonths_data() {
    QTest::addColumn<QDate>("earned");
    QTest::addColumn<int>("months");
    QTest::addColumn<QDate>("expires");
    QTest::newRow("same day") << d("10/01/2026") << 6 << d("10/07/2026");
    // There is no 31 February, so the date is clamped to the last day of the month.
    QTest::newRow("31 January + 1: end of February") << d("31/01/2026") << 1 << d("28/02/2026");
    QTest::newRow("leap year") << d("31/01/2028") << 1 << d("29/02/2028");
    QTest::newRow("31 August + 6") << d("31/08/2026") << 6 << d("28/02/2027");
    // 120 months is exactly ten years.
    QTest::newRow("across years") << d("15/11/2026") << 120 << d("15/11/2036");
    QTest::newRow("validity 0: never") << d("10/01/2026") << 0 << QDate();
}

void TstExpiry::calendarMonths() {
    QFETCH(QDate, earned);
    QFETCH(int, months);
    QFETCH(QDate, expires);
    QCOMPARE(Expiry::dateFor(earned, months), expires);
}

void TstExpiry::workedExample() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(example(t.db()));
    QCOMPARE(balance(t, 1), 30.0);
    QCOMPARE(balance(t, 2), 130.0);
    // 01/06/2026 plus 6 months gives the 01/12/2026 stored in VALIDADE.
    QCOMPARE(t.scalar("SELECT VALIDADE FROM Vendas WHERE CODCLI = 2 AND PONTOS = 70").toDate(),
             d("01/12/2026"));
    // C bought with validity 0, so VALIDADE stays null.
    QVERIFY(t.scalar("SELECT VALIDADE FROM Vendas WHERE CODCLI = 3").isNull());
    // A dry run counts without writing.
    Expiry::Outcome o;
    QString error;
    // The fourth argument true asks for a dry run: it reports the 60 points due but must leave B's
    // 130 untouched.
    QVERIFY2(Expiry::run(t.db(), d("11/07/2026"), true, &o, &error), qPrintable(error));
    QCOMPARE(o.customers, 1);
    QCOMPARE(o.points, 60.0);
    QCOMPARE(balance(t, 2), 130.0);
    // On 11/07, 10/01 + 6 months = 10/07 is past, so B's January 100 less the 40 debited is taken.
    // Running the same date a second time finds nothing, which shows a run never takes the same
    // points twice.
    for (const Step &s : steps) {
        QVERIFY2(Expiry::run(t.db(), d(s.date), false, &o, &error), qPrintable(error));
        QCOMPARE(o.customers, s.customers);
        QCOMPARE(o.points, s.points);
        QCOMPARE(balance(t, 1), s.balanceA);
        QCOMPARE(balance(t, 2), s.balanceB);
        QCOMPARE(balance(t, 3), s.balanceC);
    }
    // One "V" row per customer and run, no user; what was earned stays earned.
    QCOMPARE(t.scalar("SELECT LIST(CODCLIENTE || ':' || CAST(PONTOS AS INTEGER) || ':' || "
                      "DATACD || ':' || COALESCE(CODUSER, '-'), ' ') FROM (SELECT * FROM DebCred "
                      "WHERE TIPO = 'V' ORDER BY DATACD, CODCLIENTE)")
                 .toString(),
             QStringLiteral("2:60:2026-07-11:- 1:30:2026-09-06:- 2:70:2026-12-02:-"));
    // Expiry lowers PONTOS only: B's accumulated total stays 130 even though all 130 points have
    // expired.
    QCOMPARE(t.scalar("SELECT PONTOSACUMULADOS FROM Clientes WHERE CODCLIENTE = 2").toDouble(),
             130.0);
    // The points movement report names them.
    Report::QuerySource rows(t.db(), Movements::SelectPontosCD, {d("01/01/2026"), d("31/12/2026")});
    QVERIFY(rows.open(&error));
    const Report::Layout layout = Report::layOut(
        PointsMovementsList::reportDefinition(d("01/01/2026"), d("31/12/2026")), rows);
    // Three "Vencimento" lines, one per "V" row, and one "Débito" line for B's debit.
    QCOMPARE(layout.pages.first().textList().count(QStringLiteral("Vencimento")), 3);
    QCOMPARE(layout.pages.first().textList().count(QStringLiteral("Débito")), 1);
    qInfo().noquote() << layout.pages.first().textList().join(u'|');
}

void TstExpiry::workedExampleThroughAdmin() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(example(t.db()));
    // The admin command opens the embedded file alone, as the daily timer does.
    t.connection().close();
    const QString home = t.home(), db = t.settings().database;
    // The table keeps dd/MM/yyyy dates, while --date is given in ISO form.
    const auto runOn = [&](const char *date, const QStringList &more = {}) {
        return runAdmin(
            home,
            QStringList{
                QStringLiteral("expire-points"), QStringLiteral("--date"),
                QDate::fromString(QLatin1String(date), "dd/MM/yyyy").toString(Qt::ISODate)} +
                more);
    };
    AdminRun r = runOn("11/07/2026", {QStringLiteral("--dry-run")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The count is printed with a decimal comma and two places, as in 60,00.
    QCOMPARE(r.out.trimmed(), QStringLiteral("Vencimento de pontos em 11/07/2026 (simulação): 1 "
                                             "cliente(s), 60,00 ponto(s)"));
    for (const Step &s : steps) {
        r = runOn(s.date);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out.trimmed(),
                 QStringLiteral("Vencimento de pontos em %1: %2 cliente(s), %3 ponto(s)")
                     .arg(QLatin1String(s.date))
                     .arg(s.customers)
                     .arg(Formats::formatFloat(s.points, QStringLiteral("###,##0.00"))));
        QCOMPARE(scalarIn(db, "SELECT LIST(CAST(PONTOS AS INTEGER), ' ') FROM (SELECT PONTOS FROM "
                              "Clientes ORDER "
                              "BY CODCLIENTE)")
                     .toString(),
                 QStringLiteral("%1 %2 %3").arg(s.balanceA).arg(s.balanceB).arg(s.balanceC));
    }
    // A date in dd-MM-yyyy form is refused with exit code 2.
    QCOMPARE(runAdmin(home, {QStringLiteral("expire-points"), QStringLiteral("--date"),
                             QStringLiteral("11-07-2026")})
                 .code,
             2);
}

void TstExpiry::noticeAndVoucherLine() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(example(t.db()));
    Expiry::Next n;
    QString error;
    // On 11/07 A's next expiry is the 30 points left from March, due on 05/09/2026.
    QVERIFY(Expiry::next(t.db(), 1, d("11/07/2026"), &n, &error));
    QCOMPARE(Expiry::notice(n), QStringLiteral("A vencer: 30,00 em 05/09/2026"));
    QCOMPARE(Expiry::voucherLine(n), QStringLiteral("Vencem em 05/09/2026: 30,00 pontos"));
    // C holds only points that never expire, so there is no notice text.
    QVERIFY(Expiry::next(t.db(), 3, d("11/07/2026"), &n, &error));
    QCOMPARE(Expiry::notice(n), QString());
    // The raw voucher gains the line right after the balance; without it, nothing moves.
    VoucherData v;
    v.customerName = QStringLiteral("A");
    v.printedAt = QDateTime(d("11/07/2026"), QTime(10, 0));
    // The raw voucher lines without an expiry line serve as the baseline.
    const QList<QByteArray> plain = MontaFilipeta(v);
    v.expiryLine = QStringLiteral("Vencem em 05/09/2026: 30,00 pontos");
    QList<QByteArray> withLine = MontaFilipeta(v);
    QCOMPARE(withLine.size(), plain.size() + 1);
    // Index 13 falls right after the balance at index 12; removing it must give back the plain
    // voucher exactly.
    QCOMPARE(withLine.at(13), QByteArray("Vencem em 05/09/2026: 30,00 pontos"));
    QVERIFY(withLine.at(12).startsWith("Saldo de pontos"));
    withLine.removeAt(13);
    QCOMPARE(withLine, plain);
    // The report voucher puts it between the balance and the shop's message.
    const auto itemsOf = [](const VoucherData &data) {
        QStringList texts;
        for (const Report::Item &i : voucherDefinition(data).pageHeader.items)
            texts << i.text;
        return texts;
    };
    QStringList reported = itemsOf(v);
    QCOMPARE(reported.count(QStringLiteral("Vencem em 05/09/2026: 30,00 pontos")), 1);
    v.expiryLine.clear();
    reported.removeAll(QStringLiteral("Vencem em 05/09/2026: 30,00 pontos"));
    // Clearing expiryLine gives the same page-header items, minus only that line.
    QCOMPARE(itemsOf(v), reported);
    // The statement says it after the balance; without a notice it is as it was.
    QSqlRecord customer;
    QVERIFY(Statements::customer(t.db(), 1, &customer, &error));
    const Report::Definition plainStatement =
        Statements::reportDefinition(Statements::Kind::Financial, customer, "LOJA");
    const Report::Definition noticed = Statements::reportDefinition(
        Statements::Kind::Financial, customer, "LOJA", Expiry::notice(n = {d("05/09/2026"), 30}));
    // The plain summary has three items; the notice adds a fourth at index 2.
    QCOMPARE(plainStatement.summary.height, 10.5);
    QCOMPARE(plainStatement.summary.items.size(), 3);
    QCOMPARE(noticed.summary.items.size(), 4);
    QCOMPARE(noticed.summary.items.at(2).text, QStringLiteral("A vencer: 30,00 em 05/09/2026"));
    // "Pontos a vencer" lists who is due within the days asked.
    QList<Expiry::DueRow> due;
    // 05/09 is 56 days after 11/07, so it falls within 60 days but not within 30; B's 01/12 points
    // fall outside both.
    QVERIFY(Expiry::due(t.db(), d("11/07/2026"), 60, &due, &error));
    QCOMPARE(due.size(), 1);
    QCOMPARE(due.first().codCliente, 1);
    QCOMPARE(due.first().points, 30.0);
    QVERIFY(Expiry::due(t.db(), d("11/07/2026"), 30, &due, &error));
    QCOMPARE(due.size(), 0);
}

void TstExpiry::cancelledBalanceTakesItsDates() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(example(t.db()));
    PointsMaintenance::Customers all;
    QString error;
    QVERIFY(all.load(t.db(), &error));
    QVERIFY2(
        PointsMaintenance::cancelPoints(t.db(), all, PointsMaintenance::Group::All, {}, &error),
        qPrintable(error));
    // Cancelling every balance also removes every dated-points row.
    QCOMPARE(t.scalar("SELECT COUNT(*) FROM PontosValidade").toInt(), 0);
    // Points earned afterwards are the only ones to expire, and never more than the balance.
    QVERIFY(PointsMaintenance::creditDebit(t.db(), 2, u'C', 10, QStringLiteral("ADM"),
                                           QDateTime(d("01/08/2026"), QTime(9, 0)), &error,
                                           d("01/02/2027")));
    Expiry::Outcome o;
    // The January points that were due on 11/07 were cancelled, so nothing expires then.
    QVERIFY(Expiry::run(t.db(), d("11/07/2026"), false, &o, &error));
    QCOMPARE(o.points, 0.0);
    QVERIFY(Expiry::run(t.db(), d("02/02/2027"), false, &o, &error));
    QCOMPARE(o.points, 10.0);
    // B stood at 0 after the cancellation, gained 10, and lost the same 10 on expiry.
    QCOMPARE(balance(t, 2), 0.0);
}

// The first workstation to start on a day finds points past their date in its start-up
// read and runs the expiry; the next one finds none left.
void TstExpiry::startSeesPointsToExpire() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // An empty database reads fine and has nothing due to expire.
    QVERIFY(StartupRead::read(t.db(), {}).ok);
    QVERIFY(!StartupRead::read(t.db(), {}).pointsToExpire);
    // A balance lowered by hand below its dated points: the expiry stops at zero.
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS) VALUES (1, 'A', 4)"));
    // A row of 10 dated points that expired yesterday, against a balance of only 4.
    QVERIFY(t.exec("INSERT INTO PontosValidade (CODCLIENTE, VALIDADE, RESTANTE) VALUES (1, ?, 10)",
                   {QDate::currentDate().addDays(-1)}));
    QVERIFY(StartupRead::read(t.db(), {}).pointsToExpire);
    Expiry::Outcome o;
    QString error;
    QVERIFY(Expiry::run(t.db(), QDate::currentDate(), false, &o, &error, Db::WithLockLimit));
    // Only the 4 points of the balance are taken, not the 10 dated ones, so PONTOS ends at 0
    // rather than -6.
    QCOMPARE(o.points, 4.0);
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes").toDouble(), 0.0);
    QVERIFY(!StartupRead::read(t.db(), {}).pointsToExpire);
}

// On the purchases screen a purchase carries its date's validity; lowering or deleting
// one takes the points from the earliest date still alive, raising one adds to its own.
void TstExpiry::purchasesScreenChangesSpendEarliest() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(t.exec("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS, PONTOSACUMULADOS) VALUES "
                   "(1, 'A', 0, 0)"));
    PurchasesLedger ledger(t.db(), 1);
    // With 6 months, January's purchase expires on 10/07 and March's on 05/09.
    ledger.setValidityMonths(6);
    const QDateTime now(d("01/06/2026"), QTime(10, 0));
    int first = 0, second = 0;
    QString error;
    QVERIFY2(ledger.addValue({d("10/01/2026"), {}, 100, {}}, 1, now, &first, &error),
             qPrintable(error));
    QVERIFY(ledger.addValue({d("05/03/2026"), {}, 50, {}}, 1, now, &second, &error));
    const QString dates("SELECT LIST(VALIDADE || '=' || CAST(RESTANTE AS INTEGER), ' ') FROM "
                        "(SELECT * FROM PontosValidade ORDER BY VALIDADE)");
    QCOMPARE(t.scalar(dates).toString(), QStringLiteral("2026-07-10=100 2026-09-05=50"));
    // March's purchase lowered by 30: January's points go first.
    QVERIFY2(ledger.changeValue(second, {d("05/03/2026"), {}, 20, {}}, 50, 1, now.date(), &error),
             qPrintable(error));
    QCOMPARE(t.scalar(dates).toString(), QStringLiteral("2026-07-10=70 2026-09-05=50"));
    // Raised by 10: the extra expires with its purchase.
    QVERIFY(ledger.changeValue(second, {d("05/03/2026"), {}, 30, {}}, 20, 1, now.date(), &error));
    QCOMPARE(t.scalar(dates).toString(), QStringLiteral("2026-07-10=70 2026-09-05=60"));
    // January's purchase deleted: its 100 points, earliest first.
    QVERIFY(ledger.removeValue(first, 100, &error));
    QCOMPARE(t.scalar(dates).toString(), QStringLiteral("2026-09-05=30"));
    QCOMPARE(t.scalar("SELECT PONTOS FROM Clientes").toDouble(), 30.0);
    QCOMPARE(t.scalar("SELECT VALIDADE FROM Vendas").toDate(), d("05/09/2026"));
}

QTEST_MAIN(TstExpiry)
#include "tst_expiry.moc"
