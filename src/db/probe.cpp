#include "db/probe.h"

#include "db/database.h"

#include <QByteArray>
#include <chrono>
#include <condition_variable>
#include <ibase.h>
#include <mutex>
#include <thread>

namespace Db {

bool isRemote(const QSqlDatabase &db) {
    // "host:path" or "host/port:path"; a drive letter ("C:\...") is a local path.
    const QString name = db.databaseName();
    const qsizetype colon = name.indexOf(u':');
    return colon > 1;
}

struct LinkProbe::State {
    std::mutex mutex;
    std::condition_variable done;
    bool running = false;
    bool abandoned = false; // no one waits for the answer any more
    Reach result = Reach::None;
};

LinkProbe::LinkProbe() : m_state(std::make_shared<State>()) {}

LinkProbe::~LinkProbe() {
    std::lock_guard lock(m_state->mutex);
    m_state->abandoned = true;
}

namespace {
QByteArray probeBlock(const QString &user, const QString &password) {
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    auto add = [&dpb](char tag, const QByteArray &v) {
        dpb.append(tag);
        dpb.append(char(v.size()));
        dpb.append(v);
    };
    add(char(isc_dpb_user_name),
        (user.isEmpty() ? QStringLiteral("SYSDBA") : user).toUtf8().left(255));
    if (!password.isEmpty())
        add(char(isc_dpb_password), password.toUtf8().left(255));
    const qint32 seconds = LinkProbe::AnswerSeconds;
    QByteArray timeout;
    for (int i = 0; i < int(sizeof seconds); ++i)
        timeout.append(char((seconds >> (8 * i)) & 0xff));
    add(char(isc_dpb_connect_timeout), timeout);
    return dpb;
}

void ask(const std::shared_ptr<LinkProbe::State> &state, const QByteArray &path,
         const QByteArray &dpb) {
    // The thread holds the state: a caller that stopped waiting (or went) leaves it be.
    // It asks until something comes back, so that the answer is there as soon as the link
    // carries again.
    std::thread([state, path, dpb] {
        for (;;) {
            const auto started = std::chrono::steady_clock::now();
            ISC_STATUS_ARRAY status;
            isc_db_handle dbh = 0;
            const bool attached = !isc_attach_database(status, short(path.size()), path.constData(),
                                                       &dbh, short(dpb.size()), dpb.constData());
            if (attached)
                isc_detach_database(status, &dbh);
            // A failure that took the question's whole time is the connect timeout:
            // nothing came back.
            const bool timedOut =
                !attached && std::chrono::steady_clock::now() - started >=
                                 std::chrono::seconds(LinkProbe::AnswerSeconds - 1);
            std::lock_guard lock(state->mutex);
            if (!timedOut || state->abandoned) {
                state->running = false;
                state->result = timedOut ? LinkProbe::Reach::Silent : LinkProbe::Reach::Answered;
                state->done.notify_all();
                return;
            }
        }
    }).detach();
}
} // namespace

void LinkProbe::start(const QSqlDatabase &db) {
    start(db.databaseName(), db.userName(), db.password());
}

void LinkProbe::start(const QString &name, const QString &user, const QString &password) {
    {
        std::lock_guard lock(m_state->mutex);
        // An answer not yet taken is the one to give.
        if (m_state->running || m_state->result == Reach::Answered)
            return;
        m_state->running = true;
        m_state->result = Reach::Pending;
    }
    ask(m_state, name.toUtf8(), probeBlock(user, password));
}

LinkProbe::Reach LinkProbe::wait(int ms) {
    std::unique_lock lock(m_state->mutex);
    m_state->done.wait_for(lock, std::chrono::milliseconds(std::max(0, ms)),
                           [this] { return !m_state->running; });
    const Reach r = m_state->result;
    if (r == Reach::Answered || r == Reach::Silent)
        m_state->result = Reach::None;
    return r;
}

bool answers(const Settings &s, int ms) {
    LinkProbe probe;
    probe.start(s.connectionString(), s.user, s.password);
    return probe.wait(ms) == LinkProbe::Reach::Answered;
}

} // namespace Db
