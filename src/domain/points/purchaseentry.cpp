#include "domain/points/purchaseentry.h"

#include "db/database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

double PurchaseEntry::points(double value, double reaisPerPoint) {
    const double q = value / reaisPerPoint;
    // Scaled by 100 and nudged by a relative epsilon so that decimal halves such as
    // 1,005 (held in binary as 1,00499...) round away from zero as written.
    const double scaled = q * 100.0;
    const double nudge = std::fabs(scaled) * 1e-12;
    return std::round(scaled + std::copysign(nudge, scaled)) / 100.0;
}

namespace {
// Rows where column equals the text exactly (SQL comparison ignores trailing blanks),
// lowest code first.
std::optional<QSqlRecord> firstExact(QSqlDatabase db, const QString &column, const QString &text,
                                     QString *error) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // column is one of the program's own column names.
    q.prepare(
        QStringLiteral("SELECT * FROM Clientes WHERE %1 = ? ORDER BY CODCLIENTE").arg(column));
    q.addBindValue(text);
    if (!q.exec()) {
        if (error)
            *error = Db::message(q.lastError());
        return std::nullopt;
    }
    while (q.next())
        if (q.value(column).toString() == text)
            return q.record();
    return std::nullopt;
}
} // namespace

std::optional<QSqlRecord> PurchaseEntry::find(Key key, const QString &typed, QString *error) const {
    switch (key) {
    case Key::Card: {
        bool ok = false;
        const int code = typed.toInt(&ok);
        // The code written as a number must be the text typed: 0012 finds nothing.
        if (!ok || QString::number(code) != typed)
            return std::nullopt;
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT * FROM Clientes WHERE CODCLIENTE = ?"));
        q.addBindValue(code);
        if (!q.exec()) {
            if (error)
                *error = Db::message(q.lastError());
            return std::nullopt;
        }
        if (q.next())
            return q.record();
        return std::nullopt;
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

bool PurchaseEntry::names(QStringList &out, QString *error) const {
    out.clear();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT CLIENTE FROM Clientes ORDER BY CLIENTE"))) {
        if (error)
            *error = Db::message(q.lastError());
        return false;
    }
    while (q.next())
        out << q.value(0).toString();
    return true;
}

bool PurchaseEntry::confirm(const Purchase &p, double *newBalance, QString *error) const {
    // One statement besides the transaction's start and commit: a workstation far from
    // the server pays a round trip for each exchange.
    return Db::transaction(
        m_db,
        [&](QString &err) {
            QSqlQuery q(m_db);
            if (!Db::exec(
                    q, QStringLiteral("EXECUTE PROCEDURE CONFIRMA_COMPRA(?, ?, ?, ?, ?, ?, ?)"),
                    {p.codCliente, p.when.date(), p.when.time(),
                     Db::cut(m_db, QStringLiteral("Vendas"), QStringLiteral("CODFUNC"), p.codFunc),
                     p.valor, p.pontos, Db::branch(m_db)},
                    err))
                return false;
            const QVariant balance = q.next() ? q.value(0) : QVariant();
            if (balance.isNull()) {
                err = QStringLiteral("O cliente %1 não existe mais.").arg(p.codCliente);
                return false;
            }
            if (newBalance)
                *newBalance = balance.toDouble();
            return true;
        },
        error);
}
