/*
 * Totals, paged listings and report layouts for a period's purchases. salesPages and computeTotals
 * each start from one of the header's selections and its two bound dates, let Branches::restrict
 * narrow the statement and its binds to a branch, then run it either as keyset pages or as one
 * aggregate row. Totais keeps the database's fixed-point sum and derives the value and the average
 * ticket from it. The two list definitions lay out the columns a printed page shows.
 */
#include "domain/reports/sales.h"

#include "db/database.h"
#include "domain/reports/branches.h"
#include "foundation/formats.h"
#include "report/catalogue.h"
#include "report/listreport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace SalesByPeriod {

double Totais::ticketMedio() const {
    if (cupons == 0)
        return 0;
    // Dividing the fixed-point sum and rounding before scaling keeps four decimals: a sum of
    // 1000000 over 3 coupons gives 333333.33, rounded to 333333, shown as 33.3333.
    return double(std::llround(double(soma) / cupons)) / 10000.0;
}

QString Totais::quantityText() const {
    return Formats::formatFloat(cupons, QStringLiteral("#,##0"));
}
QString Totais::valueText() const {
    return Formats::currency(valor());
}
QString Totais::averageTicketText() const {
    return Formats::currency(ticketMedio());
}

// The keys give each ordering column as it is written in the statement and as it is named in the
// result, date, then time, then number.
std::unique_ptr<KeysetPages> salesPages(QSqlDatabase db, const QString &select,
                                        const QVariantList &periodo, const QString &branch) {
    QString sql = select;
    QVariantList binds = periodo;
    // The branch filter may add to both the statement and its binds, so it works on copies and
    // leaves the caller's select and period untouched.
    Branches::restrict(sql, binds, branch);
    return std::make_unique<KeysetPages>(
        db, sql, binds,
        QList<KeysetPages::Key>{{QStringLiteral("v.DataVenda"), QStringLiteral("DATAVENDA")},
                                {QStringLiteral("v.HoraVenda"), QStringLiteral("HORAVENDA"), true},
                                {QStringLiteral("v.NumVenda"), QStringLiteral("NUMVENDA")}});
}

// t is changed only on success; on any failure it keeps what it held and error gets the driver's
// message.
bool computeTotals(QSqlDatabase db, const QVariantList &periodo, Totais &t, QString *error,
                   const QString &branch) {
    QString sql = SelectTotais;
    QVariantList binds = periodo;
    Branches::restrict(sql, binds, branch);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    if (ok) {
        // The binds go in positional order: the two period dates first, then whatever the branch
        // filter appended.
        for (const QVariant &p : binds)
            q.addBindValue(p);
        // The aggregate always returns one row, so a missing row counts as a failure.
        ok = q.exec() && q.next();
    }
    if (!ok) {
        if (error)
            *error = Db::message(q);
        return false;
    }
    // Reset first so any field not read below starts from its default rather than from an earlier
    // selection.
    t = {};
    t.cupons = q.value(0).toInt();
    // A NULL sum becomes 0 through QVariant's conversion, so an empty period gives 0 coupons and a
    // sum of 0.
    t.soma = q.value(1).toLongLong(); // empty when nothing was selected
    return true;
}

} // namespace SalesByPeriod

// The three summary texts arrive already formatted, so the printed totals match the window
// character for character.
Report::Definition SalesByValueList::reportDefinition(const QDate &inicio, const QDate &fim,
                                                      const QString &qtde, const QString &valor,
                                                      const QString &tm) {
    using Report::Align;
    const QString money = QStringLiteral("#,###,##0.00");
    Report::Definition d = Report::catalogueDefinition(
        QStringLiteral("TFormQRVendasValor"), QStringLiteral("Vendas Realizadas :: Por Valor"),
        Report::periodLine(inicio, fim));
    // Value and points print right-aligned with the money mask; the card number is centred.
    Report::addColumns(
        d, {{QStringLiteral("Data"), QStringLiteral("DATAVENDA"), 0, 17},
            {QStringLiteral("Hora"), QStringLiteral("HORAVENDA"), 18, 14},
            {QStringLiteral("Nº Cartão"), QStringLiteral("CODCLI"), 33, 16, Align::Center},
            {QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), 50, 45},
            {QStringLiteral("Atendente"), QStringLiteral("ATENDENTE"), 96, 28},
            {QStringLiteral("Valor"), QStringLiteral("VALOR"), 125, 20, Align::Right, money},
            {QStringLiteral("Forma Pagto"), QStringLiteral("FORMA"), 147, 23},
            {QStringLiteral("Pontos"), QStringLiteral("PONTOS"), 171, 19, Align::Right, money}});
    const Report::Font bold{QStringLiteral("Arial"), 8, true, false};
    // Each summary line is bold 8-point Arial, added in the order count, value, average ticket.
    Report::addSummaryLine(d, QStringLiteral("Quantidade de cupons:"), bold, false, qtde);
    Report::addSummaryLine(d, QStringLiteral("Valor das vendas:"), bold, false, valor);
    Report::addSummaryLine(d, QStringLiteral("Ticket Médio(TM):"), bold, false, tm);
    return d;
}

// No summary lines: the product listing prints only its rows under the period line.
Report::Definition SalesByProductList::reportDefinition(const QDate &inicio, const QDate &fim) {
    using Report::Align;
    Report::Definition d = Report::catalogueDefinition(
        QStringLiteral("TFormQRProdServ"), QStringLiteral("Vendas Realizadas :: Produtos/Serviços"),
        Report::periodLine(inicio, fim));
    Report::addColumns(
        d, {{QStringLiteral("Data"), QStringLiteral("DATAVENDA"), 0, 18},
            {QStringLiteral("Hora"), QStringLiteral("HORAVENDA"), 20, 15},
            {QStringLiteral("Nº Cartão"), QStringLiteral("CODCLI"), 37, 16, Align::Center},
            {QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), 55, 60},
            {QStringLiteral("Produto/Serviço"), QStringLiteral("PRODSERV"), 117, 60},
            {QStringLiteral("Qtde"), QStringLiteral("QTDE"), 179, 12, Align::Center},
            {QStringLiteral("Atendente"), QStringLiteral("ATENDENTE"), 193, 35},
            {QStringLiteral("Observações"), QStringLiteral("OBS"), 230, 47}});
    return d;
}
