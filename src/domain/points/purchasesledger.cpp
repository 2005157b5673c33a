/*
 * Records a customer's purchases by value and by product, each change inside one transaction that
 * onCustomer builds around Db::transaction. A value purchase moves the customer's PONTOS and
 * PONTOSACUMULADOS and the expiry lots (through Expiry or the GANHA_PONTOS procedure) together
 * with its Vendas row. A product purchase moves the per-product total in Acumulado together with
 * its VendasProd row. Changes and deletions find the row by its number plus the values the screen
 * read, so a row altered elsewhere matches nothing and the unit fails with Changed. The balance,
 * name and voucher lookups use plain queries, not onCustomer.
 */
#include "domain/points/purchasesledger.h"

#include "db/database.h"
#include "domain/heldrows.h"
#include "domain/points/expiry.h"
#include "domain/points/pointsrule.h"
#include "domain/points/purchaseentry.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
// Given by every guarded change or deletion whose WHERE, holding the number and the values the
// screen read, matches other than exactly one row.
const QString Changed = QStringLiteral(
    "Esta compra foi alterada ou excluída por outra estação. Feche a tela e abra-a novamente.");

// The accumulated quantity of a product is a 16-bit column: past it, say so in words.
const QString TotalOverflow =
    QStringLiteral("A quantidade acumulada deste produto passaria do limite de 32.767 unidades. "
                   "Resgate brindes com ela antes de lançar mais.");

// A unit of work on the customer's rows: a row held elsewhere is the customer's, and a
// number past its column is told as overflow says when given.
bool onCustomer(QSqlDatabase db, const std::function<bool(QString &)> &work, QString *error,
                const QString &overflow = {}) {
    Db::Error failed;
    const bool ok = Db::transaction(db, work, &failed);
    // error is written only on failure and only when given. An Overflow uses the caller's overflow
    // text when there is one; every other failure, and an overflow with no text, is put in words
    // by HeldRows::words for the customer's rows.
    if (!ok && error)
        *error = failed.kind == Db::Error::Kind::Overflow && !overflow.isEmpty()
                     ? overflow
                     : HeldRows::words(failed, HeldRows::Customer);
    return ok;
}

// An empty string is bound as a typed null QString, so the column gets NULL rather than an empty
// text; any other value goes through Db::cut for that table and column.
QVariant text(QSqlDatabase db, const QString &table, const QString &column, const QString &v) {
    return v.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : Db::cut(db, table, column, v);
}
} // namespace

// The LEFT JOINs keep a purchase whose payment method or attendant row is gone, with a null
// NOMEFORMA or ATENDENTE. NUMVENDA breaks ties between purchases of the same date and time, so the
// order stays stable. The single ? takes the customer code.
QString PurchasesLedger::valueListSql() {
    return QStringLiteral(
        "SELECT v.*, f.FORMAPAGTO AS NOMEFORMA, a.FUNCIONARIO AS ATENDENTE FROM Vendas v "
        "LEFT JOIN FormasPagto f ON f.CODFORMA = v.FORMAPAGTO "
        "LEFT JOIN Funcionarios a ON a.CODFUNC = v.CODFUNC "
        "WHERE v.CODCLI = ? ORDER BY v.DATAVENDA DESC, v.HORAVENDA DESC, v.NUMVENDA DESC");
}

// Same shape as valueListSql, over VendasProd, with the product's description as PRODUTO.
// Statements::rows runs both, so a statement lists what the screen lists.
QString PurchasesLedger::productListSql() {
    return QStringLiteral(
        "SELECT v.*, p.DESCRICAO AS PRODUTO, a.FUNCIONARIO AS ATENDENTE FROM VendasProd v "
        "LEFT JOIN Produtos p ON p.CODPRODUTO = v.CODPRODUTO "
        "LEFT JOIN Funcionarios a ON a.CODFUNC = v.CODFUNC "
        "WHERE v.CODCLI = ? ORDER BY v.DATAVENDA DESC, v.HORAVENDA DESC, v.NUMVENDA DESC");
}

