/*
 * Keeps purchases taken while the server was away in a local embedded database, reads them back
 * oldest first, and forwards them to the server. Every method reaches the store through ready:
 * keep creates the file on first need, while reads treat a missing file as an empty store. send
 * walks the list from all, pushes each waiting purchase through PurchaseEntry::confirm with its id
 * as origin, and deletes it here only once the server holds it; a purchase whose card the server
 * lacks gets a refusal text and waits. assign and discard act only on refused purchases: they
 * first write a privacy record on the server in its own transaction, then change or remove the
 * local row.
 */
#include "domain/points/pendingpurchases.h"

#include "db/database.h"
#include "db/installer.h"
#include "db/keptreads.h"
#include "domain/points/expiry.h"
#include "domain/points/purchaseentry.h"
#include "domain/points/serveraway.h"
#include "domain/privacy/privacylog.h"
#include "foundation/formats.h"
#include "foundation/installation.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <algorithm>

namespace {
// The order here is the order fromRow reads by index and the order of the INSERT's eleven
// placeholders, so changing one means changing all three.
const QString Columns = QStringLiteral(
    "ID, SEQ, CODCLIENTE, VALOR, PONTOS, CODFUNC, DATAVENDA, HORAVENDA, CODLOJA, CODUSER, RECUSA");

PendingPurchases::Purchase fromRow(const QSqlQuery &q) {
    PendingPurchases::Purchase p;
    p.id = q.value(0).toString();
    p.seq = q.value(1).toLongLong();
    p.card = q.value(2).toInt();
    p.value = q.value(3).toDouble();
    p.points = q.value(4).toDouble();
    p.attendant = q.value(5).toString();
    // Date and time live in two columns (DATAVENDA, HORAVENDA) and are joined back into one value
    // here.
    p.when = QDateTime(q.value(6).toDate(), q.value(7).toTime());
    p.branch = q.value(8).toString();
    p.user = q.value(9).toString();
    p.refusal = q.value(10).toString();
    return p;
}

// Binds an empty string as a typed NULL; fromRow reads NULL back as empty text, so an unrefused
// purchase has RECUSA NULL on disk and an empty refusal in memory.
QVariant textOrNull(const QString &s) {
    return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}
} // namespace

QString PendingPurchases::defaultPath() {
    return Installation::file(QStringLiteral("Database/Pendentes.fdb"));
}

// A UUID in the connection name lets several instances hold separate connections to the same file
// without their names clashing.
PendingPurchases::PendingPurchases(const QString &path)
    : m_path(path), m_name(QStringLiteral("pendentes-") + QUuid::createUuid().toString()) {}

PendingPurchases::~PendingPurchases() {
    if (m_open)
        Db::close(m_name);
}

QSqlDatabase PendingPurchases::db() const {
    return QSqlDatabase::database(m_name, false);
}

// Returns false with error untouched when the file is missing and create is false; all relies on
// that empty error to tell "no store" from a failed open.
bool PendingPurchases::ready(bool create, QString *error) {
    if (m_open && db().isOpen())
        return true;
    if (!QFileInfo::exists(m_path)) {
        if (!create)
            return false;
        if (!Installer::createPendingDatabase(m_path, error))
            return false;
    }
    Db::Settings s;
    s.database = m_path;
    s.user = QStringLiteral("SYSDBA");
    // m_open stays false on failure, so the next call tries to open again.
    m_open = Db::open(m_name, s, error);
    return m_open;
}

bool PendingPurchases::keep(Purchase *p, QString *error) {
    if (!ready(true, error))
        return false;
    // An id the caller already set is kept; otherwise a new UUID without braces is written back
    // into p, as is seq below.
    if (p->id.isEmpty())
        p->id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase d = db();
    return Db::transaction(
        d,
        [&](QString &err) {
            // The sequence value is taken inside the insert's transaction; ORDER BY SEQ in all
            // relies on it for oldest-first order.
            const QVariant seq = Db::nextValue(d, QStringLiteral("AI_PENDENTES"), &err);
            if (!seq.isValid())
                return false;
            p->seq = seq.toLongLong();
            // Text fields are cut before binding: attendant to 5, branch to Db::BranchWidth, user
            // to 4 and refusal to 255 characters.
            return Db::exec(d,
                            QStringLiteral("INSERT INTO Pendentes (%1) VALUES (?, ?, ?, ?, ?, ?, "
                                           "?, ?, ?, ?, ?)")
                                .arg(Columns),
                            {p->id, p->seq, p->card, p->value, p->points,
                             textOrNull(p->attendant.left(5)), p->when.date(), p->when.time(),
                             textOrNull(p->branch.left(Db::BranchWidth)),
                             textOrNull(p->user.left(4)), textOrNull(p->refusal.left(255))},
                            err);
        },
        error, Db::NoLockLimit);
}

