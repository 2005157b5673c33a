/*
 * Reads in one statement, inside the connection's kept read transaction, what the start needs: the
 * login rows, the schema version, this branch's row, and whether any points are past their
 * validity. current() then tells whether that read found a database of this program's version with
 * every option present.
 */
#include "domain/setup/startupread.h"

#include "db/database.h"
#include "db/keptreads.h"
#include "db/optionsupgrade.h"
#include "db/schema.h"

#include <QSqlRecord>

bool StartupRead::current() const {
    return ok && version == Schema::Version && optionsComplete;
}

StartupRead StartupRead::read(QSqlDatabase db, const QString &branchName) {
    StartupRead r;
    const QVariant branch = Db::branch(db);
    QStringList tags;
    bool branchListed = false;
    QVariant listedName;
    // In the connection's kept read transaction: no commit to wait for, and the login
    // window's and the main window's lookups find it started.
    // The login's rows first: they give the columns their types.
    if (!Db::KeptReads::each(
            db,
            Login::rowsSql() +
                QStringLiteral(" UNION ALL SELECT 'V', CAST(SUBSTRING(VALOR FROM 1 FOR 10) "
                               "AS VARCHAR(10)), NULL, NULL FROM Lumivar WHERE CHAVE = "
                               "'VERSAO' UNION ALL SELECT 'L', CODLOJA, NOME, NULL FROM "
                               "Lojas WHERE CODLOJA = ? UNION ALL SELECT 'E', NULL, NULL, "
                               "NULL FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM "
                               "PontosValidade WHERE VALIDADE < CURRENT_DATE)"),
            {branch},
            [&](const QSqlRecord &row) {
                // The first column tags each row: V is the version, E is expired points, and L is
                // the branch's row. Every other row belongs to the login, and O rows also give the
                // option tags.
                const QString kind = row.value(0).toString().trimmed();
                if (kind == u'V') {
                    r.version = row.value(1).toInt();
                } else if (kind == u'E') {
                    r.pointsToExpire = true;
                } else if (kind == u'L') {
                    branchListed = true;
                    listedName = row.value(2);
                } else {
                    if (kind == u'O')
                        tags << row.value(1).toString();
                    r.login.take(row);
                }
                return true;
            },
            nullptr))
        return r;
    r.ok = true;
    r.optionsComplete = OptionsUpgrade::hasAll(tags);
    const QString name = branchName.left(60);
    // When no branch is set, it is always known. Otherwise its row must exist and its name must
    // match the given name cut to 60 characters; an empty name matches only a null NOME.
    r.branchKnown =
        branch.isNull() ||
        (branchListed && (name.isEmpty() ? listedName.isNull() : listedName.toString() == name));
    return r;
}
