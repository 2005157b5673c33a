/*
 * Computes the management panel's figures, monthly series, average ticket bands and two top-ten
 * lists for a period. statements builds one SQL statement per Step, in the enum's order, and the
 * settings statement is run ahead of them. compute reads the settings first, because their ticket
 * limits are bound into the Bands statement. It then runs each step through one reused
 * forward-only query and folds each result set into a Result. Progress is reported with StepCount
 * + 1 slots, one for the settings and one per step, and any call may cancel.
 */
#include "domain/reports/programmepanel.h"

#include "db/database.h"
#include "domain/reports/branches.h"
#include "foundation/formats.h"

#include <QSqlQuery>

namespace ProgrammePanel {

namespace {
// Two decimals with thousands grouping, used both for the band limits and for point totals.
const QString MoneyFormat = QStringLiteral("###,##0.00");

// The period's purchases grouped by buyer, with a value per buyer; CODCLI + 0 makes the
// engine group by sorting instead of walking the customer index for every buyer.
QString perBuyer(const QString &value) {
    // %1 must be an aggregate over one buyer's sales. GROUP BY 1 groups by the K expression, and
    // the two date placeholders are the ones that callers bind.
    return QStringLiteral("SELECT CODCLI + 0 AS K, %1 AS T FROM Vendas"
                          " WHERE DATAVENDA BETWEEN ? AND ? GROUP BY 1")
        .arg(value);
}

QString topTen(const QString &value) {
    // Ties on T are broken by the customer code, so the same ten come out on every run. The LEFT
    // JOIN keeps a buyer whose Clientes row is missing, with a NULL name. The outer ORDER BY
    // repeats the ranking because the join gives no order.
    return QStringLiteral("SELECT V.K, C.CLIENTE, V.T FROM (SELECT FIRST 10 K, T FROM (%1)"
                          " ORDER BY T DESC, K) V LEFT JOIN Clientes C ON C.CODCLIENTE = V.K"
                          " ORDER BY V.T DESC, V.K")
        .arg(perBuyer(value));
}

// Sales with a NULL value count as 0 but still count as sales: a buyer with 100 and NULL has an
// average of 50.
const QString AverageTicket = QStringLiteral("SUM(COALESCE(VALOR, 0)) / COUNT(*)");
// A NULL BLOQUEADO is not IN the list, so the Programme CASEs take the ELSE branches and count
// that customer as active.
const QString InactiveFlag = QStringLiteral("BLOQUEADO IN ('T', 'S')");

// Each value is both a step's index in the statements list and its place in the running order.
// StepCount, which is 11, sizes the list.
enum Step {
    Purchases,
    Redeemed,
    CreditsDebits,
    NewCustomers,
    Programme,
    PurchasesByMonth,
    RedeemedByMonth,
    NewByMonth,
    Bands,
    TopTicket,
    TopPoints,
    StepCount
};

QDate monthStart(const QDate &d) {
    return QDate(d.year(), d.month(), 1);
}

// Index of the month of (year, month) in the period's list, or -1.
qsizetype monthIndex(const QList<Month> &months, int year, int month) {
    if (months.isEmpty())
        return -1;
    const QDate first = months.first().month;
    const qsizetype i = (year - first.year()) * 12 + (month - first.month());
    return i >= 0 && i < months.size() ? i : -1;
}

// A count of zero gives 0 instead of a division by zero, so months and periods without purchases
// show a zero ticket.
double ratio(double value, qint64 count) {
    return count > 0 ? value / double(count) : 0;
}

// Reads columns in the top-ten statements' order: code, name, value. A NULL name from the LEFT
// JOIN becomes an empty string.
QList<Ranked> ranked(QSqlQuery &q) {
    QList<Ranked> r;
    while (q.next())
        r.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toDouble()});
    return r;
}
} // namespace

// compute reads column 0 as reais per point and columns 1 to 6 as the six band limits, so the
// select list must keep that order.
Statement settingsStatement() {
    return {QStringLiteral("configurações"),
            QStringLiteral("SELECT FIRST 1 PONTOS, TM1, TM2, TM3, TM4, TM5, TM6 FROM Config"),
            {}};
}

