#include "domain/points/pointsrule.h"

#include <cmath>

namespace PointsRule {

const QString NotConfiguredMessage =
    QStringLiteral("O valor em reais de um ponto não está configurado (deve ser maior que zero). "
                   "Ajuste em Configurações do Sistema.");

double quickEntry(double value, double reaisPerPoint) {
    const double q = value / reaisPerPoint;
    // Scaled by 100 and nudged by a relative epsilon so that decimal halves such as
    // 1,005 (held in binary as 1,00499...) round away from zero as written.
    const double scaled = q * 100.0;
    const double nudge = std::fabs(scaled) * 1e-12;
    return std::round(scaled + std::copysign(nudge, scaled)) / 100.0;
}

double purchasesScreen(double value, double reaisPerPoint) {
    return value / reaisPerPoint;
}

bool configured(double reaisPerPoint) {
    return reaisPerPoint > 0;
}

} // namespace PointsRule
