// Management reports on a large base: both rankings on one year and on the whole base
// (the calculation and the grid's first page, as "Calcular" does), compared with their
// bare aggregate statement run by isql-fb on the same file and, over the whole base, with
// isql-fb writing every customer into the work table alone, with the program's own fill
// statement alone and with that statement's reading and sorting alone; the birthday,
// inactive, new-customer and one-year sales selections; Clientes.csv with all its columns.
// Usage: bench_mgmtreports [CUSTOMERS [PURCHASES]]  (default 100000 1000000)
// LUMIVAR_BENCH_CACHE=<folder> keeps the generated database between runs.
#include "benchsupport.h"
#include "db/dataset.h"
#include "domain/exports/exports.h"
#include "domain/reports/birthdays.h"
#include "domain/reports/customersbydate.h"
#include "domain/reports/ranking.h"
#include "domain/reports/sales.h"
#include "generator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
using Bench::ms;
using Bench::peakMb;
constexpr int Runs = 3;
constexpr double TargetMs = 3000;

struct Figures {
    double median = 0, min = 0, max = 0;
};

Figures figures(QVector<double> v) {
    std::sort(v.begin(), v.end());
    return {v.at(v.size() / 2), v.first(), v.last()};
}

void print(const QString &label, const Figures &f, const QString &tail) {
    std::printf("%-44s median %8.1f ms  min %8.1f  max %8.1f  %s\n", qPrintable(label), f.median,
                f.min, f.max, qPrintable(tail));
}

// LUMIVAR_BENCH_ONLY=<text> runs only the measurements whose label holds the text.
bool wanted(const QString &label) {
    const QString only = qEnvironmentVariable("LUMIVAR_BENCH_ONLY");
    return only.isEmpty() || label.contains(only, Qt::CaseInsensitive);
}

// Runs work Runs times; false stops the benchmark.
bool measure(const QString &label, const std::function<bool(QString &detail)> &work,
             Figures *out = nullptr, bool checkTarget = true) {
    if (!wanted(label))
        return true;
    QVector<double> times;
    QString detail;
    for (int r = 0; r < Runs; ++r) {
        QElapsedTimer t;
        t.start();
        if (!work(detail)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(label), qPrintable(detail));
            return false;
        }
        times << ms(t);
    }
    const Figures f = figures(times);
    QString tail = detail;
    if (checkTarget)
        tail += f.median < TargetMs ? QStringLiteral("  (< 3 s: met)")
                                    : QStringLiteral("  (< 3 s: MISSED)");
    print(label, f, tail);
    if (out)
        *out = f;
    return true;
}

QString sqlDate(const QDate &d) {
    return d.toString(QStringLiteral("''yyyy-MM-dd''"));
}

// The aggregate of a ranking with the period written in, as a person would type it into
// isql; wrapped in a count so that every group is computed but only one row printed.
// asProgram: grouped by CODCLI + 0 as the ranking does; otherwise the plain GROUP BY
// CODCLI, which the engine answers by walking the customer index.
QString bareAggregate(Ranking::Tipo tipo, const QDate &inicio, const QDate &fim, bool asProgram) {
    const QString where = Ranking::hasPeriod(inicio, fim)
                              ? QStringLiteral(" WHERE DATAVENDA BETWEEN %1 AND %2")
                                    .arg(sqlDate(inicio), sqlDate(fim))
                              : QString();
    const QString key = asProgram ? QStringLiteral("CODCLI + 0") : QStringLiteral("CODCLI");
    const QString group = asProgram ? QStringLiteral("1") : QStringLiteral("CODCLI");
    const QString value = tipo == Ranking::Tipo::TicketMedio
                              ? QStringLiteral("SUM(COALESCE(VALOR, 0)) AS V, COUNT(*) AS Q")
                              : QStringLiteral("SUM(COALESCE(PONTOS, 0)) AS V, 1 AS Q");
    return QStringLiteral("SELECT COUNT(*), SUM(V), SUM(Q) FROM (SELECT %1 AS K, %2"
                          " FROM Vendas%3 GROUP BY %4);")
        .arg(key, value, where, group);
}

