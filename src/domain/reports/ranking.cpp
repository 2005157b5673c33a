#include "domain/reports/ranking.h"

#include "db/database.h"
#include "foundation/formats.h"
#include "report/catalogue.h"
#include "report/labels.h"
#include "report/listreport.h"

#include <QSqlQuery>

namespace Ranking {

namespace {

bool count(QSqlDatabase db, const QString &sql, int &n, QString &error) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!Db::exec(q, sql, {}, error))
        return false;
    n = q.next() ? q.value(0).toInt() : 0;
    return true;
}

// Databases made before the work tables' counters were widened still hold them in
// 16 bits; a ranking that would not fit is refused instead of being cut.
const QString Copiadas =
    QStringLiteral("CLIENTE, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CIDADE, UF, CEP, EMAIL");

} // namespace

bool hasPeriod(const QDate &inicio, const QDate &fim) {
    return inicio.isValid() && fim.isValid();
}

QString workTableOf(Tipo tipo) {
    return tipo == Tipo::TicketMedio ? QStringLiteral("TrabRankingTM")
                                     : QStringLiteral("TrabRankingPontos");
}

QString selectRanking(Tipo tipo, int n) {
    QString sql = QStringLiteral("SELECT * FROM ") + workTableOf(tipo);
    if (n > 0)
        sql += QStringLiteral(" WHERE POSICAO <= %1").arg(n);
    return sql + QStringLiteral(" ORDER BY POSICAO");
}

std::unique_ptr<KeysetPages> gridPages(QSqlDatabase db, Tipo t) {
    return std::make_unique<KeysetPages>(
        db,
        QStringLiteral("SELECT CODCLIENTE, POSICAO, CLIENTE, %1 FROM %2 WHERE POSICAO > 0")
            .arg(t == Tipo::TicketMedio ? QStringLiteral("TM") : QStringLiteral("PONTOS"),
                 workTableOf(t)),
        QVariantList{},
        QList<KeysetPages::Key>{
            {QStringLiteral("POSICAO"), QStringLiteral("POSICAO"), false, true}});
}

QString periodText(const QDate &inicio, const QDate &fim) {
    if (!hasPeriod(inicio, fim))
        return QStringLiteral("Período: toda a base de dados");
    return Report::periodLine(inicio, fim);
}

