// The day's expiry of points on a large base, beside isql-fb doing the same set-based
// work (the expired points summed per customer, one "V" row each, the balances lowered,
// the expired dates removed) on a copy of the same file.
// Usage: bench_expiry [CUSTOMERS]  (default 1000000)
#include "benchsupport.h"
#include "domain/points/expiry.h"
#include "generator.h"

#include "db/database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <numeric>

namespace {
using Bench::ms;

// The day the expiry runs: the seeded dates of 2026-07-10 fall before it and expire, those of
// 2026-12-01 stay, and the isql statements below use the same day as a literal.
const QDate RunDay{2026, 7, 11};

// Runs one statement inside Db::transaction with no lock limit; false means it failed and error
// holds the reason.
bool run(QSqlDatabase db, const QString &sql, QString *error) {
    return Db::transaction(
        db, [&](QString &err) { return Db::exec(db, sql, {}, err); }, error, Db::NoLockLimit);
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // A count that is not a number reads as 0 through atoi.
    const int customers = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir dir;
    QString error;
    QElapsedTimer t;
    t.start();
    // The customers are filled only when the installation was made; either failure leaves its text
    // in error.
    if (!BenchGenerator::makeInstallation(dir.path(), &error) ||
        !BenchGenerator::fillCustomers(BenchGenerator::connection().database(), customers,
                                       &error)) {
        std::fprintf(stderr, "generator: %s\n", qPrintable(error));
        return 1;
    }
    // Worked through: customer 7 has 100 points, 60 expired and 40 alive, so the isql work lowers
    // it by MINVALUE(60, 100) = 60 to 40; customer 10 has 70, 30 expired and 40 alive, lowered by
    // 30 to 40.
    QSqlDatabase db = BenchGenerator::connection().database();
    // Every customer: 100 points, 60 of them past their date (one customer in ten spent
    // part of them), 40 alive.
    if (!run(db,
             QStringLiteral("UPDATE Clientes SET PONTOS = IIF(MOD(CODCLIENTE, 10) = 0, 70, 100), "
                            "PONTOSACUMULADOS = 100"),
             &error) ||
        !run(db,
             QStringLiteral("INSERT INTO PontosValidade (CODCLIENTE, VALIDADE, RESTANTE) SELECT "
                            "CODCLIENTE, DATE '2026-07-10', IIF(MOD(CODCLIENTE, 10) = 0, 30, 60) "
                            "FROM Clientes"),
             &error) ||
        !run(db,
             QStringLiteral("INSERT INTO PontosValidade (CODCLIENTE, VALIDADE, RESTANTE) SELECT "
                            "CODCLIENTE, DATE '2026-12-01', 40 FROM Clientes"),
             &error)) {
        std::fprintf(stderr, "dated points: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%d customers with dated points made in %.1f s\n", customers, ms(t) / 1000.0);
    const QString file = dir.path() + QStringLiteral("/Database/Lumivar.fdb");
    const QString copy = dir.path() + QStringLiteral("/isql.fdb");
    // The program's connection is dropped and closed before the copy, so the copy is made from a
    // file no connection holds.
    db = QSqlDatabase();
    BenchGenerator::connection().close();
    if (!QFile::copy(file, copy)) {
        std::fprintf(stderr, "copy failed\n");
        return 1;
    }
    // The same file is opened again for the program, while the copy is kept for isql so both start
    // from the same rows.
    Db::Settings s;
    s.database = file;
    s.user = QStringLiteral("SYSDBA");
    if (!BenchGenerator::connection().open(s, &error)) {
        std::fprintf(stderr, "open: %s\n", qPrintable(error));
        return 1;
    }
    db = BenchGenerator::connection().database();

    // Three timed runs on the same day, in order: the one with true as its third argument,
    // reported as the dry run, then a run, then a second run whose customer count is printed
    // beside its time.
    Expiry::Outcome dry, o, again;
    t.restart();
    if (!Expiry::run(db, RunDay, true, &dry, &error)) {
        std::fprintf(stderr, "dry run: %s\n", qPrintable(error));
        return 1;
    }
    const double dryMs = ms(t);
    t.restart();
    if (!Expiry::run(db, RunDay, false, &o, &error)) {
        std::fprintf(stderr, "run: %s\n", qPrintable(error));
        return 1;
    }
    const double runMs = ms(t);
    t.restart();
    if (!Expiry::run(db, RunDay, false, &again, &error)) {
        std::fprintf(stderr, "second run: %s\n", qPrintable(error));
        return 1;
    }
    const double againMs = ms(t);
    // The connection is closed before the isql session starts, as it was before the copy.
    db = QSqlDatabase();
    BenchGenerator::connection().close();

    // The same work as plain set-based statements, in one isql session.
    const QString statements = QStringLiteral(
        "INSERT INTO DebCred (CODCLIENTE, DATACD, HORACD, TIPO, PONTOS) SELECT p.CODCLIENTE, "
        "DATE '2026-07-11', CURRENT_TIME, 'V', MINVALUE(SUM(p.RESTANTE), MAXVALUE(MAX(c.PONTOS), "
        "0)) FROM PontosValidade p JOIN Clientes c ON c.CODCLIENTE = p.CODCLIENTE WHERE "
        "p.VALIDADE < DATE '2026-07-11' GROUP BY p.CODCLIENTE;\n"
        "MERGE INTO Clientes c USING (SELECT CODCLIENTE, SUM(RESTANTE) S FROM PontosValidade "
        "WHERE VALIDADE < DATE '2026-07-11' GROUP BY CODCLIENTE) e ON c.CODCLIENTE = "
        "e.CODCLIENTE WHEN MATCHED THEN UPDATE SET PONTOS = PONTOS - MINVALUE(e.S, "
        "MAXVALUE(c.PONTOS, 0));\n"
        "DELETE FROM PontosValidade WHERE VALIDADE < DATE '2026-07-11';\n"
        "COMMIT;\n");
    QString output;
    // One elapsed time comes back per timed statement; fewer than three means the insert, merge
    // and delete were not all timed, and isql's output is shown instead.
    const QVector<double> isql = BenchGenerator::isqlElapsed(copy, statements, &output);
    if (isql.size() < 3) {
        std::fprintf(stderr, "isql-fb: %s\n", qPrintable(output));
        return 1;
    }
    // The isql figure is the sum of the statement times, so the ratio compares the whole run with
    // the whole set-based work; above 1 means the program took longer.
    const double isqlMs = std::accumulate(isql.begin(), isql.end(), 0.0);
    std::printf("expiry, dry run        %9.0f ms  (%d customers, %.2f points)\n", dryMs,
                dry.customers, dry.points);
    std::printf("expiry run             %9.0f ms  (%d customers, %.2f points)\n", runMs,
                o.customers, o.points);
    std::printf("isql-fb, same work     %9.0f ms  ratio %.2f\n", isqlMs, runMs / isqlMs);
    std::printf("second run, same day   %9.0f ms  (%d customers)\n", againMs, again.customers);
    std::printf("peak memory: %ld MB\n", Bench::peakMb());
    return 0;
}
