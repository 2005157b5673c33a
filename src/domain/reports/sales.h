#pragma once

#include "db/keysetpages.h"
#include "report/datasource.h"
#include "report/reportdefinition.h"

#include <QDate>
#include <memory>

// The purchases of a period, by value and by product or service.
namespace SalesByPeriod {

// The purchases of the period (two bound dates), without their order.
inline const QString SelectValor = QStringLiteral(
    "Select Numvenda,Datavenda,HoraVenda,CodCli,Valor,Pontos,"
    "(Select Cliente from Clientes Where CodCliente=v.CodCli) \"Cliente\","
    "(Select Funcionario from Funcionarios Where CodFunc=v.CodFunc) \"Atendente\","
    "(Select FormaPagto from FormasPagto where CodForma=v.FormaPagto) \"Forma\" from Vendas v"
    " Where DataVenda Between ? And ?");
inline const QString SelectProdServ =
    QStringLiteral("Select Numvenda,Datavenda,HoraVenda,CodCli,Qtde,Obs,"
                   "(Select Cliente from Clientes Where CodCliente=v.CodCli) \"Cliente\","
                   "(Select Funcionario from Funcionarios Where CodFunc=v.CodFunc) \"Atendente\","
                   "(Select Descricao from Produtos where CodProduto=v.CodProduto) \"ProdServ\""
                   " from VendasProd v Where DataVenda Between ? And ?");
// Count and sum of the period's values, the sum in ten-thousandths of a real, each value
// rounded to the nearest (halves away from zero) before it is added. A purchase without
// a value counts as a coupon of 0,00.
inline const QString SelectTotais =
    QStringLiteral("Select Count(*), Sum(Cast(Valor * 10000 As BigInt)) from Vendas"
                   " Where DataVenda Between ? And ?");

// One of the selections above, newest purchase first (by date, time and number), read a
// page at a time; orderedSelect() gives the whole of it in the same order. A branch code
// keeps to that branch's purchases.
std::unique_ptr<KeysetPages> salesPages(QSqlDatabase db, const QString &select,
                                        const QVariantList &periodo, const QString &branch = {});

// Count, sum and average ticket of a selection. The sum is kept in fixed point with
// four decimals, so adding many values never drifts.
struct Totais {
    int cupons = 0;
    qint64 soma = 0; // ten-thousandths of a real

    double valor() const { return double(soma) / 10000.0; }
    // Sum ÷ count, in fixed point; 0 when nothing was selected.
    double ticketMedio() const;

    QString quantityText() const; // "1.234"
    QString valueText() const;    // "R$ 1.234,56"
    QString averageTicketText() const;
};

// The totals of the period, counted and summed by the database in one statement.
bool computeTotals(QSqlDatabase db, const QVariantList &periodo, Totais &t, QString *error,
                   const QString &branch = {});

} // namespace SalesByPeriod

struct SalesByValueList {
    // The summary prints the totals as the window shows them.
    static Report::Definition reportDefinition(const QDate &inicio, const QDate &fim,
                                               const QString &qtde, const QString &valor,
                                               const QString &tm);
};
struct SalesByProductList {
    static Report::Definition reportDefinition(const QDate &inicio, const QDate &fim);
};