bool calculateRanking(QSqlDatabase db, Tipo tipo, const QDate &inicio, const QDate &fim,
                      const Progress &progress, QString *error) {
    const bool tm = tipo == Tipo::TicketMedio;
    const QString table = workTableOf(tipo);
    const bool period = hasPeriod(inicio, fim);
    const QVariantList binds = period ? QVariantList{inicio, fim} : QVariantList{};
    const QString where = period ? QStringLiteral(" WHERE DATAVENDA BETWEEN ? AND ?") : QString();
    const auto step = [&progress](const QString &caption, int items) {
        if (progress.begin)
            progress.begin(caption, items);
    };
    const auto done = [&progress](int items) {
        if (progress.advance)
            progress.advance(items);
    };

    return Db::transaction(
        db,
        [&](QString &err) {
            int old = 0, customers = 0;
            if (!count(db, QStringLiteral("SELECT COUNT(*) FROM ") + table, old, err) ||
                !count(db, QStringLiteral("SELECT COUNT(*) FROM Clientes"), customers, err))
                return false;

            step(Preparando, old);
            if (!Db::exec(db, QStringLiteral("DELETE FROM ") + table, {}, err))
                return false;
            done(old);

            // One statement fills the table with its positions: every customer once, the
            // period's purchasers with their aggregate, the others with empty values (an
            // average ticket of 0). Empty values rank below every number; ties by name,
            // then card, so that every customer has a position of its own. The aggregate
            // groups CODCLI + 0 so that the engine reads the purchases in storage order
            // and sorts them, rather than walking the customer index row by row (several
            // times slower on a large base); the writes of the table are the rest.
            step(tm ? CalculandoVendas : CalculandoPontos, customers);
            const QString aggregate =
                tm ? QStringLiteral(
                         "SELECT CODCLI + 0 AS CODCLI, SUM(COALESCE(VALOR, 0)) AS VENDAS,"
                         " COUNT(*) AS QTDE FROM Vendas%1 GROUP BY 1")
                         .arg(where)
                   : QStringLiteral("SELECT CODCLI + 0 AS CODCLI, SUM(COALESCE(PONTOS, 0)) AS"
                                    " PONTOS FROM Vendas%1 GROUP BY 1")
                         .arg(where);
            const QString without =
                QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM Vendas s WHERE s.CODCLI ="
                               " c.CODCLIENTE%1)")
                    .arg(period ? QStringLiteral(" AND s.DATAVENDA BETWEEN ? AND ?") : QString());
            const QString values =
                tm ? QStringLiteral("VENDAS, QTDE, TM") : QStringLiteral("PONTOS");
            const QString withValues =
                tm ? QStringLiteral(
                         "v.VENDAS, v.QTDE,"
                         " CASE WHEN v.QTDE >= 1 THEN v.VENDAS / v.QTDE ELSE 0 END AS TM")
                   : QStringLiteral("v.PONTOS");
            const QString withoutValues =
                tm ? QStringLiteral("NULL, NULL, 0") : QStringLiteral("NULL");
            const QString order = tm ? QStringLiteral("TM DESC NULLS LAST")
                                     : QStringLiteral("PONTOS DESC NULLS LAST");
            QString copied;
            for (const QString &c : Copiadas.split(QStringLiteral(", ")))
                copied += QStringLiteral(", c.") + c;
            const QString sql =
                QStringLiteral("INSERT INTO %1 (CODCLIENTE, %2, POSICAO, %3)"
                               " SELECT CODCLIENTE, %2, ROW_NUMBER() OVER (ORDER BY %4,"
                               " CLIENTE, CODCLIENTE), %3 FROM (")
                    .arg(table, values, Copiadas, order) +
                QStringLiteral("SELECT c.CODCLIENTE, %1%2 FROM (%3) v JOIN Clientes c"
                               " ON c.CODCLIENTE = v.CODCLI")
                    .arg(withValues, copied, aggregate) +
                QStringLiteral(" UNION ALL SELECT c.CODCLIENTE, %1%2 FROM Clientes c%3) r")
                    .arg(withoutValues, copied, without);
            if (!Db::exec(db, sql, binds + binds, err))
                return false;
            int rows = 0;
            if (!count(db, QStringLiteral("SELECT COUNT(*) FROM ") + table, rows, err))
                return false;
            done(customers);
            if (tm) {
                step(CalculandoTM, rows);
                done(rows);
            }
            step(CalculandoPosicao, rows);
            done(rows);
            return true;
        },
        error, Db::NoLockLimit);
}

} // namespace Ranking

namespace {
Report::Definition rankingReport(const QString &name, const QString &title, const QString &periodo,
                                 const Report::Column &value) {
    using Report::Align;
    Report::Definition d = Report::catalogueDefinition(name, title, periodo);
    Report::addColumns(
        d, {{QStringLiteral("Posição"), QStringLiteral("POSICAO"), 0, 15, Align::Center},
            {QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), 17, 70},
            {QStringLiteral("E-mail"), QStringLiteral("EMAIL"), 89, 58},
            {QStringLiteral("Nº Cartão"), QStringLiteral("CODCLIENTE"), 148, 18, Align::Center},
            value});
    return d;
}
} // namespace

Report::Definition RankingByTicketList::reportDefinition(const QString &periodText) {
    return rankingReport(QStringLiteral("TFormQRRankTM"),
                         QStringLiteral("Ranking de Clientes por Ticket Médio"), periodText,
                         {QStringLiteral("Ticket Médio"), QStringLiteral("TM"), 166, 24,
                          Report::Align::Right, QStringLiteral("###,##0.00")});
}

Report::Definition RankingByPointsList::reportDefinition(const QString &periodText) {
    return rankingReport(QStringLiteral("TFormQRRankPontos"),
                         QStringLiteral("Ranking de Clientes por Pontos"), periodText,
                         {QStringLiteral("Pontos"), QStringLiteral("PONTOS"), 166, 24,
                          Report::Align::Right, QStringLiteral("##,###,##0.00")});
}

Report::Layout RankingByTicketLabels::layout(const Report::DataSource &ranking) {
    return Labels::layOut(ranking);
}

Report::Layout RankingByPointsLabels::layout(const Report::DataSource &ranking) {
    return Labels::layOut(ranking);
}
