#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// "Anonimizar cliente": erases a customer's personal data and keeps the customer, so
// the card number, balances, purchases, redemptions and credits/debits stay, and every
// figure, report and ranking stays right. It cannot be undone.
namespace Anonymisation {

inline const QString NomeAnonimizado = QStringLiteral("CLIENTE ANONIMIZADO");

enum class Outcome { Done, UnknownCard, Failed };

// Clears every personal column of the customer, removes the copies in the work tables
// and records it in Privacidade in the name of codUser, in one transaction.
Outcome anonymise(QSqlDatabase db, int card, const QString &codUser, QString *error);

// The customers with no purchase for the last years (none since today moved back that
// many years, or none at all and registered before then) that are not anonymised yet.
// One whose registration date is unknown (imported without it, or saved empty) is never
// taken: nothing says how long the shop has had them.
bool inactiveFor(QSqlDatabase db, int years, QList<int> &cards, QString *error);
// Anonymises each of cards in one transaction, one Privacidade row each.
bool anonymiseAll(QSqlDatabase db, const QList<int> &cards, const QString &codUser, QString *error);

// "Anonimizar o cliente NAME (cartão N)? ..." as asked before the customer is erased.
QString confirmation(int card, const QString &name);
// The question before anonymising count customers without purchases for years.
QString confirmationMany(int count, int years);

} // namespace Anonymisation
