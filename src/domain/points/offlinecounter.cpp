#include "domain/points/offlinecounter.h"

#include "db/database.h"
#include "db/session.h"
#include "domain/points/serveraway.h"

#include <QMutex>
#include <QUuid>

namespace {
QMutex readingsMutex;
OfflineCounter::Readings &readings() {
    static OfflineCounter::Readings r;
    return r;
}
} // namespace

void OfflineCounter::remember(const Readings &r) {
    QMutexLocker lock(&readingsMutex);
    readings() = r;
    readings().valid = true;
}

OfflineCounter::Readings OfflineCounter::lastReadings() {
    QMutexLocker lock(&readingsMutex);
    return readings();
}

bool OfflineCounter::noteFailure() {
    if (!m_enabled)
        return false;
    if (Offline::serverAway(m_server))
        m_away = true;
    return m_away;
}

bool OfflineCounter::keep(const PurchaseEntry::Purchase &p, QString *error) {
    PendingPurchases::Purchase k;
    k.id = p.origin;
    k.card = p.codCliente;
    k.value = p.valor;
    k.points = p.pontos;
    k.attendant = p.codFunc;
    k.when = p.when;
    k.branch = Db::branch(m_server).toString();
    k.user = m_user;
    return m_store->keep(&k, error);
}

OfflineCounter::Outcome OfflineCounter::confirm(const PurchaseEntry::Purchase &p, double *balance,
                                                QString *error) {
    // While purchases wait, a new one goes after them: the server gets them in the order
    // they were made.
    if (!m_enabled)
        return PurchaseEntry(m_server).confirm(p, balance, error) ? Outcome::Stored
                                                                  : Outcome::Failed;
    QString ignored;
    // Purchases left from an earlier outage go first.
    if (!m_away && m_store->waiting(&ignored) > 0)
        retry();
    // The purchase carries its id from the first try: one whose answer was lost on the way
    // back may be stored already, and the kept copy is then stored only once.
    PurchaseEntry::Purchase withId = p;
    if (withId.origin.isEmpty())
        withId.origin = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!m_away && m_store->waiting(&ignored) <= 0) {
        QString err;
        if (PurchaseEntry(m_server).confirm(withId, balance, &err))
            return Outcome::Stored;
        if (!Offline::serverAway(m_server)) {
            if (error)
                *error = err;
            return Outcome::Failed;
        }
        m_away = true;
    }
    return keep(withId, error) ? Outcome::Kept : Outcome::Failed;
}

bool OfflineCounter::retry(PendingPurchases::Outcome *sent) {
    if (!m_enabled)
        return false;
    // A connection never opened (a start without the server) or lost is opened again once
    // the server answers; the counter never waits for a link that carries nothing.
    Db::Session &session = Db::Session::of(m_server);
    if (!m_server.isOpen())
        session.markLost();
    if (!session.reconnect(Db::Session::CounterProbeWaitMs)) {
        m_away = true;
        return false;
    }
    QString err;
    // A unit of work connects again first when the connection was lost.
    const bool answered = Db::transaction(
        m_server,
        [&](QString &e) {
            return Db::exec(m_server, QStringLiteral("SELECT 1 FROM RDB$DATABASE"), {}, e);
        },
        &err);
    if (!answered) {
        m_away = m_away || Offline::serverAway(m_server);
        return false;
    }
    m_away = false;
    const PendingPurchases::Outcome out = m_store->send(m_server, Slice);
    if (out.away)
        m_away = true;
    if (sent)
        *sent = out;
    return !m_away;
}

bool OfflineCounter::sending() {
    QString err;
    return m_enabled && !m_away && m_store->waiting(&err) > 0;
}

int OfflineCounter::kept() {
    QString err;
    return m_store->count(&err);
}