bool PurchasesLedger::addValue(const ValueRow &r, double reaisPerPoint, const QDateTime &now,
                               int *numVenda, QString *error) {
    // Points and expiry are worked out before the unit of work, so every run of the lambda binds
    // the same figures.
    const double pts = PointsRule::purchasesScreen(r.valor, reaisPerPoint);
    // An invalid date here is bound below as a null VALIDADE.
    const QDate expires = Expiry::dateFor(r.data, m_validityMonths);
    // Filled inside the lambda and read only after the whole unit succeeded.
    QVariant num;
    const bool ok = onCustomer(
        m_db,
        [&](QString &err) {
            int n = 0;
            // The customer's balances go up first. n counts the Clientes rows changed, which is 1
            // while the customer still exists.
            if (!Db::exec(m_db,
                          QStringLiteral("UPDATE Clientes SET PONTOS = COALESCE(PONTOS, 0) + ?, "
                                         "PONTOSACUMULADOS = COALESCE(PONTOSACUMULADOS, 0) + ?, "
                                         "ULTIMACOMPRA = ? WHERE CODCLIENTE = ?"),
                          {pts, pts, now.date(), m_customer}, err, &n))
                return false;
            // As at the counter: no purchase for a customer another workstation deleted.
            if (n != 1) {
                err = PurchaseEntry::customerGoneMessage(m_customer);
                return false;
            }
            // The number comes from the AI_VENDAS generator inside this unit. An invalid result
            // ends the unit with whatever Db::nextValue put in err.
            num = Db::nextValue(m_db, QStringLiteral("AI_VENDAS"), &err);
            // The Vendas insert and Expiry::earn run only while every earlier step succeeded,
            // since && stops at the first false and the unit then fails as a whole.
            return num.isValid() &&
                   Db::exec(
                       m_db,
                       QStringLiteral("INSERT INTO Vendas (NUMVENDA, CODCLI, DATAVENDA, HORAVENDA, "
                                      "CODFUNC, VALOR, FORMAPAGTO, PONTOS, CODLOJA, VALIDADE) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {num, m_customer, r.data, now.time(),
                        text(m_db, QStringLiteral("Vendas"), QStringLiteral("CODFUNC"), r.codFunc),
                        r.valor,
                        text(m_db, QStringLiteral("Vendas"), QStringLiteral("FORMAPAGTO"),
                             r.formaPagto),
                        pts, Db::branch(m_db),
                        expires.isValid() ? QVariant(expires)
                                          : QVariant(QMetaType(QMetaType::QDate))},
                       err) &&
                   Expiry::earn(m_db, m_customer, expires, pts, err);
        },
        error);
    // numVenda is left as it was when the unit failed.
    if (ok && numVenda)
        *numVenda = num.toInt();
    return ok;
}

