#pragma once

#include "domain/points/pendingpurchases.h"
#include "domain/points/purchaseentry.h"
#include "domain/settings/shopsettings.h"

#include "db/choices.h"

#include <QSqlDatabase>
#include <QString>

// The counter's purchase while the server may be away: stored on the server while it
// answers, kept at the workstation when it does not, and the kept ones sent (oldest
// first) as soon as it answers again.
class OfflineCounter {
  public:
    OfflineCounter(QSqlDatabase server, PendingPurchases *store, const QString &user)
        : m_server(server), m_store(store), m_user(user) {}

    // Off: a purchase is stored on the server or fails, as without this workstation store.
    void setEnabled(bool on) { m_enabled = on; }
    // The user the kept purchases record.
    void setUser(const QString &code) { m_user = code; }
    // The server did not answer the last time it was asked.
    bool away() const { return m_away; }
    // Notes a failure of other work on the server connection; true when it was the server
    // being away (the counter then keeps its purchases).
    bool noteFailure();

    enum class Outcome { Stored, Kept, Failed };
    // Stored: on the server, balance set. Kept: the server is away and the purchase is in
    // the store. Failed: neither (error set).
    Outcome confirm(const PurchaseEntry::Purchase &p, double *balance, QString *error);
    // Asks the server again (connecting anew after a lost connection) and, when it
    // answers, sends what is kept, at most Slice purchases: the counter is not held up
    // for long over a slow link. True when the server answered (never while off).
    static constexpr int Slice = 20;
    bool retry(PendingPurchases::Outcome *sent = nullptr);
    // The server answers and purchases still wait to be sent.
    bool sending();
    // Purchases kept at this workstation (-1 when the store could not be read).
    int kept();

    // What quick entry read from the server the last time it reached it: the points rule
    // and the attendants it goes on with while the server is away. Kept for the program's
    // run (a window opened again while the server is away has nowhere else to read them).
    struct Readings {
        bool valid = false;
        ShopSettings config;
        QList<Choice> attendants;
    };
    static void remember(const Readings &r);
    static Readings lastReadings();

  private:
    bool keep(const PurchaseEntry::Purchase &p, QString *error);

    QSqlDatabase m_server;
    PendingPurchases *m_store;
    QString m_user;
    bool m_away = false;
    bool m_enabled = true;
};
