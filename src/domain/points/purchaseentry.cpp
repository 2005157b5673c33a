#include "domain/points/purchaseentry.h"

#include "db/database.h"
#include "db/keptreads.h"
#include "db/lockwatch.h"
#include "domain/customers/cardnumber.h"
#include "domain/heldrows.h"

namespace {
// The customer's columns but the notes: a blob would cost a lookup more exchanges.
QString customerColumns(QSqlDatabase db) {
    QStringList names;
    for (const Db::Column &c : Db::columns(db, QStringLiteral("Clientes")))
        if (!c.blob)
            names << c.name;
    return names.isEmpty() ? QStringLiteral("*") : names.join(QStringLiteral(", "));
}

QString cardLookup(QSqlDatabase db) {
    return QStringLiteral("SELECT %1 FROM Clientes WHERE CODCLIENTE = ?").arg(customerColumns(db));
}

const QString ConfirmPurchase =
    QStringLiteral("EXECUTE PROCEDURE CONFIRMA_COMPRA(?, ?, ?, ?, ?, ?, ?, NULL, ?, ?)");

// Rows where column equals the text exactly (SQL comparison ignores trailing blanks),
// lowest code first.
std::optional<QSqlRecord> firstExact(QSqlDatabase db, const QString &column, const QString &text,
                                     QString *error) {
    QVector<QSqlRecord> rows;
    // column is one of the program's own column names.
    if (!Db::KeptReads::select(db,
                               QStringLiteral("SELECT %1 FROM Clientes WHERE %2 = ? ORDER BY "
                                              "CODCLIENTE")
                                   .arg(customerColumns(db), column),
                               {text}, &rows, error))
        return std::nullopt;
    for (const QSqlRecord &r : std::as_const(rows))
        if (r.value(column).toString() == text)
            return r;
    return std::nullopt;
}
} // namespace

std::optional<QSqlRecord> PurchaseEntry::find(Key key, const QString &typed, QString *error) const {
    // A lookup never waits for rows others hold: one that outlives the lock-wait limit is
    // on a link that stopped answering, and fails as a lost connection.
    Db::LinkWatch link(m_db, Db::linkWaitLimit());
    switch (key) {
    case Key::Card: {
        // The code written as a number must be the text typed: 0012 finds nothing.
        const std::optional<int> code = CardNumber::parse(typed, CardNumber::Form::Written);
        if (!code)
            return std::nullopt;
        QSqlRecord r;
        bool found = false;
        if (!Db::KeptReads::row(m_db, cardLookup(m_db), {*code}, &r, &found, error) || !found)
            return std::nullopt;
        return r;
    }
    case Key::AdditionalCard:
        return firstExact(m_db, QStringLiteral("CARTAOADICIONAL"), typed, error);
    case Key::Cpf:
        return firstExact(m_db, QStringLiteral("CPF"), typed, error);
    case Key::Phone:
        for (const char *col : {"TELRES", "TELCOM", "TELCELULAR"}) {
            QString err;
            const auto r = firstExact(m_db, QString::fromLatin1(col), typed, &err);
            if (!err.isEmpty()) {
                if (error)
                    *error = err;
                return std::nullopt;
            }
            if (r)
                return r;
        }
        return std::nullopt;
    case Key::Name:
        return firstExact(m_db, QStringLiteral("CLIENTE"), typed, error);
    }
    return std::nullopt;
}

bool PurchaseEntry::prepare(QString *error) const {
    // What the first lookup and purchase would learn: the customer's columns, the kept
    // transaction, both statements, the attendant's width and the branch.
    QSqlRecord shape;
    if (!Db::KeptReads::shape(m_db, cardLookup(m_db), &shape, error) ||
        !Db::KeptReads::shape(m_db, ConfirmPurchase, &shape, error))
        return false;
    Db::cut(m_db, QStringLiteral("Vendas"), QStringLiteral("CODFUNC"), QString());
    Db::branch(m_db);
    return true;
}

bool PurchaseEntry::customerNames(QSqlDatabase db, QStringList *names,
                                  const std::atomic<bool> &stop, QString *error) {
    names->clear();
    return Db::KeptReads::each(
        db, QStringLiteral("SELECT CLIENTE FROM Clientes ORDER BY CLIENTE"), {},
        [&](const QSqlRecord &r) {
            if (stop)
                return false;
            *names << r.value(0).toString();
            return true;
        },
        error);
}

QString PurchaseEntry::customerGoneMessage(int codCliente) {
    return QStringLiteral("O cliente %1 não existe mais.").arg(codCliente);
}

bool PurchaseEntry::confirm(const Purchase &p, double *newBalance, QString *error) const {
    // One statement besides the transaction's start and commit: a workstation far from
    // the server pays a round trip for each exchange.
    Db::Error failed;
    const bool ok = Db::procedure(
        m_db, ConfirmPurchase,
        {p.codCliente, p.when.date(), p.when.time(),
         Db::cut(m_db, QStringLiteral("Vendas"), QStringLiteral("CODFUNC"), p.codFunc), p.valor,
         p.pontos, Db::branch(m_db),
         p.expires.isValid() ? QVariant(p.expires) : QVariant(QMetaType(QMetaType::QDate)),
         p.origin.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(p.origin)},
        [&](const QSqlRecord &row, QString &err) {
            const QVariant balance = row.value(0);
            if (balance.isNull()) {
                err = customerGoneMessage(p.codCliente);
                return false;
            }
            if (newBalance)
                *newBalance = balance.toDouble();
            return true;
        },
        &failed);
    return HeldRows::told(ok, failed, HeldRows::Customer, error);
}