bool PendingPurchases::all(QList<Purchase> *out, QString *error) {
    out->clear();
    QString err;
    if (!ready(false, &err)) {
        // No store yet holds no purchase.
        if (error)
            *error = err;
        // With no store, err is empty and the call succeeds with an empty list; only a real open
        // failure returns false.
        return err.isEmpty();
    }
    QSqlDatabase d = db();
    return Db::transaction(
        d,
        [&](QString &e) {
            // Cleared again inside the body so that, should the body run more than once, rows are
            // not appended twice.
            out->clear();
            QSqlQuery q(d);
            if (!Db::exec(q, QStringLiteral("SELECT %1 FROM Pendentes ORDER BY SEQ").arg(Columns),
                          {}, e))
                return false;
            while (q.next())
                out->append(fromRow(q));
            return true;
        },
        error, Db::NoLockLimit);
}

int PendingPurchases::count(QString *error) {
    QList<Purchase> list;
    // 0 when there is no store, -1 only when reading failed.
    return all(&list, error) ? int(list.size()) : -1;
}

int PendingPurchases::waiting(QString *error) {
    QList<Purchase> list;
    if (!all(&list, error))
        return -1;
    // Counts rows with no refusal: 5 kept, 2 of them refused, gives 3.
    return int(std::count_if(list.cbegin(), list.cend(),
                             [](const Purchase &p) { return p.refusal.isEmpty(); }));
}

std::optional<PendingPurchases::Purchase> PendingPurchases::oldest(QString *error) {
    QList<Purchase> list;
    // nullopt both on failure and on an empty store; only a set error tells them apart.
    if (!all(&list, error) || list.isEmpty())
        return std::nullopt;
    return list.first();
}

bool PendingPurchases::remove(const QString &id, QString *error) {
    if (!ready(false, error))
        return false;
    QSqlDatabase d = db();
    return Db::transaction(
        d,
        [&](QString &err) {
            return Db::exec(d, QStringLiteral("DELETE FROM Pendentes WHERE ID = ?"), {id}, err);
        },
        error, Db::NoLockLimit);
}

bool PendingPurchases::refuse(const QString &id, const QString &why, QString *error) {
    // Does not call ready: send, its only caller here, reaches it after all has read a non-empty
    // store, so the connection is open.
    QSqlDatabase d = db();
    return Db::transaction(
        d,
        [&](QString &err) {
            return Db::exec(d, QStringLiteral("UPDATE Pendentes SET RECUSA = ? WHERE ID = ?"),
                            {why.left(255), id}, err);
        },
        error, Db::NoLockLimit);
}

std::optional<PendingPurchases::Purchase> PendingPurchases::refused(const QString &id,
                                                                    QString *error) {
    QList<Purchase> list;
    if (!all(&list, error))
        return std::nullopt;
    for (const Purchase &p : std::as_const(list))
        if (p.id == id && !p.refusal.isEmpty())
            return p;
    if (error)
        *error = QStringLiteral("Esta compra não está entre as recusadas pelo servidor.");
    return std::nullopt;
}

