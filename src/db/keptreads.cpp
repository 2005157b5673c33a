/*
 * Runs read statements through the Firebird client API, using the attachment handle that Qt's
 * driver exposes, inside a long-lived read-only read-committed transaction that each Db::Session
 * keeps. transactionOf finds or makes that Transaction, starts it again when the attachment handle
 * changed, and begins it. prepare caches statements by their SQL text, with buffers for parameters
 * and columns; bind copies QVariant values into the parameter buffers, and run executes and hands
 * each row, converted by value, to a visitor as a QSqlRecord. each, select, row and shape are thin
 * entries on top. procedure uses the same cached statements in a fresh waiting transaction,
 * committed or rolled back on each attempt and retried by Retries; releaseKeptReads ends it all.
 */
#include "db/keptreads.h"

#include "db/clientstatus.h"
#include "db/database.h"
#include "db/lockwatch.h"
#include "foundation/log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QThread>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace Db::KeptReads {

namespace {

// Statements kept per connection; a program uses a few dozen, and a connection that
// reaches this many starts its set again.
constexpr int MaxStatements = 64;
// Firebird's day 0 (17 Nov 1858) as a Julian day.
constexpr qint64 FirstDay = 2400001;
// Text columns whose sqlsubtype equals this are given as bytes rather than decoded as UTF-8, in
// both directions.
constexpr int CharsetOctets = 1;

// XSQLDA blocks come from calloc, so they are released with free rather than delete.
struct SqldaFree {
    void operator()(XSQLDA *d) const { std::free(d); }
};
using Sqlda = std::unique_ptr<XSQLDA, SqldaFree>;

// Always allocates room for at least one XSQLVAR, zeroed, with sqln set to the count allocated, so
// the engine knows how many it may describe into it.
Sqlda newSqlda(int n) {
    auto *d = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(std::max(n, 1))));
    d->version = SQLDA_VERSION1;
    d->sqln = short(std::max(n, 1));
    return Sqlda(d);
}

// A prepared statement with the buffers its parameters and columns are read through.
struct Statement {
    isc_stmt_handle handle = 0;
    Sqlda in, out;
    // One buffer per parameter and per column, which the XSQLVARs' sqldata point into.
    std::vector<std::vector<char>> inData, outData;
    std::vector<short> inNull, outNull;
    // An empty record with one field per column, named by alias and typed by metaTypeOf; each row
    // read is a copy of it with the values set.
    QSqlRecord shape;
};

// The low bit of sqltype only marks a nullable value; clearing it gives the type, so 497 and 496
// both give 496.
int typeOf(const XSQLVAR &v) {
    return v.sqltype & ~1;
}

QMetaType metaTypeOf(const XSQLVAR &v) {
    switch (typeOf(v)) {
    case SQL_TEXT:
    case SQL_VARYING:
        return QMetaType(v.sqlsubtype == CharsetOctets ? QMetaType::QByteArray
                                                       : QMetaType::QString);
    case SQL_SHORT:
    case SQL_LONG:
        // A negative scale means a decimal kept as an integer, so NUMERIC and DECIMAL columns are
        // shown as Double.
        return QMetaType(v.sqlscale < 0 ? QMetaType::Double : QMetaType::Int);
    case SQL_INT64:
        return QMetaType(v.sqlscale < 0 ? QMetaType::Double : QMetaType::LongLong);
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QMetaType(QMetaType::Double);
    case SQL_TYPE_DATE:
        return QMetaType(QMetaType::QDate);
    case SQL_TYPE_TIME:
        return QMetaType(QMetaType::QTime);
    case SQL_TIMESTAMP:
        return QMetaType(QMetaType::QDateTime);
    case SQL_BOOLEAN:
        return QMetaType(QMetaType::Bool);
    case SQL_BLOB:
        // As Qt's own driver gives every blob, text included.
        return QMetaType(QMetaType::QByteArray);
    }
    return QMetaType(QMetaType::QByteArray);
}

QVariant text(const char *data, int size, const XSQLVAR &v) {
    if (v.sqlsubtype == CharsetOctets)
        return QByteArray(data, size);
    return QString::fromUtf8(data, size);
}

