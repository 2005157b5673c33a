#pragma once

#include "db/choices.h"

// The lists the purchase windows choose from, each read in the order it is shown.
namespace PurchaseLists {

bool attendants(QSqlDatabase db, QList<Choice> *out, QString *error = nullptr);
bool paymentMethods(QSqlDatabase db, QList<Choice> *out, QString *error = nullptr);
bool products(QSqlDatabase db, QList<Choice> *out, QString *error = nullptr);

} // namespace PurchaseLists
