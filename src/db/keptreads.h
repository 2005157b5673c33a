#pragma once

#include "db/database.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <functional>

namespace Db {

// Reads that a workstation far from the server repeats while the user works (lookups,
// the lists a window opens with): they run in one read-only read-committed transaction
// kept per connection, each statement prepared once and reused, so a read costs its
// execute and fetch only. Each read sees what other workstations committed before it
// began. The transaction starts with the first read (nothing at start-up or login).
// A read-only read-committed transaction holds back no garbage collection (Firebird 3).
namespace KeptReads {

// The rows of sql (at most max, all when max < 0), as QSqlQuery would give them; false
// with the database's message (a connection lost is reported as Db::message does).
bool select(QSqlDatabase db, const QString &sql, const QVariantList &binds,
            QVector<QSqlRecord> *rows, QString *error, int max = -1);
// The same row by row, without holding them: visit returns false to stop reading.
bool each(QSqlDatabase db, const QString &sql, const QVariantList &binds,
          const std::function<bool(const QSqlRecord &)> &visit, QString *error);
// The one row sql can give (a key, FIRST 1, an aggregate), read in a single exchange;
// found false when there is none.
bool row(QSqlDatabase db, const QString &sql, const QVariantList &binds, QSqlRecord *out,
         bool *found, QString *error);
// The columns sql gives, empty, without running it.
bool shape(QSqlDatabase db, const QString &sql, QSqlRecord *out, QString *error);
// Ends the kept transaction and frees the statements of the connection: before the
// connection closes (a connection with a transaction still open cannot close). The same
// as the connection's Session::releaseKeptReads().
void release(const QString &connectionName);

} // namespace KeptReads

// A unit of work that is one stored procedure: its own transaction, the statement prepared
// once per connection (the kept reads' statements), so it costs the start, the execution
// and the commit. The rules of Db::transaction hold: an update conflict or a key
// violation runs it again, a lock wait gives up after the limit, a failure rolls back.
// check gets the procedure's output row (empty when it gives none) and returns false,
// with the error set, to roll back.
bool procedure(QSqlDatabase db, const QString &sql, const QVariantList &binds,
               const std::function<bool(const QSqlRecord &row, QString &error)> &check,
               QString *error, LockLimit limit = WithLockLimit);
// The same, with the failure's kind (a row held by another workstation is worded by the caller).
bool procedure(QSqlDatabase db, const QString &sql, const QVariantList &binds,
               const std::function<bool(const QSqlRecord &row, QString &error)> &check,
               Error *error, LockLimit limit = WithLockLimit);

} // namespace Db
