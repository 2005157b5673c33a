#include "domain/setup/startupread.h"

#include "db/database.h"
#include "db/optionsupgrade.h"
#include "db/schema.h"

#include <QSqlQuery>

bool StartupRead::current() const {
    return ok && version == Schema::Version && optionsComplete;
}

StartupRead StartupRead::read(QSqlDatabase db, const QString &branchName) {
    StartupRead r;
    const QVariant branch = Db::branch(db);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString err;
    // The login's rows first: they give the columns their types.
    if (!Db::exec(q,
                  Login::rowsSql() +
                      QStringLiteral(" UNION ALL SELECT 'V', CAST(SUBSTRING(VALOR FROM 1 FOR 10) "
                                     "AS VARCHAR(10)), NULL, NULL FROM Lumivar WHERE CHAVE = "
                                     "'VERSAO' UNION ALL SELECT 'L', CODLOJA, NOME, NULL FROM "
                                     "Lojas WHERE CODLOJA = ?"),
                  {branch}, err))
        return r;
    QStringList tags;
    bool branchListed = false;
    QVariant listedName;
    while (q.next()) {
        const QString kind = q.value(0).toString().trimmed();
        if (kind == u'V') {
            r.version = q.value(1).toInt();
        } else if (kind == u'L') {
            branchListed = true;
            listedName = q.value(2);
        } else {
            if (kind == u'O')
                tags << q.value(1).toString();
            r.login.take(q);
        }
    }
    r.ok = true;
    r.optionsComplete = OptionsUpgrade::hasAll(tags);
    const QString name = branchName.left(60);
    r.branchKnown =
        branch.isNull() ||
        (branchListed && (name.isEmpty() ? listedName.isNull() : listedName.toString() == name));
    return r;
}