// What writing the ranking's rows costs by itself: every customer with its address copied
// into the work table, unsorted, no aggregate, numbered by its card; undone after each run.
QString bareWrite(Ranking::Tipo tipo) {
    const QString copied = QStringLiteral(
        "CODCLIENTE, CLIENTE, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CIDADE, UF, CEP, EMAIL");
    return QStringLiteral("INSERT INTO %1 (%2, POSICAO) SELECT %2, CODCLIENTE FROM Clientes;")
        .arg(Ranking::workTableOf(tipo), copied);
}

// The statement's own elapsed times as isql reports them (SET STATS), one per run, all
// in one isql session so that the file is opened once. Empty on failure.
QVector<double> isqlTimes(const QString &file, const QString &statement, QString *output) {
    QString script;
    for (int r = 0; r < Runs; ++r)
        script += statement + QLatin1Char('\n');
    return BenchGenerator::isqlElapsed(file, script, output);
}

// A statement undone after each run: isql prints the rollback's time after each
// statement's, so every other time is the statement's. False, with isql's output
// printed, on failure.
bool isqlUndone(const QString &file, const QString &statement, Figures &out) {
    QString output;
    const QVector<double> times =
        isqlTimes(file, statement + QStringLiteral("\nROLLBACK;"), &output);
    QVector<double> runs;
    for (int i = 0; i < times.size(); i += 2)
        runs << times.at(i);
    if (runs.size() != Runs) {
        std::fprintf(stderr, "isql-fb: %s\n", qPrintable(output));
        return false;
    }
    out = figures(runs);
    return true;
}

