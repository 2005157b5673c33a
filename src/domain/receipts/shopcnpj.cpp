/*
 * Checks typed CNPJs and reads and writes the Lojas table, where each branch has its code, name
 * and CNPJ; a write runs in its own transaction.
 */
#include "domain/receipts/shopcnpj.h"

#include "db/database.h"
#include "domain/receipts/fiscalcodes.h"

#include <QSqlQuery>

namespace ShopCnpj {

QString check(const QString &typed) {
    // Blank text passes so that a CNPJ can be cleared; otherwise punctuation is dropped before the
    // check digits are tested.
    if (typed.trimmed().isEmpty() || FiscalCodes::validCnpj(FiscalCodes::digits(typed)))
        return {};
    return QStringLiteral("CNPJ inválido! Confira os 14 dígitos.");
}

bool branches(QSqlDatabase db, QList<Branch> *out, QString *error) {
    QSqlQuery q(db);
    QString err;
    if (!Db::exec(q, QStringLiteral("SELECT CODLOJA, NOME, CNPJ FROM Lojas ORDER BY CODLOJA"), {},
                  err)) {
        if (error)
            *error = err;
        return false;
    }
    // Rows are appended to what out already holds; on failure out is left untouched.
    while (q.next())
        *out << Branch{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    return true;
}

bool setBranch(QSqlDatabase db, const QString &code, const QString &name, const QString &cnpj,
               QString *error) {
    return Db::transaction(
        db,
        [&](QString &err) {
            // A null name makes COALESCE keep the stored NOME, and a null CNPJ clears it. MATCHING
            // (CODLOJA) updates an existing code and inserts a new one, whose NOME then stays null
            // when no name is given.
            const QVariant none(QMetaType(QMetaType::QString));
            return Db::exec(db,
                            QStringLiteral("UPDATE OR INSERT INTO Lojas (CODLOJA, NOME, CNPJ) "
                                           "VALUES (?, COALESCE(?, (SELECT NOME FROM Lojas WHERE "
                                           "CODLOJA = ?)), ?) MATCHING (CODLOJA)"),
                            {code.left(Db::BranchWidth), name.isEmpty() ? none : name.left(60),
                             code.left(Db::BranchWidth),
                             cnpj.trimmed().isEmpty() ? none : QVariant(cnpj.trimmed().left(18))},
                            err);
        },
        error);
}

} // namespace ShopCnpj
