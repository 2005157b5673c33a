// Receipts import: a folder of invented NFC-e files (one per customer) read, checked and
// stored by the import in this process, beside isql-fb executing the same procedure calls
// (one transaction each, as the import commits each receipt) on a copy of the same
// database, same run; then the same folder read again (every receipt stored already) and
// a dry run.
// Usage: bench_receipts [RECEIPTS]  (default 10000)
#include "benchsupport.h"
#include "domain/points/pointsrule.h"
#include "domain/points/purchaseentry.h"
#include "domain/receipts/receiptimport.h"
#include "generator.h"
#include "receiptgen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// The same shop number goes into Config, every receipt key and every receipt body, so all of them
// name one shop.
const QString Shop = QStringLiteral("11222333000181");

double seconds(const QElapsedTimer &t) {
    return Bench::ms(t) / 1000.0;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("Lumivar"));
    const QString database = home + QStringLiteral("/Database/Lumivar.fdb");
    QString error;
    // The database path built above is the one this installation creates; later it is copied for
    // isql-fb and reopened for the import.
    if (!BenchGenerator::makeInstallation(home, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QSqlDatabase db = BenchGenerator::connection().database();
    {
        QSqlQuery q(db);
        // All setup rows go in one transaction, which is committed after the employee row.
        db.transaction();
        // Config's PONTOS is 10, the same figure the isql-fb script passes to
        // PointsRule::quickEntry, so both sides are given points computed alike.
        q.exec(QStringLiteral("UPDATE Config SET PONTOS = 10, CNPJ = '%1'").arg(Shop));
        q.prepare(QStringLiteral("INSERT INTO Clientes (CODCLIENTE, CLIENTE, CPF, BLOQUEADO, "
                                 "PONTOS, PONTOSACUMULADOS) VALUES (?, ?, ?, 'N', 0, 0)"));
        // Customer i gets the CPF generated from 100000000 + i, the same number receipt i carries,
        // so every receipt matches exactly one customer.
        for (int i = 1; i <= count; ++i) {
            const QString cpf = ReceiptGen::cpf(100000000 + i);
            q.addBindValue(i);
            q.addBindValue(QStringLiteral("CLIENTE %1").arg(i));
            // Half the records keep the CPF with its punctuation.
            q.addBindValue(i % 2
                               ? cpf
                               : QStringLiteral("%1.%2.%3-%4")
                                     .arg(cpf.left(3), cpf.mid(3, 3), cpf.mid(6, 3), cpf.right(2)));
            if (!q.exec()) {
                std::fprintf(stderr, "%s\n", qPrintable(Db::message(q.lastError())));
                return 1;
            }
        }
        // The employee code 'NFC-e' is the one each procedure call in the script names.
        q.exec(QStringLiteral("INSERT INTO Funcionarios (CODFUNC, FUNCIONARIO) VALUES ('NFC-e', "
                              "'NFC-e')"));
        db.commit();
    }
    // The connection is closed so the database file is not in use while it is copied; isql-fb then
    // works on the copy and the import on the original.
    db = QSqlDatabase();
    BenchGenerator::connection().close();
    const QString isqlCopy = dir.filePath(QStringLiteral("isql.fdb"));
    QFile::copy(database, isqlCopy);

    // The receipts, spread over a day, and the same purchases as procedure calls.
    const QString folder = dir.filePath(QStringLiteral("nfce"));
    QString script;
    qint64 bytes = 0;
    for (int i = 1; i <= count; ++i) {
        // Receipts are spread over 20 subfolders by i mod 20: receipt 20 lands in folder 0 and
        // receipt 21 in folder 1.
        const QString sub = folder + QStringLiteral("/%1").arg(i % 20);
        QDir().mkpath(sub);
        const QString key = ReceiptGen::key(Shop, i);
        // Times run across one day at offset −3 h: i·86399/count seconds after midnight, so with
        // 10000 receipts, receipt 5000 is at 43199 s, 11:59:59.
        const QDateTime when(QDate(2026, 11, 3), QTime(0, 0).addSecs(i * 86399 / count),
                             Qt::OffsetFromUTC, -3 * 3600);
        // value = 5 + (i·37 mod 50000)/100 stays between 5.00 and 504.99; receipt 1 is 5.37.
        const double value = 5.0 + (i * 37 % 50000) / 100.0;
        QFile f(sub + QStringLiteral("/%1-nfe.xml").arg(key));
        const QByteArray text =
            ReceiptGen::receipt(key, Shop, ReceiptGen::cpf(100000000 + i), when, value);
        bytes += text.size();
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            return 1;
        // The script is given the receipt's instant converted to this machine's local date and
        // time.
        const QDateTime local = when.toLocalTime();
        // One procedure call followed by a COMMIT per receipt, the same
        // one-transaction-per-receipt pattern the import follows.
        script += QStringLiteral("EXECUTE PROCEDURE CONFIRMA_COMPRA(%1, '%2', '%3', 'NFC-e', %4, "
                                 "%5, NULL, '%6');\nCOMMIT;\n")
                      .arg(i)
                      .arg(local.date().toString(Qt::ISODate), local.time().toString(Qt::ISODate))
                      .arg(value, 0, 'f', 2)
                      .arg(PointsRule::quickEntry(value, 10), 0, 'f', 2)
                      .arg(key);
    }
    const QString sqlPath = dir.filePath(QStringLiteral("notas.sql"));
    {
        QFile f(sqlPath);
        f.open(QIODevice::WriteOnly);
        f.write(script.toUtf8());
    }

    Db::Settings s;
    s.database = database;
    s.user = QStringLiteral("SYSDBA");
    // The original database is reopened as SYSDBA for the three import passes.
    if (!BenchGenerator::connection().open(s, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    db = BenchGenerator::connection().database();
    QElapsedTimer t;
    t.start();
    // The dry run goes first, while nothing is stored yet, so every receipt must come out as
    // Stored (checked below).
    const ReceiptImport::Result dry = ReceiptImport::run(db, folder, {true, {}});
    const double drySeconds = seconds(t);
    t.restart();
    const ReceiptImport::Result real = ReceiptImport::run(db, folder, {});
    const double realSeconds = seconds(t);
    t.restart();
    // Third pass over the same folder: every receipt must now be reported as already stored.
    const ReceiptImport::Result again = ReceiptImport::run(db, folder, {});
    const double againSeconds = seconds(t);
    db = QSqlDatabase();
    BenchGenerator::connection().close();
    // Any count that differs from the number of receipts fails the run, printing the error and the
    // first 3000 characters of the report.
    if (!real.ok || real.count(ReceiptImport::Outcome::Stored) != count ||
        again.count(ReceiptImport::Outcome::AlreadyStored) != count ||
        dry.count(ReceiptImport::Outcome::Stored) != count) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(real.error),
                     qPrintable(real.report().left(3000)));
        return 1;
    }

    QProcess isql;
    t.restart();
    // Quiet mode, output discarded, script read from the file, run against the copy; the timed
    // span includes starting the process.
    isql.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-i"), sqlPath,
                isqlCopy});
    // -1 waits with no time limit.
    isql.waitForFinished(-1);
    const double isqlSeconds = seconds(t);
    const QByteArray isqlOut = isql.readAll() + isql.readAllStandardError();
    // Anything isql-fb prints is shown, but it does not fail the run.
    if (isql.exitCode() != 0 || !isqlOut.trimmed().isEmpty())
        std::fprintf(stderr, "isql-fb: %s\n", isqlOut.left(2000).constData());

    std::printf("%d receipts in 20 folders (%.1f MB), %d customers\n", count, double(bytes) / 1e6,
                count);
    std::printf("%-44s %9s %14s %7s\n", "", "program", "isql-fb alone", "ratio");
    // Each ratio divides the program's time by isql-fb's time for the same calls.
    std::printf("%-44s %8.2fs %13.2fs %7.2f\n", "import (read, check, one call + commit each)",
                realSeconds, isqlSeconds, realSeconds / isqlSeconds);
    std::printf("%-44s %8.2fs %13.2fs %7.2f\n", "the folder again (all stored already)",
                againSeconds, isqlSeconds, againSeconds / isqlSeconds);
    std::printf("%-44s %8.2fs %13.2fs %7.2f\n", "dry run (reads only)", drySeconds, isqlSeconds,
                drySeconds / isqlSeconds);
    std::printf("peak memory %ld MB\n", Bench::peakMb());
    return 0;
}
