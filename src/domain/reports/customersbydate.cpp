/*
 * Supplies the new-customer and inactive-customer reports. It reads from Config.MESESINATIVOS how
 * many months without buying make a customer inactive and derives the cutoff date. It also holds
 * the two list definitions and the labels printed from each selection. The definitions name the
 * fields each query must return, such as DATACADASTRO, ULTIMACOMPRA and EMAIL.
 */
#include "domain/reports/customersbydate.h"

#include "db/database.h"
#include "foundation/formats.h"
#include "report/catalogue.h"
#include "report/labels.h"
#include "report/listreport.h"

#include <QSqlQuery>

namespace CustomersByDate {

// monthNames is used as a count of months: the cutoff is hoje moved back that many months by
// Formats::moveMonths, so 6 gives the date six months earlier.
QDate corteInativos(const QDate &hoje, int monthNames) {
    return Formats::moveMonths(hoje, -monthNames);
}

bool inactiveMonths(QSqlDatabase db, int &monthNames, QString *error) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("Select MESESINATIVOS from Config"))) {
        if (error)
            *error = Db::message(q);
        return false;
    }
    // Only the first Config row is read; with no row the count is 0, so the cutoff is hoje itself.
    monthNames = q.next() ? q.value(0).toInt() : 0;
    return true;
}

} // namespace CustomersByDate

Report::Definition NewCustomersList::reportDefinition(const QDate &inicio, const QDate &fim) {
    using Report::Align;
    // Both ends pass through Report::periodDate before they are formatted for the title.
    const QString title = QStringLiteral("Clientes Novos: De ") +
                          Formats::date(Report::periodDate(inicio)) + QStringLiteral(" a ") +
                          Formats::date(Report::periodDate(fim));
    Report::Definition d = Report::catalogueDefinition(QStringLiteral("TQRClientesNovos"), title);
    // The card number is printed centred, with thousands grouping from "#,##0".
    Report::addColumns(d, {{QStringLiteral("Data"), QStringLiteral("DATACADASTRO"), 0, 20},
                           {QStringLiteral("Nº Cartão"), QStringLiteral("CODCLIENTE"), 22, 18,
                            Align::Center, QStringLiteral("#,##0")},
                           {QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), 42, 75},
                           {QStringLiteral("Tel.Residencial"), QStringLiteral("TELRES"), 119, 28},
                           {QStringLiteral("Tel.Comercial"), QStringLiteral("TELCOM"), 149, 28},
                           {QStringLiteral("Celular"), QStringLiteral("TELCELULAR"), 179, 28},
                           {QStringLiteral("E-mail"), QStringLiteral("EMAIL"), 209, 68}});
    Report::addSummaryLine(d, QStringLiteral("Total de clientes listados:"), Report::Font(), true);
    return d;
}

Report::Definition InactiveCustomersList::reportDefinition() {
    using Report::Align;
    Report::Definition d = Report::catalogueDefinition(QStringLiteral("TFormQRCliInativos"),
                                                       QStringLiteral("Clientes Inativos"));
    Report::addColumns(
        d, {{QStringLiteral("Nº Cartão"), QStringLiteral("CODCLIENTE"), 0, 16},
            {QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), 18, 65},
            {QStringLiteral("Dt.Cadastro"), QStringLiteral("DATACADASTRO"), 85, 20},
            {QStringLiteral("Última Compra"), QStringLiteral("ULTIMACOMPRA"), 107, 22},
            {QStringLiteral("Pontos"), QStringLiteral("PONTOS"), 131, 22, Align::Right},
            {QStringLiteral("Tel.Residencial"), QStringLiteral("TELRES"), 155, 25, Align::Center},
            {QStringLiteral("Tel.Comercial"), QStringLiteral("TELCOM"), 182, 25, Align::Center},
            {QStringLiteral("Tel.Celular"), QStringLiteral("TELCELULAR"), 209, 25, Align::Center},
            {QStringLiteral("E-mail"), QStringLiteral("EMAIL"), 236, 41}});
    // Bold Arial 8 here, whereas the new-customer list uses the default Font.
    Report::addSummaryLine(d, QStringLiteral("Total de clientes listados:"),
                           {QStringLiteral("Arial"), 8, true, false}, true);
    return d;
}

// Both customer lists print labels with the default Labels variant.
Report::Layout NewCustomersLabels::layout(const Report::DataSource &selecao) {
    return Labels::layOut(selecao);
}

Report::Layout InactiveCustomersLabels::layout(const Report::DataSource &selecao) {
    return Labels::layOut(selecao);
}
