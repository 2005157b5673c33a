#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

// Manager tools on customers' points and status: credit and debit of one customer,
// cancelling points of a group of customers, and the status update from the last purchase.
namespace PointsMaintenance {

// The customer whose card (CODCLIENTE) is the whole number typed; nullopt when none.
// A failed read sets error.
std::optional<QSqlRecord> findByCard(QSqlDatabase db, const QString &typed, QString *error);
std::optional<QSqlRecord> findByAdditionalCard(QSqlDatabase db, const QString &typed,
                                               QString *error);

// Adds (credit, 'C') or takes (debit, 'D') points from both balances and records the
// movement with the user, in one transaction. No balance check: a debit may go negative.
// A credit's points expire on expires (none when null); a debit spends the earliest first.
bool creditDebit(QSqlDatabase db, int codCliente, QChar tipo, double points, const QString &codUser,
                 const QDateTime &when, QString *error, const QDate &expires = {});

enum class Group { Inactive, Active, All };

// The customers a run visits, read when the window opens.
struct Customers {
    QVector<int> codes; // ascending
    bool load(QSqlDatabase db, QString *error);
};

// Progress callback: rows visited so far.
using Progress = std::function<void(int visited)>;

// Sets PONTOS and PONTOSACUMULADOS to 0 for the customers of the group, visiting the
// customers in order; rows are written in batches, each batch on its own, and
// progress reports every row visited. Stops at the first failure.
bool cancelPoints(QSqlDatabase db, const Customers &customers, Group group,
                  const Progress &progress, QString *error);

// The inactivity limit: today moved back by the months (calendar months).
QDate inactivityLimit(const QDate &today, int months);
// BLOQUEADO := "N" when ULTIMACOMPRA is later than the limit, otherwise "S".
bool updateStatus(QSqlDatabase db, const Customers &customers, const QDate &limit,
                  const Progress &progress, QString *error);

} // namespace PointsMaintenance