QList<Statement> statements(const QDate &from, const QDate &to, const Settings &s,
                            const QString &branch) {
    // One pair of dates is shared by every statement that binds only the period.
    const QVariantList period{from, to};
    QList<Statement> list(StepCount);
    // On an empty period the SUMs are NULL and are read as 0. COUNT(DISTINCT CODCLI) gives the
    // buyers of the period.
    list[Purchases] = {
        QStringLiteral("compras"),
        QStringLiteral("SELECT COUNT(*), SUM(VALOR), SUM(PONTOS), COUNT(DISTINCT CODCLI)"
                       " FROM Vendas WHERE DATAVENDA BETWEEN ? AND ?"),
        period};
    list[Redeemed] = {QStringLiteral("pontos resgatados"),
                      QStringLiteral("SELECT SUM(TOTALPONTOS) FROM ResgatePontos"
                                     " WHERE DATARESGATE BETWEEN ? AND ?"),
                      period};
    // The CASEs have no ELSE, so rows of another type, such as expired points, add to neither sum.
    list[CreditsDebits] = {QStringLiteral("créditos e débitos"),
                           QStringLiteral("SELECT SUM(CASE WHEN TIPO = 'C' THEN PONTOS END),"
                                          " SUM(CASE WHEN TIPO = 'D' THEN PONTOS END) FROM DebCred"
                                          " WHERE DATACD BETWEEN ? AND ?"),
                           period};
    list[NewCustomers] = {QStringLiteral("clientes novos"),
                          QStringLiteral("SELECT COUNT(*) FROM Clientes"
                                         " WHERE DATACADASTRO BETWEEN ? AND ?"),
                          period};
    // QString::arg fills both %1 placeholders with the flag. This statement binds nothing because
    // it describes the programme as it stands, not the period.
    list[Programme] = {QStringLiteral("programa"),
                       QStringLiteral("SELECT SUM(PONTOS), SUM(CASE WHEN %1 THEN 0 ELSE 1 END),"
                                      " SUM(CASE WHEN %1 THEN 1 ELSE 0 END) FROM Clientes")
                           .arg(InactiveFlag),
                       {}};
    // Only months with sales return a row; the months of the Result stay at zero otherwise.
    list[PurchasesByMonth] = {
        QStringLiteral("compras por mês"),
        QStringLiteral("SELECT EXTRACT(YEAR FROM DATAVENDA), EXTRACT(MONTH FROM DATAVENDA),"
                       " COUNT(*), SUM(VALOR), SUM(PONTOS) FROM Vendas"
                       " WHERE DATAVENDA BETWEEN ? AND ? GROUP BY 1, 2"),
        period};
    list[RedeemedByMonth] = {
        QStringLiteral("resgates por mês"),
        QStringLiteral("SELECT EXTRACT(YEAR FROM DATARESGATE), EXTRACT(MONTH FROM DATARESGATE),"
                       " SUM(TOTALPONTOS) FROM ResgatePontos"
                       " WHERE DATARESGATE BETWEEN ? AND ? GROUP BY 1, 2"),
        period};
    list[NewByMonth] = {
        QStringLiteral("clientes novos por mês"),
        QStringLiteral("SELECT EXTRACT(YEAR FROM DATACADASTRO), EXTRACT(MONTH FROM DATACADASTRO),"
                       " COUNT(*) FROM Clientes WHERE DATACADASTRO BETWEEN ? AND ? GROUP BY 1, 2"),
        period};
    // Bands in the settings window's order; the first that holds the ticket wins, so a
    // limit shared by two bands belongs to the lower one.
    list[Bands] = {QStringLiteral("faixas de ticket médio"),
                   QStringLiteral("SELECT B, COUNT(*) FROM (SELECT CASE WHEN T < ? THEN 1"
                                  " WHEN T >= ? AND T <= ? THEN 2 WHEN T >= ? AND T <= ? THEN 3"
                                  " WHEN T > ? THEN 4 ELSE 5 END AS B FROM (%1)) GROUP BY B")
                       .arg(perBuyer(AverageTicket)),
                   {s.tm[0], s.tm[1], s.tm[2], s.tm[3], s.tm[4], s.tm[5], from, to}};
    // The Bands statement binds its six limits before the dates because its CASE placeholders come
    // first in the text; the two top-ten statements bind only the period.
    list[TopTicket] = {QStringLiteral("10 melhores por ticket médio"), topTen(AverageTicket),
                       period};
    list[TopPoints] = {QStringLiteral("10 melhores por pontos"),
                       topTen(QStringLiteral("SUM(COALESCE(PONTOS, 0))")), period};
    // Customers belong to the whole programme; purchases, redemptions and credits to a
    // branch.
    for (Step step : {Purchases, Redeemed, CreditsDebits, PurchasesByMonth, RedeemedByMonth, Bands,
                      TopTicket, TopPoints})
        Branches::restrict(list[step].sql, list[step].binds, branch);
    return list;
}

