#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QVector>

class DelayProxy;

// The small measures every benchmark prints.
namespace Bench {

// Milliseconds since the timer started.
double ms(const QElapsedTimer &t);
// The process's peak resident memory, in MB.
long peakMb();
// The middle one of the times.
double median(QVector<double> v);

// isql-fb running script through the proxy: its wall time and the requests the proxy saw.
// database "host/port:path", empty: isql-fb started without a connection. False (with
// isql-fb's complaint on stderr) when it did not finish or complained.
bool isqlRun(const QString &database, const QString &user, const QString &password,
             const QString &script, DelayProxy &proxy, double *elapsed, int *requests,
             int timeoutMs = 120000);

} // namespace Bench
