#include "domain/points/serveraway.h"

#include "db/database.h"
#include "db/lockwatch.h"

namespace Offline {

bool serverAway(const QString &error) {
    // The database layer gives these texts today: a lost attachment becomes its own
    // message, a refused one keeps the client library's words.
    if (error == Db::ConnectionLostMessage || error == Db::LockTimeoutMessage)
        return true;
    if (Db::isConnectionLost(error))
        return true;
    // A connection that could not be opened again since it was lost.
    if (error == QStringLiteral("A conexão com o banco de dados não está aberta."))
        return true;
    const QString t = error.toLower();
    for (const char *sign : {"failed to establish a connection", "connection refused",
                             "connection reset", "network error", "broken pipe"})
        if (t.contains(QLatin1String(sign)))
            return true;
    return false;
}

} // namespace Offline
