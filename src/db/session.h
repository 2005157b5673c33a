#pragma once

#include "db/error.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <atomic>
#include <memory>

class QSqlDriver;

namespace Db {

struct Column {
    QString name;
    int width = 0; // characters, for text columns
    bool blob = false;
};

namespace KeptReads {
class Transaction;
} // namespace KeptReads
class BackgroundReader;
class LinkProbe;

// What one connection holds besides its attachment: the branch it writes for, the
// columns of the tables it wrote, its kept reads, its background reader and whether the
// server or network dropped it. Made with the connection (Db::open, or the first use of a
// connection opened otherwise) as a child of its driver, so it goes when the connection
// is removed: nothing of it carries over to the next database opened under that name.
class Session : public QObject {
  public:
    // The session of db; db's handle is what callers pass around, its session comes with it.
    static Session &of(const QSqlDatabase &db);
    // The session of the connection whose driver this is (a query's), if it has one.
    static Session *find(const QSqlDriver *driver);

    explicit Session(QSqlDriver *driver, QString connectionName);
    ~Session() override;

    QString connectionName() const { return m_name; }
    QSqlDatabase database() const;

    // The branch as the value written in CODLOJA (NULL for a single shop).
    QVariant branch() const;
    void setBranch(const QString &code);

    // The columns of a table in their order, read once per connection.
    QList<Column> columns(const QString &table);

    // Classifies a failure of this connection; a lost attachment is remembered until
    // reconnect().
    Error failure(const QSqlError &e);
    Error failure(const ISC_STATUS *status);
    bool lost() const { return m_lost; }
    void markLost() { m_lost = true; }
    // After a loss, opens this connection again (same name, settings and account), once
    // per call; true when it is open. Other connections are left as they are. A server
    // over the network is asked first whether it answers, waiting at most waitMs (the
    // first time after an answer; then not at): a link that carries nothing makes
    // reconnect return false instead of holding the caller.
    static constexpr int ProbeWaitMs = 3000;
    // What a counter that goes on without the server waits: a server that answers does
    // so in a few round trips.
    static constexpr int CounterProbeWaitMs = 500;
    bool reconnect(int waitMs = ProbeWaitMs);

    // The last failure of a statement on this connection and the text it was handed on
    // as: a unit of work learns the kind of the failure its work returned.
    Error lastFailure() const { return m_lastFailure; }
    void setLastFailure(const Error &e) { m_lastFailure = e; }
    void clearLastFailure() { m_lastFailure = {}; }

    // The kept reads' transaction and statements (KeptReads), and the background reader.
    std::shared_ptr<KeptReads::Transaction> keptReads;
    std::shared_ptr<BackgroundReader> reader();
    // Stops the reader, if there is one (its connection closes with it).
    void stopReader();
    // Ends the kept reads (a connection with their transaction open cannot close).
    void releaseKeptReads();

  private:
    // The same when current is the connection's attachment now (0: none).
    void endKeptReads(isc_db_handle current);
    bool linkAnswers(const QSqlDatabase &db, int waitMs);
    // Lets a reader stop without waiting for it.
    static void leaveReader(std::shared_ptr<BackgroundReader> reader);

    const QString m_name;
    mutable QMutex m_mutex;
    QString m_branch;
    QHash<QString, QList<Column>> m_columns; // by upper-case table name
    std::atomic<bool> m_lost{false};
    Error m_lastFailure;
    std::shared_ptr<BackgroundReader> m_reader;
    std::unique_ptr<LinkProbe> m_probe;
    bool m_probeWaited = false;
};

} // namespace Db
