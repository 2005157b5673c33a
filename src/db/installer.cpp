#include "db/installer.h"

#include "db/schema.h"

#include <QSqlQuery>
#include <QUuid>

namespace Installer {

bool runStatements(QSqlDatabase db, const QStringList &statements, QString *error) {
    for (const QString &sql : statements) {
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            if (error)
                *error = Db::message(q.lastError()) + QStringLiteral(" [") + sql.left(60) + u']';
            return false;
        }
    }
    return true;
}

bool addUserWithAllRights(QSqlDatabase db, const FirstUser &user, QString *error) {
    return Db::transaction(
        db,
        [&](QString &err) {
            QSqlQuery q(db);
            q.prepare(
                QStringLiteral("INSERT INTO Users (CODUSER, NOMEUSER, SENHA) VALUES (?, ?, ?)"));
            q.addBindValue(user.code);
            q.addBindValue(user.name.toUpper());
            q.addBindValue(user.passwordHash);
            if (!q.exec()) {
                err = Db::message(q.lastError());
                return false;
            }
            QSqlQuery ins(db);
            if (!ins.exec(
                    QStringLiteral(
                        "INSERT INTO Acessos (CODUSER, OPCAO, ATIVA) SELECT '%1', OPCAO, 'T' FROM "
                        "Opcoes")
                        .arg(QString(user.code).replace(u'\'', QStringLiteral("''"))))) {
                err = Db::message(ins.lastError());
                return false;
            }
            return true;
        },
        error);
}

namespace {
template <typename Fn> bool withConnection(const Db::Settings &s, QString *error, Fn fn) {
    const QString name = QStringLiteral("installer-") + QUuid::createUuid().toString();
    bool ok = false;
    {
        if (!Db::open(name, s, error))
            return false;
        QSqlDatabase db = QSqlDatabase::database(name, false);
        ok = fn(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}
} // namespace

bool createMainDatabase(const Db::Settings &s, const FirstUser &user, QString *error) {
    if (!Db::createDatabase(s, error))
        return false;
    return withConnection(s, error, [&](QSqlDatabase db) {
        return runStatements(db, Schema::mainDdl(), error) &&
               runStatements(db, Schema::mainSeed(), error) &&
               addUserWithAllRights(db, user, error);
    });
}

bool createCepDatabase(const Db::Settings &s, QString *error) {
    if (!Db::createDatabase(s, error))
        return false;
    return withConnection(
        s, error, [&](QSqlDatabase db) { return runStatements(db, Schema::cepDdl(), error); });
}

} // namespace Installer