bool PurchasesLedger::changeValue(int numVenda, const ValueRow &r, double oldPontos,
                                  double reaisPerPoint, const QDate &today, QString *error) {
    // Points are worked out again from the new value. oldPontos is both the guard below and the
    // amount taken back.
    const double pts = PointsRule::purchasesScreen(r.valor, reaisPerPoint);
    return onCustomer(
        m_db,
        [&](QString &err) {
            int n = 0;
            // PONTOS = oldPontos in the WHERE is the guard: a row read with 10 points but changed
            // elsewhere to 12 matches nothing, so n is 0.
            if (!Db::exec(
                    m_db,
                    QStringLiteral("UPDATE Vendas SET DATAVENDA = ?, CODFUNC = ?, VALOR = ?, "
                                   "FORMAPAGTO = ?, PONTOS = ? WHERE NUMVENDA = ? AND PONTOS = ?"),
                    {r.data,
                     text(m_db, QStringLiteral("Vendas"), QStringLiteral("CODFUNC"), r.codFunc),
                     r.valor,
                     text(m_db, QStringLiteral("Vendas"), QStringLiteral("FORMAPAGTO"),
                          r.formaPagto),
                     pts, numVenda, oldPontos},
                    err, &n))
                return false;
            if (n != 1) {
                err = Changed;
                return false;
            }
            // Balances move by the difference: with oldPontos 10 and new pts 12, both columns go
            // -10 +12, a net +2, and ULTIMACOMPRA becomes today. The UPDATE above leaves VALIDADE
            // as it was, so the block reads the expiry the purchase got when it was added. It
            // passes that date, the customer and pts - oldPontos (+2 here) to GANHA_PONTOS.
            return Db::exec(
                       m_db,
                       QStringLiteral("UPDATE Clientes SET PONTOS = COALESCE(PONTOS, 0) - ? + ?, "
                                      "PONTOSACUMULADOS = COALESCE(PONTOSACUMULADOS, 0) - ? + ?, "
                                      "ULTIMACOMPRA = ? WHERE CODCLIENTE = ?"),
                       {oldPontos, pts, oldPontos, pts, today, m_customer}, err) &&
                   // More points join the purchase's own expiry date; fewer are taken
                   // earliest first.
                   Db::exec(m_db,
                            QStringLiteral("EXECUTE BLOCK (C INTEGER = ?, N INTEGER = ?, P DOUBLE "
                                           "PRECISION = ?) AS DECLARE V DATE; BEGIN SELECT "
                                           "VALIDADE FROM Vendas WHERE NUMVENDA = :N INTO :V; "
                                           "EXECUTE PROCEDURE GANHA_PONTOS(:C, :V, :P); END"),
                            {m_customer, numVenda, pts - oldPontos}, err);
        },
        error);
}

// pontos is the row's points as the screen read them, and it guards the DELETE just as oldPontos
// guards changeValue.
bool PurchasesLedger::removeValue(int numVenda, double pontos, QString *error) {
    return onCustomer(
        m_db,
        [&](QString &err) {
            int n = 0;
            // A purchase whose fiscal receipt was cancelled gave its points back already.
            QSqlQuery q(m_db);
            // The DELETE runs on q, so both its affected-row count and the RETURNING value can be
            // read from it.
            if (!Db::exec(q,
                          QStringLiteral("DELETE FROM Vendas WHERE NUMVENDA = ? AND PONTOS = ? "
                                         "RETURNING CANCELADA"),
                          {numVenda, pontos}, err))
                return false;
            n = q.numRowsAffected();
            if (n != 1) {
                err = Changed;
                return false;
            }
            // CANCELADA 'T' ends the unit here with balances and expiry untouched. Any other
            // value, or no returned row, subtracts pontos from both balances and spends it from
            // the expiry lots through Expiry::spend.
            if (q.next() && q.value(0).toString() == QLatin1String("T"))
                return true;
            return Db::exec(m_db,
                            QStringLiteral("UPDATE Clientes SET PONTOS = COALESCE(PONTOS, 0) - ?, "
                                           "PONTOSACUMULADOS = COALESCE(PONTOSACUMULADOS, 0) - ? "
                                           "WHERE CODCLIENTE = ?"),
                            {pontos, pontos, m_customer}, err) &&
                   Expiry::spend(m_db, m_customer, pontos, err);
        },
        error);
}

namespace {
// Adds qty to the customer's total of a product, creating the row when there is none.
bool addToTotal(QSqlDatabase db, int cliente, int produto, int qty, QString &err) {
    int n = 0;
    const QString update = QStringLiteral("UPDATE Acumulado SET QTDE = COALESCE(QTDE, 0) + ? WHERE "
                                          "CODCLIENTE = ? AND CODPRODUTO = ?");
    // The UPDATE comes first, with COALESCE reading a null QTDE as 0. When n is above 0, a total
    // existed and has grown, e.g. 5 + 3 = 8; otherwise the INSERT creates the total with qty
    // alone.
    if (!Db::exec(db, update, {qty, cliente, produto}, err, &n))
        return false;
    if (n > 0)
        return true;
    // Should another workstation create the row meanwhile, the key refuses this one and
    // the whole purchase starts again in a new snapshot that sees it (Db::transaction).
    return Db::exec(
        db, QStringLiteral("INSERT INTO Acumulado (CODCLIENTE, CODPRODUTO, QTDE) VALUES (?, ?, ?)"),
        {cliente, produto, qty}, err);
}

} // namespace