namespace {
QString described(const PendingPurchases::Purchase &p) {
    return QStringLiteral("compra de %1 no cartão %2, %3")
        .arg(p.when.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")))
        .arg(p.card)
        .arg(Formats::formatFloat(p.value, QStringLiteral("R$ #,##0.00")));
}
} // namespace

bool PendingPurchases::assign(QSqlDatabase server, const QString &id, int card,
                              const QString &codUser, QString *error) {
    // Only a purchase currently refused can be assigned; anything else fails with refused's
    // message.
    const auto p = refused(id, error);
    if (!p)
        return false;
    // The server side runs first: the card must exist there and the privacy record must be
    // written, or the local row is left as it was.
    const bool logged = Db::transaction(
        server,
        [&](QString &err) {
            QSqlQuery q(server);
            if (!Db::exec(q, QStringLiteral("SELECT 1 FROM Clientes WHERE CODCLIENTE = ?"), {card},
                          err))
                return false;
            if (!q.next()) {
                err = QStringLiteral("Este Cartão não está cadastrado!");
                return false;
            }
            return PrivacyLog::record(server, codUser, QStringLiteral("Compra pendente atribuída"),
                                      card, described(*p), err);
        },
        error);
    if (!logged)
        return false;
    QSqlDatabase d = db();
    // Clearing RECUSA puts the purchase back among the waiting ones, so the next send delivers it,
    // same id, to the new card.
    return Db::transaction(
        d,
        [&](QString &err) {
            return Db::exec(
                d,
                QStringLiteral("UPDATE Pendentes SET CODCLIENTE = ?, RECUSA = NULL WHERE ID = ?"),
                {card, id}, err);
        },
        error, Db::NoLockLimit);
}

bool PendingPurchases::discard(QSqlDatabase server, const QString &id, const QString &reason,
                               const QString &codUser, QString *error) {
    // A reason made only of blanks counts as none.
    if (reason.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("Informe o motivo do descarte.");
        return false;
    }
    const auto p = refused(id, error);
    if (!p)
        return false;
    // The local row is removed only after the server transaction that logs the discard has
    // committed, because of the && short circuit.
    return Db::transaction(
               server,
               [&](QString &err) {
                   return PrivacyLog::record(
                       server, codUser, QStringLiteral("Compra pendente descartada"), QVariant(),
                       described(*p) + QStringLiteral(", motivo: ") + reason.trimmed(), err);
               },
               error) &&
           remove(id, error);
}

namespace {
// After a refused send: whether the server holds the id already (an earlier send whose
// answer was lost, or one that raced this one) and whether it knows the card.
bool serverHolds(QSqlDatabase server, const PendingPurchases::Purchase &p, bool *stored,
                 bool *cardKnown, QString *error) {
    // Both counts come back in one row from RDB$DATABASE, one exchange with the server instead of
    // two.
    return Db::transaction(
        server,
        [&](QString &err) {
            QSqlQuery q(server);
            if (!Db::exec(q,
                          QStringLiteral("SELECT (SELECT COUNT(*) FROM Vendas WHERE IDORIGEM = "
                                         "?), (SELECT COUNT(*) FROM Clientes WHERE CODCLIENTE = "
                                         "?) FROM RDB$DATABASE"),
                          {p.id, p.card}, err) ||
                !q.next())
                return false;
            *stored = q.value(0).toInt() > 0;
            *cardKnown = q.value(1).toInt() > 0;
            return true;
        },
        error);
}
} // namespace

PendingPurchases::Outcome PendingPurchases::send(QSqlDatabase server, int limit) {
    Outcome out;
    QList<Purchase> list;
    if (!all(&list, &out.error))
        return out;
    const PurchaseEntry entry(server);
    // Points kept at the workstation expire as the counter's do: dated by the purchase's
    // day under the validity the server holds.
    int validity = 0;
    // Validity is read only when there is something to send; if the read fails or Config has no
    // row, it stays 0.
    if (!list.isEmpty()) {
        QVector<QSqlRecord> rows;
        QString err;
        if (Db::KeptReads::select(server, QStringLiteral("SELECT FIRST 1 VALIDADE FROM Config"), {},
                                  &rows, &err) &&
            !rows.isEmpty())
            validity = rows.first().value(0).toInt();
    }
    for (const Purchase &p : std::as_const(list)) {
        // Refused purchases are skipped and do not count towards limit.
        if (!p.refusal.isEmpty())
            continue;
        // limit counts sent and refused together: with limit 3, two sent and one refused stop the
        // loop; a negative limit never stops it, and 0 sends nothing.
        if (limit >= 0 && out.sent + out.refused >= limit)
            break;
        PurchaseEntry::Purchase live;
        live.codCliente = p.card;
        live.codFunc = p.attendant;
        live.valor = p.value;
        live.pontos = p.points;
        live.when = p.when;
        live.expires = Expiry::dateFor(p.when.date(), validity);
        live.origin = p.id;
        QString err;
        // stored turns true either here or below, when the server already holds this id from an
        // earlier send.
        bool stored = entry.confirm(live, nullptr, &err);
        if (!stored) {
            // An unreachable server stops the run; this purchase and every later one stay for the
            // next call.
            if (Offline::serverAway(server)) {
                out.away = true;
                out.error = err;
                break;
            }
            // known starts true so that, if serverHolds leaves it unset, the purchase is not
            // marked refused.
            bool known = true;
            QString why;
            if (!serverHolds(server, p, &stored, &known, &why)) {
                out.away = Offline::serverAway(server);
                out.error = why;
                break;
            }
            // Neither stored nor a known card: the purchase is marked refused, counted, and the
            // loop goes on to the next one.
            if (!stored && !known) {
                if (!refuse(
                        p.id,
                        QStringLiteral("O cartão %1 não está cadastrado no servidor.").arg(p.card),
                        &out.error))
                    break;
                ++out.refused;
                continue;
            }
            // The card is known but the server still did not store it: confirm's error stops the
            // run.
            if (!stored) {
                out.error = err;
                break;
            }
        }
        // The server has it: a crash before this line sends it again, and the server
        // answers that it is stored already.
        if (!remove(p.id, &out.error))
            break;
        ++out.sent;
    }
    return out;
}
