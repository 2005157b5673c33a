#pragma once

#include <QString>
#include <QtGlobal>
#include <cmath>

// Points and balances are stored as doubles, and sums of decimal fractions drift in
// binary: a hundred purchases of 0,10 add up to 9,99999999999998. Two figures closer
// than Tolerance (far below the 0,01 the screens show) are the same figure, in every
// comparison the program makes, in C++ and in SQL alike.
namespace Points {

inline constexpr double Tolerance = 0.000001;

// The balance pays for the cost (an equal balance does).
inline bool covers(double balance, double cost) {
    return balance >= cost - Tolerance;
}

// The same rule as an SQL condition on a column or expression, the cost bound as the
// one parameter: "PONTOS >= ? - 0.000001".
inline QString sqlCovers(const QString &balanceExpr) {
    return balanceExpr + QStringLiteral(" >= ? - 0.000001");
}

// The whole points of a balance, truncated toward zero (9,99999999999998 counts as 10).
inline qint64 whole(double balance) {
    return qint64(std::trunc(balance + (balance < 0 ? -Tolerance : Tolerance)));
}

} // namespace Points