bool PurchasesLedger::addProduct(const ProductRow &r, const QDateTime &now, int *numVenda,
                                 QString *error) {
    // Unlike addValue, the number is drawn before and outside the transaction. A failure here
    // returns before any row is touched, with error handed straight to Db::nextValue.
    const QVariant num = Db::nextValue(m_db, QStringLiteral("AI_VENDASPROD"), error);
    if (!num.isValid())
        return false;
    const bool ok = onCustomer(
        m_db,
        [&](QString &err) {
            // Any Overflow in this unit is reported with TotalOverflow. The total grows before the
            // VendasProd row is inserted. ULTIMACOMPRA takes the clock's date, while DATAVENDA
            // takes the row's date.
            return addToTotal(m_db, m_customer, r.codProduto, r.qtde, err) &&
                   Db::exec(
                       m_db,
                       QStringLiteral("UPDATE Clientes SET ULTIMACOMPRA = ? WHERE CODCLIENTE = ?"),
                       {now.date(), m_customer}, err) &&
                   Db::exec(
                       m_db,
                       QStringLiteral("INSERT INTO VendasProd (NUMVENDA, CODCLI, DATAVENDA, "
                                      "HORAVENDA, CODFUNC, CODPRODUTO, QTDE, OBS, CODLOJA) VALUES "
                                      "(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {num, m_customer, r.data, now.time(),
                        text(m_db, QStringLiteral("VendasProd"), QStringLiteral("CODFUNC"),
                             r.codFunc),
                        r.codProduto, r.qtde,
                        text(m_db, QStringLiteral("VendasProd"), QStringLiteral("OBS"), r.obs),
                        Db::branch(m_db)},
                       err);
        },
        error, TotalOverflow);
    // numVenda is written only when the whole unit succeeded.
    if (ok && numVenda)
        *numVenda = num.toInt();
    return ok;
}

bool PurchasesLedger::changeProduct(int numVenda, const ProductRow &r, int oldProduto, int oldQtde,
                                    QString *error) {
    return onCustomer(
        m_db,
        [&](QString &err) {
            int n = 0;
            // The guard is the number plus the old product and old quantity; the new product and
            // quantity replace them in the same UPDATE.
            if (!Db::exec(
                    m_db,
                    QStringLiteral("UPDATE VendasProd SET DATAVENDA = ?, CODFUNC = ?, CODPRODUTO "
                                   "= ?, QTDE = ?, OBS = ? WHERE NUMVENDA = ? AND CODPRODUTO = ? "
                                   "AND QTDE = ?"),
                    {r.data,
                     text(m_db, QStringLiteral("VendasProd"), QStringLiteral("CODFUNC"), r.codFunc),
                     r.codProduto, r.qtde,
                     text(m_db, QStringLiteral("VendasProd"), QStringLiteral("OBS"), r.obs),
                     numVenda, oldProduto, oldQtde},
                    err, &n))
                return false;
            if (n != 1) {
                err = Changed;
                return false;
            }
            // For the same product there is one UPDATE by the difference: oldQtde 3 and new 5 give
            // -3 +5 = +2 on the total.
            if (r.codProduto == oldProduto)
                // The total changes only where the customer has one for the product.
                return Db::exec(
                    m_db,
                    QStringLiteral("UPDATE Acumulado SET QTDE = COALESCE(QTDE, 0) - ? + ? "
                                   "WHERE CODCLIENTE = ? AND CODPRODUTO = ?"),
                    {oldQtde, r.qtde, m_customer, oldProduto}, err);
            // The old product's total stays, even at 0; the new one grows or is created.
            return Db::exec(
                       m_db,
                       QStringLiteral("UPDATE Acumulado SET QTDE = COALESCE(QTDE, 0) - ? WHERE "
                                      "CODCLIENTE = ? AND CODPRODUTO = ?"),
                       {oldQtde, m_customer, oldProduto}, err) &&
                   addToTotal(m_db, m_customer, r.codProduto, r.qtde, err);
        },
        error, TotalOverflow);
}

