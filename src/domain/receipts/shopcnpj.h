#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The CNPJs a receipt may carry to count: the shop's (Config.CNPJ) and each branch's
// (Lojas.CNPJ), checked by their check digits.
namespace ShopCnpj {

// Empty when the text may be stored: nothing, or 14 digits (with any punctuation) whose
// check digits are right; otherwise the message for the user.
QString check(const QString &typed);

struct Branch {
    QString code, name, cnpj;
};
bool branches(QSqlDatabase db, QList<Branch> *out, QString *error);
// Sets a branch's CNPJ (empty clears it), adding the branch when it is not listed yet.
bool setBranch(QSqlDatabase db, const QString &code, const QString &name, const QString &cnpj,
               QString *error);

} // namespace ShopCnpj
