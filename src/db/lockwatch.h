#pragma once

#include <QSqlDatabase>
#include <QString>

namespace Db {

// How long a unit of work may wait for rows another workstation holds, in milliseconds
// (0: without limit). Firebird's transactions wait for a locked row until its holder
// ends; a holder whose workstation died mid-write would freeze this one on that row.
int lockWaitLimit();
void setLockWaitLimit(int ms);

// Watches the statements run on db while it lives: when they are still running after
// the limit, the running statement is cancelled (it then fails, and the unit of work
// rolls back). Only for short units of work; bulk work runs without one.
class LockWatch {
  public:
    LockWatch(QSqlDatabase db, int ms);
    ~LockWatch() { end(); }
    LockWatch(const LockWatch &) = delete;
    LockWatch &operator=(const LockWatch &) = delete;

    // Stops watching; a cancel that arrived as the work ended is taken back here, so it
    // never hits a later statement. Idempotent.
    void end();
    // The limit passed and the running statement was cancelled.
    bool expired() const { return m_expired; }

  private:
    quint64 m_id = 0;
    unsigned m_handle = 0;
    bool m_expired = false;
};

// How long after the lock-wait limit a call on a server may still not have returned: the
// cancel sent at the limit reaches a live server in a round trip.
constexpr int LinkGraceMs = 2000;
// The lock-wait limit and that grace (0: without limit).
int linkWaitLimit();

class Session;

// A transaction the client library could not roll back (after a cancelled wait, its
// handle may be gone on this side while the server still holds it open) keeps its rows
// until its connection ends: the connection is ended here, so the server rolls it back
// and frees them, and the next unit of work opens it again.
void endAttachment(QSqlDatabase db);

// Watches a unit of work on a connection to a server over the network: when it is still
// in a call after ms, the link has stopped carrying anything (a lost answer, a cut that
// sends no reset) and the client side of the connection is closed; the call then fails
// as a lost connection, and the session is marked lost. The embedded engine is never
// watched, and nothing is unless links are watched in this process (a workstation whose
// counter goes on without the server): on a live server loaded to its limit, a lock
// wait's cancel can come through later than the grace, and without a counter to keep the
// purchase that wait is better left to end than turned into a lost connection.
void setWatchLinks(bool on);
class LinkWatch {
  public:
    LinkWatch(QSqlDatabase db, int ms);
    ~LinkWatch() { end(); }
    LinkWatch(const LinkWatch &) = delete;
    LinkWatch &operator=(const LinkWatch &) = delete;

    void end();
    bool fired() const { return m_fired; }

  private:
    quint64 m_id = 0;
    Session *m_session = nullptr;
    bool m_fired = false;
};

} // namespace Db
