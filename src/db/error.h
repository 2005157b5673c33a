#pragma once

#include <QString>
#include <ibase.h>

class QSqlError;

namespace Db {

// A database failure by what it is, read from the engine's own codes (the status vector,
// or the SQLCODE Qt's driver gives as nativeErrorCode()), never from its message text.
// Callers decide on the kind (run again, connect again) and word it for the user by what
// they were doing; text is the engine's message, for the log and for kinds nobody acts on.
struct Error {
    enum class Kind {
        None,           // no failure
        Other,          // a failure the program does not tell apart
        ConnectionLost, // no attachment: the server restarted or does not answer, network cut
        LockTimeout,    // the statement still ran at the lock-wait limit and was cancelled:
                        // a row held by another workstation, or a server that does not answer
        LockConflict,   // the engine refused a row another transaction holds
        KeyViolation,   // a primary or unique key refused a value already in use
        UpdateConflict, // the row was changed by a transaction this one cannot see (deadlock)
        Overflow,       // a number out of its column's range (or text past its width)
        InUse,          // the database file is open in another program on this machine
        Cancelled,      // the statement was cancelled (a reader stopping)
    };

    Kind kind = Kind::None;
    long code = 0; // the engine's code: a status vector's first, or the SQLCODE
    QString text;

    bool failed() const { return kind != Kind::None; }
    // Held by another workstation: the lock-wait limit passed or the engine said so.
    bool held() const { return kind == Kind::LockTimeout || kind == Kind::LockConflict; }

    // A failure of a given kind with its text.
    static Error of(Kind kind, const QString &text, long code = 0) { return {kind, code, text}; }
};

// The kind of a failure Qt's driver reports. The SQLCODE cannot tell a lost attachment
// from a file in use when opening: Db::open asks the engine itself then.
Error errorOf(const QSqlError &e);
// The kind of a failure from the engine's status vector.
Error errorOf(const ISC_STATUS *status);

// The kind's name for logs and test output.
const char *kindName(Error::Kind kind);

} // namespace Db
