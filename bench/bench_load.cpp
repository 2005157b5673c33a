// Many counters on one server: a private Firebird server holding LUMIVAR_BENCH_CUSTOMERS
// customers (default 100000), and N workstations at once, each a process of its own with
// its own connection, looking a card up and confirming a purchase through the quick
// entry's own code (PurchaseEntry::find and ::confirm) in a loop without pause. For each N
// and two spreads of the customers (even; a hot spot where a quarter of the purchases go
// to ten customers) it prints the purchases per second, the lookup's and the purchase's
// p50/p95/p99, lock waits that gave up, errors, the server's CPU and memory, and beside
// them N isql-fb clients making the same calls in the same numbers (the engine alone).
// After each run every customer's balance must have grown by the points its purchases
// brought and every confirmed purchase be stored once.
// Usage: bench_load [SECONDS [N ...]]   (default 60; 1 10 25 50 100)
#include "benchsupport.h"
#include "db/database.h"
#include "db/installer.h"
#include "domain/heldrows.h"
#include "domain/points/pointsrule.h"
#include "domain/points/purchaseentry.h"
#include "domain/security/passwords.h"
#include "generator.h"
#include "ownserver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <unistd.h>

namespace {
using Bench::ms;

// Number of customers that share a quarter of the purchases under the hot spot.
constexpr int HotCustomers = 10;
// The same rate is used by the workers, by readResult and by isqlScript, so the expected points,
// the stored points and isql-fb's points all agree.
constexpr double ReaisPerPoint = BenchGenerator::PurchaseReaisPerPoint;

enum class Spread { Even, HotSpot };

const char *spreadName(Spread s) {
    return s == Spread::Even ? "even" : "hot spot";
}

// The customers one workstation buys for, in order; the same seed gives isql-fb the same.
class Picker {
  public:
    // The mt19937 is seeded with the given number, so the same seed gives the same customers and
    // values in the same order.
    Picker(int customers, Spread spread, int seed)
        : m_customers(customers), m_spread(spread), m_rng(seed) {}
    // Under the hot spot, a draw divisible by 4 picks one of customers/2 to customers/2+9 with a
    // second draw (50000 to 50009 for 100000 customers); every other draw picks from 1 to
    // customers.
    int next() {
        // The hot customers sit in the middle of the base, not at its first page.
        if (m_spread == Spread::HotSpot && m_rng() % 4 == 0)
            return m_customers / 2 + int(m_rng() % HotCustomers);
        return 1 + int(m_rng() % unsigned(m_customers));
    }
    // A purchase value from 10.00 to 99.99 in whole cents: m_rng() % 9000 gives 0..8999, divided
    // by 100 and raised by 10.
    double value() { return 10 + double(m_rng() % 9000) / 100; }

  private:
    int m_customers;
    Spread m_spread;
    std::mt19937 m_rng;
};

// Gives each worker and spread its own seed: worker 0 gets 7919 even and 7920 hot, worker 1 gets
// 15838 even.
int seedOf(int worker, Spread spread) {
    return 7919 * (worker + 1) + (spread == Spread::HotSpot ? 1 : 0);
}

// What one workstation did, as it writes it for the benchmark to read.
struct WorkerResult {
    int confirmed = 0, gaveUp = 0, errors = 0;
    QString firstError;
    // One lookup time per lookup, found or not, and one purchase time per confirmed purchase only.
    QVector<double> lookupMs, purchaseMs;
    // Filled only by readResult; the worker itself leaves it empty.
    QHash<int, double> points;         // per customer, the points of its confirmed purchases
    QVector<QPair<int, double>> calls; // customer and value of each confirmed purchase
};

bool writeResult(const QString &file, const WorkerResult &r) {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&f);
    out << r.confirmed << ' ' << r.gaveUp << ' ' << r.errors << '\n';
    out << QString(r.firstError).replace(u'\n', u' ') << '\n';
    for (const QVector<double> *v : {&r.lookupMs, &r.purchaseMs}) {
        for (double x : *v)
            out << x << ' ';
        out << '\n';
    }
    for (const auto &c : r.calls)
        out << c.first << ' ' << QString::number(c.second, 'f', 2) << '\n';
    return true;
}