// A negative scale divides by a power of ten: n 12345 with scale -2 gives 12345 / 100 = 123.45.
double scaled(qint64 n, int scale) {
    return double(n) / std::pow(10.0, -scale);
}

isc_db_handle handleOf(const QSqlDatabase &db) {
    // Gives 0 when the connection is closed, has no driver, or its handle does not convert to
    // isc_db_handle; callers take 0 as no attachment.
    const QVariant h = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    return h.isValid() && h.canConvert<isc_db_handle>() ? h.value<isc_db_handle>() : 0;
}

// Guards the session's pointer to its kept reads: a connection may be released from
// another thread than the one reading. Never destroyed: a connection may be closed by a
// cleanup that runs at exit(), after the statics made later than its registration.
QMutex &keptMutex() {
    static auto *m = new QMutex;
    return *m;
}

} // namespace

// One connection's transaction and statements, kept by its session.
class Transaction {
  public:
    // Set by transactionOf to the session that keeps this object; fail reports through it when
    // set.
    Db::Session *owner = nullptr;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // Keyed by the exact SQL text, so two texts that differ only in spacing are prepared
    // separately.
    QHash<QString, std::shared_ptr<Statement>> statements;

    // Frees what the connection keeps.
    void end() {
        ISC_STATUS_ARRAY status;
        for (const auto &st : std::as_const(statements))
            isc_dsql_free_statement(status, &st->handle, DSQL_drop);
        statements.clear();
        // The transaction only read, so it is committed; a failed commit falls back to a rollback,
        // and the handle is cleared either way.
        if (tr && isc_commit_transaction(status, &tr))
            isc_rollback_transaction(status, &tr);
        tr = 0;
        db = 0;
    }

    // The same when the connection may have been closed without release() (its handle
    // is now current): a close cannot detach while our transaction is open, so the old
    // attachment is let go here.
    void endFor(isc_db_handle current) {
        // old is saved first because end() clears db; leftOpen is true only when a transaction was
        // still running on an attachment other than the current one.
        isc_db_handle old = db;
        const bool leftOpen = tr && old != current;
        end();
        if (leftOpen) {
            ISC_STATUS_ARRAY status;
            isc_detach_database(status, &old);
        }
    }

