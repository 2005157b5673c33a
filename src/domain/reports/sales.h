#pragma once

#include "report/datasource.h"
#include "report/reportdefinition.h"

#include <QDate>

class DataSet;

// The purchases of a period, by value and by product or service.
namespace SalesByPeriod {

inline const QString SelectValor = QStringLiteral(
    "Select Numvenda,Datavenda,HoraVenda,CodCli,Valor,Pontos,"
    "(Select Cliente from Clientes Where CodCliente=v.CodCli) \"Cliente\","
    "(Select Funcionario from Funcionarios Where CodFunc=v.CodFunc) \"Atendente\","
    "(Select FormaPagto from FormasPagto where CodForma=v.FormaPagto) \"Forma\" from Vendas v"
    " Where DataVenda Between ? And ? Order by DataVenda Desc, HoraVenda Desc");
inline const QString SelectProdServ = QStringLiteral(
    "Select Numvenda,Datavenda,HoraVenda,CodCli,Qtde,Obs,"
    "(Select Cliente from Clientes Where CodCliente=v.CodCli) \"Cliente\","
    "(Select Funcionario from Funcionarios Where CodFunc=v.CodFunc) \"Atendente\","
    "(Select Descricao from Produtos where CodProduto=v.CodProduto) \"ProdServ\""
    " from VendasProd v Where DataVenda Between ? And ? Order by DataVenda Desc, HoraVenda Desc");

// Count, sum and average ticket of a selection. The sum is kept in fixed point with
// four decimals, so adding many values never drifts.
struct Totais {
    int cupons = 0;
    qint64 soma = 0; // ten-thousandths of a real

    void adiciona(const QVariant &valor);
    double valor() const { return double(soma) / 10000.0; }
    // Sum ÷ count, in fixed point; 0 when nothing was selected.
    double ticketMedio() const;

    QString textoQtde() const;  // "1.234"
    QString textoValor() const; // "R$ 1.234,56"
    QString textoTM() const;
};

Totais totaliza(const DataSet &selecao);

} // namespace SalesByPeriod

struct SalesByValueList {
    // The summary prints the totals as the window shows them.
    static Report::Definition definicao(const QDate &inicio, const QDate &fim, const QString &qtde,
                                        const QString &valor, const QString &tm);
};
struct SalesByProductList {
    static Report::Definition definicao(const QDate &inicio, const QDate &fim);
};
