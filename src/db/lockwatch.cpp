#include "db/lockwatch.h"

#include "db/database.h"
#include "db/probe.h"
#include "db/session.h"

#include <QSqlDriver>
#include <QVariant>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ibase.h>
#include <map>
#include <mutex>
#include <thread>

namespace Db {

namespace {
std::atomic<int> limitMs{5000};
std::atomic<bool> watchLinks{false};

using Clock = std::chrono::steady_clock;

// One thread for the whole program: it sleeps until the nearest deadline and cancels
// the statement of a connection whose watch is still on by then.
class Watchdog {
  public:
    static Watchdog &instance() {
        static Watchdog w;
        return w;
    }

    quint64 arm(isc_db_handle handle, Clock::time_point deadline, bool abort) {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        const quint64 id = ++m_next;
        m_watches[id] = {handle, deadline, abort, false};
        m_wake.notify_one();
        return id;
    }

    // Removes a watch; true when it had fired.
    bool disarm(quint64 id) {
        std::lock_guard lock(m_mutex);
        const auto it = m_watches.find(id);
        if (it == m_watches.end())
            return false;
        const bool fired = it->second.fired;
        m_watches.erase(it);
        return fired;
    }

    ~Watchdog() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

  private:
    struct Watch {
        isc_db_handle handle;
        Clock::time_point deadline;
        bool abort; // close the client side instead of cancelling the statement
        bool fired;
    };

    void run() {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            auto next = Clock::time_point::max();
            const auto now = Clock::now();
            for (auto &[id, w] : m_watches) {
                if (w.fired)
                    continue;
                if (w.deadline <= now) {
                    // Under the lock: the watch cannot end (and its connection cannot
                    // move on to other work) while its cancel is on its way.
                    ISC_STATUS_ARRAY status;
                    fb_cancel_operation(status, &w.handle,
                                        w.abort ? fb_cancel_abort : fb_cancel_raise);
                    w.fired = true;
                } else {
                    next = std::min(next, w.deadline);
                }
            }
            if (next == Clock::time_point::max())
                m_wake.wait(lock);
            else
                m_wake.wait_until(lock, next);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<quint64, Watch> m_watches;
    quint64 m_next = 0;
    bool m_stop = false;
    std::thread m_thread;
};
} // namespace

namespace {
// The client library's handle of db's attachment (0: none open).
isc_db_handle attachmentOf(const QSqlDatabase &db) {
    if (!db.isOpen() || !db.driver())
        return 0;
    const QVariant h = db.driver()->handle();
    return h.isValid() && h.canConvert<isc_db_handle>() ? h.value<isc_db_handle>() : 0;
}
} // namespace

void endAttachment(QSqlDatabase db) {
    isc_db_handle handle = attachmentOf(db);
    if (!handle)
        return;
    qCWarning(lcDatabase).noquote() << "transação não desfeita: a conexão" << db.connectionName()
                                    << "é encerrada para liberar o que ela segurava";
    ISC_STATUS_ARRAY status;
    fb_cancel_operation(status, &handle, fb_cancel_abort);
    Session::of(db).markLost();
}

int lockWaitLimit() {
    return limitMs;
}

void setLockWaitLimit(int ms) {
    limitMs = std::max(0, ms);
}

LockWatch::LockWatch(QSqlDatabase db, int ms) {
    if (ms <= 0 || !(m_handle = attachmentOf(db)))
        return;
    m_id = Watchdog::instance().arm(m_handle, Clock::now() + std::chrono::milliseconds(ms), false);
}

void LockWatch::end() {
    if (!m_id)
        return;
    m_expired = Watchdog::instance().disarm(m_id) || m_expired;
    m_id = 0;
    if (m_expired) {
        // A cancel that found no statement running waits for the connection's next
        // call; one harmless call takes it, whichever way the race went.
        ISC_STATUS_ARRAY status;
        isc_db_handle handle = m_handle;
        const char items[] = {isc_info_page_size, isc_info_end};
        char buffer[16];
        isc_database_info(status, &handle, sizeof items, items, sizeof buffer, buffer);
    }
}

int linkWaitLimit() {
    const int lock = lockWaitLimit();
    return lock > 0 ? lock + LinkGraceMs : 0;
}

void setWatchLinks(bool on) {
    watchLinks = on;
}

LinkWatch::LinkWatch(QSqlDatabase db, int ms) {
    const isc_db_handle handle = watchLinks && ms > 0 && isRemote(db) ? attachmentOf(db) : 0;
    if (!handle)
        return;
    m_session = &Session::of(db);
    m_id = Watchdog::instance().arm(handle, Clock::now() + std::chrono::milliseconds(ms), true);
}

void LinkWatch::end() {
    if (!m_id)
        return;
    m_fired = Watchdog::instance().disarm(m_id) || m_fired;
    m_id = 0;
    // The attachment is gone on this side: the next unit of work opens it again.
    if (m_fired && m_session)
        m_session->markLost();
}

} // namespace Db