    bool begin(QString *error) {
        if (tr)
            return true;
        // Read only and read committed with record versions, so each statement sees the latest
        // committed rows; nowait reports a lock conflict at once instead of waiting for it.
        static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                   isc_tpb_rec_version, isc_tpb_nowait};
        ISC_STATUS_ARRAY status;
        // On failure tr is set back to 0, so the next call tries to start again rather than taking
        // the failed handle as open.
        if (isc_start_transaction(status, &tr, 1, &db, short(sizeof tpb), tpb)) {
            tr = 0;
            return fail(status, QStringLiteral("SET TRANSACTION"), error);
        }
        return true;
    }

    std::shared_ptr<Statement> prepare(const QString &sql, QString *error) {
        // A cached statement is returned as it is; bind fills its parameter buffers again on each
        // run.
        if (const auto it = statements.constFind(sql); it != statements.constEnd())
            return *it;
        // Reaching MaxStatements frees the whole cache, not one entry: the 65th distinct statement
        // starts an empty set.
        if (statements.size() >= MaxStatements)
            dropStatements();
        auto st = std::make_shared<Statement>();
        ISC_STATUS_ARRAY status;
        const QByteArray text = sql.toUtf8();
        // A one-column descriptor first: the prepare sets sqld to the real column count, and a
        // larger descriptor is described again below when more columns are needed.
        st->out = newSqlda(1);
        if (isc_dsql_allocate_statement(status, &db, &st->handle) ||
            isc_dsql_prepare(status, &tr, &st->handle, 0, text.constData(), 3, st->out.get())) {
            fail(status, sql, error);
            ISC_STATUS_ARRAY ignored;
            // The handle may have been allocated before the prepare failed, so it is dropped
            // instead of being left in the engine.
            if (st->handle)
                isc_dsql_free_statement(ignored, &st->handle, DSQL_drop);
            return nullptr;
        }
        ISC_STATUS_ARRAY ignored;
        if (st->out->sqld > st->out->sqln) {
            st->out = newSqlda(st->out->sqld);
            isc_dsql_describe(ignored, &st->handle, 1, st->out.get());
        }
        st->in = newSqlda(1);
        // The parameter descriptor is sized the same way: one slot first, described again when the
        // statement has more parameters.
        isc_dsql_describe_bind(ignored, &st->handle, 1, st->in.get());
        if (st->in->sqld > st->in->sqln) {
            st->in = newSqlda(st->in->sqld);
            isc_dsql_describe_bind(ignored, &st->handle, 1, st->in.get());
        }
        const int nOut = st->out->sqld;
        st->outData.resize(nOut);
        st->outNull.assign(nOut, 0);
        for (int i = 0; i < nOut; ++i) {
            XSQLVAR &v = st->out->sqlvar[i];
            // Each column buffer holds sqllen bytes, two more for a VARYING length prefix, plus 8
            // spare: a VARYING column of sqllen 40 gets 40 + 2 + 8 = 50 bytes.
            st->outData[i].assign(size_t(v.sqllen) + (typeOf(v) == SQL_VARYING ? 2 : 0) + 8, 0);
            v.sqldata = st->outData[i].data();
            // Every column is marked nullable, so the engine always writes its null indicator into
            // outNull.
            v.sqltype = short(v.sqltype | 1);
            v.sqlind = &st->outNull[i];
            st->shape.append(
                QSqlField(QString::fromUtf8(v.aliasname, v.aliasname_length), metaTypeOf(v)));
        }
        st->inData.resize(st->in->sqld);
        st->inNull.assign(st->in->sqld, 0);
        // Only a fully described statement enters the cache.
        statements.insert(sql, st);
        return st;
    }

    bool bind(Statement &st, const QVariantList &binds, const QString &sql, QString *error) {
        // The count must match exactly: two parameter marks given three values fail before
        // anything runs.
        if (binds.size() != st.in->sqld) {
            if (error)
                *error = QStringLiteral("Parâmetros: %1 esperados, %2 dados.")
                             .arg(st.in->sqld)
                             .arg(binds.size());
            return false;
        }
        for (int i = 0; i < st.in->sqld; ++i) {
            XSQLVAR &v = st.in->sqlvar[i];
            const QVariant &value = binds.at(i);
            std::vector<char> &data = st.inData[i];
            v.sqlind = &st.inNull[i];
            // A null value sets the indicator to -1; the value is still converted below by its
            // described type.
            st.inNull[i] = value.isNull() ? -1 : 0;
            const int type = typeOf(v);
            const auto put = [&](const auto &x) {
                data.assign(sizeof x, 0);
                std::memcpy(data.data(), &x, sizeof x);
            };
            switch (type) {
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64: {
                // Sent as a 64-bit number with the parameter's scale; the server converts.
                const qint64 n =
                    v.sqlscale < 0
                        ? qint64(std::llround(value.toDouble() * std::pow(10.0, -v.sqlscale)))
                        : value.toLongLong();
                // The described type is replaced by SQL_INT64 so every integer is sent in 64 bits;
                // the described scale is kept.
                v.sqltype = SQL_INT64;
                v.sqllen = sizeof(qint64);
                put(n);
                break;
            }
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                v.sqltype = SQL_DOUBLE;
                v.sqllen = sizeof(double);
                put(value.toDouble());
                break;
            case SQL_TYPE_DATE:
                // Dates go as days from Firebird's day 0, so a date whose Julian day equals
                // FirstDay is sent as 0.
                put(ISC_DATE(value.toDate().toJulianDay() - FirstDay));
                break;
            case SQL_TYPE_TIME:
                // Firebird counts time in ten-thousandths of a second, hence milliseconds times
                // 10: 1500 ms is sent as 15000.
                put(ISC_TIME(value.toTime().msecsSinceStartOfDay() * 10));
                break;
            case SQL_TIMESTAMP: {
                const QDateTime t = value.toDateTime();
                ISC_TIMESTAMP ts;
                ts.timestamp_date = ISC_DATE(t.date().toJulianDay() - FirstDay);
                ts.timestamp_time = ISC_TIME(t.time().msecsSinceStartOfDay() * 10);
                put(ts);
                break;
            }
            case SQL_BOOLEAN:
                put(char(value.toBool() ? 1 : 0));
                break;
            case SQL_TEXT:
            case SQL_VARYING: {
                const QByteArray bytes = value.typeId() == QMetaType::QByteArray
                                             ? value.toByteArray()
                                             : value.toString().toUtf8();
                // Text longer than 32765 bytes is cut there, and every text goes as VARYING: a
                // two-byte length, then the bytes, with sqllen set to that length.
                const short n = short(std::min<qsizetype>(bytes.size(), 32765));
                data.assign(size_t(n) + 2, 0);
                std::memcpy(data.data(), &n, 2);
                std::memcpy(data.data() + 2, bytes.constData(), size_t(n));
                v.sqltype = SQL_VARYING;
                v.sqllen = n;
                break;
            }
            default:
                if (error)
                    *error = QStringLiteral("Tipo de parâmetro não suportado em: %1").arg(sql);
                return false;
            }
            // Every parameter is marked nullable so its indicator is read; sqldata is set after
            // the switch because the buffer was just reassigned.
            v.sqltype = short(v.sqltype | 1);
            v.sqldata = data.data();
        }
        return true;
    }

    QVariant value(const XSQLVAR &v, short null, const QSqlField &field, QString *error) {
        // A null column gives a null QVariant of the field's type rather than an invalid one.
        if (null < 0)
            return QVariant(field.metaType());
        const char *data = v.sqldata;
        const auto get = [data](auto x) {
            std::memcpy(&x, data, sizeof x);
            return x;
        };
        switch (typeOf(v)) {
        case SQL_VARYING:
            // A VARYING buffer starts with its two-byte length, so the text is read after it, only
            // as long as that length says.
            return text(data + 2, get(short()), v);
        case SQL_TEXT:
            // The whole buffer, padding included, as Qt's own driver gives it.
            return text(data, v.sqllen, v);
        case SQL_SHORT:
            // Scaled values come back as double: a stored 12345 with scale -2 reads as 123.45.
            return v.sqlscale < 0 ? QVariant(scaled(get(short()), v.sqlscale))
                                  : QVariant(int(get(short())));
        case SQL_LONG:
            return v.sqlscale < 0 ? QVariant(scaled(get(ISC_LONG()), v.sqlscale))
                                  : QVariant(int(get(ISC_LONG())));
        case SQL_INT64:
            return v.sqlscale < 0 ? QVariant(scaled(get(ISC_INT64()), v.sqlscale))
                                  : QVariant(qlonglong(get(ISC_INT64())));
        case SQL_FLOAT:
            return double(get(float()));
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return get(double());
        case SQL_TYPE_DATE:
            // The reverse of bind: days from day 0 plus FirstDay give the Julian day.
            return QDate::fromJulianDay(get(ISC_DATE()) + FirstDay);
        case SQL_TYPE_TIME:
            // Dividing by 10 drops the ten-thousandths below a millisecond, so 15003 reads as 1500
            // ms.
            return QTime::fromMSecsSinceStartOfDay(int(get(ISC_TIME()) / 10));
        case SQL_TIMESTAMP: {
            const auto ts = get(ISC_TIMESTAMP());
            return QDateTime(QDate::fromJulianDay(ts.timestamp_date + FirstDay),
                             QTime::fromMSecsSinceStartOfDay(int(ts.timestamp_time / 10)));
        }
        case SQL_BOOLEAN:
            return get(char()) != 0;
        case SQL_BLOB: {
            QByteArray bytes;
            // The column holds only the blob's id; its content is read now, in the same
            // transaction, and a read failure gives an invalid value with error set.
            if (!readBlob(get(ISC_QUAD()), bytes, error))
                return {};
            return bytes;
        }
        }
        return {};
    }

    bool readBlob(ISC_QUAD id, QByteArray &out, QString *error) {
        ISC_STATUS_ARRAY status;
        isc_blob_handle blob = 0;
        if (isc_open_blob2(status, &db, &tr, &blob, &id, 0, nullptr))
            return fail(status, QStringLiteral("BLOB"), error);
        char buf[16384];
        for (;;) {
            unsigned short got = 0;
            // The blob is read in pieces of up to 16384 bytes; isc_segment means the piece held
            // only part of a segment, and it is still appended.
            const ISC_STATUS rc = isc_get_segment(status, &blob, &got, sizeof buf, buf);
            if (rc && rc != isc_segment) {
                // The end of the blob comes as a failing status with isc_segstr_eof, which ends
                // the loop as a success.
                if (status[1] == isc_segstr_eof)
                    break;
                fail(status, QStringLiteral("BLOB"), error);
                isc_close_blob(status, &blob);
                return false;
            }
            out.append(buf, got);
        }
        isc_close_blob(status, &blob);
        return true;
    }

    // visit gets each row and returns false to stop. The statement runs in the kept
    // transaction, or in in when given (a write unit's own).
    bool run(const QString &sql, const QVariantList &binds, bool singleton,
             const std::function<bool(const QSqlRecord &)> &visit, QString *error,
             isc_tr_handle *in = nullptr) {
        // prepare and bind both fail with error set, so nothing runs when the statement or its
        // values are refused.
        const std::shared_ptr<Statement> st = prepare(sql, error);
        if (!st || !bind(*st, binds, sql, error))
            return false;
        ISC_STATUS_ARRAY status;
        if (singleton) {
            // Executed with its output: the row comes back with the answer.
            if (isc_dsql_execute2(status, in ? in : &tr, &st->handle, 1, st->in.get(),
                                  st->out.get()))
                return status[1] == isc_stream_eof || fail(status, sql, error);
            // The visitor is called only when the answer came with a status of 0 and the statement
            // has columns.
            if (status[1] == 0 && st->out->sqld > 0 && !visitRow(*st, visit, error))
                return false;
            return true;
        }
        if (isc_dsql_execute(status, &tr, &st->handle, 1, st->in.get()))
            return fail(status, sql, error);
        bool ok = true;
        for (;;) {
            const ISC_STATUS rc = isc_dsql_fetch(status, &st->handle, 1, st->out.get());
            // A fetch result of 100 means there are no more rows.
            if (rc == 100)
                break;
            if (rc) {
                ok = fail(status, sql, error);
                break;
            }
            bool more = true;
            // The wrapper keeps the visitor's answer in more, since visitRow itself reports only
            // whether the values could be read.
            if (!visitRow(
                    *st, [&](const QSqlRecord &r) { return more = visit(r); }, error)) {
                ok = false;
                break;
            }
            if (!more)
                break;
        }
        ISC_STATUS_ARRAY ignored;
        // The cursor is closed but the statement kept (DSQL_close, not DSQL_drop), so the cached
        // entry stays usable; this also runs when the visitor stopped early or a fetch failed.
        isc_dsql_free_statement(ignored, &st->handle, DSQL_close);
        return ok;
    }

    // False only when a value could not be read.
    bool visitRow(const Statement &st, const std::function<bool(const QSqlRecord &)> &visit,
                  QString *error) {
        // A copy, so the cached shape stays empty for the next row.
        QSqlRecord r = st.shape;
        for (int i = 0; i < st.out->sqld; ++i) {
            QString err;
            r.setValue(i, value(st.out->sqlvar[i], st.outNull[i], r.field(i), &err));
            if (!err.isEmpty()) {
                if (error)
                    *error = err;
                return false;
            }
        }
        // The visitor's answer is not used here; callers that need it capture it, as run does.
        visit(r);
        return true;
    }

    // The database's message, as Db::message gives it (a lost connection included); the
    // session learns the failure's kind from the status vector.
    bool fail(const ISC_STATUS *status, const QString &sql, QString *error) {
        // With an owner the session classifies the status vector; without one errorOf reads it
        // directly, and message(e) then gives the text.
        Error e = owner ? owner->failure(status) : errorOf(status);
        e.text = message(e);
        if (owner)
            owner->setLastFailure(e);
        qCWarning(lcDatabase).noquote()
            << "comando recusado:" << sql.simplified() + u':' << Log::withoutValues(e.text);
        if (error)
            *error = e.text;
        // Only a lost connection clears the cache; other failures keep the statements and the
        // transaction.
        if (e.kind == Error::Kind::ConnectionLost) {
            // The attachment is gone: nothing of it can be freed any more.
            statements.clear();
            // The handle is forgotten rather than rolled back, and the next begin starts a new
            // transaction.
            tr = 0;
        }
        return false;
    }

  private:
    // Called when the cache is full; unlike end(), it leaves the transaction running.
    void dropStatements() {
        ISC_STATUS_ARRAY status;
        for (const auto &st : std::as_const(statements))
            isc_dsql_free_statement(status, &st->handle, DSQL_drop);
        statements.clear();
    }
};

