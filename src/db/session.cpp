#include "db/session.h"

#include "db/database.h"
#include "db/probe.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace Db {

namespace {
// Two threads reaching a connection without a session at once make one. Never destroyed:
// a connection may go in a cleanup at exit(), after this file's statics.
QMutex &making() {
    static auto *m = new QMutex;
    return *m;
}
} // namespace

Session *Session::find(const QSqlDriver *driver) {
    if (!driver)
        return nullptr;
    for (QObject *child : driver->children())
        if (auto *s = dynamic_cast<Session *>(child))
            return s;
    return nullptr;
}

Session &Session::of(const QSqlDatabase &db) {
    QSqlDriver *driver = db.isValid() ? db.driver() : nullptr;
    if (!driver) {
        // No connection at all (Qt's null driver is shared by every invalid handle): a
        // session that holds nothing.
        static Session none(nullptr, QString());
        return none;
    }
    QMutexLocker lock(&making());
    if (Session *s = find(driver))
        return *s;
    return *new Session(driver, db.connectionName());
}

Session::Session(QSqlDriver *driver, QString connectionName) : m_name(std::move(connectionName)) {
    if (!driver)
        return;
    if (driver->thread() != QThread::currentThread())
        moveToThread(driver->thread());
    setParent(driver);
}

Session::~Session() {
    // The connection is being removed, under the lock of Qt's list of connections: what
    // needs that list (a reader closing its own connection) ends after it, at the latest
    // with the program.
    if (m_reader)
        leaveReader(std::move(m_reader));
    endKeptReads(0);
}

QSqlDatabase Session::database() const {
    return QSqlDatabase::database(m_name, false);
}

QVariant Session::branch() const {
    QMutexLocker lock(&m_mutex);
    return m_branch.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(m_branch);
}

void Session::setBranch(const QString &code) {
    QMutexLocker lock(&m_mutex);
    m_branch = code.left(BranchWidth);
}

QList<Column> Session::columns(const QString &table) {
    const QString key = table.toUpper();
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_columns.constFind(key);
        if (it != m_columns.constEnd())
            return *it;
    }
    QList<Column> cols;
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "SELECT TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, f.RDB$CHARACTER_LENGTH "
        "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = "
        "rf.RDB$FIELD_SOURCE WHERE rf.RDB$RELATION_NAME = ? ORDER BY rf.RDB$FIELD_POSITION"));
    q.addBindValue(key);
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
    } else {
        failure(q.lastError());
    }
    if (!cols.isEmpty()) {
        QMutexLocker lock(&m_mutex);
        m_columns.insert(key, cols);
    }
    return cols;
}

Error Session::failure(const QSqlError &e) {
    const Error err = errorOf(e);
    if (err.kind == Error::Kind::ConnectionLost)
        markLost();
    return err;
}

Error Session::failure(const ISC_STATUS *status) {
    const Error err = errorOf(status);
    if (err.kind == Error::Kind::ConnectionLost)
        markLost();
    return err;
}

bool Session::reconnect(int waitMs) {
    if (!m_lost.load())
        return true;
    QSqlDatabase db = database();
    if (!db.isValid())
        return true;
    if (isRemote(db) && !linkAnswers(db, waitMs))
        return false;
    m_lost = false;
    // The same name, settings and account: every holder of this connection's handle works
    // again. The kept reads of the lost attachment go with it; the next read starts anew.
    releaseKeptReads();
    db.close();
    if (db.open())
        return true;
    m_lost = true;
    return false;
}

bool Session::linkAnswers(const QSqlDatabase &db, int waitMs) {
    // An opening over a link that carries nothing would wait the client library's connect
    // timeout (minutes): the server is asked aside first. Only the first try after an
    // answer waits for it; while nothing comes back, later tries return at once and find
    // the answer when it comes (the question is asked until then).
    if (!m_probe)
        m_probe = std::make_unique<LinkProbe>();
    m_probe->start(db);
    const LinkProbe::Reach reach = m_probe->wait(m_probeWaited ? 0 : waitMs);
    if (reach == LinkProbe::Reach::Answered) {
        m_probeWaited = false;
        return true;
    }
    m_probeWaited = true;
    return false;
}

} // namespace Db