bool PurchasesLedger::removeProduct(int numVenda, int codProduto, int qtde, QString *error) {
    return onCustomer(
        m_db,
        [&](QString &err) {
            int n = 0;
            // Guarded, as in changeProduct, by the product and quantity the screen read.
            if (!Db::exec(
                    m_db,
                    QStringLiteral("DELETE FROM VendasProd WHERE NUMVENDA = ? AND CODPRODUTO = ? "
                                   "AND QTDE = ?"),
                    {numVenda, codProduto, qtde}, err, &n))
                return false;
            if (n != 1) {
                err = Changed;
                return false;
            }
            // Taking 4 from a total of 4 leaves 0, and the second statement deletes the row;
            // taking 4 from 3 leaves -1, which the DELETE does not match.
            return Db::exec(
                       m_db,
                       QStringLiteral("UPDATE Acumulado SET QTDE = COALESCE(QTDE, 0) - ? WHERE "
                                      "CODCLIENTE = ? AND CODPRODUTO = ?"),
                       {qtde, m_customer, codProduto}, err) &&
                   // A total brought to exactly 0 goes; a negative one stays.
                   Db::exec(
                       m_db,
                       QStringLiteral("DELETE FROM Acumulado WHERE CODCLIENTE = ? AND CODPRODUTO = "
                                      "? AND QTDE = 0"),
                       {m_customer, codProduto}, err);
        },
        error);
}

// pontos must not be null. A missing customer counts as a failure, with Db::message(q) as the
// error, and a null PONTOS reads as 0.
bool PurchasesLedger::balance(double *pontos, QString *error) const {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT PONTOS FROM Clientes WHERE CODCLIENTE = ?"));
    q.addBindValue(m_customer);
    if (!q.exec() || !q.next()) {
        if (error)
            *error = Db::message(q);
        return false;
    }
    *pontos = q.value(0).toDouble();
    return true;
}

// The database's message is dropped. A failed query and a missing customer both give false and
// leave name untouched.
bool PurchasesLedger::customerName(QString *name) const {
    QSqlQuery c(m_db);
    QString error;
    if (!Db::exec(c, QStringLiteral("SELECT CLIENTE FROM Clientes WHERE CODCLIENTE = ?"),
                  {m_customer}, error) ||
        !c.next())
        return false;
    *name = c.value(0).toString();
    return true;
}

// error and out must not be null here. The sale is joined to its customer through CODCLI, while
// cardNumber is this ledger's customer code written as a number.
bool PurchasesLedger::voucherFigures(int numVenda, VoucherFigures *out, QString *error) const {
    QSqlQuery q(m_db);
    QString err;
    if (!Db::exec(q,
                  QStringLiteral("SELECT v.PONTOS, c.CLIENTE, c.PONTOS AS SALDO FROM Vendas v "
                                 "JOIN Clientes c ON c.CODCLIENTE = v.CODCLI WHERE v.NUMVENDA = ?"),
                  {numVenda}, err) ||
        !q.next()) {
        *error = Db::message(q);
        return false;
    }
    out->pointsEarned = q.value(0).toDouble();
    out->customerName = q.value(1).toString();
    out->cardNumber = QString::number(m_customer);
    out->balance = q.value(2).toDouble();
    return true;
}