namespace {
std::shared_ptr<Transaction> transactionOf(QSqlDatabase db, QString *error) {
    Db::Session &session = Db::Session::of(db);
    // Only the main thread opens its connections again; a background reader sees to its own.
    const QCoreApplication *app = QCoreApplication::instance();
    // With no application object, or on the application's thread, the session may reconnect first,
    // so the handle read below is the attachment after any reconnect.
    if (!app || app->thread() == QThread::currentThread())
        session.reconnect();
    const isc_db_handle handle = handleOf(db);
    if (!handle) {
        if (error)
            *error = QStringLiteral("A conexão com o banco de dados não está aberta.");
        return nullptr;
    }
    std::shared_ptr<Transaction> s;
    {
        // The lock covers only making and taking the session's pointer; the Transaction itself is
        // used afterwards without it.
        QMutexLocker lock(&keptMutex());
        if (!session.keptReads)
            session.keptReads = std::make_shared<Transaction>();
        s = session.keptReads;
        s->owner = &session;
    }
    // A handle that changed means another attachment: the old statements and transaction are
    // freed, and the old attachment is detached if it was left open.
    if (s->db != handle) {
        s->endFor(handle);
        s->db = handle;
    }
    // begin does nothing when the transaction is already running, so only the first read after a
    // change starts one.
    return s->begin(error) ? s : nullptr;
}

} // namespace

