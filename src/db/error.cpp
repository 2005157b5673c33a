#include "db/error.h"

#include "db/clientstatus.h"

#include <QSqlError>
#include <iberror.h>

namespace Db {

namespace {
Error::Kind kindOfCode(ISC_STATUS code) {
    switch (code) {
    case isc_network_error:
    case isc_net_connect_err:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_conn_lost:
    case isc_att_shutdown:
    case isc_shutdown:
        return Error::Kind::ConnectionLost;
    case isc_lock_conflict:
    case isc_lock_timeout:
        return Error::Kind::LockConflict;
    case isc_unique_key_violation:
    case isc_no_dup:
        return Error::Kind::KeyViolation;
    case isc_deadlock:
    case isc_update_conflict:
        return Error::Kind::UpdateConflict;
    case isc_arith_except:
    case isc_numeric_out_of_range:
    case isc_string_truncation:
        return Error::Kind::Overflow;
    case isc_already_opened:
    case isc_instance_conflict:
        return Error::Kind::InUse;
    case isc_cancelled:
        return Error::Kind::Cancelled;
    }
    return Error::Kind::Other;
}
} // namespace

Error errorOf(const ISC_STATUS *status) {
    if (!status || status[0] != isc_arg_gds || status[1] == 0)
        return {};
    Error e{Error::Kind::Other, long(status[1]), statusText(status)};
    // The first code that names a kind: a lock conflict comes after a general one
    // ("deadlock", "lock conflict"), a file in use after the I/O error of its lock.
    for (const ISC_STATUS *p = status; *p != isc_arg_end;) {
        const ISC_STATUS arg = *p++;
        const ISC_STATUS value = *p++;
        if (arg == isc_arg_cstring)
            ++p; // a length, then the text
        if (arg != isc_arg_gds)
            continue;
        const Error::Kind k = kindOfCode(value);
        if (k == Error::Kind::Other)
            continue;
        // A lock conflict reported under "deadlock" is one.
        if (e.kind == Error::Kind::UpdateConflict && k != Error::Kind::LockConflict)
            continue;
        e.kind = k;
        if (k != Error::Kind::UpdateConflict)
            break;
    }
    return e;
}

Error errorOf(const QSqlError &e) {
    if (e.type() == QSqlError::NoError)
        return {};
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    bool numeric = false;
    const long sqlcode = e.nativeErrorCode().toLong(&numeric);
    Error::Kind kind = Error::Kind::Other;
    if (numeric) {
        switch (sqlcode) {
        case -803:
            kind = Error::Kind::KeyViolation;
            break;
        case -913:
            kind = Error::Kind::UpdateConflict;
            break;
        case -802:
            kind = Error::Kind::Overflow;
            break;
        case -902:
            // On an open attachment: the engine can no longer reach it. When opening, it
            // may also be a file in use or missing, which only the status vector tells.
            if (e.type() != QSqlError::ConnectionError)
                kind = Error::Kind::ConnectionLost;
            break;
        }
    }
    return {kind, sqlcode, text};
}

const char *kindName(Error::Kind kind) {
    switch (kind) {
    case Error::Kind::None:
        return "none";
    case Error::Kind::Other:
        return "other";
    case Error::Kind::ConnectionLost:
        return "connection lost";
    case Error::Kind::LockTimeout:
        return "lock timeout";
    case Error::Kind::LockConflict:
        return "lock conflict";
    case Error::Kind::KeyViolation:
        return "key violation";
    case Error::Kind::UpdateConflict:
        return "update conflict";
    case Error::Kind::Overflow:
        return "overflow";
    case Error::Kind::InUse:
        return "in use";
    case Error::Kind::Cancelled:
        return "cancelled";
    }
    return "?";
}

} // namespace Db
