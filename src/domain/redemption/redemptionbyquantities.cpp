/*
 * Decides and performs redemptions of gifts paid with accumulated quantities of a product. check
 * runs the dialog's tests in order, and message gives their text. redeem repeats its own input
 * tests, then makes a single RESGATA_PRODUTOS call and reads the quantity left from the reply.
 * Every SQL string takes the customer's code as its only bind. redeem uses the database and
 * customer given to the constructor.
 */
#include "domain/redemption/redemptionbyquantities.h"
#include "db/keptreads.h"

#include "db/database.h"
#include "domain/heldrows.h"

#include <QSqlQuery>

QString RedemptionByQuantities::accumulatedSql() {
    return QStringLiteral("Select CodCliente,CodProduto,Qtde,(Select Descricao from Produtos "
                          "Where CodProduto=a.CodProduto) \"Produto\" from Acumulado a Where "
                          "CODCLIENTE = ?");
}

QString RedemptionByQuantities::availableSql() {
    // Each accumulated row with each active quantity gift of its product that the
    // row pays for at least once; empty quantities count as 0.
    return QStringLiteral(
        "Select b.IDBRINDE, b.CODPRODUTO, b.QTDE, b.DESCRICAO BRINDE, (Select Descricao from "
        "Produtos p Where p.CodProduto=b.CodProduto) PRODUTO from Acumulado a join Brindes b on "
        "b.CODPRODUTO = a.CODPRODUTO Where a.CODCLIENTE = ? And b.TIPORESGATE = '2' And "
        "b.INATIVO = 'F' And COALESCE(b.QTDE, 0) <= COALESCE(a.QTDE, 0)");
}

QString RedemptionByQuantities::historySql() {
    return QStringLiteral(
        "Select CodCliente,DataResgate,Horaresgate,idbrinde,qtdebrinde,qtde,totalqtde,(Select "
        "Descricao from Brindes Where IDBrinde=r.idbrinde) \"Brinde\"  from ResgateProdutos r "
        "Where CODCLIENTE = ? Order By DataResgate desc,horaresgate desc");
}

QString RedemptionByQuantities::promoSql() {
    return QStringLiteral(
        "Select Idbrinde,Descricao,TipoResgate,Qtde,CodProduto,Inativo,Obs,(Select Descricao "
        "from Produtos where Codproduto=b.codproduto) \"Produto\" from Brindes b Where "
        "Inativo='F' And TipoResgate='2' Order By Descricao Asc");
}

RedemptionByQuantities::Check RedemptionByQuantities::check(bool giftChosen, qint64 qtde, int custo,
                                                            int acumulado) {
    if (!giftChosen)
        return Check::NoGift;
    // A negative quantity would give quantities back: refused like 0.
    if (qtde <= 0)
        return Check::NoQuantity;
    // A gift that costs nothing could be taken without end.
    if (custo <= 0)
        return Check::NoCost;
    // The product is taken in 64 bits so that a large quantity cannot overflow. Example: 3 gifts
    // at cost 5 need 15, so 14 accumulated is NotEnough and 15 is Ok.
    if (acumulado < 0 || qtde * qint64(custo) > acumulado)
        return Check::NotEnough;
    return Check::Ok;
}

QString RedemptionByQuantities::message(Check c) {
    switch (c) {
    case Check::Ok:
        return {};
    case Check::NoGift:
        return QStringLiteral("Escolha o Brinde que será resgatado!");
    case Check::NoQuantity:
        return QStringLiteral("Digite a quantidade de brindes a resgatar!");
    case Check::NoCost:
        return QStringLiteral("Este brinde não tem a quantidade de produtos/serviços definida e "
                              "não pode ser resgatado!");
    case Check::NotEnough:
        return QStringLiteral("O cliente não possui quantidade de produtos/serviços suficientes\n"
                              "para resgatar esta quantidade de brindes!");
    }
    return {};
}

RedemptionByQuantities::Outcome RedemptionByQuantities::redeem(const Redemption &r, int *remaining,
                                                               QString *error) {
    // A zero or negative quantity or cost is refused here whether or not check ran. The cost's
    // message wins when both fail, and either case returns NotEnough.
    if (r.qtde <= 0 || r.custo <= 0) {
        if (error)
            *error = message(r.custo <= 0 ? Check::NoCost : Check::NoQuantity);
        return Outcome::NotEnough;
    }
    const qint64 need = r.qtde * qint64(r.custo);
    // Accumulated quantities are small integers: a larger need can never be paid.
    if (need > 32767) {
        if (error)
            *error = message(Check::NotEnough);
        return Outcome::NotEnough;
    }
    bool short_ = false;
    int left = 0;
    // One procedure besides the transaction's start and commit: a workstation far from the
    // server pays a round trip for each exchange.
    Db::Error failed;
    // The binds follow the procedure's parameters: customer, product, need, date, time, gift,
    // quantity and branch.
    const bool ok = Db::procedure(
        m_db, QStringLiteral("EXECUTE PROCEDURE RESGATA_PRODUTOS(?, ?, ?, ?, ?, ?, ?, ?)"),
        {m_customer, r.codProduto, int(need), r.when.date(), r.when.time(), r.idBrinde, r.qtde,
         Db::branch(m_db)},
        [&](const QSqlRecord &row, QString &err) {
            // Reset on each reply, so only the latest reply decides the outcome.
            short_ = false;
            const QVariant rest = row.value(0);
            // A null quantity is the procedure's refusal because the stored quantity no longer
            // pays.
            if (rest.isNull()) {
                short_ = true;
                err = message(Check::NotEnough);
                return false;
            }
            left = rest.toInt();
            return true;
        },
        &failed);
    HeldRows::told(ok, failed, HeldRows::CustomerOrGift, error);
    if (ok) {
        if (remaining)
            *remaining = left;
        return Outcome::Done;
    }
    // Only that refusal gives NotEnough; any other failure gives Failed.
    return short_ ? Outcome::NotEnough : Outcome::Failed;
}