bool each(QSqlDatabase db, const QString &sql, const QVariantList &binds,
          const std::function<bool(const QSqlRecord &)> &visit, QString *error) {
    const auto s = transactionOf(db, error);
    // The visitor returning false stops the fetch early, and the call still succeeds.
    return s && s->run(sql, binds, false, visit, error);
}

bool select(QSqlDatabase db, const QString &sql, const QVariantList &binds,
            QVector<QSqlRecord> *rows, QString *error, int max) {
    // rows is cleared even when the query then fails.
    rows->clear();
    return each(
        db, sql, binds,
        [&](const QSqlRecord &r) {
            // A negative max means no limit. With max 2 the second row returns false, so no third
            // is fetched; max 0 stores nothing and stops at the first row.
            if (max >= 0 && rows->size() >= max)
                return false;
            rows->append(r);
            return max < 0 || rows->size() < max;
        },
        error);
}

bool row(QSqlDatabase db, const QString &sql, const QVariantList &binds, QSqlRecord *out,
         bool *found, QString *error) {
    *found = false;
    const auto s = transactionOf(db, error);
    // Runs as a singleton; when no row comes back the call succeeds and found stays false.
    return s && s->run(
                    sql, binds, true,
                    [&](const QSqlRecord &r) {
                        *out = r;
                        *found = true;
                        return false;
                    },
                    error);
}

