/*
 * Decides and performs redemptions of gifts paid with points. check runs the dialog's tests in
 * order and message gives their text. redeem then makes a single RESGATA_PONTOS call and reads the
 * new balance from its reply, and currentBalance rereads the stored balance. redeem and
 * currentBalance use the database and customer given to the constructor. The SQL strings feed the
 * windows' lists and the history report.
 */
#include "domain/redemption/redemptionbypoints.h"
#include "db/keptreads.h"

#include "db/database.h"
#include "domain/heldrows.h"
#include "foundation/points.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

qint64 RedemptionByPoints::wholeBalance(double pontos) {
    return Points::whole(pontos);
}

// Example: 2.5 gives 2, 3.5 gives 4, 2.6 gives 3.
double RedemptionByPoints::pointsPerUnit(double pontosBrinde) {
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    return std::nearbyint(pontosBrinde);
}

QString RedemptionByPoints::giftsSql() {
    return QStringLiteral("Select * from Brindes Where INATIVO = 'F' And PONTOS <= ? And "
                          "TIPORESGATE = '1' Order By Descricao Asc");
}

QString RedemptionByPoints::historySql() {
    return QStringLiteral(
        "Select CodCliente,DataResgate,Horaresgate,codproduto,qtde,pontos,totalpontos,"
        "(Select Descricao from Brindes Where IDBrinde=r.CodProduto) \"Descricao\"  from "
        "ResgatePontos r Where CODCLIENTE = ? Order By DataResgate desc,horaresgate desc");
}

QString RedemptionByPoints::promoSql() {
    return QStringLiteral("Select * from Brindes Where INATIVO = 'F' And TIPORESGATE = '1' "
                          "Order By Descricao Asc");
}

RedemptionByPoints::Check RedemptionByPoints::check(bool giftChosen, qint64 qtde, double balance,
                                                    double pontosBrinde) {
    if (!giftChosen)
        return Check::NoGift;
    // A negative quantity would raise the balance and the stock: refused like 0.
    if (qtde <= 0)
        return Check::NoQuantity;
    // Written as !(x > 0) so that NaN is refused too, which x <= 0 would let through.
    if (!(pontosBrinde > 0))
        return Check::ZeroPoints;
    // The same rule as the write below: the balance must cover quantity × points.
    if (!Points::covers(balance, double(qtde) * pontosBrinde))
        return Check::NotEnough;
    return Check::Ok;
}

QString RedemptionByPoints::message(Check c) {
    switch (c) {
    case Check::Ok:
        return {};
    case Check::NoGift:
        return QStringLiteral("Escolha o Brinde que será resgatado!");
    case Check::NoQuantity:
        return QStringLiteral("Digite a Quantidade de brindes!");
    case Check::ZeroPoints:
        return QStringLiteral("Este brinde não tem pontos definidos e não pode ser resgatado!");
    case Check::NotEnough:
        return QStringLiteral(
            "Este cliente não tem pontos suficientes para resgatar esta quantidade de brindes!");
    }
    return {};
}

RedemptionByPoints::Outcome RedemptionByPoints::redeem(const Redemption &r, double *newBalance,
                                                       QString *error) {
    // The row stores the rounded points per unit and their total, while the balance is tested
    // against the unrounded quantity × points. Example: 3 units at 2.5 give porUnidade 2 and total
    // 6, but need 7.5.
    const double porUnidade = pointsPerUnit(r.pontosBrinde);
    const double total = double(r.qtde) * porUnidade;
    bool gone = false;
    double balance = 0;
    // One procedure besides the transaction's start and commit: a workstation far from the
    // server pays a round trip for each exchange.
    // The stored balance must still pay for the quantity at the gift's own points.
    Db::Error failed;
    // The binds follow the procedure's parameters: customer, date, time, gift, quantity, points
    // per unit, total, unrounded need and branch.
    const bool ok = Db::procedure(
        m_db, QStringLiteral("EXECUTE PROCEDURE RESGATA_PONTOS(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {m_customer, r.when.date(), r.when.time(), r.idBrinde, r.qtde, porUnidade, total,
         double(r.qtde) * r.pontosBrinde, Db::branch(m_db)},
        [&](const QSqlRecord &row, QString &err) {
            // Reset on each reply, so only the latest reply decides the outcome.
            gone = false;
            // Column 0 is the procedure's verdict: 0 means done, with the new balance in column 1;
            // 1 means the balance no longer pays; any other value means the gift is missing.
            switch (row.value(0).toInt()) {
            case 0:
                balance = row.value(1).toDouble();
                return true;
            case 1:
                gone = true;
                err = message(Check::NotEnough);
                return false;
            default:
                err = QStringLiteral("O brinde foi excluído por outra estação.");
                return false;
            }
        },
        &failed);
    HeldRows::told(ok, failed, HeldRows::CustomerOrGift, error);
    if (ok) {
        if (newBalance)
            *newBalance = balance;
        return Outcome::Done;
    }
    // Only the verdict 1 gives BalanceGone; a missing gift or a database failure gives Failed.
    return gone ? Outcome::BalanceGone : Outcome::Failed;
}

bool RedemptionByPoints::currentBalance(double *pontos, QString *error) const {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = ?"));
    q.addBindValue(m_customer);
    // pontos must not be null, while error may be. A valid lastError marks a failed query, and no
    // row means the customer is unknown.
    if (!q.exec() || !q.next()) {
        if (error)
            *error = q.lastError().isValid() ? Db::message(q)
                                             : QStringLiteral("Cliente não encontrado.");
        return false;
    }
    *pontos = q.value(0).toDouble();
    return true;
}