bool readResult(const QString &file, WorkerResult *r) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&f);
    in >> r->confirmed >> r->gaveUp >> r->errors;
    // Drops the rest of the counts line, so the next readLine returns the error line.
    in.readLine();
    r->firstError = in.readLine();
    for (QVector<double> *v : {&r->lookupMs, &r->purchaseMs})
        for (const QString &x : in.readLine().split(u' ', Qt::SkipEmptyParts))
            *v << x.toDouble();
    while (!in.atEnd()) {
        const QStringList p = in.readLine().split(u' ', Qt::SkipEmptyParts);
        // Skips any line that is not a customer and a value, such as an empty last line.
        if (p.size() != 2)
            continue;
        const int cod = p.at(0).toInt();
        const double value = p.at(1).toDouble();
        r->calls << qMakePair(cod, value);
        // Rebuilds each customer's points from the value with the worker's rule; the two decimals
        // written are exact, because Picker's values are whole cents.
        r->points[cod] += PointsRule::quickEntry(value, ReaisPerPoint);
    }
    return true;
}

// One workstation: look up, confirm, again, until the time is up.
int worker(const QStringList &args) {
    // id spread seconds customers host database user password result
    if (args.size() != 9)
        return 2;
    const int id = args.at(0).toInt();
    const Spread spread = args.at(1) == QLatin1String("hot") ? Spread::HotSpot : Spread::Even;
    const int seconds = args.at(2).toInt(), customers = args.at(3).toInt();
    Db::Settings s;
    s.host = args.at(4);
    s.database = args.at(5);
    s.user = args.at(6);
    s.password = args.at(7);
    WorkerResult r;
    QString error;
    // A failed connection still writes a result with one error, so main reports the error instead
    // of a missing file.
    if (!Db::open(Db::ConexaoName, s, &error)) {
        r.errors = 1;
        r.firstError = error;
        return writeResult(args.at(8), r) ? 0 : 1;
    }
    {
        const PurchaseEntry entry(QSqlDatabase::database(Db::ConexaoName));
        Picker pick(customers, spread, seedOf(id, spread));
        // The deadline is checked only between purchases, so the last lookup and confirm can run
        // past it.
        const QDeadlineTimer deadline(qint64(seconds) * 1000);
        while (!deadline.hasExpired()) {
            const int cod = pick.next();
            const double value = pick.value();
            QElapsedTimer t;
            t.start();
            QString err;
            // The customer's code is passed as the card number.
            const auto found = entry.find(PurchaseEntry::Key::Card, QString::number(cod), &err);
            r.lookupMs << ms(t);
            // A lookup that fails counts as an error, and no purchase is tried.
            if (!found) {
                ++r.errors;
                if (r.firstError.isEmpty())
                    r.firstError = err.isEmpty() ? QStringLiteral("card not found") : err;
                continue;
            }
            PurchaseEntry::Purchase p;
            p.codCliente = cod;
            p.codFunc = QStringLiteral("001");
            p.valor = value;
            p.pontos = PointsRule::quickEntry(value, ReaisPerPoint);
            p.when = QDateTime::currentDateTime();
            t.restart();
            double balance = 0;
            // A confirmed purchase records its time and call; an error equal to HeldRows::Customer
            // counts as a lock wait that gave up; any other failure counts as an error.
            if (entry.confirm(p, &balance, &err)) {
                r.purchaseMs << ms(t);
                ++r.confirmed;
                r.calls << qMakePair(cod, value);
            } else if (err == HeldRows::Customer) {
                ++r.gaveUp;
            } else {
                ++r.errors;
                if (r.firstError.isEmpty())
                    r.firstError = err;
            }
        }
    }
    Db::close(Db::ConexaoName);
    return writeResult(args.at(8), r) ? 0 : 1;
}

// Nearest-rank percentile on a sorted copy: for 200 values and p = 0.99 the index is ceil(198) − 1
// = 197, the 198th smallest; an empty list gives 0.
double percentile(QVector<double> v, double p) {
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const int i = std::clamp(int(std::ceil(p * v.size())) - 1, 0, int(v.size()) - 1);
    return v.at(i);
}

// The server's CPU seconds and resident memory, from the kernel's accounting.
struct ServerUse {
    double cpuSeconds = 0;
    long rssMb = 0, peakMb = 0;
};

