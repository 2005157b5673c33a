/*
 * Runs database work off the GUI thread in two ways. runInBackground starts one thread per call;
 * that thread clones the source connection under a unique name, copies its branch, runs the work
 * and posts done to the receiver. readInBackground instead queues jobs on one BackgroundReader per
 * session, which keeps a single cloned connection and thread across jobs. A new job replaces a
 * waiting job with the same purpose. Reader results go out through the application object and are
 * dropped when the receiver is gone.
 */
#include "db/background.h"

#include "db/clientstatus.h"
#include "db/database.h"
#include "db/keptreads.h"
#include "db/session.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>
#include <QUuid>
#include <QWaitCondition>
#include <deque>
#include <memory>
#include <utility>

namespace Db {

namespace {
const QLatin1String OneShotPrefix("background-"), ReaderPrefix("reader-");
} // namespace

QThread *runInBackground(const QSqlDatabase &source, QObject *receiver,
                         std::function<bool(QSqlDatabase db, QString *error)> work,
                         std::function<void(bool ok, const QString &error)> done) {
    const QString from = source.connectionName();
    const QString branch = Session::of(source).branch().toString();
    QThread *thread =
        QThread::create([from, branch, receiver, work = std::move(work), done = std::move(done)] {
            // A fresh name on every call keeps concurrent threads from sharing a connection name.
            const QString name = OneShotPrefix + QUuid::createUuid().toString();
            QString error;
            bool ok = false;
            {
                // This scope makes the QSqlDatabase copy go away before removeDatabase, which
                // expects no copy of the connection to remain.
                QSqlDatabase db = QSqlDatabase::cloneDatabase(from, name);
                Session::of(db).setBranch(branch);
                if (!db.open())
                    error = message(db);
                else
                    ok = work(db, &error);
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
            // Queued, so done runs on the receiver's thread and only after the work has finished
            // here.
            QMetaObject::invokeMethod(
                receiver, [done, ok, error] { done(ok, error); }, Qt::QueuedConnection);
        });
    thread->start();
    return thread;
}

namespace {

struct Job {
    QString purpose;
    QPointer<QObject> receiver;
    std::function<bool(QSqlDatabase, QString *)> work;
    std::function<void(bool, const QString &)> done;
};

} // namespace

// One source connection's reader, kept by its session.
class BackgroundReader {
  public:
    BackgroundReader(QString source, QString branch)
        : m_source(std::move(source)), m_branch(std::move(branch)),
          m_name(ReaderPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

    void post(Job job) {
        QMutexLocker lock(&m_mutex);
        // A waiting job with the same purpose is dropped. Example: three "count" posts before the
        // thread wakes leave only the last one to run. A job that is already running is not
        // affected.
        for (auto it = m_jobs.begin(); it != m_jobs.end();)
            it = it->purpose == job.purpose ? m_jobs.erase(it) : it + 1;
        m_jobs.push_back(std::move(job));
        // The thread is created on the first post and reused for every later job.
        if (!m_thread) {
            m_thread.reset(QThread::create([this] { run(); }));
            m_thread->start();
        }
        m_wake.wakeOne();
    }

    // Drops the reads waiting and cancels the running one, without waiting for the end.
    void stopSoon() {
        QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_jobs.clear();
        // A long read (a count of a million rows) ends at once instead of holding the
        // close.
        if (m_running && m_handle) {
            ISC_STATUS_ARRAY status;
            // This runs under the mutex, so closeConnection cannot clear m_handle while the cancel
            // is issued.
            fb_cancel_operation(status, &m_handle, fb_cancel_raise);
        }
        m_wake.wakeAll();
    }

    void stop() {
        stopSoon();
        if (m_thread)
            m_thread->wait();
        m_thread.reset();
    }

  private:
    void run() {
        for (;;) {
            Job job;
            {
                QMutexLocker lock(&m_mutex);
                // The thread sleeps until a job arrives or a stop is requested.
                while (!m_stopping && m_jobs.empty())
                    m_wake.wait(&m_mutex);
                if (m_stopping)
                    break;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
                // m_running is set under the lock, so stopSoon cancels only while a job is
                // actually running.
                m_running = true;
            }
            QString error;
            // When opening fails, work is never called and error holds the open message.
            const bool ok = openOnce(&error) && job.work(db(), &error);
            // After a lost session the connection is dropped, so that openOnce clones and attaches
            // again for the next job.
            if (!ok && QSqlDatabase::contains(m_name) && Session::of(db()).lost())
                closeConnection(); // the next read attaches again
            {
                QMutexLocker lock(&m_mutex);
                m_running = false;
                // A stop requested during the job discards its result without delivering it.
                if (m_stopping)
                    break;
            }
            deliver(std::move(job), ok, error);
        }
        closeConnection();
    }

    // Passing false returns the named connection without trying to open it.
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

    bool openOnce(QString *error) {
        if (QSqlDatabase::contains(m_name) && db().isOpen())
            return true;
        // The clone is made only once per name, and it gets this reader's branch. Later calls
        // reopen the same clone.
        if (!QSqlDatabase::contains(m_name))
            Session::of(QSqlDatabase::cloneDatabase(m_source, m_name)).setBranch(m_branch);
        QSqlDatabase d = db();
        if (!d.open()) {
            *error = message(d);
            return false;
        }
        const QVariant h = d.driver()->handle();
        QMutexLocker lock(&m_mutex);
        // When the driver handle is not an isc_db_handle, m_handle stays 0 and stopSoon cannot
        // cancel a running read.
        m_handle = h.canConvert<isc_db_handle>() ? h.value<isc_db_handle>() : 0;
        return true;
    }

    void closeConnection() {
        {
            QMutexLocker lock(&m_mutex);
            m_handle = 0;
        }
        if (!QSqlDatabase::contains(m_name))
            return;
        {
            QSqlDatabase d = db();
            Session::of(d).releaseKeptReads();
            d.close();
        }
        // Removed after the scope above, for the same reason as in runInBackground.
        QSqlDatabase::removeDatabase(m_name);
    }

    static void deliver(Job job, bool ok, const QString &error) {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return;
        // Through the application object, which outlives every window: the receiver may
        // be deleted on its thread while this one posts.
        QMetaObject::invokeMethod(
            app,
            [receiver = job.receiver, done = std::move(job.done), ok, error] {
                // The receiver is checked on the application's thread, just before done would run.
                if (receiver)
                    done(ok, error);
            },
            Qt::QueuedConnection);
    }

    const QString m_source, m_branch, m_name;
    QMutex m_mutex;
    QWaitCondition m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false, m_running = false;
    isc_db_handle m_handle = 0;
    std::unique_ptr<QThread> m_thread;
};

// The reader is created on first use. The weak_ptr lets the shutdown handler stop it without
// keeping it alive.
std::shared_ptr<BackgroundReader> Session::reader() {
    QMutexLocker lock(&m_mutex);
    if (!m_reader) {
        m_reader = std::make_shared<BackgroundReader>(m_name, m_branch);
        // A reader still running when the program ends stops with it.
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QObject::destroyed,
                             [r = std::weak_ptr<BackgroundReader>(m_reader)] {
                                 if (const auto reader = r.lock())
                                     reader->stop();
                             });
    }
    return m_reader;
}

void Session::stopReader() {
    std::shared_ptr<BackgroundReader> reader;
    {
        QMutexLocker lock(&m_mutex);
        // The reader is swapped out under the lock and stopped outside it, so waiting for its
        // thread never holds the session mutex.
        reader.swap(m_reader);
    }
    if (reader)
        reader->stop();
}

void Session::leaveReader(std::shared_ptr<BackgroundReader> reader) {
    // The reader is asked to stop at once without waiting for it. The connected handler keeps a
    // shared copy until the application object goes, then waits for its thread.
    reader->stopSoon();
    if (QCoreApplication *app = QCoreApplication::instance())
        QObject::connect(app, &QObject::destroyed, [reader] { reader->stop(); });
}

void readInBackground(const QSqlDatabase &source, const QString &purpose, QObject *receiver,
                      std::function<bool(QSqlDatabase db, QString *error)> work,
                      std::function<void(bool ok, const QString &error)> done) {
    // reader() creates the session's reader if none exists yet.
    Session::of(source).reader()->post(Job{purpose, receiver, std::move(work), std::move(done)});
}

void stopBackgroundReader(const QString &sourceName) {
    // Only a registered connection is looked up, and it is not opened. An unknown name does
    // nothing.
    if (QSqlDatabase::contains(sourceName))
        Session::of(QSqlDatabase::database(sourceName, false)).stopReader();
}

} // namespace Db