// Captions 0 to 3 belong to bands 1 to 4 and take the limits in the order the Bands statement
// binds them. The fifth caption has no limits.
QStringList bandCaptions(const Settings &s) {
    auto f = [](double v) { return Formats::formatFloat(v, MoneyFormat); };
    return {QStringLiteral("Poucos lucrativos: Menor que %1").arg(f(s.tm[0])),
            QStringLiteral("Lucrativos: De %1 a %2").arg(f(s.tm[1]), f(s.tm[2])),
            QStringLiteral("Mais Lucrativos: De %1 a %2").arg(f(s.tm[3]), f(s.tm[4])),
            QStringLiteral("Excepcionais: Maior que %1").arg(f(s.tm[5])),
            QStringLiteral("Fora das faixas")};
}

// The last four entries are flagged as programme figures. Counts are printed without decimals and
// points with two.
QList<FigureText> figureTexts(const Figures &f) {
    auto count = [](qint64 n) { return Formats::formatFloat(double(n), QStringLiteral("#,##0")); };
    auto points = [](double v) { return Formats::formatFloat(v, MoneyFormat); };
    return {
        {QStringLiteral("lbCompras"), QStringLiteral("Compras:"), count(f.purchases)},
        {QStringLiteral("lbValorCompras"), QStringLiteral("Valor das compras:"),
         Formats::currency(f.purchasesValue)},
        {QStringLiteral("lbTicketMedio"), QStringLiteral("Ticket médio:"),
         Formats::currency(f.averageTicket)},
        {QStringLiteral("lbPontosGanhos"), QStringLiteral("Pontos ganhos:"),
         points(f.pointsEarned)},
        {QStringLiteral("lbPontosResgatados"), QStringLiteral("Pontos resgatados:"),
         points(f.pointsRedeemed)},
        {QStringLiteral("lbPontosCreditados"), QStringLiteral("Pontos creditados:"),
         points(f.pointsCredited)},
        {QStringLiteral("lbPontosDebitados"), QStringLiteral("Pontos debitados:"),
         points(f.pointsDebited)},
        {QStringLiteral("lbClientesNovos"), QStringLiteral("Clientes novos:"),
         count(f.newCustomers)},
        {QStringLiteral("lbClientesCompraram"), QStringLiteral("Clientes que compraram:"),
         count(f.buyingCustomers)},
        {QStringLiteral("lbPontosEmAberto"), QStringLiteral("Pontos em aberto:"),
         points(f.outstandingPoints), true},
        {QStringLiteral("lbValorPontos"), QStringLiteral("Valor dos pontos em aberto:"),
         Formats::currency(f.outstandingValue), true},
        {QStringLiteral("lbClientesAtivos"), QStringLiteral("Clientes ativos:"),
         count(f.activeCustomers), true},
        {QStringLiteral("lbClientesInativos"), QStringLiteral("Clientes inativos:"),
         count(f.inactiveCustomers), true},
    };
}

// The first day of the month always exists, so addMonths never clamps here. A period ending today
// therefore spans thirteen calendar months.
QDate defaultStart(const QDate &today) {
    return monthStart(today).addMonths(-12);
}

// The year is cut to two digits and padded with zeros, so a year ending in 05 prints as "05".
QString monthCaption(const QDate &month) {
    static const char *const names[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                        "jul", "ago", "set", "out", "nov", "dez"};
    return QStringLiteral("%1/%2")
        .arg(QLatin1String(names[month.month() - 1]))
        .arg(month.year() % 100, 2, 10, QLatin1Char('0'));
}

