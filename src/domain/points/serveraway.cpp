/*
 * Judges whether the server is unreachable: from a failure's kind (connection lost, lock timeout),
 * or from a connection that is invalid, closed or lost.
 */
#include "domain/points/serveraway.h"

#include "db/session.h"

namespace Offline {

bool serverAway(const Db::Error &e) {
    return e.kind == Db::Error::Kind::ConnectionLost || e.kind == Db::Error::Kind::LockTimeout;
}

bool serverAway(QSqlDatabase db) {
    if (!db.isValid() || !db.isOpen())
        return true;
    const Db::Session &s = Db::Session::of(db);
    return s.lost() || serverAway(s.lastFailure());
}

} // namespace Offline
