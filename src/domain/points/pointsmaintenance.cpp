#include "domain/points/pointsmaintenance.h"
#include "db/keptreads.h"

#include "db/database.h"
#include "domain/customers/cardnumber.h"
#include "domain/heldrows.h"
#include "domain/points/purchaseentry.h"
#include "foundation/formats.h"

#include <QSqlError>
#include <QSqlQuery>

namespace PointsMaintenance {

namespace {
std::optional<QSqlRecord> findOne(QSqlDatabase db, const QString &where, const QVariant &value,
                                  QString *error) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT * FROM Clientes WHERE ") + where);
    q.addBindValue(value);
    if (!q.exec()) {
        if (error)
            *error = Db::message(q);
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    return q.record();
}

// Rows are written in batches so that the progress bar moves while the work is set-based.
// Firebird takes at most 1,500 values in one IN list.
constexpr int BatchSize = 1000;

// Runs sql (whose condition ends in "CODCLIENTE IN (%1)") over the customers read when
// the window opened, in batches named code by code: a customer added meanwhile is never
// touched, whatever its number. Each batch is its own transaction, run again when it
// meets a row another workstation is changing.
// then, when given, runs in the same transaction over the batch's codes alone.
bool runBatches(QSqlDatabase db, const Customers &customers, const QString &sql,
                const QVariantList &leading, const Progress &progress, QString *error,
                const QString &then = {}) {
    const int n = int(customers.codes.size());
    for (int start = 0; start < n; start += BatchSize) {
        const int end = std::min(n, start + BatchSize);
        QStringList marks;
        for (int i = start; i < end; ++i)
            marks << QStringLiteral("?");
        Db::Error failed;
        const bool ok = Db::transaction(
            db,
            [&](QString &err) {
                QSqlQuery q(db);
                QVariantList binds = leading;
                for (int i = start; i < end; ++i)
                    binds << customers.codes.at(i);
                if (!Db::exec(q, sql.arg(marks.join(u',')), binds, err))
                    return false;
                return then.isEmpty() ||
                       Db::exec(q, then.arg(marks.join(u',')), binds.mid(leading.size()), err);
            },
            &failed);
        if (!HeldRows::told(ok, failed, HeldRows::Customer, error))
            return false;
        if (progress)
            progress(end);
    }
    return true;
}
} // namespace

std::optional<QSqlRecord> findByCard(QSqlDatabase db, const QString &typed, QString *error) {
    const std::optional<int> code = CardNumber::parse(typed, CardNumber::Form::Typed);
    if (!code)
        return std::nullopt;
    return findOne(db, QStringLiteral("CODCLIENTE = ?"), *code, error);
}

std::optional<QSqlRecord> findByAdditionalCard(QSqlDatabase db, const QString &typed,
                                               QString *error) {
    return findOne(db, QStringLiteral("CARTAOADICIONAL = ?"), typed, error);
}

bool creditDebit(QSqlDatabase db, int codCliente, QChar tipo, double points, const QString &codUser,
                 const QDateTime &when, QString *error, const QDate &expires) {
    // One procedure besides the transaction's start and commit: a workstation far from the
    // server pays a round trip for each exchange.
    Db::Error failed;
    const bool ok = Db::procedure(
        db, QStringLiteral("EXECUTE PROCEDURE CREDITA_DEBITA(?, ?, ?, ?, ?, ?, ?, ?)"),
        {codCliente, when.date(), when.time(), QString(tipo), points, codUser.left(4),
         Db::branch(db),
         expires.isValid() ? QVariant(expires) : QVariant(QMetaType(QMetaType::QDate))},
        [&](const QSqlRecord &row, QString &err) {
            if (row.value(0).isNull()) {
                err = PurchaseEntry::customerGoneMessage(codCliente);
                return false;
            }
            return true;
        },
        &failed);
    return HeldRows::told(ok, failed, HeldRows::Customer, error);
}

bool Customers::load(QSqlDatabase db, QString *error) {
    codes.clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT CODCLIENTE FROM Clientes ORDER BY CODCLIENTE"))) {
        if (error)
            *error = Db::message(q);
        return false;
    }
    while (q.next())
        codes.append(q.value(0).toInt());
    return true;
}

bool cancelPoints(QSqlDatabase db, const Customers &customers, Group group,
                  const Progress &progress, QString *error) {
    QString condition;
    switch (group) {
    case Group::Inactive:
        condition = QStringLiteral(" AND BLOQUEADO IN ('T', 'S')");
        break;
    case Group::Active:
        condition = QStringLiteral(" AND (BLOQUEADO IS NULL OR BLOQUEADO NOT IN ('T', 'S'))");
        break;
    case Group::All:
        break;
    }
    return runBatches(db, customers,
                      QStringLiteral("UPDATE Clientes SET PONTOS = 0, PONTOSACUMULADOS = 0 "
                                     "WHERE CODCLIENTE IN (%1)") +
                          condition,
                      {}, progress, error,
                      // Points about to expire go with the balance they were part of.
                      QStringLiteral("DELETE FROM PontosValidade p WHERE p.CODCLIENTE IN (%1) "
                                     "AND EXISTS (SELECT 1 FROM Clientes c WHERE c.CODCLIENTE = "
                                     "p.CODCLIENTE AND c.PONTOS = 0)"));
}

QDate inactivityLimit(const QDate &today, int months) {
    return Formats::moveMonths(today, -months);
}

bool updateStatus(QSqlDatabase db, const Customers &customers, const QDate &limit,
                  const Progress &progress, QString *error) {
    return runBatches(db, customers,
                      QStringLiteral("UPDATE Clientes SET BLOQUEADO = CASE WHEN ULTIMACOMPRA > ? "
                                     "THEN 'N' ELSE 'S' END WHERE CODCLIENTE IN (%1)"),
                      {limit}, progress, error);
}

} // namespace PointsMaintenance
