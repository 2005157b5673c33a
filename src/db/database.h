#pragma once

#include "db/error.h"
#include "db/lockwatch.h"
#include "db/session.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>

// Refused connections and statements are logged under this category.
Q_DECLARE_LOGGING_CATEGORY(lcDatabase)

// Connections, database creation and the small helpers every writer uses.
namespace Db {

struct Settings {
    QString host;     // empty: the embedded engine opens the file on this workstation
    QString database; // path as the server (or this workstation) sees it
    QString user;
    QString password;
    // The branch (Config.ini "Loja" "Codigo") whose rows this connection writes; empty
    // for a single shop.
    QString branch;

    // "host:path", "host/port:path" or just the path for the embedded engine.
    QString connectionString() const;
};

// Settings of the workstation: Config.ini plus the installation's account file.
Settings fromInstallation();
// The database account (server mode) from the installation's account file.
void readAccount(Settings &s);
// Writes the account file readable and writable only by its owner.
bool writeAccount(const QString &path, const QString &user, const QString &password,
                  QString *error);

// The name of the program's one shared connection.
inline const QString ConexaoName = QStringLiteral("Conexao");

// Opens a connection under the given name (replacing one of that name, and its session).
bool open(const QString &connectionName, const Settings &s, QString *error);
// The same, with the failure's kind (a file in use, a server that does not answer).
bool open(const QString &connectionName, const Settings &s, Error &error);
// Sets the connection of that name up for s without opening it (replacing one of that
// name): what a start without the server hands on, to be opened when it answers.
bool declare(const QString &connectionName, const Settings &s, Error &error);
// Closes and forgets the connection of that name, if there is one.
void close(const QString &connectionName);
// The branch the connection was opened for (its session's), as the value written in the
// CODLOJA column of new purchase, points and redemption rows (NULL for a single shop).
QVariant branch(QSqlDatabase db);
// Characters a branch code keeps (the width of CODLOJA).
inline constexpr int BranchWidth = 10;

// Runs work on a connection of its own to s, opened for it and closed after it (the
// installer, backups and lumivar-admin use one connection per task). False when the
// connection could not be opened (error set) or when work returns false.
bool withConnection(const Settings &s, QString *error,
                    const std::function<bool(QSqlDatabase db)> &work);
// Database creation through the client library (Qt cannot create databases).
bool createDatabase(const Settings &s, QString *error);
// Switches on forced writes (each commit on the disk before it returns) of a database the
// settings' account owns.
bool setForcedWrites(const Settings &s, QString *error);
// Removes a database (an installation that failed half-way takes back what it made).
bool dropDatabase(const Settings &s, QString *error);

// Runs work inside one transaction on db and commits it. An update conflict with
// another workstation rolls back and runs work again (see Retries); any other
// failure rolls back. work returns false (and sets the error) to abandon.
// A unit of work gives up after lockWaitLimit() (Error::Kind::LockTimeout, HeldMessage)
// when it is still running then, i.e. waiting for rows another workstation holds or for a
// server that does not answer; bulk work (imports, rankings, schema changes) passes
// NoLockLimit. A connection lost before is opened again first (this one only).
enum LockLimit { WithLockLimit, NoLockLimit };
bool transaction(QSqlDatabase db, const std::function<bool(QString &error)> &work, QString *error,
                 LockLimit limit = WithLockLimit);
// The same, with the failure's kind: the caller words a row held by another workstation
// by what it was writing.
bool transaction(QSqlDatabase db, const std::function<bool(QString &error)> &work, Error *error,
                 LockLimit limit = WithLockLimit);

// What the user reads when a write gave up on a row another workstation holds, unless the
// caller words it by what it was writing (the customer, a gift).
inline const QString HeldMessage =
    QStringLiteral("O registro está sendo alterado em outra estação; tente de novo.");

// The rules every unit of work follows after a failure that rolled it back: whether it
// runs again, and, when it does not, the log line and the error handed on (false).
// An update conflict (the row another workstation held was written when it came free)
// runs again until the unit's lock-wait limit, counted from its start: the waiting is
// done in the engine's lock manager, so the pause between runs is short and jittered
// (a long one lets the others overtake). One that still conflicts then is handed on as
// the row held (LockConflict). One of a few key violations runs again after a pause.
class Retries {
  public:
    explicit Retries(LockLimit limit);
    // The limit left for the next run's LockWatch, in ms (0: the unit runs without one).
    int watchMs() const;
    // Whether the unit runs again after failing with err (having paused); when not, err
    // is what is handed on.
    bool again(Error &err);

  private:
    QElapsedTimer m_started;
    int m_limitMs;
    int m_attempt = 0, m_keyRetries = 0;
};
// What a unit of work gives up with when its link stopped answering (LinkWatch).
Error lostLink();
// After a unit of work's rollback (rolledBack: whether it went through): a rollback that
// failed on a live connection ends that connection, whose transaction would otherwise
// hold its rows, and opens it again; a link that stopped answering meanwhile is what the
// unit gives up with.
void afterRollback(QSqlDatabase db, bool rolledBack, LinkWatch &link, Error &failed);
bool givenUp(const Error &err, Error *error);
// The failure a unit of work's work returned as err: the kind of the statement that
// failed on session when err is its message, otherwise a failure of the work's own.
Error workFailure(const Session &session, const QString &err);

// Prepares sql on q, binds the values in order and runs it; on failure error gets the
// database's message.
bool exec(QSqlQuery &q, const QString &sql, const QVariantList &binds, QString &error);

// The same on a fresh query of db; affected gets the number of rows the statement changed.
bool exec(QSqlDatabase db, const QString &sql, const QVariantList &binds, QString &error,
          int *affected = nullptr);

// Next value of a generator, or an invalid QVariant on failure.
QVariant nextValue(QSqlDatabase db, const QString &generator, QString *error = nullptr);
// The next value of a generator that no row of table holds in column yet: numbers
// typed by hand are skipped, and the generator is moved past them.
QVariant nextFreeValue(QSqlDatabase db, const QString &generator, const QString &table,
                       const QString &column, QString *error = nullptr);

// The columns of a table in their order (kept by the connection's session).
QList<Column> columns(QSqlDatabase db, const QString &table);

// Character width of each text column of a table, upper-case names, kept by the
// connection's session; 0 for columns that are not text (or blobs).
int columnWidth(QSqlDatabase db, const QString &table, const QString &column);
// The value cut to the column's width when it is text.
QVariant cut(QSqlDatabase db, const QString &table, const QString &column, const QVariant &v);

// The message a failure is handed on as: the database's own, without Qt's prefixes; for a
// connection the server or the network dropped, ConnectionLostMessage.
QString message(const Error &e);
QString message(const QSqlError &e);
// The same for the last failure of a query or connection, which a lost connection's
// session remembers (Session::lost) until it connects again.
QString message(const QSqlQuery &q);
QString message(const QSqlDatabase &db);
inline const QString ConnectionLostMessage = QStringLiteral(
    "A conexão com o banco de dados foi perdida (servidor reiniciado ou rede fora do ar). A "
    "operação não foi concluída; o programa se conecta de novo na próxima ação: repita-a.");

} // namespace Db
