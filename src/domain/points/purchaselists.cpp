/*
 * Fills the purchase windows' choice lists. Each function hands Db::choices one fixed SELECT over
 * a single table, with its own ORDER BY and two of that table's column names, and returns whatever
 * Db::choices returns.
 */
#include "domain/points/purchaselists.h"

namespace PurchaseLists {

bool attendants(QSqlDatabase db, QList<Choice> *out, QString *error) {
    return Db::choices(db, QStringLiteral("Select * from Funcionarios order by FUNCIONARIO"),
                       QStringLiteral("FUNCIONARIO"), QStringLiteral("CODFUNC"), out, error);
}

bool paymentMethods(QSqlDatabase db, QList<Choice> *out, QString *error) {
    return Db::choices(db, QStringLiteral("Select * from FormasPagto order by FORMAPAGTO"),
                       QStringLiteral("FORMAPAGTO"), QStringLiteral("CODFORMA"), out, error);
}

bool products(QSqlDatabase db, QList<Choice> *out, QString *error) {
    // Products alone come in descending order of DESCRICAO; the other two lists are ascending.
    return Db::choices(db, QStringLiteral("Select * from Produtos order by DESCRICAO desc"),
                       QStringLiteral("DESCRICAO"), QStringLiteral("CODPRODUTO"), out, error);
}

} // namespace PurchaseLists
