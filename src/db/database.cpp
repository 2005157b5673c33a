/*
 * Builds connection settings from the installation and opens and closes named Qt QIBASE
 * connections, each with its Session. It reaches past Qt to the Firebird client library for what
 * Qt cannot do: creating or dropping a database, forcing writes, and learning why an attachment
 * was refused. transaction runs a unit of work in a loop in which Retries decides whether a
 * failure runs again, afterRollback handles a failed rollback or a link that went silent, and
 * givenUp logs and hands on the error. exec, refused and message turn driver failures into the
 * text the user reads, and they record the kind on the session so that workFailure can recover it.
 * Generator, column-width and cut helpers serve the writers.
 */
#include "db/database.h"

#include "db/clientstatus.h"

#include "foundation/inifile.h"
#include "foundation/installation.h"
#include "foundation/log.h"
#include "foundation/workstationsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

// Refused connections, refused statements and given-up transactions are all logged under this
// category through qCWarning.
Q_LOGGING_CATEGORY(lcDatabase, "lumivar.db")

namespace Db {

QString Settings::connectionString() const {
    // For example, host "srv" and database "/dados/x.fdb" give "srv:/dados/x.fdb", while an empty
    // host leaves just "/dados/x.fdb" for the embedded engine.
    return host.isEmpty() ? database : host + u':' + database;
}

void readAccount(Settings &s) {
    // Only user and password are touched, and the other fields of s keep their values. The user
    // falls back to SYSDBA when the file gives none, the same default that declare and
    // createDatabase use.
    IniFile account(Installation::accountFile());
    s.user =
        account.read(QStringLiteral("Conta"), QStringLiteral("Usuario"), QStringLiteral("SYSDBA"));
    s.password = account.read(QStringLiteral("Conta"), QStringLiteral("Senha"));
}

Settings fromInstallation() {
    Settings s;
    s.host = ConfigIni::host();
    s.database = ConfigIni::database();
    // The branch comes from the workstation's own settings; host and database come from
    // Config.ini.
    s.branch = WorkstationSettings::read().branchCode;
    readAccount(s);
    return s;
}

bool writeAccount(const QString &path, const QString &user, const QString &password,
                  QString *error) {
    // Written to a new file that is owner-only before its first byte, which then takes
    // the old one's place whole: no moment shows the secret to others or half a file.
    QSaveFile f(path);
    // The file has the same section and keys that readAccount reads back.
    const QByteArray text =
        QStringLiteral("[Conta]\r\nUsuario=%1\r\nSenha=%2\r\n").arg(user, password).toUtf8();
    // If any step fails (open, owner-only permissions, a short write or the commit), the QSaveFile
    // is never committed, so the old account file stays as it was.
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
        f.write(text) != text.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

QVariant branch(QSqlDatabase db) {
    // The branch is the value declare put on the session.
    return Session::of(db).branch();
}

void close(const QString &connectionName) {
    if (!QSqlDatabase::contains(connectionName))
        return;
    // The reader beside it goes with it. Firebird cannot detach while the kept reads'
    // transaction is open. The session goes with the connection.
    {
        // Passing false fetches the registered connection without trying to open it.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        Session &session = Session::of(db);
        session.stopReader();
        session.releaseKeptReads();
        db.close();
    }
    // This runs after the block so that no QSqlDatabase copy is still alive when Qt forgets the
    // name.
    QSqlDatabase::removeDatabase(connectionName);
}

bool open(const QString &connectionName, const Settings &s, QString *error) {
    Error e;
    // Only the text is passed on; the failure's kind is lost to callers of this overload.
    const bool ok = open(connectionName, s, e);
    if (!ok && error)
        *error = e.text;
    return ok;
}

namespace {
// A Firebird parameter block is a version byte followed by clusters of tag, one length byte and
// value bytes. Because the length is a single byte, each value is cut to 255 bytes: a 300-byte
// password goes out as its first 255. An empty user or password is left out.
QByteArray parameterBlock(const Settings &s) {
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    auto add = [&dpb](char tag, const QString &value) {
        const QByteArray v = value.toUtf8().left(255);
        dpb.append(tag);
        dpb.append(char(v.size()));
        dpb.append(v);
    };
    if (!s.user.isEmpty())
        add(char(isc_dpb_user_name), s.user);
    if (!s.password.isEmpty())
        add(char(isc_dpb_password), s.password);
    return dpb;
}

// Why an attachment was refused, from the engine's status vector: Qt's driver gives only
// a code shared by a file in use, a missing file and a server that does not answer.
Error refusedAttach(const Settings &s, const Error &seen) {
    QByteArray dpb = parameterBlock(s);
    // A server that did not answer the first time is given a few seconds, not the
    // network's whole wait again.
    const qint32 seconds = 5;
    dpb.append(char(isc_dpb_connect_timeout));
    // The cluster is four bytes in little-endian order, so 5 is sent as length 4 followed by 05 00
    // 00 00.
    dpb.append(char(sizeof seconds));
    for (int i = 0; i < int(sizeof seconds); ++i)
        dpb.append(char((seconds >> (8 * i)) & 0xff));
    const QByteArray path = s.connectionString().toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle dbh = 0;
    // A zero result means this second attach worked. The refusal seen through Qt cannot then be
    // explained, so it is returned unchanged once the handle is detached.
    if (!isc_attach_database(status, short(path.size()), path.constData(), &dbh, short(dpb.size()),
                             dpb.constData())) {
        isc_detach_database(status, &dbh);
        return seen;
    }
    // Kind and code come from the engine's status vector, but the text stays the one Qt reported;
    // open rewrites it with message afterwards.
    Error e = errorOf(status);
    e.text = seen.text;
    return e;
}
} // namespace

bool declare(const QString &connectionName, const Settings &s, Error &error) {
    // Closing first means a connection already under this name, its reader and its session all go
    // before the new one is registered.
    close(connectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName);
    // addDatabase gives an invalid connection when the QIBASE driver cannot be loaded.
    if (!db.isValid()) {
        error =
            Error::of(Error::Kind::Other, QStringLiteral("O driver QIBASE não está instalado."));
        return false;
    }
    Session::of(db).setBranch(s.branch);
    // Host and path go together in the database name, so that an empty host opens
    // the file with the embedded engine.
    db.setDatabaseName(s.connectionString());
    // An empty user becomes SYSDBA, matching readAccount.
    db.setUserName(s.user.isEmpty() ? QStringLiteral("SYSDBA") : s.user);
    db.setPassword(s.password);
    // The client character set of the attachment is UTF8.
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    return true;
}

bool open(const QString &connectionName, const Settings &s, Error &error) {
    if (!declare(connectionName, s, error))
        return false;
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    Error why;
    // An embedded path that does not exist is reported as not found before any attach is tried.
    if (s.host.isEmpty() && !QFileInfo::exists(s.database)) {
        why = Error::of(Error::Kind::Other,
                        QStringLiteral("Arquivo não encontrado: %1").arg(s.database));
    } else if (!db.open()) {
        why = errorOf(db.lastError());
        // Other is the one kind that Qt's shared error code cannot tell apart, so only that kind
        // goes through the diagnostic attach.
        if (why.kind == Error::Kind::Other)
            why = refusedAttach(s, why);
        // A ConnectionLost kind gets ConnectionLostMessage as its text here.
        why.text = message(why);
    }
    // On failure the connection stays registered under the name, declared but not open.
    if (!why.failed())
        return true;
    qCWarning(lcDatabase).noquote()
        << "conexão recusada a" << s.connectionString() << "(" << db.userName() << "):" << why.text;
    error = why;
    return false;
}

QString statusText(const ISC_STATUS *status) {
    QString text;
    char buf[512];
    const ISC_STATUS *p = status;
    // Each fb_interpret call writes the next message into buf (512 bytes at most) and moves p
    // along the vector. The messages are joined with single spaces.
    while (fb_interpret(buf, sizeof buf, &p)) {
        if (!text.isEmpty())
            text += u' ';
        text += QString::fromUtf8(buf);
    }
    return text;
}

namespace {
// This gives an SQL string literal with inner quotes doubled: O'Brien becomes 'O''Brien'.
QString quoted(const QString &s) {
    QString r = s;
    r.replace(u'\'', QStringLiteral("''"));
    return u'\'' + r + u'\'';
}
} // namespace

bool createDatabase(const Settings &s, QString *error) {
    // In embedded mode an existing file is refused, and the parent folders are created for a new
    // one.
    if (s.host.isEmpty()) {
        const QFileInfo fi(s.database);
        if (fi.exists()) {
            if (error)
                *error = QStringLiteral("O arquivo já existe: %1").arg(s.database);
            return false;
        }
        QDir().mkpath(fi.absolutePath());
    }
    QString sql = QStringLiteral("CREATE DATABASE %1 USER %2")
                      .arg(quoted(s.connectionString()),
                           quoted(s.user.isEmpty() ? QStringLiteral("SYSDBA") : s.user));
    if (!s.password.isEmpty())
        sql += QStringLiteral(" PASSWORD ") + quoted(s.password);
    // For example: CREATE DATABASE 'srv:/d/x.fdb' USER 'SYSDBA' PASSWORD '…' PAGE_SIZE 8192
    // DEFAULT CHARACTER SET WIN1252.
    sql += QStringLiteral(" PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252");
    const QByteArray stmt = sql.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle dbh = 0;
    isc_tr_handle tr = 0;
    // The statement runs in dialect 3 with zero handles. CREATE DATABASE leaves dbh attached,
    // which is why it is detached at the end.
    if (isc_dsql_execute_immediate(status, &dbh, &tr, 0, stmt.constData(), 3, nullptr)) {
        if (error)
            *error = statusText(status);
        return false;
    }
    isc_detach_database(status, &dbh);
    return true;
}

bool withConnection(const Settings &s, QString *error,
                    const std::function<bool(QSqlDatabase db)> &work) {
    // A fresh UUID name for every call keeps concurrent tasks from replacing one another's
    // connection, since open replaces a connection of the same name.
    const QString name = QStringLiteral("task-") + QUuid::createUuid().toString();
    bool ok = false;
    {
        if (!open(name, s, error))
            return false;
        QSqlDatabase db = QSqlDatabase::database(name, false);
        ok = work(db);
        // As in close, the kept reads are released before the connection closes. The block ends
        // the QSqlDatabase copy before removeDatabase.
        Session::of(db).releaseKeptReads();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

namespace {
// Attaches through the client library with the settings' account and extra parameters.
bool attach(const Settings &s, const QByteArray &extra, isc_db_handle *dbh, ISC_STATUS *status) {
    // Any extra clusters follow the account clusters in the parameter block.
    const QByteArray dpb = parameterBlock(s) + extra;
    const QByteArray path = s.connectionString().toUtf8();
    return !isc_attach_database(status, short(path.size()), path.constData(), dbh,
                                short(dpb.size()), dpb.constData());
}
} // namespace

bool setForcedWrites(const Settings &s, QString *error) {
    // The cluster is the force-write tag, length 1, value 1 (on). Attaching with it sets the flag,
    // and detaching ends the attachment.
    const char on[] = {char(isc_dpb_force_write), 1, 1};
    ISC_STATUS_ARRAY status;
    isc_db_handle dbh = 0;
    if (!attach(s, QByteArray(on, sizeof on), &dbh, status)) {
        if (error)
            *error = statusText(status);
        return false;
    }
    isc_detach_database(status, &dbh);
    return true;
}

bool dropDatabase(const Settings &s, QString *error) {
    ISC_STATUS_ARRAY status;
    isc_db_handle dbh = 0;
    // Dropping needs an attachment first. A successful drop also ends the attachment, so only a
    // failed one is detached.
    if (!attach(s, {}, &dbh, status) || isc_drop_database(status, &dbh)) {
        if (error)
            *error = statusText(status);
        if (dbh)
            isc_detach_database(status, &dbh);
        return false;
    }
    return true;
}

QString message(const Error &e) {
    // A lost connection always shows ConnectionLostMessage, whatever its text was.
    return e.kind == Error::Kind::ConnectionLost ? ConnectionLostMessage : e.text;
}

QString message(const QSqlError &e) {
    return message(errorOf(e));
}

QString message(const QSqlQuery &q) {
    // A query whose driver has no session falls back to the plain classification of its error.
    Session *session = Session::find(q.driver());
    return message(session ? session->failure(q.lastError()) : errorOf(q.lastError()));
}

QString message(const QSqlDatabase &db) {
    return message(Session::of(db).failure(db.lastError()));
}

namespace {
// A failure as it is handed on: its kind, and the message for the user.
Error handedOn(Error e) {
    // Used wherever a failure leaves this file, so a lost connection always reads as
    // ConnectionLostMessage.
    e.text = message(e);
    return e;
}
} // namespace

Error workFailure(const Session &session, const QString &err) {
    const Error last = session.lastFailure();
    // The match is on text. When work copied the failed statement's message into err, that
    // statement's kind (an update conflict or key violation, say) is kept for Retries. Anything
    // else becomes Other, which Retries never runs again.
    if (last.failed() && last.text == err)
        return last;
    return Error::of(Error::Kind::Other, err);
}

bool transaction(QSqlDatabase db, const std::function<bool(QString &)> &work, QString *error,
                 LockLimit limit) {
    Error e;
    const bool ok = transaction(db, work, &e, limit);
    if (!ok && error)
        *error = e.text;
    return ok;
}

bool transaction(QSqlDatabase db, const std::function<bool(QString &)> &work, Error *error,
                 LockLimit limit) {
    Session &session = Session::of(db);
    // A connection lost earlier is reopened before the first run.
    session.reconnect();
    Error failed;
    Retries retries(limit);
    do {
        // Each run starts clean, so workFailure only matches a statement of this run.
        session.clearLastFailure();
        // From the start to the commit: a link that stopped carrying anything holds any
        // of them.
        LinkWatch link(db, limit == WithLockLimit ? linkWaitLimit() : 0);
        if (!db.transaction()) {
            // A transaction that cannot even start ends the loop with no rollback and no further
            // run.
            failed = handedOn(session.failure(db.lastError()));
            break;
        }
        // The lock watch gets only what is left of the unit's limit, so the limit covers all runs
        // together, not each one.
        LockWatch watch(db, retries.watchMs());
        QString err;
        bool done = work(err);
        watch.end();
        if (done) {
            if (db.commit())
                return true;
            failed = handedOn(session.failure(db.lastError()));
        } else if (watch.expired()) {
            // An expired watch wins over whatever err the work set, because the work most likely
            // failed from being cut off.
            failed = Error::of(Error::Kind::LockTimeout, HeldMessage);
        } else {
            failed = workFailure(session, err);
        }
        // Every failed run is rolled back, and afterRollback may replace the failure with a lost
        // link before Retries decides.
        afterRollback(db, db.rollback(), link, failed);
    } while (retries.again(failed));
    // again may have rewritten failed to LockConflict before this point.
    return givenUp(failed, error);
}

Error lostLink() {
    return Error::of(Error::Kind::ConnectionLost, ConnectionLostMessage);
}

void afterRollback(QSqlDatabase db, bool rolledBack, LinkWatch &link, Error &failed) {
    // Rollback failures on a connection the session already knows is lost are left for the next
    // reconnect.
    if (!rolledBack && !Session::of(db).lost()) {
        // Opened again at once: the unit may run again, on an attachment of its own.
        endAttachment(db);
        if (!Session::of(db).reconnect())
            failed = lostLink();
    }
    link.end();
    // A link that went silent during the run overrides any other failure, even one already
    // replaced above.
    if (link.fired())
        failed = lostLink();
}

namespace {
// Units without a lock-wait limit (bulk work, or the limit switched off) still stop
// running again after conflicts: after this long and as many runs as before.
constexpr int UnwatchedRetryMs = 5000;
constexpr int UnwatchedRetryRuns = 20;
} // namespace

// Without a lock limit m_limitMs is 0, which switches on the unwatched rule in again.
Retries::Retries(LockLimit limit) : m_limitMs(limit == WithLockLimit ? lockWaitLimit() : 0) {
    m_started.start();
}

int Retries::watchMs() const {
    if (m_limitMs <= 0)
        return 0;
    // At least 1 ms, because 0 would mean no watch. With a limit of 10000 ms, 9995 ms spent gives
    // 5 and 10020 ms spent gives 1.
    return int(std::max<qint64>(1, m_limitMs - m_started.elapsed()));
}

bool Retries::again(Error &err) {
    const int attempt = m_attempt++;
    // Key violations run again at most three times. attempt counts every run, so if all three are
    // key violations the pauses are 5, 15 and 25 ms.
    if (err.kind == Error::Kind::KeyViolation && ++m_keyRetries <= 3) {
        QThread::msleep(5 + 10 * attempt);
        return true;
    }
    if (err.kind != Error::Kind::UpdateConflict)
        return false;
    const qint64 spent = m_started.elapsed();
    const bool inTime = m_limitMs > 0 ? spent < m_limitMs
                                      : spent < UnwatchedRetryMs || m_attempt < UnwatchedRetryRuns;
    if (!inTime) {
        // The conflict is handed on as a held row, and the engine's code is kept.
        err = Error::of(Error::Kind::LockConflict, HeldMessage, err.code);
        return false;
    }
    // 1 to 4 ms: enough for the holder's commit to reach the lock manager.
    QThread::msleep(1 + QRandomGenerator::global()->bounded(4));
    return true;
}

bool givenUp(const Error &err, Error *error) {
    // The text is logged through Log::withoutValues, and the result is always false.
    qCWarning(lcDatabase).noquote()
        << "transação desfeita:" << QLatin1String(kindName(err.kind)) + u':'
        << Log::withoutValues(err.text);
    if (error)
        *error = err;
    return false;
}

namespace {
// The statement as written, its placeholders standing for the values: what it was for,
// without what it carried.
bool refused(const QString &sql, const QSqlQuery &q, QString &error) {
    Session *session = Session::find(q.driver());
    // The failure is recorded on the session so that workFailure can recognise it later when work
    // passes its text on.
    const Error e = handedOn(session ? session->failure(q.lastError()) : errorOf(q.lastError()));
    if (session)
        session->setLastFailure(e);
    error = e.text;
    qCWarning(lcDatabase).noquote()
        << "comando recusado:" << sql.simplified() + u':' << Log::withoutValues(error);
    return false;
}
} // namespace

bool exec(QSqlQuery &q, const QString &sql, const QVariantList &binds, QString &error) {
    if (!q.prepare(sql))
        return refused(sql, q, error);
    for (const QVariant &b : binds)
        q.addBindValue(b);
    // refused always returns false, so a failed exec yields false with error set.
    return q.exec() || refused(sql, q, error);
}

bool exec(QSqlDatabase db, const QString &sql, const QVariantList &binds, QString &error,
          int *affected) {
    QSqlQuery q(db);
    if (!exec(q, sql, binds, error))
        return false;
    if (affected)
        *affected = q.numRowsAffected();
    return true;
}

QVariant nextValue(QSqlDatabase db, const QString &generator, QString *error) {
    QSqlQuery q(db);
    // Generator names are the program's own identifiers, never user input.
    if (!q.exec(QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(generator)) ||
        !q.next()) {
        if (error)
            *error = message(q);
        return {};
    }
    return q.value(0);
}

QVariant nextFreeValue(QSqlDatabase db, const QString &generator, const QString &table,
                       const QString &column, QString *error) {
    // Table, column and generator are the program's own identifiers, never user input.
    QSqlQuery used(db), runEnd(db);
    used.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, column));
    // This finds the end of the run of used numbers starting at a value: the smallest used value
    // at or above it whose successor is free.
    runEnd.prepare(QStringLiteral("SELECT MIN(c.%2) FROM %1 c WHERE c.%2 >= ? AND NOT EXISTS "
                                  "(SELECT 1 FROM %1 d WHERE d.%2 = c.%2 + 1)")
                       .arg(table, column));
    for (;;) {
        const QVariant v = nextValue(db, generator, error);
        if (!v.isValid())
            return {};
        // The prepared queries are reused on each pass; finish releases their results before the
        // next bind.
        used.addBindValue(v);
        if (!used.exec()) {
            if (error)
                *error = message(used);
            return {};
        }
        const bool taken = used.next();
        used.finish();
        if (!taken)
            return v;
        // Jump over the whole run of numbers in use that starts here.
        runEnd.addBindValue(v);
        if (!runEnd.exec() || !runEnd.next()) {
            if (error)
                *error = message(runEnd);
            return {};
        }
        const qint64 last = runEnd.value(0).toLongLong();
        runEnd.finish();
        // Example: the generator gives 5 and rows hold 5, 6 and 7 but not 8. runEnd returns 7,
        // GEN_ID(g, 2) moves the generator to 7, and the next pass draws 8, which is free and
        // returned. If only 5 is used, last equals 5, nothing is stepped, and the next draw is 6.
        if (last > v.toLongLong()) {
            QSqlQuery step(db);
            if (!step.exec(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE")
                               .arg(generator)
                               .arg(last - v.toLongLong()))) {
                if (error)
                    *error = message(step);
                return {};
            }
        }
    }
}

QList<Column> columns(QSqlDatabase db, const QString &table) {
    return Session::of(db).columns(table);
}

int columnWidth(QSqlDatabase db, const QString &table, const QString &column) {
    // The lookup upper-cases the name given; an unknown column gives 0.
    const QString name = column.toUpper();
    for (const Column &c : columns(db, table))
        if (c.name == name)
            return c.width;
    return 0;
}

QVariant cut(QSqlDatabase db, const QString &table, const QString &column, const QVariant &v) {
    // Only non-null strings are cut. With width 10, "ABCDEFGHIJKL" becomes "ABCDEFGHIJ"; a width
    // of 0 leaves the value as it is.
    if (v.isNull() || v.typeId() != QMetaType::QString)
        return v;
    const int w = columnWidth(db, table, column);
    const QString s = v.toString();
    if (w > 0 && s.size() > w)
        return s.left(w);
    return v;
}

} // namespace Db
