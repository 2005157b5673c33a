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

} // namespace Db
