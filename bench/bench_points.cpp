// Points on a large base: the quick entry's confirm (search by card + confirm), the
// status update and the cancelling of points of all customers.
// Usage: bench_points [CUSTOMERS [PURCHASES [CONFIRMS]]]  (default 100000 1000000 300)
// LUMIVAR_BENCH_CACHE=<folder> keeps the generated database between runs.
#include "benchsupport.h"
#include "domain/points/pointsmaintenance.h"
#include "domain/points/pointsrule.h"
#include "domain/points/purchaseentry.h"
#include "generator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {
using Bench::ms;
using Bench::peakMb;

// Sorted copy; the value at the fraction q of the way (nearest rank).
double quantile(QVector<double> v, double q) {
    // The vector arrives by value, so sorting it here leaves the caller's order of samples
    // untouched.
    std::sort(v.begin(), v.end());
    // Nearest rank: index = round(q·n) − 1, clamped into the vector; with 300 samples the median
    // takes index 149 (0.5·300 + 0.5 = 150.5, truncated to 150, minus 1), and p95 takes index 284.
    const int i = std::clamp(int(q * double(v.size()) + 0.5) - 1, 0, int(v.size()) - 1);
    return v.at(i);
}

// The verdict follows the median: "MISSED" when it is not below the target, "met" when even the
// worst sample is below, otherwise "met (median)"; for example, a median of 40 ms and a worst of
// 60 ms against 50 ms prints "met (median)".
void summary(const char *label, const QVector<double> &times, double targetMs) {
    const double worst = *std::max_element(times.begin(), times.end());
    const double median = quantile(times, 0.5);
    std::printf("%-36s n=%-4lld median %9.2f ms  p95 %9.2f ms  min %9.2f ms  max %9.2f ms  "
                "target %.0f ms: %s\n",
                label, static_cast<long long>(times.size()), median, quantile(times, 0.95),
                *std::min_element(times.begin(), times.end()), worst, targetMs,
                median < targetMs ? (worst < targetMs ? "met" : "met (median)") : "MISSED");
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // lines show up at once in a log
    const int customers = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int purchases = argc > 2 ? std::atoi(argv[2]) : 1000000;
    const int confirms = argc > 3 ? std::atoi(argv[3]) : 300;
    QTemporaryDir dir;
    QString error, note;
    // Builds and fills a fresh database under the temporary folder; the note it returns is printed
    // as the run's first line.
    if (!BenchGenerator::makeFilledInstallation(dir.path(), customers, purchases, &error, &note)) {
        std::fprintf(stderr, "generator: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s\n", qPrintable(note));
    QSqlDatabase db = BenchGenerator::connection().database();

    // Quick entry: the card typed, the customer found, the purchase confirmed; each on a
    // different customer spread over the base.
    PurchaseEntry entry(db);
    QVector<double> findTimes, confirmTimes, totalTimes;
    for (int n = 0; n < confirms; ++n) {
        // code = 1 + (n·104729 + 7) mod customers keeps every code in 1..customers, and the large
        // multiplier scatters consecutive runs: with 100000 customers, n = 0 gives 8 and n = 1
        // gives 4737. qint64 keeps the product from overflowing int.
        const int code = 1 + int((qint64(n) * 104729 + 7) % customers);
        QElapsedTimer t;
        t.start();
        // The timer started just above covers both the find and the confirm; the find's share is
        // read off right after this call.
        const auto found = entry.find(PurchaseEntry::Key::Card, QString::number(code), &error);
        const double findMs = ms(t);
        if (!found) {
            std::fprintf(stderr, "customer %d not found %s\n", code, qPrintable(error));
            return 1;
        }
        PurchaseEntry::Purchase p;
        p.codCliente = code;
        p.codFunc = QStringLiteral("001");
        // Purchase values cycle from 10 to 309, so the points computed from them vary as well.
        p.valor = 10.0 + n % 300;
        p.pontos = PointsRule::quickEntry(p.valor, BenchGenerator::PurchaseReaisPerPoint);
        // Each purchase is dated the day after the generator's last purchase day, so it comes
        // after every generated purchase.
        p.when = QDateTime(BenchGenerator::PurchaseLastDay.addDays(1), QTime(9, 0));
        double balance = 0;
        if (!entry.confirm(p, &balance, &error)) {
            std::fprintf(stderr, "confirm: %s\n", qPrintable(error));
            return 1;
        }
        totalTimes << ms(t);
        findTimes << findMs;
        // The confirm's time is the total less the find, so it also includes building the purchase
        // and computing its points.
        confirmTimes << totalTimes.last() - findMs;
    }
    summary("quick entry: find by card", findTimes, 50);
    summary("quick entry: confirm", confirmTimes, 50);
    summary("quick entry: find + confirm", totalTimes, 50);

    // The maintenance runs visit every customer, as the windows do.
    PointsMaintenance::Customers all;
    // The same timer is restarted for the customer load and for every maintenance run below.
    QElapsedTimer t;
    t.start();
    if (!all.load(db, &error)) {
        std::fprintf(stderr, "customers: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%-36s %9.2f ms (%lld customers)\n", "load the customers of a run", ms(t),
                static_cast<long long>(all.codes.size()));

    // The inactivity limit is derived from the generator's last purchase day, so it stays
    // consistent with the generated data.
    const QDate limit = PointsMaintenance::inactivityLimit(BenchGenerator::PurchaseLastDay, 6);
    QVector<double> status;
    // Each of the three runs works on the rows the previous run left behind.
    for (int run = 0; run < 3; ++run) {
        t.restart();
        if (!PointsMaintenance::updateStatus(db, all, limit, {}, &error)) {
            std::fprintf(stderr, "status update: %s\n", qPrintable(error));
            return 1;
        }
        status << ms(t);
    }
    summary("status update, all customers", status, 20000);

    QVector<double> cancel;
    for (int run = 0; run < 3; ++run) {
        t.restart();
        if (!PointsMaintenance::cancelPoints(db, all, PointsMaintenance::Group::All, {}, &error)) {
            std::fprintf(stderr, "cancel points: %s\n", qPrintable(error));
            return 1;
        }
        cancel << ms(t);
    }
    summary("cancel points, all customers", cancel, 20000);
    std::printf("peak memory: %ld MB\n", peakMb());
    // This copy of the handle is dropped before the shared connection is closed.
    db = QSqlDatabase();
    BenchGenerator::connection().close();
    return 0;
}
