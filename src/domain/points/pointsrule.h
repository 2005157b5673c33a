#pragma once

#include <QString>

// The points a purchase by value earns: its value ÷ the reais per point of the settings.
// The counter's quick entry and a customer's purchases screen are meant to differ in how
// they round, and in nothing else: both variants stand here, side by side.
namespace PointsRule {

// Quick entry: rounded to two decimals, halves away from zero; the rounded figure is the
// one shown, stored and added to the balances (25,00 at 2,00 → 12,5; 10,00 at 3,00 → 3,33).
double quickEntry(double value, double reaisPerPoint);
// Purchases screen: the quotient as it is, not rounded; its lists show two decimals
// (10,00 at 3,00 → 3,3333…, shown 3,33).
double purchasesScreen(double value, double reaisPerPoint);

// Points are earned only while a real is worth something: reais per point above zero.
bool configured(double reaisPerPoint);
// What a window says when it is not.
extern const QString NotConfiguredMessage;

} // namespace PointsRule
