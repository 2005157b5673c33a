#include "db/optionsupgrade.h"

#include "db/database.h"
#include "db/schema.h"

namespace OptionsUpgrade {

namespace {
struct AddedOption {
    int tag;
    int grantedWith; // users who hold this option's tag get the new one
};
// "Painel do programa" joined the management menu beside the reports; the customer's
// data report, the anonymisation and the record of processing go to whoever manages
// the users; the import of fiscal receipts to whoever sets the system up; the points
// about to expire to whoever has the reports; the purchases the server refused to whoever
// sets the system up.
const AddedOption added[] = {{3007, 3006}, {100200, 1007}, {100201, 1007}, {300607, 1007},
                             {3008, 3003}, {300608, 3006}, {3009, 3003}};

const Schema::MenuOption *optionOf(int tag) {
    for (const Schema::MenuOption &o : Schema::menuOptions())
        if (o.tag == tag)
            return &o;
    return nullptr;
}
} // namespace

bool hasAll(const QStringList &tags) {
    for (const AddedOption &a : added)
        if (optionOf(a.tag) && !tags.contains(QString::number(a.tag)))
            return false;
    return true;
}

bool apply(QSqlDatabase db, QString *error) {
    return Db::transaction(
        db,
        [&](QString &err) {
            QSqlQuery q(db);
            for (const AddedOption &a : added) {
                const Schema::MenuOption *o = optionOf(a.tag);
                if (!o)
                    continue;
                const QString tag = QString::number(a.tag);
                if (!Db::exec(q, QStringLiteral("SELECT COUNT(*) FROM Opcoes WHERE TAG = ?"), {tag},
                              err) ||
                    !q.next())
                    return false;
                if (q.value(0).toInt() > 0)
                    continue;
                const QString opcao = QString::fromLatin1(o->opcao);
                if (!Db::exec(q,
                              QStringLiteral(
                                  "INSERT INTO Opcoes (OPCAO, DESCRICAO, TAG) VALUES (?, ?, ?)"),
                              {opcao, QString::fromUtf8(o->descricao), tag}, err))
                    return false;
                // A user whose row for the older option is missing has that item enabled
                // (rights only ever switch items off), so only a row not "T" withholds it.
                if (!Db::exec(
                        q,
                        QStringLiteral(
                            "INSERT INTO Acessos (CODUSER, OPCAO, ATIVA) SELECT U.CODUSER, ?,"
                            " CASE WHEN EXISTS (SELECT 1 FROM Acessos A JOIN Opcoes O ON"
                            " O.OPCAO = A.OPCAO WHERE A.CODUSER = U.CODUSER AND O.TAG = ? AND"
                            " A.ATIVA IS DISTINCT FROM 'T') THEN 'F' ELSE 'T' END FROM Users U"
                            " WHERE NOT EXISTS (SELECT 1 FROM Acessos X WHERE"
                            " X.CODUSER = U.CODUSER AND X.OPCAO = ?)"),
                        {opcao, QString::number(a.grantedWith), opcao}, err))
                    return false;
            }
            return true;
        },
        error, Db::NoLockLimit);
}

} // namespace OptionsUpgrade