ServerUse serverUse(qint64 pid) {
    ServerUse u;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        // The fields after the command's closing parenthesis: utime and stime are 12 and 13.
        const QByteArray line = stat.readAll();
        // The split starts after the last ')', because the command name may hold spaces or
        // parentheses; the +2 skips ") ", so index 11 and 12 are utime and stime, counted in clock
        // ticks.
        const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (f.size() > 13)
            u.cpuSeconds = double(f.at(11).toLongLong() + f.at(12).toLongLong()) /
                           double(sysconf(_SC_CLK_TCK));
    }
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly | QIODevice::Text))
        for (const QByteArray &line : status.readAll().split('\n')) {
            // Status lines read like "VmHWM:   204800 kB"; simplified and split, value(1) is
            // 204800, which gives 200 MB. If a file is missing, the values stay 0.
            const auto kb = [&line] { return line.simplified().split(' ').value(1).toLong(); };
            if (line.startsWith("VmRSS:"))
                u.rssMb = kb() / 1024;
            else if (line.startsWith("VmHWM:"))
                u.peakMb = kb() / 1024;
        }
    return u;
}

// Every customer's balance, and the purchases stored.
bool snapshot(const Db::Settings &s, QHash<int, double> *balances, qint64 *purchases,
              QString *error) {
    // Each snapshot opens its own connection; a NULL balance counts as 0.
    return Db::withConnection(s, error, [&](QSqlDatabase db) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT CODCLIENTE, COALESCE(PONTOS, 0) FROM Clientes"))) {
            *error = Db::message(q.lastError());
            return false;
        }
        balances->clear();
        while (q.next())
            balances->insert(q.value(0).toInt(), q.value(1).toDouble());
        // The number of rows in Vendas is the number of purchases stored.
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM Vendas")) || !q.next()) {
            *error = Db::message(q.lastError());
            return false;
        }
        *purchases = q.value(0).toLongLong();
        return true;
    });
}

// One row of the table: server is the server's use after the run, serverCpu the CPU seconds it
// spent during the run, and exact is true only when every balance matches and the purchases stored
// equal the purchases confirmed.
struct Run {
    int n = 0;
    Spread spread = Spread::Even;
    double seconds = 0;
    int confirmed = 0, gaveUp = 0, errors = 0;
    QString firstError;
    QVector<double> lookupMs, purchaseMs;
    ServerUse server;
    double serverCpu = 0;
    bool exact = false;
    QString check;
    // isql-fb making the same calls
    double isqlSeconds = 0;
    int isqlCalls = 0, isqlErrors = 0;
};

// Starts n processes of program with arguments argsOf(i) and waits for all of them.
bool runAll(int n, const QString &program, const std::function<QStringList(int)> &argsOf,
            const std::function<void(QProcess &, int)> &feed, int timeoutMs, QString *error) {
    // Every process is started before any is waited for, so they run at once; MergedChannels puts
    // stderr into the text that readAll shows on failure.
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 0; i < n; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(program, argsOf(i));
        procs.push_back(std::move(p));
    }
    // The optional feed is called for each process only after all of them have started.
    for (int i = 0; i < n; ++i)
        if (feed)
            feed(*procs.at(i), i);
    bool ok = true;
    for (int i = 0; i < n; ++i) {
        QProcess &p = *procs.at(i);
        // Each process gets timeoutMs of its own; the message of the first failure is kept, every
        // failing process is killed, and any failure makes the result false.
        if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            if (ok && error)
                *error = QStringLiteral("%1 %2 ended with %3: %4")
                             .arg(program)
                             .arg(i)
                             .arg(p.exitCode())
                             .arg(QString::fromLocal8Bit(p.readAll().right(400)));
            p.kill();
            p.waitForFinished(2000);
            ok = false;
        }
    }
    return ok;
}

