// Customer import: the real import of a file of customers and its dry run, in this
// process, beside isql-fb inserting the same rows (and the same opening-balance
// credits) in one transaction on a copy of the same empty database, same run; then the
// time and peak memory of lumivar-admin checking and importing a file of about 50 MB.
// Usage: bench_import [COUNT [MEGABYTES]]  (defaults 100000 and 50)
#include "benchsupport.h"
#include "domain/customers/customerimport.h"
#include "generator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// Header row of the generated file, with its columns in the same order as the fields line() joins
// for each customer, and closed by a separator as every data line is.
const QString Header = QStringLiteral("Nº Cartão;Nome;Cartão adicional;CPF;Endereço;Número;Bairro;"
                                      "Cidade;UF;Telefone Residencial;Telefone Celular;Data "
                                      "Nascimento;Pontos disponíveis;");

// Divides the Bench::ms reading by 1000, so a timer at 2500 ms gives 2.5.
double seconds(const QElapsedTimer &t) {
    return Bench::ms(t) / 1000.0;
}

// Makes a SQL literal for the script: an empty field becomes NULL, anything else is single-quoted
// with each quote doubled, so O'NEIL becomes 'O''NEIL'; v is copied first because replace works in
// place and v is const.
QString quoted(const QString &v) {
    return v.isEmpty() ? QStringLiteral("NULL")
                       : u'\'' + QString(v).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// One customer in two forms: csv is the file line without its line ending, sql is one or two
// statements, each ending in a newline.
struct Line {
    QString csv, sql;
};

// Customer i as a line of the file and as the statements the import runs for it.
Line line(int i) {
    const BenchGenerator::Customer c = BenchGenerator::customer(i);
    // Every fourth customer gets no points, the rest get i % 700: i = 8 gives 0, i = 703 gives 3,
    // and i = 700 gives 0 because it is a multiple of 4.
    const int points = i % 4 == 0 ? 0 : i % 700;
    Line l;
    // The trailing separator after the thirteenth field matches the header's trailing separator.
    l.csv = QStringList{QString::number(c.code),
                        c.name,
                        c.card,
                        c.cpf,
                        c.street,
                        c.number,
                        c.district,
                        QStringLiteral("SAO PAULO"),
                        QStringLiteral("SP"),
                        c.telRes,
                        c.telCel,
                        c.birth,
                        QString::number(points)}
                .join(u';') +
            u';';
    // The eight-string arg fills %2 to %9 in order, so birth goes to %10 and points to %11; %11
    // appears twice, so PONTOS and PONTOSACUMULADOS get the same number.
    l.sql = QStringLiteral("INSERT INTO Clientes (CODCLIENTE, CLIENTE, CARTAOADICIONAL, CPF, "
                           "ENDERECO, NUMERO, BAIRRO, CIDADE, UF, TELRES, TELCELULAR, NASCIMENTO, "
                           "PONTOS, PONTOSACUMULADOS, BLOQUEADO) VALUES (%1, %2, %3, %4, %5, %6, "
                           "%7, 'SAO PAULO', 'SP', %8, %9, %10, %11, %11, 'F');\n")
                .arg(c.code)
                .arg(quoted(c.name), quoted(c.card), quoted(c.cpf), quoted(c.street),
                     quoted(c.number), quoted(c.district), quoted(c.telRes), quoted(c.telCel))
                .arg(quoted(c.birth))
                .arg(points);
    // Customers with zero points get no DebCred row, so the script holds one credit for each
    // nonzero balance in the file.
    if (points != 0)
        l.sql += QStringLiteral("INSERT INTO DebCred (CODCLIENTE, DATACD, HORACD, TIPO, PONTOS, "
                                "CODUSER) VALUES (%1, CURRENT_DATE, CURRENT_TIME, 'C', %2, "
                                "'ADM');\n")
                     .arg(c.code)
                     .arg(points);
    return l;
}

// True only when the file opens and every byte is written.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// code stays -1 and peakMb 0 until the child's exit and the time report are read.
struct ChildRun {
    double seconds = 0;
    long peakMb = 0;
    int code = -1;
};

// lumivar-admin run on home with args, under /usr/bin/time for its peak memory.
ChildRun admin(const QString &home, const QStringList &args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMIVAR_HOME"), home);
    env.insert(QStringLiteral("LUMIVAR_INITIAL_PASSWORD"), QStringLiteral("AB12"));
    p.setProcessEnvironment(env);
    ChildRun r;
    QElapsedTimer t;
    t.start();
    // GNU time prints its "peak-kb %M" line, the maximum resident size in kilobytes, on stderr;
    // lumivar-admin is looked up in ../tools beside this binary's directory.
    p.start(QStringLiteral("/usr/bin/time"),
            QStringList{QStringLiteral("-f"), QStringLiteral("peak-kb %M"),
                        QCoreApplication::applicationDirPath() +
                            QStringLiteral("/../tools/lumivar-admin")} +
                args);
    p.waitForFinished(-1);
    r.seconds = seconds(t);
    r.code = p.exitCode();
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // lastIndexOf skips whatever lumivar-admin wrote to stderr before time's line; the 8 is the
    // length of "peak-kb ", so "peak-kb 204800" gives 200 MB.
    const qsizetype at = err.lastIndexOf(QStringLiteral("peak-kb "));
    if (at >= 0)
        r.peakMb = err.mid(at + 8).trimmed().toLong() / 1024;
    // On failure, prints the last 2000 bytes of stdout and the first 2000 characters of stderr.
    if (r.code != 0)
        std::fprintf(stderr, "%s\n%s\n", p.readAllStandardOutput().right(2000).constData(),
                     qPrintable(err.left(2000)));
    return r;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // atoi turns an argument that is not a number into 0.
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int megabytes = argc > 2 ? std::atoi(argv[2]) : 50;
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("Lumivar"));
    const QString database = home + QStringLiteral("/Database/Lumivar.fdb");
    QString error;
    if (!BenchGenerator::makeInstallation(home, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The generator's connection is closed so the database file is not held open while it is
    // copied.
    BenchGenerator::connection().close();
    const QString isqlCopy = dir.filePath(QStringLiteral("isql.fdb"));
    // The import runs on the original and isql-fb on this copy, so each starts from the same empty
    // database.
    QFile::copy(database, isqlCopy);

    // The file is encoded as windows-1252 with CRLF line endings; the script is written as UTF-8.
    QStringEncoder cp1252("windows-1252");
    QByteArray csv = cp1252.encode(Header + QStringLiteral("\r\n"));
    QString script;
    for (int i = 0; i < count; ++i) {
        const Line l = line(i);
        csv += cp1252.encode(l.csv + QStringLiteral("\r\n"));
        script += l.sql;
    }
    // The single COMMIT at the end makes isql-fb insert every row in one transaction.
    script += QStringLiteral("COMMIT;\n");
    const QString csvPath = dir.filePath(QStringLiteral("clientes.csv"));
    const QString sqlPath = dir.filePath(QStringLiteral("clientes.sql"));
    writeFile(csvPath, csv);
    writeFile(sqlPath, script.toUtf8());

    Db::Settings s;
    s.database = database;
    s.user = QStringLiteral("SYSDBA");
    if (!BenchGenerator::connection().open(s, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The dry run goes first, while the customer table is still empty; after the real import, the
    // same cards are already stored.
    CustomerImport::Options o;
    o.user = QStringLiteral("ADM");
    o.dryRun = true;
    QElapsedTimer t;
    t.start();
    const CustomerImport::Result dry =
        CustomerImport(BenchGenerator::connection().database()).importFile(csvPath, o);
    const double drySeconds = seconds(t);
    o.dryRun = false;
    t.restart();
    const CustomerImport::Result real =
        CustomerImport(BenchGenerator::connection().database()).importFile(csvPath, o);
    const double realSeconds = seconds(t);
    BenchGenerator::connection().close();
    // Both runs must count every row as imported; otherwise both reports are printed and the
    // benchmark fails.
    if (dry.imported != count || real.imported != count) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(dry.report()), qPrintable(real.report()));
        return 1;
    }

    QProcess isql;
    t.restart();
    isql.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                QStringLiteral("-i"), sqlPath, isqlCopy});
    isql.waitForFinished(-1);
    const double isqlSeconds = seconds(t);
    // With -q, isql-fb is expected to print nothing; any output or a nonzero exit is shown, but
    // the benchmark goes on.
    const QByteArray isqlOut = isql.readAll() + isql.readAllStandardError();
    if (isql.exitCode() != 0 || !isqlOut.trimmed().isEmpty())
        std::fprintf(stderr, "isql-fb: %s\n", isqlOut.constData());

    // MB here means 1e6 bytes; a ratio above 1 means the program took longer than isql-fb.
    std::printf("%d customers (%.1f MB file)\n", count, double(csv.size()) / 1e6);
    std::printf("%-44s %9s %14s %7s\n", "", "program", "isql-fb alone", "ratio");
    std::printf("%-44s %8.2fs %13.2fs %7.2f\n", "import (checks + batches of 500)", realSeconds,
                isqlSeconds, realSeconds / isqlSeconds);
    std::printf("%-44s %8.2fs %13.2fs %7.2f\n", "dry run (checks only)", drySeconds, isqlSeconds,
                drySeconds / isqlSeconds);
    std::printf("%-44s %7.2f\n", "dry run / import", drySeconds / realSeconds);

    // A file of about the size asked, cards 1..n: lumivar-admin as a shop runs it.
    QByteArray big = cp1252.encode(Header + QStringLiteral("\r\n"));
    int rows = 0;
    // Rows are added until the file reaches megabytes × 1,000,000 bytes (50 gives 50,000,000) or
    // 999999 rows; the qint64 keeps a large MEGABYTES from overflowing int.
    while (big.size() < qint64(megabytes) * 1000 * 1000 && rows < 999999)
        big += cp1252.encode(line(rows++).csv + QStringLiteral("\r\n"));
    const QString bigPath = dir.filePath(QStringLiteral("grande.csv"));
    writeFile(bigPath, big);
    // The buffer is released before the children run, so this process holds no copy of the file.
    big.clear();
    // An installation made as a shop makes it, Config.ini and all.
    const QString shop = dir.filePath(QStringLiteral("Loja"));
    // init builds the shop installation that the checked and the real import then both use.
    admin(shop, {QStringLiteral("init")});
    const ChildRun checked =
        admin(shop, {QStringLiteral("import-customers"), bigPath, QStringLiteral("--dry-run")});
    // The same installation: this process's own (home) has no Config.ini, so lumivar-admin
    // would look for a server at the default address, and already holds these cards.
    const ChildRun imported = admin(shop, {QStringLiteral("import-customers"), bigPath,
                                           QStringLiteral("--user"), QStringLiteral("ADM")});
    // The size printed is the one asked for, not the file's actual size.
    std::printf("lumivar-admin import-customers, %d rows, %d MB file:\n", rows, megabytes);
    std::printf("  --dry-run   %8.2fs  peak %5ld MB  (exit %d)\n", checked.seconds, checked.peakMb,
                checked.code);
    std::printf("  import      %8.2fs  peak %5ld MB  (exit %d)\n", imported.seconds,
                imported.peakMb, imported.code);
    return 0;
}
