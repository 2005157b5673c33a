#pragma once

#include "report/datasource.h"
#include "report/reportdefinition.h"

#include <QSqlRecord>

// The two customer statements: purchases by value with the points balance, and
// purchases by product or service.
namespace Statements {

enum class Kind { Financial, Products };

// The statement's definition for a customer row (CLIENTE, address, PONTOS) and the
// company name of the settings row; notice (the next expiry, when points expire) follows
// the balance.
Report::Definition reportDefinition(Kind kind, const QSqlRecord &customer, const QString &empresa,
                                    const QString &notice = {});

// The statement's rows: the customer's purchases as the purchases screen lists them.
bool rows(QSqlDatabase db, Kind kind, int codCliente, Report::ListSource &out, QString *error);

// The customer's row, as the statement's header shows it; false with the database's
// message (empty when the customer is gone).
bool customer(QSqlDatabase db, int codCliente, QSqlRecord *out, QString *error);

} // namespace Statements