bool shape(QSqlDatabase db, const QString &sql, QSqlRecord *out, QString *error) {
    const auto s = transactionOf(db, error);
    // Prepares and caches the statement without running it, giving its empty record of columns.
    const auto st = s ? s->prepare(sql, error) : nullptr;
    if (st)
        *out = st->shape;
    return st != nullptr;
}

void release(const QString &connectionName) {
    // A name with no connection has nothing to release.
    if (QSqlDatabase::contains(connectionName))
        Session::of(QSqlDatabase::database(connectionName, false)).releaseKeptReads();
}

} // namespace Db::KeptReads

namespace Db {

void Session::releaseKeptReads() {
    // Passes the connection's current handle, so an attachment left open by a close without
    // release is detached.
    endKeptReads(KeptReads::handleOf(database()));
}

void Session::endKeptReads(isc_db_handle current) {
    std::shared_ptr<KeptReads::Transaction> s;
    {
        // The pointer is taken out under the lock, so the next transactionOf makes a fresh
        // Transaction; ending the old one happens outside it.
        QMutexLocker lock(&KeptReads::keptMutex());
        s.swap(keptReads);
    }
    if (s)
        s->endFor(current);
}

bool procedure(QSqlDatabase db, const QString &sql, const QVariantList &binds,
               const std::function<bool(const QSqlRecord &, QString &)> &check, QString *error,
               LockLimit limit) {
    Error e;
    // The Error form does the work; this one keeps only its text.
    const bool ok = procedure(db, sql, binds, check, &e, limit);
    if (!ok && error)
        *error = e.text;
    return ok;
}

bool procedure(QSqlDatabase db, const QString &sql, const QVariantList &binds,
               const std::function<bool(const QSqlRecord &, QString &)> &check, Error *error,
               LockLimit limit) {
    Error failed;
    // Each pass of the loop is one attempt; retries decides from the failure whether another one
    // runs.
    Retries retries(limit);
    do {
        QString err;
        // From the kept reads' start to the commit: a link that stopped carrying anything
        // holds any of them.
        LinkWatch link(db, limit == WithLockLimit ? linkWaitLimit() : 0);
        const auto s = KeptReads::transactionOf(db, &err);
        if (!s) {
            // No kept transaction means no attachment, so the failure is classified from the
            // session and no retry loop step is reached after the break.
            failed = workFailure(Session::of(db), err);
            break;
        }
        // Cleared so that lastFailure below holds only this attempt's failure.
        s->owner->clearLastFailure();
        ISC_STATUS_ARRAY status;
        isc_tr_handle tr = 0;
        // Firebird's default: a snapshot that waits for rows others hold, as every unit of
        // work of the program runs.
        if (isc_start_transaction(status, &tr, 1, &s->db, 0, nullptr)) {
            // fail records the classified failure on the session, and lastFailure reads it back.
            s->fail(status, QStringLiteral("SET TRANSACTION"), &err);
            failed = s->owner->lastFailure();
            break;
        }
        // The lock watch covers only the statement's run, with the limit retries.watchMs gives
        // this attempt.
        LockWatch watch(db, retries.watchMs());
        QSqlRecord row;
        // Run as a singleton in tr rather than in the kept transaction; the visitor keeps the row
        // and stops.
        bool done = s->run(
            sql, binds, true,
            [&](const QSqlRecord &r) {
                row = r;
                return false;
            },
            &err, &tr);
        watch.end();
        // A run that failed after the lock watch expired counts as held by another workstation,
        // whatever the engine said.
        if (!done && watch.expired()) {
            failed = Error::of(Error::Kind::LockTimeout, HeldMessage);
        } else if (!done) {
            failed = workFailure(*s->owner, err);
        } else if (!check(row, err)) {
            failed = Error::of(Error::Kind::Other, err);
        } else {
            // A successful commit returns at once; the kind of a failed commit comes from fail.
            if (!isc_commit_transaction(status, &tr))
                return true;
            s->fail(status, QStringLiteral("COMMIT"), &err);
            failed = s->owner->lastFailure();
        }
        ISC_STATUS_ARRAY ignored;
        // The rollback is tried only while tr is set; afterRollback learns whether the transaction
        // is ended, a tr of 0 counting as ended.
        afterRollback(db, !tr || !isc_rollback_transaction(ignored, &tr), link, failed);
    } while (retries.again(failed));
    // The last attempt's failure goes to givenUp, which fills error.
    return givenUp(failed, error);
}

} // namespace Db
