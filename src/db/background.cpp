#include "db/background.h"

#include "db/clientstatus.h"
#include "db/database.h"
#include "db/keptreads.h"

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

bool isBackgroundConnection(const QString &name) {
    return name.startsWith(OneShotPrefix) || name.startsWith(ReaderPrefix);
}

QThread *runInBackground(const QSqlDatabase &source, QObject *receiver,
                         std::function<bool(QSqlDatabase db, QString *error)> work,
                         std::function<void(bool ok, const QString &error)> done) {
    const QString from = source.connectionName();
    QThread *thread =
        QThread::create([from, receiver, work = std::move(work), done = std::move(done)] {
            const QString name = OneShotPrefix + QUuid::createUuid().toString();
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

namespace {

struct Job {
    QString purpose;
    QPointer<QObject> receiver;
    std::function<bool(QSqlDatabase, QString *)> work;
    std::function<void(bool, const QString &)> done;
};

// One source connection's reader.
class Reader {
  public:
    explicit Reader(QString source)
        : m_source(std::move(source)),
          m_name(ReaderPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

    void post(Job job) {
        QMutexLocker lock(&m_mutex);
        for (auto it = m_jobs.begin(); it != m_jobs.end();)
            it = it->purpose == job.purpose ? m_jobs.erase(it) : it + 1;
        m_jobs.push_back(std::move(job));
        if (!m_thread) {
            m_thread.reset(QThread::create([this] { run(); }));
            m_thread->start();
        }
        m_wake.wakeOne();
    }

    void stop() {
        {
            QMutexLocker lock(&m_mutex);
            m_stopping = true;
            m_jobs.clear();
            // A long read (a count of a million rows) ends at once instead of holding the
            // close.
            if (m_running && m_handle) {
                ISC_STATUS_ARRAY status;
                fb_cancel_operation(status, &m_handle, fb_cancel_raise);
            }
            m_wake.wakeAll();
        }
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
                while (!m_stopping && m_jobs.empty())
                    m_wake.wait(&m_mutex);
                if (m_stopping)
                    break;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
                m_running = true;
            }
            QString error;
            const bool ok = openOnce(&error) && job.work(db(), &error);
            if (!ok && isConnectionLost(error))
                closeConnection(); // the next read attaches again
            {
                QMutexLocker lock(&m_mutex);
                m_running = false;
                if (m_stopping)
                    break;
            }
            deliver(std::move(job), ok, error);
        }
        closeConnection();
    }

    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

    bool openOnce(QString *error) {
        if (QSqlDatabase::contains(m_name) && db().isOpen())
            return true;
        if (!QSqlDatabase::contains(m_name))
            QSqlDatabase::cloneDatabase(m_source, m_name);
        QSqlDatabase d = db();
        if (!d.open()) {
            *error = message(d.lastError());
            return false;
        }
        const QVariant h = d.driver()->handle();
        QMutexLocker lock(&m_mutex);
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
        KeptReads::release(m_name);
        db().close();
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
                if (receiver)
                    done(ok, error);
            },
            Qt::QueuedConnection);
    }

    const QString m_source, m_name;
    QMutex m_mutex;
    QWaitCondition m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false, m_running = false;
    isc_db_handle m_handle = 0;
    std::unique_ptr<QThread> m_thread;
};

QMutex readersMutex;
// Never destroyed: readers are stopped by the connection's close or at the program's end.
QHash<QString, std::shared_ptr<Reader>> &readers() {
    static auto *map = new QHash<QString, std::shared_ptr<Reader>>;
    return *map;
}

void stopAll() {
    QHash<QString, std::shared_ptr<Reader>> all;
    {
        QMutexLocker lock(&readersMutex);
        all.swap(readers());
    }
    for (const auto &r : std::as_const(all))
        r->stop();
}

} // namespace

void readInBackground(const QSqlDatabase &source, const QString &purpose, QObject *receiver,
                      std::function<bool(QSqlDatabase db, QString *error)> work,
                      std::function<void(bool ok, const QString &error)> done) {
    std::shared_ptr<Reader> reader;
    {
        QMutexLocker lock(&readersMutex);
        static bool stopAtEnd = false;
        if (!std::exchange(stopAtEnd, true))
            qAddPostRoutine(stopAll);
        std::shared_ptr<Reader> &slot = readers()[source.connectionName()];
        if (!slot)
            slot = std::make_shared<Reader>(source.connectionName());
        reader = slot;
    }
    reader->post(Job{purpose, receiver, std::move(work), std::move(done)});
}

void stopBackgroundReader(const QString &sourceName) {
    std::shared_ptr<Reader> reader;
    {
        QMutexLocker lock(&readersMutex);
        reader = readers().take(sourceName);
    }
    if (reader)
        reader->stop();
}

} // namespace Db
