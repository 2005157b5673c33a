#include "domain/reports/ranking.h"

#include "db/database.h"
#include "foundation/formats.h"
#include "report/catalogue.h"
#include "report/labels.h"
#include "report/listreport.h"

#include <QSqlQuery>
#include <QUuid>

namespace Ranking {

namespace {

// The rows of the previous ranking and the customers, in one exchange with the server.
bool counts(QSqlDatabase db, const QString &table, int &old, int &customers, QString &error) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!Db::exec(q,
                  QStringLiteral("SELECT (SELECT COUNT(*) FROM %1), (SELECT COUNT(*) FROM "
                                 "Clientes) FROM RDB$DATABASE")
                      .arg(table),
                  {}, error))
        return false;
    const bool read = q.next();
    old = read ? q.value(0).toInt() : 0;
    customers = read ? q.value(1).toInt() : 0;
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

// The one statement that fills a type's work table: every customer once with its
// position, in one pass.
QString fillStatement(Tipo tipo, bool period) {
    const bool tm = tipo == Tipo::TicketMedio;
    const QString table = workTableOf(tipo);
    // One block fills the table with its positions: every customer once, the
    // period's purchasers with their aggregate, the others with empty values (an
    // average ticket of 0). Empty values rank below every number; ties by name,
    // then card, so that every customer has a position of its own.
    // On a large base each step is a sort or a pass, never a lookup per customer:
    // the purchases are aggregated by sorting (CODCLI + 0 keeps the engine from
    // walking the customer index), the customers join that aggregate in a second
    // sort (instead of a probe of the purchases per customer), and the rows, sorted
    // into ranking order with their addresses, are numbered as they are written
    // (a window function numbering a million rows takes several times as long).
    const QString inPeriod =
        period ? QStringLiteral(" WHERE DATAVENDA BETWEEN :INICIO AND :FIM") : QString();
    // Each customer's group holds its row of Clientes and at most one row of the
    // aggregate, so MAX picks that one value.
    const QString everyone =
        tm ? QStringLiteral("SELECT CODCLI, MAX(VENDAS) AS VENDAS, MAX(QTDE) AS QTDE FROM"
                            " (SELECT CODCLIENTE + 0 AS CODCLI, CAST(NULL AS DOUBLE"
                            " PRECISION) AS VENDAS, CAST(NULL AS BIGINT) AS QTDE FROM"
                            " Clientes UNION ALL SELECT CODCLI + 0, SUM(COALESCE(VALOR,"
                            " 0)), COUNT(*) FROM Vendas%1 GROUP BY 1) GROUP BY CODCLI")
                 .arg(inPeriod)
           : QStringLiteral("SELECT CODCLI, MAX(PONTOS) AS PONTOS FROM (SELECT CODCLIENTE"
                            " + 0 AS CODCLI, CAST(NULL AS DOUBLE PRECISION) AS PONTOS"
                            " FROM Clientes UNION ALL SELECT CODCLI + 0,"
                            " SUM(COALESCE(PONTOS, 0)) FROM Vendas%1 GROUP BY 1) GROUP BY"
                            " CODCLI")
                 .arg(inPeriod);
    const QStringList values =
        tm ? QStringList{QStringLiteral("VENDAS"), QStringLiteral("QTDE"), QStringLiteral("TM")}
           : QStringList{QStringLiteral("PONTOS")};
    const QString selected = tm ? QStringLiteral("v.VENDAS, v.QTDE, CASE WHEN v.QTDE >= 1 "
                                                 "THEN v.VENDAS / v.QTDE ELSE 0 END")
                                : QStringLiteral("v.PONTOS");
    // The ranked value is the last of the values; the name comes right after it.
    const QString order =
        QStringLiteral("%1 DESC NULLS LAST, %2, 1").arg(values.size() + 1).arg(values.size() + 2);
    QStringList columns{QStringLiteral("CODCLIENTE")};
    columns += values;
    columns += Copiadas.split(QStringLiteral(", "));
    QString declared, into, copied;
    for (const QString &c : columns) {
        declared += QStringLiteral(" DECLARE V_%1 TYPE OF COLUMN %2.%1;").arg(c, table);
        into += (into.isEmpty() ? QStringLiteral(":V_") : QStringLiteral(", :V_")) + c;
    }
    for (const QString &c : Copiadas.split(QStringLiteral(", ")))
        copied += QStringLiteral(", c.") + c;
    return QStringLiteral("EXECUTE BLOCK%1 RETURNS (LINHAS INTEGER) AS%2 BEGIN LINHAS = 0;")
               .arg(period ? QStringLiteral(" (INICIO DATE = ?, FIM DATE = ?)") : QString(),
                    declared) +
           QStringLiteral(" FOR SELECT c.CODCLIENTE, %1%2 FROM (%3) v JOIN Clientes c ON"
                          " c.CODCLIENTE = v.CODCLI ORDER BY %4 INTO %5 DO BEGIN")
               .arg(selected, copied, everyone, order, into) +
           QStringLiteral(" LINHAS = LINHAS + 1; INSERT INTO %1 (%2, POSICAO) VALUES (%3,"
                          " :LINHAS); END SUSPEND; END")
               .arg(table, columns.join(QStringLiteral(", ")), into);
}

bool calculateRanking(QSqlDatabase db, Tipo tipo, const QDate &inicio, const QDate &fim,
                      const Progress &progress, QString *error) {
    const bool tm = tipo == Tipo::TicketMedio;
    const QString table = workTableOf(tipo);
    const bool period = hasPeriod(inicio, fim);
    const QVariantList binds = period ? QVariantList{inicio, fim} : QVariantList{};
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
            if (!counts(db, table, old, customers, err))
                return false;

            step(Preparando, old);
            if (old > 0 && !Db::exec(db, QStringLiteral("DELETE FROM ") + table, {}, err))
                return false;
            done(old);

            step(tm ? CalculandoVendas : CalculandoPontos, customers);
            const QString sql = fillStatement(tipo, period);
            QSqlQuery block(db);
            block.setForwardOnly(true);
            if (!Db::exec(block, sql, binds, err))
                return false;
            const int rows = block.next() ? block.value(0).toInt() : 0;
            block.finish();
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

Workspace::Workspace(QSqlDatabase source) : m_source(source.connectionName()) {}

Workspace::~Workspace() {
    if (!m_name.isEmpty())
        Db::close(m_name);
}

QSqlDatabase Workspace::db() const {
    return QSqlDatabase::database(m_name.isEmpty() ? m_source : m_name, false);
}

bool Workspace::calculate(Tipo tipo, const QDate &inicio, const QDate &fim,
                          const Progress &progress,
                          const std::function<bool(QSqlDatabase db, QString *error)> &show,
                          QString *error) {
    const QString name = QStringLiteral("ranking-") + QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(m_source, name);
        if (!db.open()) {
            if (error)
                *error = Db::message(db.lastError());
        } else {
            ok = calculateRanking(db, tipo, inicio, fim, progress, error) && show(db, error);
        }
    }
    if (!ok) {
        Db::close(name);
        return false;
    }
    if (!m_name.isEmpty())
        Db::close(m_name);
    m_name = name;
    return true;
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
