// "Painel do programa" on a large base: the time of "Atualizar" in the real window (its
// own connection on a thread, every statement, the charts built) beside the same
// statements, with the same values written in, run by isql-fb on the same file.
// Usage: bench_panel [CUSTOMERS [PURCHASES]]  (default 100000 1000000)
// LUMIVAR_BENCH_CACHE=<folder> keeps the generated database between runs.
#include "benchsupport.h"
#include "db/connection.h"
#include "domain/reports/programmepanel.h"
#include "generator.h"
#include "ui/kit/datefield.h"
#include "ui/reports/programmepanelwindow.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {
using Bench::median;
constexpr int Runs = 3;

// Redemptions and manual movements, which the shared generator does not make: one
// redemption per 20 purchases and one credit or debit per 100, on the purchase's day.
bool addMovements(QSqlDatabase db, QString *error) {
    return Db::transaction(
        db,
        [&](QString &err) {
            QSqlQuery q(db);
            return Db::exec(
                       q,
                       QStringLiteral(
                           "INSERT INTO ResgatePontos (CODCLIENTE, DATARESGATE, HORARESGATE,"
                           " CODPRODUTO, QTDE, PONTOS, TOTALPONTOS) SELECT CODCLI, DATAVENDA,"
                           " '12:00:00', 1, 1, 10, 10 FROM Vendas WHERE MOD(NUMVENDA, 20) = 0"),
                       {}, err) &&
                   Db::exec(q,
                            QStringLiteral(
                                "INSERT INTO DebCred (CODCLIENTE, DATACD, HORACD, TIPO, PONTOS,"
                                " CODUSER) SELECT CODCLI, DATAVENDA, '12:00:00', IIF(MOD(NUMVENDA,"
                                " 200) = 1, 'C', 'D'), 5, 'ADM' FROM Vendas"
                                " WHERE MOD(NUMVENDA, 100) = 1"),
                            {}, err);
        },
        error, Db::NoLockLimit);
}

// The statement as a person would type it into isql: every bound value written in.
QString literal(const ProgrammePanel::Statement &s) {
    QString sql;
    qsizetype next = 0;
    for (const QChar c : s.sql) {
        if (c != u'?') {
            sql += c;
            continue;
        }
        const QVariant v = s.binds.at(next++);
        sql += v.typeId() == QMetaType::QDate
                   ? v.toDate().toString(QStringLiteral("''yyyy-MM-dd''"))
                   : QString::number(v.toDouble(), 'g', 17);
    }
    return sql + QLatin1Char(';');
}

// isql's own elapsed time of the whole set of statements, once per run, all in one
// session so that the file is opened once. Empty on failure.
QVector<double> isqlTimes(const QString &file, const QStringList &statements, QString *output) {
    QString script;
    for (int r = 0; r < Runs; ++r)
        script += statements.join(QLatin1Char('\n')) + QLatin1Char('\n');
    const QVector<double> each = BenchGenerator::isqlElapsed(file, script, output);
    if (each.size() != Runs * statements.size())
        return {};
    QVector<double> runs(Runs, 0.0);
    for (qsizetype i = 0; i < each.size(); ++i)
        runs[i / statements.size()] += each.at(i);
    return runs;
}

struct Case {
    QString label;
    QDate from, to;
    double program = 0;
    QString detail = {};
};
} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int customers = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int purchases = argc > 2 ? std::atoi(argv[2]) : 1000000;
    QTemporaryDir dir;
    QString error, note;
    if (!BenchGenerator::makeFilledInstallation(dir.path(), customers, purchases, &error, &note) ||
        !addMovements(BenchGenerator::connection().database(), &error)) {
        std::fprintf(stderr, "generator: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s\n", qPrintable(note));

    QList<Case> cases{
        {QStringLiteral("13 months (12/2024 to 12/2025)"), QDate(2024, 12, 1),
         BenchGenerator::PurchaseLastDay},
        {QStringLiteral("whole base (2024 to 2025)"), BenchGenerator::PurchaseFirstDay,
         BenchGenerator::PurchaseLastDay},
    };
    ProgrammePanel::Settings settings;
    for (Case &c : cases) {
        ProgrammePanelWindow w(BenchGenerator::connection().database());
        w.Inicio->setDate(c.from);
        w.Fim->setDate(c.to);
        QVector<double> times;
        for (int r = 0; r < Runs; ++r) {
            QEventLoop loop;
            bool ok = false;
            QObject::connect(&w, &ProgrammePanelWindow::refreshed, &loop, [&](bool done) {
                ok = done;
                loop.quit();
            });
            QElapsedTimer t;
            t.start();
            w.btAtualizar->trigger();
            loop.exec();
            times << double(t.nsecsElapsed()) / 1e6;
            if (!ok) {
                std::fprintf(stderr, "%s: Atualizar failed\n", qPrintable(c.label));
                return 1;
            }
        }
        c.program = median(times);
        const ProgrammePanel::Figures &f = w.result().figures;
        c.detail = QStringLiteral("%1 purchases, %2 buyers, %3 points redeemed")
                       .arg(f.purchases)
                       .arg(f.buyingCustomers)
                       .arg(f.pointsRedeemed);
        std::printf("%-34s Atualizar median %8.1f ms  (%s)\n", qPrintable(c.label), c.program,
                    qPrintable(c.detail));
    }
    {
        QSqlQuery q(BenchGenerator::connection().database());
        const ProgrammePanel::Statement s = ProgrammePanel::settingsStatement();
        if (q.exec(s.sql) && q.next()) {
            settings.reaisPerPoint = q.value(0).toDouble();
            for (int i = 0; i < 6; ++i)
                settings.tm[i] = q.value(i + 1).toDouble();
        }
    }

    // The embedded engine lets one process hold the file: isql gets it while the
    // program's connection is closed.
    const Db::Settings db = BenchGenerator::connection().settings();
    BenchGenerator::connection().close();
    for (const Case &c : cases) {
        QStringList statements{literal(ProgrammePanel::settingsStatement())};
        for (const ProgrammePanel::Statement &s :
             ProgrammePanel::statements(c.from, c.to, settings))
            statements << literal(s);
        QString output;
        const QVector<double> bare = isqlTimes(db.database, statements, &output);
        if (bare.isEmpty()) {
            std::fprintf(stderr, "isql-fb: %s\n", qPrintable(output));
            return 1;
        }
        const double ratio = c.program / median(bare);
        std::printf(
            "%-34s isql-fb, same %lld statements: median %8.1f ms  ratio %.2f (<= 1.5: %s)\n",
            qPrintable(c.label), static_cast<long long>(statements.size()), median(bare), ratio,
            ratio <= 1.5 ? "met" : "MISSED");
    }
    return 0;
}
