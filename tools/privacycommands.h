#pragma once

#include "admincommands.h"

#include <QStringList>
#include <QTextStream>
#include <optional>

// A customer's rights over their data, from the terminal. Exit codes: 0 done, 1 unknown
// card or nothing done, 2 a command given wrongly.
namespace AdminCommands {

// customer-data CARD: everything held on the customer, as text.
int customerData(int card, QTextStream &out, QTextStream &err);

struct AnonymiseRequest {
    std::optional<int> card;          // one customer, or
    std::optional<int> inactiveYears; // every customer without purchases for that long
    QString user;                     // Users.CODUSER recorded as the one who did it
    bool confirmed = false;           // --yes: no question asked
};
int anonymise(const AnonymiseRequest &request, QTextStream &out, QTextStream &err);

// The two commands on their parsed values.
int customerDataCommand(const Args &args, QTextStream &out, QTextStream &err);
int anonymiseCommand(const Args &args, QTextStream &out, QTextStream &err);

} // namespace AdminCommands
