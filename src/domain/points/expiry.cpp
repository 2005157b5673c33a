/*
 * Wraps the stored procedures that expire, earn and spend dated points, and reads PontosValidade
 * joined with Clientes for what the user sees. run calls VENCE_PONTOS inside Db::transaction,
 * passing the lock limit through. next finds the earliest dated points still due and feeds notice,
 * withNotice and the voucher lines. due and the report built by dueReport both read SelectDue for
 * the same date range, and recordDueReport adds the report's row to Privacidade through
 * PrivacyLog.
 */
#include "domain/points/expiry.h"

#include "db/database.h"
#include "domain/privacy/privacylog.h"
#include "foundation/formats.h"
#include "report/catalogue.h"
#include "report/listreport.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

namespace Expiry {

namespace {
// Two decimals with grouping, in the pattern the header's example shows as 30,00.
QString amount(double v) {
    return Formats::formatFloat(v, QStringLiteral("###,##0.00"));
}

// The procedure returns one row of customers and points; with no row the outcome stays at zero.
// out is written unconditionally, so it must not be null.
bool runIn(QSqlDatabase db, const QDate &date, bool dryRun, Outcome *out, QString &err) {
    QSqlQuery q(db);
    // The parameters go in the procedure's order: the cut-off date, the time now, the
    // workstation's branch, and 1 for a dry run or 0 for a real one.
    if (!Db::exec(q, QStringLiteral("EXECUTE PROCEDURE VENCE_PONTOS(?, ?, ?, ?)"),
                  {date, QTime::currentTime(), Db::branch(db), dryRun ? 1 : 0}, err))
        return false;
    Outcome o;
    if (q.next()) {
        o.customers = q.value(0).toInt();
        o.points = q.value(1).toDouble();
    }
    *out = o;
    return true;
}
} // namespace

// A validity of 0 or less, or an invalid earned date, gives a null date, which callers treat as
// points that never expire.
QDate dateFor(const QDate &earned, int months) {
    return months > 0 && earned.isValid() ? Formats::moveMonths(earned, months) : QDate();
}

bool run(QSqlDatabase db, const QDate &date, bool dryRun, Outcome *out, QString *error,
         Db::LockLimit limit) {
    return Db::transaction(
        db, [&](QString &err) { return runIn(db, date, dryRun, out, err); }, error, limit);
}

// For example, a dry run with 3 customers and 12.5 points reads "Vencimento de pontos em <date>
// (simulação): 3 cliente(s), 12,50 ponto(s)".
QString logLine(const QDate &date, bool dryRun, const Outcome &o) {
    return QStringLiteral("Vencimento de pontos em %1%2: %3 cliente(s), %4 ponto(s)")
        .arg(Formats::date(date), dryRun ? QStringLiteral(" (simulação)") : QString())
        .arg(o.customers)
        .arg(amount(o.points));
}

// out is reset first, so a failed query or no dated row leaves a null date. Points are the smaller
// of the row's RESTANTE and the balance: RESTANTE 40 with a balance of 30 gives 30. A result of
// 0.000001 or less, as with a zero balance, counts as nothing due.
bool next(QSqlDatabase db, int customer, const QDate &today, Next *out, QString *error) {
    *out = Next{};
    QSqlQuery q(db);
    QString err;
    if (!Db::exec(q,
                  QStringLiteral("SELECT FIRST 1 p.VALIDADE, p.RESTANTE, c.PONTOS FROM "
                                 "PontosValidade p JOIN Clientes c ON c.CODCLIENTE = "
                                 "p.CODCLIENTE WHERE p.CODCLIENTE = ? AND p.VALIDADE >= ? "
                                 "ORDER BY p.VALIDADE"),
                  {customer, today}, err)) {
        if (error)
            *error = err;
        return false;
    }
    if (q.next()) {
        const double points = std::min(q.value(1).toDouble(), q.value(2).toDouble());
        if (points > 0.000001)
            *out = Next{q.value(0).toDate(), points};
    }
    return true;
}

QString notice(const Next &n) {
    if (!n.date.isValid())
        return {};
    return QStringLiteral("A vencer: %1 em %2").arg(amount(n.points), Formats::date(n.date));
}

QString withNotice(QSqlDatabase db, int customer, const QString &balance) {
    Next n;
    // The error is dropped; when the read fails, the balance is shown without a notice.
    if (!next(db, customer, QDate::currentDate(), &n, nullptr) || !n.date.isValid())
        return balance;
    return balance + u'\n' + notice(n);
}

QString voucherLine(const Next &n) {
    if (!n.date.isValid())
        return {};
    return QStringLiteral("Vencem em %1: %2 pontos").arg(Formats::date(n.date), amount(n.points));
}

QString voucherLine(QSqlDatabase db, int validityMonths, int customer, const QDate &today) {
    Next n;
    // A validity of 0 or less returns empty without querying.
    if (validityMonths <= 0 || !next(db, customer, today, &n, nullptr))
        return {};
    return voucherLine(n);
}

bool earn(QSqlDatabase db, int customer, const QDate &expires, double points, QString &error) {
    return Db::exec(db, QStringLiteral("EXECUTE PROCEDURE GANHA_PONTOS(?, ?, ?)"),
                    {customer,
                     expires.isValid() ? QVariant(expires) : QVariant(QMetaType(QMetaType::QDate)),
                     points},
                    error);
}

bool spend(QSqlDatabase db, int customer, double points, QString &error) {
    // Zero or negative points skip the call and report success.
    return points <= 0 || Db::exec(db, QStringLiteral("EXECUTE PROCEDURE GASTA_PONTOS(?, ?)"),
                                   {customer, points}, error);
}

// The phone is the mobile number if it is not empty, then the home number, then the work number.
// Only customers with a positive balance appear, sorted by date, then name, then code.
const QString SelectDue = QStringLiteral(
    "SELECT c.CODCLIENTE, c.CLIENTE, c.EMAIL, COALESCE(NULLIF(c.TELCELULAR, ''), "
    "NULLIF(c.TELRES, ''), c.TELCOM) AS TELEFONE, MINVALUE(p.RESTANTE, c.PONTOS) AS PONTOS, "
    "p.VALIDADE FROM PontosValidade p JOIN Clientes c ON c.CODCLIENTE = p.CODCLIENTE WHERE "
    "p.VALIDADE BETWEEN ? AND ? AND c.PONTOS > 0 ORDER BY p.VALIDADE, c.CLIENTE, c.CODCLIENTE");

Report::Definition dueReport(const QDate &today, int days) {
    using Report::Align;
    Report::Definition d = Report::catalogueDefinition(
        QStringLiteral("PointsToExpireList"), QStringLiteral("Pontos a vencer"),
        Report::periodLine(today, today.addDays(days)));
    Report::addColumns(d, {{QStringLiteral("Nº Cartão"), QStringLiteral("CODCLIENTE"), 0, 16},
                           {QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), 17, 60},
                           {QStringLiteral("E-mail"), QStringLiteral("EMAIL"), 78, 45},
                           {QStringLiteral("Telefone"), QStringLiteral("TELEFONE"), 124, 24},
                           {QStringLiteral("Pontos"), QStringLiteral("PONTOS"), 149, 18,
                            Align::Right, QStringLiteral("#,###,##0.00")},
                           {QStringLiteral("Vencimento"), QStringLiteral("VALIDADE"), 170, 20}});
    Report::addSummaryLine(d, QStringLiteral("Total de clientes: "),
                           Report::Font{QStringLiteral("Arial"), 8, true, false}, true);
    return d;
}

bool recordDueReport(QSqlDatabase db, const QString &codUser, int customers, const QDate &until,
                     QString *error) {
    QString err;
    if (PrivacyLog::record(
            db, codUser, DueReportAction, QVariant(),
            QStringLiteral("%1 linha(s), vencendo até %2").arg(customers).arg(Formats::date(until)),
            err))
        return true;
    if (error)
        *error = err;
    return false;
}

bool due(QSqlDatabase db, const QDate &today, int days, QList<DueRow> *rows, QString *error) {
    // Rows are cleared first, so a failure leaves the list empty. The query is read once, front to
    // back, which is why it is forward-only.
    rows->clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString err;
    // The points of each date, never more than what the balance still holds.
    if (!Db::exec(q, SelectDue, {today, today.addDays(days)}, err)) {
        if (error)
            *error = err;
        return false;
    }
    while (q.next())
        *rows << DueRow{q.value(0).toInt(),    q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toString(), q.value(4).toDouble(), q.value(5).toDate()};
    return true;
}

} // namespace Expiry
