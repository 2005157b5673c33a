#pragma once

#include "db/error.h"

#include <QSqlDatabase>
#include <QString>

namespace Offline {

// Whether a failure means that the server cannot be reached now (a connection lost or
// refused, or no answer within the lock-wait time), as opposed to the server refusing
// what was asked. The one place that decides it: the counter keeps purchases at the
// workstation on it, and every other write refuses on it.
bool serverAway(const Db::Error &e);
// The same for the last failure on db's connection (a connection lost, or one that could
// not be opened again since, is away whatever failed last).
bool serverAway(QSqlDatabase db);

// What a write that needs the server says while the server is away.
inline const QString NeedsServerMessage =
    QStringLiteral("Sem conexão com o servidor: esta operação precisa do servidor. As compras "
                   "continuam no Lançamento rápido.");

} // namespace Offline
