/*
 * Small helpers shared by the benchmarks: millisecond timing, peak memory, a median, and running
 * an isql-fb script through a DelayProxy. isqlRun resets the proxy's request counter just before
 * starting isql-fb, so the count it returns covers only that one script run.
 */
#include "benchsupport.h"

#include "delayproxy.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace Bench {

double ms(const QElapsedTimer &t) {
    return double(t.nsecsElapsed()) / 1e6;
}

long peakMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // On Linux ru_maxrss is in KiB, so the division gives MiB, truncated.
    return u.ru_maxrss / 1024;
}

// Sorts a copy; with an even count it takes the upper of the two middle values, e.g. 4 times give
// the third smallest. It needs at least one value.
double median(QVector<double> v) {
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

bool isqlRun(const QString &database, const QString &user, const QString &password,
             const QString &script, DelayProxy &proxy, double *elapsed, int *requests,
             int timeoutMs) {
    // The script file lives in a temporary folder that is removed when dir goes out of scope,
    // after isql-fb has finished or timed out.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("action.sql")));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(script.toUtf8());
    f.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The account goes through the environment, not the command line others can list.
    env.insert(QStringLiteral("ISC_USER"), user);
    env.insert(QStringLiteral("ISC_PASSWORD"), password);
    p.setProcessEnvironment(env);
    // Query output is discarded; only stderr is kept for the check below.
    p.setStandardOutputFile(QProcess::nullDevice());
    QStringList args{QStringLiteral("-q"), QStringLiteral("-i"), f.fileName()};
    if (!database.isEmpty())
        args << database;
    // Reset right before the start so that requests left over from earlier runs are not counted.
    proxy.resetRequests();
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("isql-fb"), args);
    // The elapsed time includes starting isql-fb, not just the statements it runs.
    const bool finished = p.waitForFinished(timeoutMs);
    *elapsed = ms(t);
    *requests = proxy.requests();
    const QByteArray err = p.readAllStandardError();
    // Without a database, stderr output is not treated as failure; a timeout always is.
    if (!finished || (!database.isEmpty() && !err.isEmpty())) {
        std::fprintf(stderr, "isql-fb: %s\n", err.constData());
        return false;
    }
    return true;
}

} // namespace Bench
