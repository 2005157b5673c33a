#pragma once

#include "report/datasource.h"
#include "report/reportdefinition.h"
#include "report/reportlayout.h"

#include <QDate>
#include <QSqlDatabase>

// New customers of a period and customers without purchases since a cut-off date.
namespace CustomersByDate {

// Both dates bound; both ends included.
inline const QString SelectNovos =
    QStringLiteral("Select * from Clientes Where DataCadastro BetWeen ? And ?"
                   " Order By DataCadastro Asc,Cliente Asc");
// The cut-off date bound; customers without any purchase are not listed.
inline const QString SelectInativos =
    QStringLiteral("Select * from Clientes Where UltimaCompra <= ?"
                   " Order by UltimaCompra Desc, Cliente Asc");

// Today moved back by the settings' inactivity months (calendar months; the last day of
// the target month when the day does not exist there). Any month count is accepted.
QDate corteInativos(const QDate &hoje, int monthNames);

// MESESINATIVOS of the settings row (0 when the row or the value is missing).
bool inactiveMonths(QSqlDatabase db, int &monthNames, QString *error);

} // namespace CustomersByDate

struct NewCustomersList {
    static Report::Definition reportDefinition(const QDate &inicio, const QDate &fim);
};
struct InactiveCustomersList {
    static Report::Definition reportDefinition();
};
struct NewCustomersLabels {
    static Report::Layout layout(const Report::DataSource &selecao);
};
struct InactiveCustomersLabels {
    static Report::Layout layout(const Report::DataSource &selecao);
};