// out is reset before anything runs. A failure leaves in it whatever the earlier steps had filled.
bool compute(QSqlDatabase db, const QDate &from, const QDate &to, Result &out, QString *error,
             const Progress &progress, const QString &branch) {
    out = Result{};
    out.from = from;
    out.to = to;
    QString err;
    // error may be null; the message is then dropped but false is still returned.
    auto fail = [&](const QString &e) {
        if (error)
            *error = e;
        return false;
    };
    QSqlQuery q(db);
    q.setForwardOnly(true);
    Settings s;
    const Statement config = settingsStatement();
    // Slot 0 of StepCount + 1 is reported before the settings are read, and a refusal ends the
    // computation with the message "Cancelado.".
    if (progress && !progress(0, StepCount + 1))
        return fail(QStringLiteral("Cancelado."));
    if (!Db::exec(q, config.sql, config.binds, err))
        return fail(err);
    // Without a settings row every limit stays 0: a ticket of 0 then falls in band 2 and any
    // higher ticket in band 4.
    if (q.next()) {
        s.reaisPerPoint = q.value(0).toDouble();
        for (int i = 0; i < 6; ++i)
            s.tm[i] = q.value(i + 1).toDouble();
    }
    // Starts at the first day of the start's month so that a period from the 10th of March to the
    // 5th of May lists March, April and May; May 1 is still before the end.
    for (QDate m = monthStart(from); m <= to; m = m.addMonths(1))
        out.months.append({m});
    const QStringList captions = bandCaptions(s);
    // Only four bands are made here; the fifth is added only if some buyer falls outside all four.
    for (int i = 0; i < 4; ++i)
        out.bands.append({captions.at(i)});

    // The statements are built only now because the Bands statement binds the limits just read.
    const QList<Statement> list = statements(from, to, s, branch);
    Figures &f = out.figures;
    for (int step = 0; step < StepCount; ++step) {
        if (progress && !progress(step + 1, StepCount + 1))
            return fail(QStringLiteral("Cancelado."));
        const Statement &st = list.at(step);
        // A failing step's message is prefixed with its label, so the caller can see which figure
        // could not be read.
        if (!Db::exec(q, st.sql, st.binds, err))
            return fail(st.label + QStringLiteral(": ") + err);
        switch (Step(step)) {
        case Purchases:
            if (q.next()) {
                f.purchases = q.value(0).toLongLong();
                f.purchasesValue = q.value(1).toDouble();
                f.pointsEarned = q.value(2).toDouble();
                f.buyingCustomers = q.value(3).toLongLong();
                f.averageTicket = ratio(f.purchasesValue, f.purchases);
            }
            break;
        case Redeemed:
            if (q.next())
                f.pointsRedeemed = q.value(0).toDouble();
            break;
        case CreditsDebits:
            if (q.next()) {
                f.pointsCredited = q.value(0).toDouble();
                f.pointsDebited = q.value(1).toDouble();
            }
            break;
        case NewCustomers:
            if (q.next())
                f.newCustomers = q.value(0).toLongLong();
            break;
        case Programme:
            if (q.next()) {
                f.outstandingPoints = q.value(0).toDouble();
                f.activeCustomers = q.value(1).toLongLong();
                f.inactiveCustomers = q.value(2).toLongLong();
                // The programme's open points are valued at the settings' rate: 2,000 points at
                // 0.05 each give 100.
                f.outstandingValue = f.outstandingPoints * s.reaisPerPoint;
            }
            break;
        case PurchasesByMonth:
        case RedeemedByMonth:
        case NewByMonth:
            while (q.next()) {
                // A row whose month is outside the list is skipped instead of indexing past it.
                const qsizetype i = monthIndex(out.months, q.value(0).toInt(), q.value(1).toInt());
                if (i < 0)
                    continue;
                Month &m = out.months[i];
                if (step == PurchasesByMonth) {
                    m.purchases = q.value(2).toLongLong();
                    m.value = q.value(3).toDouble();
                    m.pointsEarned = q.value(4).toDouble();
                    // For example, 4 purchases worth 200 in a month give a ticket of 50 for that
                    // month.
                    m.averageTicket = ratio(m.value, m.purchases);
                } else if (step == RedeemedByMonth) {
                    m.pointsRedeemed = q.value(2).toDouble();
                } else {
                    m.newCustomers = q.value(2).toLongLong();
                }
            }
            break;
        case Bands:
            // GROUP BY returns each band at most once and in no set order. Band 5 is appended
            // before it is written, so index 4 exists when it is needed.
            while (q.next()) {
                const int band = q.value(0).toInt();
                if (band == 5)
                    out.bands.append({captions.at(4)});
                out.bands[band - 1].customers = q.value(1).toLongLong();
            }
            break;
        case TopTicket:
            out.topByTicket = ranked(q);
            break;
        case TopPoints:
            out.topByPoints = ranked(q);
            break;
        // Never reached; StepCount is listed only so that the switch covers every enum value.
        case StepCount:
            break;
        }
        // Releases the result set before the same query runs the next statement.
        q.finish();
    }
    // The final slot only reports completion; its return value is ignored because nothing is left
    // to cancel.
    if (progress)
        progress(StepCount + 1, StepCount + 1);
    return true;
}

} // namespace ProgrammePanel