// A ranking's fill block as isql runs it.
QString isqlBlock(const QString &block) {
    return QStringLiteral("SET TERM ^;\n%1^\nSET TERM ;^").arg(block);
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // lines show up at once in a log
    const int customers = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int purchases = argc > 2 ? std::atoi(argv[2]) : 1000000;
    QTemporaryDir dir;
    QString error, note;
    if (!BenchGenerator::makeFilledInstallation(dir.path(), customers, purchases, &error, &note)) {
        std::fprintf(stderr, "generator: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s\n", qPrintable(note));
    QSqlDatabase db = BenchGenerator::connection().database();
    const QDate yearStart(2025, 1, 1), yearEnd(2025, 12, 31);

    struct RankCase {
        Ranking::Tipo tipo;
        QDate inicio, fim;
        QString label;
        Figures program;
    };
    QVector<RankCase> cases = {
        {Ranking::Tipo::TicketMedio, yearStart, yearEnd, QStringLiteral("ranking TM, 2025"), {}},
        {Ranking::Tipo::TicketMedio, {}, {}, QStringLiteral("ranking TM, whole base"), {}},
        {Ranking::Tipo::Pontos, yearStart, yearEnd, QStringLiteral("ranking pontos, 2025"), {}},
        {Ranking::Tipo::Pontos, {}, {}, QStringLiteral("ranking pontos, whole base"), {}},
    };
    // What "Calcular" does in the window: the calculation into the type's workspace (each
    // run replacing the previous one's), then the grid's first page.
    for (RankCase &c : cases) {
        Ranking::Workspace workspace(db);
        if (!measure(
                c.label,
                [&](QString &detail) {
                    int shown = 0;
                    const bool ok = workspace.calculate(
                        c.tipo, c.inicio, c.fim, {},
                        [&](QSqlDatabase ranked, QString *err) {
                            QVector<QSqlRecord> rows;
                            if (!Ranking::gridPages(ranked, c.tipo)->next(200, rows, err))
                                return false;
                            shown = rows.size();
                            return true;
                        },
                        &detail);
                    if (ok)
                        detail = QStringLiteral("grid's first page %1 rows").arg(shown);
                    return ok;
                },
                &c.program, false))
            return 1;
    }

    // The embedded engine lets one process hold the file: isql gets it while the
    // program's connection is closed.
    const Db::Settings settings = BenchGenerator::connection().settings();
    db = QSqlDatabase();
    BenchGenerator::connection().close();
    for (const RankCase &c : cases) {
        if (!wanted(c.label))
            continue;
        std::printf("%s: program median %.1f ms\n", qPrintable(c.label), c.program.median);
        for (const bool asProgram : {true, false}) {
            QString output;
            const QVector<double> bare = isqlTimes(
                settings.database, bareAggregate(c.tipo, c.inicio, c.fim, asProgram), &output);
            if (bare.size() != Runs) {
                std::fprintf(stderr, "isql-fb: %s\n", qPrintable(output));
                return 1;
            }
            const Figures f = figures(bare);
            const double ratio = c.program.median / f.median;
            print(asProgram ? QStringLiteral("  isql-fb, aggregate as the ranking runs it")
                            : QStringLiteral("  isql-fb, plain GROUP BY CODCLI"),
                  f,
                  QStringLiteral("ratio %1 (<= 1.5: %2)")
                      .arg(ratio, 0, 'f', 2)
                      .arg(ratio <= 1.5 ? QStringLiteral("met") : QStringLiteral("MISSED")));
        }
        if (Ranking::hasPeriod(c.inicio, c.fim))
            continue;
        Figures f, b, r;
        if (!isqlUndone(settings.database, bareWrite(c.tipo), f))
            return 1;
        const double ratio = c.program.median / f.median;
        print(QStringLiteral("  isql-fb, writing every customer alone"), f,
              QStringLiteral("ratio to it %1 (<= 1.5: %2)")
                  .arg(ratio, 0, 'f', 2)
                  .arg(ratio <= 1.5 ? QStringLiteral("met") : QStringLiteral("MISSED")));
        // The floor: the program's own statement run by the engine alone.
        const QString fill = Ranking::fillStatement(c.tipo, false);
        if (!isqlUndone(settings.database, isqlBlock(fill), b))
            return 1;
        print(QStringLiteral("  isql-fb, the program's own statement alone"), b,
              QStringLiteral("ratio to it %1; it over writing alone %2")
                  .arg(c.program.median / b.median, 0, 'f', 2)
                  .arg(b.median / f.median, 0, 'f', 2));
        // What of the floor is reading and sorting: the same block without its insert, so
        // that the rest is what writing the rows costs inside it.
        static const QRegularExpression insert(QStringLiteral(" INSERT INTO [^;]*;"));
        QString reading = fill;
        if (!reading.contains(insert)) {
            std::fprintf(stderr, "no insert in the fill statement: %s\n", qPrintable(fill));
            return 1;
        }
        reading.remove(insert);
        if (!isqlUndone(settings.database, isqlBlock(reading), r))
            return 1;
        print(QStringLiteral("  isql-fb, its reading and sorting alone"), r,
              QStringLiteral("its writing %1 ms beside writing alone %2 ms")
                  .arg(b.median - r.median, 0, 'f', 0)
                  .arg(f.median, 0, 'f', 0));
    }
    if (!BenchGenerator::connection().open(settings, &error)) {
        std::fprintf(stderr, "reconnect: %s\n", qPrintable(error));
        return 1;
    }
    db = BenchGenerator::connection().database();

    // The selections as their windows run them, including reading the rows.
    if (!measure(QStringLiteral("birthday selection (March)"), [&](QString &detail) {
            if (!Birthdays::selectMonth(db, 3, &detail))
                return false;
            DataSet sel(db, QStringLiteral("Aniversariantes"));
            if (!sel.open(Birthdays::SelectJanela)) {
                detail = sel.lastError();
                return false;
            }
            detail = QStringLiteral("%1 rows").arg(sel.count());
            return true;
        }))
        return 1;
    int months = 0;
    if (!CustomersByDate::inactiveMonths(db, months, &error))
        return 1;
    const QDate cut = CustomersByDate::corteInativos(BenchGenerator::PurchaseLastDay, months);
    if (!measure(QStringLiteral("inactive selection (%1 months)").arg(months),
                 [&](QString &detail) {
                     DataSet sel(db, QStringLiteral("Clientes"));
                     if (!sel.open(CustomersByDate::SelectInativos, {cut})) {
                         detail = sel.lastError();
                         return false;
                     }
                     detail = QStringLiteral("%1 rows").arg(sel.count());
                     return true;
                 }))
        return 1;
    if (!measure(QStringLiteral("new customers of 2023"), [&](QString &detail) {
            DataSet sel(db, QStringLiteral("Clientes"));
            if (!sel.open(CustomersByDate::SelectNovos, {QDate(2023, 1, 1), QDate(2023, 12, 31)})) {
                detail = sel.lastError();
                return false;
            }
            detail = QStringLiteral("%1 rows").arg(sel.count());
            return true;
        }))
        return 1;
    // The sales window: its first rows, then its totals, each set beside the same
    // aggregate run alone by isql below.
    const QVariantList year{yearStart, yearEnd};
    Figures salesFirst, salesTotals;
    if (!measure(
            QStringLiteral("sales of 2025: first rows of the grid"),
            [&](QString &detail) {
                auto pages = SalesByPeriod::salesPages(db, SalesByPeriod::SelectValor, year);
                QVector<QSqlRecord> rows;
                if (!pages->next(200, rows, &detail))
                    return false;
                detail = QStringLiteral("%1 rows").arg(rows.size());
                return true;
            },
            &salesFirst, false))
        return 1;
    if (!measure(
            QStringLiteral("sales of 2025: totals"),
            [&](QString &detail) {
                SalesByPeriod::Totais t;
                if (!SalesByPeriod::computeTotals(db, year, t, &detail))
                    return false;
                detail = QStringLiteral("%1 cupons, %2, TM %3")
                             .arg(t.quantityText(), t.valueText(), t.averageTicketText());
                return true;
            },
            &salesTotals, false))
        return 1;
    const QString csv = dir.path() + QStringLiteral("/Clientes.csv");
    if (!measure(QStringLiteral("Clientes.csv, all 21 columns"), [&](QString &detail) {
            QVector<QSqlRecord> rows;
            QElapsedTimer read;
            read.start();
            if (!Exports::allCustomersByName(db, rows, &detail))
                return false;
            const double readMs = ms(read);
            const QStringList &chosen = Exports::captions();
            if (!Exports::writeLines(
                    csv, int(rows.size()) + 1,
                    [&](int i) {
                        return i == 0 ? Exports::header(chosen)
                                      : Exports::line(rows.at(i - 1), chosen);
                    },
                    {}, &detail))
                return false;
            detail = QStringLiteral("%1 lines, %2 bytes; reading the customers %3 ms")
                         .arg(rows.size() + 1)
                         .arg(QFile(csv).size())
                         .arg(readMs, 0, 'f', 0);
            return true;
        }))
        return 1;
    std::printf("peak memory: %ld MB\n", peakMb());
    db = QSqlDatabase();
    BenchGenerator::connection().close();
    if (wanted(QStringLiteral("sales of 2025"))) {
        QString output;
        QString sql = SalesByPeriod::SelectTotais;
        sql.replace(QStringLiteral("Between ? And ?"),
                    QStringLiteral("Between %1 And %2").arg(sqlDate(yearStart), sqlDate(yearEnd)));
        const QVector<double> bare = isqlTimes(settings.database, sql + u';', &output);
        if (bare.size() != Runs) {
            std::fprintf(stderr, "isql-fb: %s\n", qPrintable(output));
            return 1;
        }
        const Figures f = figures(bare);
        print(QStringLiteral("  isql-fb, the same count/sum alone"), f, {});
        const double totals = salesTotals.median / f.median, first = salesFirst.median / f.median;
        std::printf("  sales totals / isql  %.2f (<= 1.5: %s)   first rows / isql  %.2f"
                    "   first rows %.1f ms (<= 500: %s)\n",
                    totals, totals <= 1.5 ? "met" : "MISSED", first, salesFirst.median,
                    salesFirst.median <= 500 ? "met" : "MISSED");
    }
    return 0;
}
