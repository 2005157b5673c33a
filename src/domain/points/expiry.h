#pragma once

#include "db/database.h"
#include "report/reportdefinition.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// Points that expire: the date fixed when they are earned, the notice of the next
// expiry, and the run that takes away what passed its date. With the validity at 0
// nothing is dated, and nothing here changes a row.
namespace Expiry {

// When points earned on earned expire under a validity of months (the calendar-month
// rule: 31/01 + 1 month is the last day of February); a null date when months is 0.
QDate dateFor(const QDate &earned, int months);

// What a run took away (or, dry, would take away).
struct Outcome {
    int customers = 0;
    double points = 0;
};
// Takes away, for every customer, the points dated before date that were not spent:
// one DebCred row TIPO "V" each, the balance down by as much (never below zero).
// Idempotent, and safe when another workstation runs it at the same time. The program's
// start passes Db::WithLockLimit: rows held by a workstation that hangs never keep it
// from opening (the run is left for the next start or the daily timer).
bool run(QSqlDatabase db, const QDate &date, bool dryRun, Outcome *out, QString *error,
         Db::LockLimit limit = Db::NoLockLimit);
// The log line of a run.
QString logLine(const QDate &date, bool dryRun, const Outcome &o);

// The customer's next expiry on or after today (points, never more than the balance).
struct Next {
    QDate date; // null: nothing will expire
    double points = 0;
};
bool next(QSqlDatabase db, int customer, const QDate &today, Next *out, QString *error);
// "A vencer: 30,00 em 05/09/2026", empty when nothing will expire.
QString notice(const Next &n);
// The balance's text with the customer's notice on a second line when points will
// expire (the balance's text alone otherwise, or when it cannot be read).
QString withNotice(QSqlDatabase db, int customer, const QString &balance);
// The voucher's line after the balance, empty when nothing will expire.
QString voucherLine(const Next &n);
// The same for the customer, read from db; empty too while points do not expire
// (validity 0), so that the voucher stays as it was.
QString voucherLine(QSqlDatabase db, int validityMonths, int customer, const QDate &today);

// Inside the caller's transaction, after the customer's balance changed: points
// earned with an expiry date, or (negative) spent earliest date first.
bool earn(QSqlDatabase db, int customer, const QDate &expires, double points, QString &error);
bool spend(QSqlDatabase db, int customer, double points, QString &error);

// "Pontos a vencer": the customers whose points expire from today to today + days.
struct DueRow {
    int codCliente = 0;
    QString cliente, email, telefone;
    double points = 0;
    QDate date;
};
bool due(QSqlDatabase db, const QDate &today, int days, QList<DueRow> *rows, QString *error);
// The same rows for the report, with today and today + days bound: CODCLIENTE, CLIENTE,
// EMAIL, TELEFONE, PONTOS (never more than the balance) and VALIDADE, by date.
extern const QString SelectDue;
Report::Definition dueReport(const QDate &today, int days);
// The report's row in Privacidade: how many customers, never who.
inline const QString DueReportAction = QStringLiteral("Relatório de pontos a vencer");
bool recordDueReport(QSqlDatabase db, const QString &codUser, int customers, const QDate &until,
                     QString *error);

} // namespace Expiry
