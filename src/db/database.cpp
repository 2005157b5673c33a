#include "db/database.h"

#include "db/background.h"
#include "db/clientstatus.h"
#include "db/keptreads.h"

#include "foundation/inifile.h"
#include "foundation/installation.h"
#include "foundation/log.h"
#include "foundation/workstationsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <atomic>

Q_LOGGING_CATEGORY(lcDatabase, "lumivar.db")

namespace Db {

QString Settings::connectionString() const {
    return host.isEmpty() ? database : host + u':' + database;
}

void readAccount(Settings &s) {
    IniFile account(Installation::accountFile());
    s.user =
        account.read(QStringLiteral("Conta"), QStringLiteral("Usuario"), QStringLiteral("SYSDBA"));
    s.password = account.read(QStringLiteral("Conta"), QStringLiteral("Senha"));
}

Settings fromInstallation() {
    Settings s;
    s.host = ConfigIni::host();
    s.database = ConfigIni::database();
    s.branch = WorkstationSettings::read().branchCode;
    readAccount(s);
    return s;
}

bool writeAccount(const QString &path, const QString &user, const QString &password,
                  QString *error) {
    // Written to a new file that is owner-only before its first byte, which then takes
    // the old one's place whole: no moment shows the secret to others or half a file.
    QSaveFile f(path);
    const QByteArray text =
        QStringLiteral("[Conta]\r\nUsuario=%1\r\nSenha=%2\r\n").arg(user, password).toUtf8();
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
        f.write(text) != text.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

namespace {
QMutex branchesMutex;
// Branch by connection name: a connection opened again after it was lost keeps it.
QHash<QString, QString> &branches() {
    static QHash<QString, QString> map;
    return map;
}
} // namespace

QVariant branch(QSqlDatabase db) {
    QMutexLocker lock(&branchesMutex);
    const QString b = branches().value(db.connectionName());
    return b.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(b);
}

void close(const QString &connectionName) {
    if (!QSqlDatabase::contains(connectionName))
        return;
    // The reader beside it goes with it. Firebird cannot detach while the kept reads'
    // transaction is open.
    stopBackgroundReader(connectionName);
    KeptReads::release(connectionName);
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

bool open(const QString &connectionName, const Settings &s, QString *error) {
    {
        QMutexLocker lock(&branchesMutex);
        branches().insert(connectionName, s.branch.left(BranchWidth));
    }
    close(connectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName);
    if (!db.isValid()) {
        if (error)
            *error = QStringLiteral("O driver QIBASE não está instalado.");
        return false;
    }
    // Host and path go together in the database name, so that an empty host opens
    // the file with the embedded engine.
    db.setDatabaseName(s.connectionString());
    db.setUserName(s.user.isEmpty() ? QStringLiteral("SYSDBA") : s.user);
    db.setPassword(s.password);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    QString why;
    if (s.host.isEmpty() && !QFileInfo::exists(s.database))
        why = QStringLiteral("Arquivo não encontrado: %1").arg(s.database);
    else if (!db.open())
        why = message(db.lastError());
    if (why.isEmpty())
        return true;
    qCWarning(lcDatabase).noquote()
        << "conexão recusada a" << s.connectionString() << "(" << db.userName() << "):" << why;
    if (error)
        *error = why;
    return false;
}

QString statusText(const ISC_STATUS *status) {
    QString text;
    char buf[512];
    const ISC_STATUS *p = status;
    while (fb_interpret(buf, sizeof buf, &p)) {
        if (!text.isEmpty())
            text += u' ';
        text += QString::fromUtf8(buf);
    }
    return text;
}

namespace {
QString quoted(const QString &s) {
    QString r = s;
    r.replace(u'\'', QStringLiteral("''"));
    return u'\'' + r + u'\'';
}
} // namespace

bool createDatabase(const Settings &s, QString *error) {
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
    sql += QStringLiteral(" PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252");
    const QByteArray stmt = sql.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle dbh = 0;
    isc_tr_handle tr = 0;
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
    const QString name = QStringLiteral("task-") + QUuid::createUuid().toString();
    bool ok = false;
    {
        if (!open(name, s, error))
            return false;
        QSqlDatabase db = QSqlDatabase::database(name, false);
        ok = work(db);
        KeptReads::release(name);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

namespace {
// Attaches through the client library with the settings' account and extra parameters.
bool attach(const Settings &s, const QByteArray &extra, isc_db_handle *dbh, ISC_STATUS *status) {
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
    dpb.append(extra);
    const QByteArray path = s.connectionString().toUtf8();
    return !isc_attach_database(status, short(path.size()), path.constData(), dbh,
                                short(dpb.size()), dpb.constData());
}
} // namespace

bool setForcedWrites(const Settings &s, QString *error) {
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
    if (!attach(s, {}, &dbh, status) || isc_drop_database(status, &dbh)) {
        if (error)
            *error = statusText(status);
        if (dbh)
            isc_detach_database(status, &dbh);
        return false;
    }
    return true;
}

namespace {
std::atomic<bool> lostSeen{false};
} // namespace

bool isConnectionLost(const QString &message) {
    const QString t = message.toLower();
    for (const char *sign : {"error writing data to the connection",
                             "error reading data from the connection", "connection shutdown",
                             "connection lost to database", "unable to complete network request"})
        if (t.contains(QLatin1String(sign)))
            return true;
    return false;
}

QString message(const QSqlError &e) {
    QString m = e.databaseText().trimmed();
    if (m.isEmpty())
        m = e.text().trimmed();
    if (isConnectionLost(m)) {
        lostSeen = true;
        return ConnectionLostMessage;
    }
    // Only a lock watch cancels statements.
    if (m.contains(QLatin1String("operation was cancelled"), Qt::CaseInsensitive))
        return LockTimeoutMessage;
    return m;
}

bool connectionLost() {
    return lostSeen;
}

bool reconnectLost() {
    if (!lostSeen.exchange(false))
        return true;
    bool all = true;
    for (const QString &name : QSqlDatabase::connectionNames()) {
        if (isBackgroundConnection(name))
            continue;
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (!db.isOpen())
            continue;
        // The same name, settings and account: every window's handle works again. The
        // kept reads of the lost attachment go with it; the next read starts anew.
        KeptReads::release(name);
        db.close();
        all = db.open() && all;
    }
    if (!all)
        lostSeen = true;
    return all;
}

bool isUpdateConflict(const QSqlError &e) {
    return isUpdateConflict(e.databaseText());
}

bool isUpdateConflict(const QString &message) {
    const QString t = message.toLower();
    return t.contains(QStringLiteral("update conflicts")) || t.contains(QStringLiteral("deadlock"));
}

bool isKeyViolation(const QSqlError &e) {
    return isKeyViolation(e.databaseText());
}

bool isKeyViolation(const QString &message) {
    return message.toLower().contains(QStringLiteral("violation of primary or unique key"));
}

bool transaction(QSqlDatabase db, const std::function<bool(QString &)> &work, QString *error,
                 LockLimit limit) {
    reconnectLost();
    QString err;
    int keyRetries = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        err.clear();
        if (!db.transaction()) {
            err = message(db.lastError());
            break;
        }
        LockWatch watch(db, limit == WithLockLimit ? lockWaitLimit() : 0);
        bool done = work(err);
        watch.end();
        if (!done && watch.expired())
            err = LockTimeoutMessage;
        if (done) {
            if (db.commit())
                return true;
            err = message(db.lastError());
        }
        db.rollback();
        if (!runAgain(err, attempt, keyRetries))
            break;
    }
    return givenUp(err, error);
}

bool runAgain(const QString &err, int attempt, int &keyRetries) {
    if (!isUpdateConflict(err) && !(isKeyViolation(err) && ++keyRetries <= 3))
        return false;
    QThread::msleep(5 + 10 * attempt);
    return true;
}

bool givenUp(const QString &err, QString *error) {
    qCWarning(lcDatabase).noquote() << "transação desfeita:" << Log::withoutValues(err);
    if (error)
        *error = err;
    return false;
}

namespace {
// The statement as written, its placeholders standing for the values: what it was for,
// without what it carried.
bool refused(const QString &sql, const QSqlError &e, QString &error) {
    error = message(e);
    qCWarning(lcDatabase).noquote()
        << "comando recusado:" << sql.simplified() + u':' << Log::withoutValues(error);
    return false;
}
} // namespace

bool exec(QSqlQuery &q, const QString &sql, const QVariantList &binds, QString &error) {
    if (!q.prepare(sql))
        return refused(sql, q.lastError(), error);
    for (const QVariant &b : binds)
        q.addBindValue(b);
    return q.exec() || refused(sql, q.lastError(), error);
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
            *error = message(q.lastError());
        return {};
    }
    return q.value(0);
}

QVariant nextFreeValue(QSqlDatabase db, const QString &generator, const QString &table,
                       const QString &column, QString *error) {
    // Table, column and generator are the program's own identifiers, never user input.
    QSqlQuery used(db), runEnd(db);
    used.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, column));
    runEnd.prepare(QStringLiteral("SELECT MIN(c.%2) FROM %1 c WHERE c.%2 >= ? AND NOT EXISTS "
                                  "(SELECT 1 FROM %1 d WHERE d.%2 = c.%2 + 1)")
                       .arg(table, column));
    for (;;) {
        const QVariant v = nextValue(db, generator, error);
        if (!v.isValid())
            return {};
        used.addBindValue(v);
        if (!used.exec()) {
            if (error)
                *error = message(used.lastError());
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
                *error = message(runEnd.lastError());
            return {};
        }
        const qint64 last = runEnd.value(0).toLongLong();
        runEnd.finish();
        if (last > v.toLongLong()) {
            QSqlQuery step(db);
            if (!step.exec(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE")
                               .arg(generator)
                               .arg(last - v.toLongLong()))) {
                if (error)
                    *error = message(step.lastError());
                return {};
            }
        }
    }
}

namespace {
QMutex columnsMutex;
QHash<QString, QList<Column>> columnsCache; // key: connection name + table
} // namespace

QList<Column> columns(QSqlDatabase db, const QString &table) {
    const QString key = db.connectionName() + u'|' + table.toUpper();
    QMutexLocker lock(&columnsMutex);
    auto it = columnsCache.find(key);
    if (it != columnsCache.end())
        return *it;
    QList<Column> cols;
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "SELECT TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, f.RDB$CHARACTER_LENGTH "
        "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = "
        "rf.RDB$FIELD_SOURCE WHERE rf.RDB$RELATION_NAME = ? ORDER BY rf.RDB$FIELD_POSITION"));
    q.addBindValue(table.toUpper());
    if (q.exec()) {
        while (q.next()) {
            Column c;
            c.name = q.value(0).toString().trimmed();
            const int type = q.value(1).toInt();
            if (type == 14 || type == 37) // CHAR, VARCHAR
                c.width = q.value(2).toInt();
            c.blob = type == 261;
            cols << c;
        }
    }
    if (!cols.isEmpty())
        columnsCache.insert(key, cols);
    return cols;
}

int columnWidth(QSqlDatabase db, const QString &table, const QString &column) {
    const QString name = column.toUpper();
    for (const Column &c : columns(db, table))
        if (c.name == name)
            return c.width;
    return 0;
}

QVariant cut(QSqlDatabase db, const QString &table, const QString &column, const QVariant &v) {
    if (v.isNull() || v.typeId() != QMetaType::QString)
        return v;
    const int w = columnWidth(db, table, column);
    const QString s = v.toString();
    if (w > 0 && s.size() > w)
        return s.left(w);
    return v;
}

} // namespace Db
