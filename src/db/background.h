#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

class QObject;
class QThread;

namespace Db {

// Runs work on a thread of its own with a connection of its own, a copy of source's (a
// connection belongs to the thread that opened it), so that a window stays usable while
// a long statement runs; then done(ok, error) on receiver's thread, unless receiver is
// gone by then. work returns false with its message; a connection that does not open
// gives false with the database's. The thread returned is started: the caller waits for
// it and deletes it before it goes.
QThread *runInBackground(const QSqlDatabase &source, QObject *receiver,
                         std::function<bool(QSqlDatabase db, QString *error)> work,
                         std::function<void(bool ok, const QString &error)> done);

// The reads a window must not wait for (lookups while the user types, a large count) run
// on the source connection's background reader: one thread with a connection of its own,
// a copy of source's, attached by the first read and kept (with its kept reads) until
// source closes (Db::close) or the program ends, so only the first read pays for
// attaching; the reader is the source connection's session's. Reads run one at a time in the order
// posted; one still waiting when another of the same purpose is posted is dropped unrun. work gets
// the reader's connection and leaves its result in plain values (never in objects of the window's
// thread); done(ok, error) then runs on the main thread, unless receiver (of the main thread) is
// gone. Called from the main thread.
void readInBackground(const QSqlDatabase &source, const QString &purpose, QObject *receiver,
                      std::function<bool(QSqlDatabase db, QString *error)> work,
                      std::function<void(bool ok, const QString &error)> done);
// Stops the background reader of a connection, if it has one: reads still waiting are
// dropped, a running one is cancelled, and its connection closes. The program's end stops
// every reader.
void stopBackgroundReader(const QString &sourceName);

} // namespace Db
