#pragma once

#include <QElapsedTimer>
#include <QVector>

// The small measures every benchmark prints.
namespace Bench {

// Milliseconds since the timer started.
double ms(const QElapsedTimer &t);
// The process's peak resident memory, in MB.
long peakMb();
// The middle one of the times.
double median(QVector<double> v);

} // namespace Bench
