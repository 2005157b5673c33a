#pragma once

#include <QString>
#include <QVariant>

// One-character flag columns: true when the first character is T, t, Y or y.
namespace Flags {

inline bool isTrue(const QString &v) {
    if (v.isEmpty())
        return false;
    const QChar c = v.at(0);
    return c == u'T' || c == u't' || c == u'Y' || c == u'y';
}
inline bool isTrue(const QVariant &v) {
    return isTrue(v.toString());
}

// Customer status (Clientes.BLOQUEADO): "T" and "S" inactive; "F", "N" and empty active.
inline bool customerInactive(const QString &v) {
    return v == QStringLiteral("T") || v == QStringLiteral("S");
}
inline bool customerInactive(const QVariant &v) {
    return customerInactive(v.toString());
}

} // namespace Flags
