#pragma once

#include "report/datasource.h"
#include "report/reportdefinition.h"
#include "report/reportlayout.h"

#include <QSqlDatabase>
#include <QStringList>

// The birthday selection, written to the shared work table Aniversariantes.
namespace Birthdays {

// "Janeiro" ... "Dezembro".
const QStringList &monthNames();

// Empties Aniversariantes and fills it with the customers born in the month (1..12): day
// and month from the text birth date (characters 1-2 and 4-5); a part that is not made
// of digits is never selected. One transaction.
bool selectMonth(QSqlDatabase db, int mes, QString *error);

// Whether the customers can be read (the window checks it when it opens).
bool customersReadable(QSqlDatabase db);

// The window's view of the table (by day) and the list report's own query (by day, then
// name, with the customer's e-mail).
inline const QString SelectJanela =
    QStringLiteral("SELECT * FROM TrabAniversariantes ORDER BY DIA, CLIENTE");
inline const QString SelectRelatorio =
    QStringLiteral("Select a.*, (Select Email from Clientes Where CodCliente=a.CodCliente) EMAIL"
                   " from TrabAniversariantes a Order By Dia Asc, Cliente Asc");

} // namespace Birthdays

// The birthday list.
struct BirthdaysList {
    static Report::Definition reportDefinition(const QString &mes);
};
// The birthday labels.
struct BirthdaysLabels {
    static Report::Layout layout(const Report::DataSource &selecao);
};
