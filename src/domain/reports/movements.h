/*
 * Holds the SQL for the points movement and gift redemption lists, together with the text the
 * points list prints for a movement type. Each query takes the start and end dates of the period
 * as its two parameters, includes both ends, and lists the newest rows first. Subselects add each
 * row's customer name and user name or gift description, and the report columns in movements.cpp
 * read those values by name.
 */
#pragma once

#include "report/reportdefinition.h"

#include <QDate>

// Points credits and debits and redeemed gifts of a period.
namespace Movements {

// The name subselects return NULL when no customer or user matches the code, so the row is still
// listed. Rows of the same date and time come out in no fixed order.
inline const QString SelectPontosCD =
    QStringLiteral("Select CodCliente,DataCD,HoraCD,Tipo,Pontos,CodUser,"
                   "(Select Cliente from Clientes Where CodCliente=d.CodCliente) \"Cliente\","
                   "(Select NomeUser from Users Where CodUser=d.CodUser) \"Usuario\" from DebCred d"
                   " Where DataCD Between ? And ? Order By DataCD Desc, HoraCD Desc");
// The gift description is found by matching the row's CodProduto against the gift's IDBrinde.
inline const QString SelectResgPontos =
    QStringLiteral("Select CodCliente,DataResgate,HoraResgate,CodProduto,Qtde,Pontos,TotalPontos,"
                   " (Select Descricao from Brindes Where IDBrinde=p.CodProduto) \"Brinde\","
                   " (Select Cliente from Clientes Where CodCliente=p.CodCliente) \"Cliente\""
                   " from ResgatePontos p Where DataResgate Between ? And ?"
                   " Order By DataResgate Desc, HoraResgate Desc");
// Unlike SelectResgPontos, this query joins the gift through the row's own IDBrinde and reads
// quantities instead of points.
inline const QString SelectResgProd =
    QStringLiteral("Select CodCliente,DataResgate,HoraResgate,IDBrinde,QtdeBrinde,Qtde,TotalQtde,"
                   " (Select Descricao from Brindes Where IDBrinde=p.IDBrinde) \"Brinde\","
                   " (Select Cliente from Clientes Where CodCliente=p.CodCliente) \"Cliente\""
                   " from ResgateProdutos p Where DataResgate Between ? And ?"
                   " Order By DataResgate Desc, HoraResgate Desc");

// "Crédito" for C, "Débito" for D, "Vencimento" for points that expired (V), empty for
// anything else.
QString tipo(const QVariant &t);

} // namespace Movements

struct PointsMovementsList {
    static Report::Definition reportDefinition(const QDate &inicio, const QDate &fim);
};
struct GiftsRedeemedByPointsList {
    static Report::Definition reportDefinition(const QDate &inicio, const QDate &fim);
};
struct GiftsRedeemedByQuantitiesList {
    static Report::Definition reportDefinition(const QDate &inicio, const QDate &fim);
};