// The calls one workstation confirmed, as isql-fb statements: the lookup, the procedure
// and the commit of each.
QByteArray isqlScript(const Db::Settings &s, const WorkerResult &r) {
    // The script opens its own connection with the server's settings, and the date is taken once,
    // when the script is built.
    QByteArray script = QStringLiteral("CONNECT '%1' USER '%2' PASSWORD '%3';\n")
                            .arg(s.connectionString(), s.user, s.password)
                            .toUtf8();
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    for (const auto &c : r.calls) {
        const double points = PointsRule::quickEntry(c.second, ReaisPerPoint);
        // %1 (the code) appears twice; %2 is the date, %3 the value and %4 the points, both with
        // two decimals.
        script += QStringLiteral("SELECT CODCLIENTE, CLIENTE, PONTOS, BLOQUEADO FROM Clientes "
                                 "WHERE CODCLIENTE = %1;\nEXECUTE PROCEDURE CONFIRMA_COMPRA(%1, "
                                 "'%2', CURRENT_TIME, '001', %3, %4, NULL);\nCOMMIT;\n")
                      .arg(c.first)
                      .arg(day, QString::number(c.second, 'f', 2), QString::number(points, 'f', 2))
                      .toUtf8();
    }
    return script + "QUIT;\n";
}

QString fmt(double v) {
    // One decimal below 10 and none above: 3.14 gives "3.1", 42.6 gives "43".
    return QString::number(v, 'f', v < 10 ? 1 : 0);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // Line buffering makes each line of the table appear as soon as it is printed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QStringList args = app.arguments().mid(1);
    // The same binary runs as a workstation when started with --worker, which is how runAll starts
    // them.
    if (args.value(0) == QLatin1String("--worker"))
        return worker(args.mid(1));
    // The run length and each N are raised to at least 1.
    const int seconds = args.isEmpty() ? 60 : std::max(1, args.takeFirst().toInt());
    QList<int> counts;
    for (const QString &a : args)
        counts << std::max(1, a.toInt());
    if (counts.isEmpty())
        counts = {1, 10, 25, 50, 100};
    const int customers = qEnvironmentVariableIsSet("LUMIVAR_BENCH_CUSTOMERS")
                              ? qEnvironmentVariableIntValue("LUMIVAR_BENCH_CUSTOMERS")
                              : 100000;

    OwnServer server;
    if (!server.ok()) {
        std::fprintf(stderr, "the private Firebird server did not start\n");
        return 1;
    }
    const Db::Settings s = server.settings(QStringLiteral("load.fdb"));
    QString error;
    {
        Installer::FirstUser u;
        u.passwordHash = Passwords::hash(QStringLiteral("1234"));
        // The main database is created with a first user, then customers and purchases are filled
        // on one connection; any failure stops the benchmark.
        if (!Installer::createMainDatabase(s, u, &error) ||
            !Db::withConnection(s, &error, [&](QSqlDatabase db) {
                return BenchGenerator::fillCustomers(db, customers, &error) &&
                       BenchGenerator::fillPurchases(db, customers, customers, &error);
            })) {
            std::fprintf(stderr, "database: %s\n", qPrintable(error));
            return 1;
        }
    }
    std::fprintf(stderr, "%d customers on the server; %d s a run\n", customers, seconds);
    QTemporaryDir work;
    QVector<Run> runs;
    // Every N runs with the even spread first, then with the hot spot, all on the same database;
    // balances and purchases carry over, so each run compares snapshots taken before and after it.
    for (const Spread spread : {Spread::Even, Spread::HotSpot})
        for (int n : counts) {
            Run run;
            run.n = n;
            run.spread = spread;
            QHash<int, double> before, after;
            qint64 storedBefore = 0, storedAfter = 0;
            if (!snapshot(s, &before, &storedBefore, &error)) {
                std::fprintf(stderr, "snapshot: %s\n", qPrintable(error));
                return 1;
            }
            std::fprintf(stderr, "%s, %d workstations...\n", spreadName(spread), n);
            const ServerUse start = serverUse(server.pid());
            QElapsedTimer wall;
            wall.start();
            const auto resultOf = [&](int i) {
                return work.filePath(QStringLiteral("w%1.txt").arg(i));
            };
            // Each worker has the run length plus 120 s to finish before it is killed.
            if (!runAll(
                    n, app.applicationFilePath(),
                    [&](int i) {
                        return QStringList{QStringLiteral("--worker"),
                                           QString::number(i),
                                           spread == Spread::HotSpot ? QStringLiteral("hot")
                                                                     : QStringLiteral("even"),
                                           QString::number(seconds),
                                           QString::number(customers),
                                           s.host,
                                           s.database,
                                           s.user,
                                           s.password,
                                           resultOf(i)};
                    },
                    {}, (seconds + 120) * 1000, &error)) {
                std::fprintf(stderr, "workers: %s\n", qPrintable(error));
                return 1;
            }
            // Wall time includes starting and ending the processes, and the rate is computed over
            // it.
            run.seconds = ms(wall) / 1000;
            const ServerUse end = serverUse(server.pid());
            run.server = end;
            run.serverCpu = end.cpuSeconds - start.cpuSeconds;
            QVector<WorkerResult> results(n);
            QHash<int, double> expected;
            // Each customer's expected gain is the sum of the points from all workers.
            for (int i = 0; i < n; ++i) {
                if (!readResult(resultOf(i), &results[i])) {
                    std::fprintf(stderr, "worker %d wrote no result\n", i);
                    return 1;
                }
                const WorkerResult &r = results.at(i);
                run.confirmed += r.confirmed;
                run.gaveUp += r.gaveUp;
                run.errors += r.errors;
                if (run.firstError.isEmpty())
                    run.firstError = r.firstError;
                run.lookupMs += r.lookupMs;
                run.purchaseMs += r.purchaseMs;
                for (auto it = r.points.cbegin(); it != r.points.cend(); ++it)
                    expected[it.key()] += it.value();
            }
            if (!snapshot(s, &after, &storedAfter, &error)) {
                std::fprintf(stderr, "snapshot: %s\n", qPrintable(error));
                return 1;
            }
            // Every customer in the table is checked; customers with no purchases must not change,
            // and a gap over half a cent counts as wrong.
            int wrong = 0;
            for (auto it = after.cbegin(); it != after.cend(); ++it)
                if (std::abs(it.value() - before.value(it.key()) - expected.value(it.key())) >
                    0.005)
                    ++wrong;
            const qint64 stored = storedAfter - storedBefore;
            run.exact = wrong == 0 && stored == run.confirmed;
            run.check = QStringLiteral("%1 stored of %2 confirmed; %3 balances off")
                            .arg(stored)
                            .arg(run.confirmed)
                            .arg(wrong);

            // The engine alone: the same calls by as many isql-fb clients.
            QElapsedTimer isqlWall;
            isqlWall.start();
            // Each client prints to a file: a pipe left unread would hold it.
            std::vector<std::unique_ptr<QProcess>> clients;
            const auto outputOf = [&](int i) {
                return work.filePath(QStringLiteral("isql%1.txt").arg(i));
            };
            // Each script is written first, so that the clients start together.
            for (int i = 0; i < n; ++i) {
                QFile script(work.filePath(QStringLiteral("isql%1.sql").arg(i)));
                if (!script.open(QIODevice::WriteOnly) ||
                    script.write(isqlScript(s, results.at(i))) < 0) {
                    std::fprintf(stderr, "isql script: %s\n", qPrintable(script.errorString()));
                    return 1;
                }
            }
            // Restarting the timer here leaves writing the scripts out of isql-fb's time.
            isqlWall.start();
            for (int i = 0; i < n; ++i) {
                auto p = std::make_unique<QProcess>();
                p->setProcessChannelMode(QProcess::MergedChannels);
                p->setStandardOutputFile(outputOf(i));
                p->start(QStringLiteral("isql-fb"),
                         {QStringLiteral("-q"), QStringLiteral("-i"),
                          work.filePath(QStringLiteral("isql%1.sql").arg(i))});
                clients.push_back(std::move(p));
            }
            for (int i = 0; i < n; ++i) {
                QProcess &p = *clients.at(i);
                // No timeout: a client that hangs holds up the benchmark.
                p.waitForFinished(-1);
                QFile out(outputOf(i));
                const QByteArray text =
                    out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
                // isql-fb's calls count as the worker's confirmed purchases, whether or not they
                // succeed; each "Statement failed" in a client's output counts as one error.
                run.isqlCalls += results.at(i).confirmed;
                run.isqlErrors += int(text.count("Statement failed"));
            }
            run.isqlSeconds = ms(isqlWall) / 1000;
            runs << run;
            std::fprintf(stderr, "  %d purchases, %s\n", run.confirmed, qPrintable(run.check));
        }

    std::printf("\nbench_load: %d customers, %d s a run, each workstation a process of its own "
                "looking a card up and confirming a purchase through the quick entry's code "
                "without pause; hot spot: a quarter of the purchases on %d customers. isql-fb: as "
                "many clients making the same calls (lookup, procedure, commit) in the same "
                "numbers; its rate is calls over the time until the last client ended. Server "
                "CPU: seconds of the server process during the run, as a share of the run's "
                "time; memory: its resident and peak MB after the run.\n\n",
                customers, seconds, HotCustomers);
    // The results print as a Markdown table, one row per run.
    std::printf("| Spread | N | purchases/s | lookup p50/p95/p99 ms | purchase p50/p95/p99 ms | "
                "gave up | errors | server CPU | server MB (peak) | isql-fb purchases/s | "
                "isql-fb errors | ratio | exact |\n"
                "|---|---:|---:|---|---|---:|---:|---:|---:|---:|---:|---:|---|\n");
    for (const Run &r : runs) {
        const double rate = r.confirmed / r.seconds;
        // isql-fb's rate is 0 when its time is 0, and the ratio is then 0 as well.
        const double isqlRate = r.isqlSeconds > 0 ? r.isqlCalls / r.isqlSeconds : 0;
        std::printf(
            "| %s | %d | %.0f | %s / %s / %s | %s / %s / %s | %d | %d | %.0f%% | %ld (%ld) | "
            "%.0f | %d | %.2f | %s |\n",
            spreadName(r.spread), r.n, rate, qPrintable(fmt(percentile(r.lookupMs, 0.5))),
            qPrintable(fmt(percentile(r.lookupMs, 0.95))),
            qPrintable(fmt(percentile(r.lookupMs, 0.99))),
            qPrintable(fmt(percentile(r.purchaseMs, 0.5))),
            qPrintable(fmt(percentile(r.purchaseMs, 0.95))),
            qPrintable(fmt(percentile(r.purchaseMs, 0.99))), r.gaveUp, r.errors,
            100 * r.serverCpu / r.seconds, r.server.rssMb, r.server.peakMb, isqlRate, r.isqlErrors,
            isqlRate > 0 ? rate / isqlRate : 0.0, r.exact ? "yes" : qPrintable(r.check));
    }
    // The goals, per spread: p99 at 50 workstations against one, throughput against the
    // engine at 50, nothing lost or doubled anywhere.
    bool allExact = true;
    for (const Run &r : runs)
        allExact = allExact && r.exact;
    std::printf("\nNothing lost or doubled at any N: %s\n", allExact ? "met" : "MISSED");
    // Each spread is judged only when both N = 1 and N = 50 were run; for example, 12 ms over 5 ms
    // gives 2.4, which meets the limit of 3. The 0.01 ms floor keeps a zero p99 at N = 1 from
    // dividing by zero.
    for (const Spread spread : {Spread::Even, Spread::HotSpot}) {
        const Run *one = nullptr, *fifty = nullptr;
        for (const Run &r : runs)
            if (r.spread == spread && r.n == 1)
                one = &r;
            else if (r.spread == spread && r.n == 50)
                fifty = &r;
        if (!one || !fifty)
            continue;
        const double p99 =
            percentile(fifty->purchaseMs, 0.99) / std::max(0.01, percentile(one->purchaseMs, 0.99));
        const double isqlRate = fifty->isqlSeconds > 0 ? fifty->isqlCalls / fifty->isqlSeconds : 0;
        const double through = isqlRate > 0 ? (fifty->confirmed / fifty->seconds) / isqlRate : 0;
        std::printf("%s: purchase p99 at 50 / at 1 = %.2f (<= 3: %s); throughput at 50 / isql-fb "
                    "= %.2f (>= 0.8: %s); gave up at 50: %d\n",
                    spreadName(spread), p99, p99 <= 3 ? "met" : "MISSED", through,
                    through >= 0.8 ? "met" : "MISSED", fifty->gaveUp);
    }
    for (const Run &r : runs)
        if (!r.firstError.isEmpty())
            std::printf("first error (%s, %d): %s\n", spreadName(r.spread), r.n,
                        qPrintable(r.firstError));
    // Exit 1 when any run lost or doubled a purchase.
    return allExact ? 0 : 1;
}
