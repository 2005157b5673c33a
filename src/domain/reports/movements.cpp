/*
 * Builds the definitions of three period list reports: points credited, debited or expired, gifts
 * redeemed for points, and gifts redeemed for products or services. Each definition starts from a
 * catalogue entry that carries the report name, the title and the period line, and then receives
 * its columns. Each column gives a caption, a field of the query row, two numbers and optionally
 * an alignment and a number format. In all three reports the two numbers run end to end and the
 * last column ends at 190: Data at 0 with 17, then Hora at 18.
 */
#include "domain/reports/movements.h"

#include "report/catalogue.h"
#include "report/listreport.h"

namespace Movements {

// Only the exact upper-case letters match, so "c" or "C " give an empty text; a null value also
// converts to an empty string and falls through to the empty result.
QString tipo(const QVariant &t) {
    const QString s = t.toString();
    if (s == QStringLiteral("C"))
        return QStringLiteral("Crédito");
    if (s == QStringLiteral("D"))
        return QStringLiteral("Débito");
    if (s == QStringLiteral("V"))
        return QStringLiteral("Vencimento");
    return {};
}

} // namespace Movements

using Report::Align;
using Report::Column;

// The Tipo column is built separately so that it can carry an expression, which prints the text
// Movements::tipo gives for the row's TIPO letter instead of the letter itself.
Report::Definition PointsMovementsList::reportDefinition(const QDate &inicio, const QDate &fim) {
    Report::Definition d = Report::catalogueDefinition(
        QStringLiteral("TFormQRPontosCD"), QStringLiteral("Pontos Creditados / Debitados"),
        Report::periodLine(inicio, fim));
    Column tipo{QStringLiteral("Tipo"), QStringLiteral("TIPO"), 123, 16};
    // The lambda captures nothing and looks up TIPO in each row as that row is printed.
    tipo.expression = [](const Report::Row &r) { return Movements::tipo(r.value("TIPO")); };
    // Every column except Tipo prints its field as it stands; Pontos is right aligned with two
    // decimals and thousands separators.
    Report::addColumns(d, {{QStringLiteral("Data"), QStringLiteral("DATACD"), 0, 17},
                           {QStringLiteral("Hora"), QStringLiteral("HORACD"), 18, 14},
                           {QStringLiteral("Nº Cartão"), QStringLiteral("CODCLIENTE"), 33, 16},
                           {QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), 50, 72},
                           tipo,
                           {QStringLiteral("Pontos"), QStringLiteral("PONTOS"), 140, 20,
                            Align::Right, QStringLiteral("#,###,##0.00")},
                           {QStringLiteral("Usuário"), QStringLiteral("USUARIO"), 162, 28}});
    return d;
}

Report::Definition GiftsRedeemedByPointsList::reportDefinition(const QDate &inicio,
                                                               const QDate &fim) {
    // The columns follow the order of SelectResgPontos' values, with the gift description and the
    // customer name coming from its subselects.
    Report::Definition d = Report::catalogueDefinition(
        QStringLiteral("TFormQRBrindesResgPontos"), QStringLiteral("Brindes Resgatados Por Pontos"),
        Report::periodLine(inicio, fim));
    Report::addColumns(
        d,
        {{QStringLiteral("Data"), QStringLiteral("DATARESGATE"), 0, 17},
         {QStringLiteral("Hora"), QStringLiteral("HORARESGATE"), 18, 14, Align::Center},
         {QStringLiteral("Nº Cartão"), QStringLiteral("CODCLIENTE"), 33, 16, Align::Center},
         {QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), 50, 50},
         {QStringLiteral("Brinde"), QStringLiteral("BRINDE"), 101, 40},
         {QStringLiteral("Qtde"), QStringLiteral("QTDE"), 142, 10, Align::Center},
         {QStringLiteral("Pontos"), QStringLiteral("PONTOS"), 153, 16, Align::Center},
         {QStringLiteral("Total Pontos"), QStringLiteral("TOTALPONTOS"), 170, 20, Align::Center}});
    return d;
}

Report::Definition GiftsRedeemedByQuantitiesList::reportDefinition(const QDate &inicio,
                                                                   const QDate &fim) {
    // The two-unit gaps before Brinde and Qtde still let the last column end at 190, as in the
    // other two lists.
    Report::Definition d =
        Report::catalogueDefinition(QStringLiteral("TFormQRBrindesResgProd"),
                                    QStringLiteral("Brindes Resgatados Por Produtos/Serviços"),
                                    Report::periodLine(inicio, fim));
    Report::addColumns(
        d, {{QStringLiteral("Data"), QStringLiteral("DATARESGATE"), 0, 17},
            {QStringLiteral("Hora"), QStringLiteral("HORARESGATE"), 18, 14, Align::Center},
            {QStringLiteral("Nº Cartão"), QStringLiteral("CODCLIENTE"), 33, 16, Align::Center},
            {QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), 50, 65},
            {QStringLiteral("Brinde"), QStringLiteral("BRINDE"), 117, 55},
            {QStringLiteral("Qtde"), QStringLiteral("QTDE"), 174, 16, Align::Center}});
    return d;
}
