#pragma once

#include "db/choices.h"

// The lookup lists of the customer record, each read from its table in its order.
namespace RecordLists {

enum class List { Sexo, Profissoes, EstadoCivil, Faixas, Times };

bool read(QSqlDatabase db, List list, QList<Choice> *out, QString *error = nullptr);

// The codes of Brazil's 26 states and the Federal District, in alphabetical order.
const QStringList &states();

} // namespace RecordLists
