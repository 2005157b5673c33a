#include "db/background.h"

#include "db/database.h"

#include <QMetaObject>
#include <QObject>
#include <QSqlError>
#include <QThread>
#include <QUuid>

namespace Db {

QThread *runInBackground(const QSqlDatabase &source, QObject *receiver,
                         std::function<bool(QSqlDatabase db, QString *error)> work,
                         std::function<void(bool ok, const QString &error)> done) {
    const QString from = source.connectionName();
    QThread *thread =
        QThread::create([from, receiver, work = std::move(work), done = std::move(done)] {
            const QString name = QStringLiteral("background-") + QUuid::createUuid().toString();
            QString error;
            bool ok = false;
            {
                QSqlDatabase db = QSqlDatabase::cloneDatabase(from, name);
                if (!db.open())
                    error = message(db.lastError());
                else
                    ok = work(db, &error);
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
            QMetaObject::invokeMethod(
                receiver, [done, ok, error] { done(ok, error); }, Qt::QueuedConnection);
        });
    thread->start();
    return thread;
}

} // namespace Db
