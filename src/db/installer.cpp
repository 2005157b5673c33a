#include "db/installer.h"

#include "db/optionsupgrade.h"
#include "db/schema.h"

#include <QFile>
#include <QSqlQuery>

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
        error, Db::NoLockLimit);
}

bool createMainDatabase(const Db::Settings &s, const FirstUser &user, QString *error) {
    if (!Db::createDatabase(s, error))
        return false;
    return Db::withConnection(s, error, [&](QSqlDatabase db) {
        return runStatements(db, Schema::mainDdl(), error) &&
               runStatements(db, Schema::mainSeed(), error) &&
               addUserWithAllRights(db, user, error);
    });
}

bool createCepDatabase(const Db::Settings &s, QString *error) {
    if (!Db::createDatabase(s, error))
        return false;
    return Db::withConnection(
        s, error, [&](QSqlDatabase db) { return runStatements(db, Schema::cepDdl(), error); });
}

bool createPendingDatabase(const QString &path, QString *error) {
    Db::Settings s;
    s.database = path;
    s.user = QStringLiteral("SYSDBA");
    if (!Db::createDatabase(s, error))
        return false;
    // Kept purchases are the shop's till: only the program's user reads them, and each
    // one is on the disk when its transaction ends.
    if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner) ||
        !Db::setForcedWrites(s, error) || !Db::withConnection(s, error, [&](QSqlDatabase db) {
            return runStatements(db, Schema::pendingDdl(), error);
        })) {
        if (error && error->isEmpty())
            *error = QStringLiteral("Não foi possível proteger o arquivo %1.").arg(path);
        QString ignored;
        Db::dropDatabase(s, &ignored);
        return false;
    }
    return true;
}

namespace {
bool tableExists(QSqlDatabase db, const QString &table, bool *exists, QString *error) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"));
    q.addBindValue(table.toUpper());
    if (!q.exec()) {
        if (error)
            *error = Db::message(q.lastError());
        return false;
    }
    *exists = q.next();
    return true;
}
} // namespace

int schemaVersion(QSqlDatabase db, QString *error) {
    bool marked = false;
    if (!tableExists(db, QStringLiteral("LUMIVAR"), &marked, error))
        return -1;
    if (marked) {
        const int v = sharedValue(db, QStringLiteral("VERSAO")).toInt();
        return v > 0 ? v : 1;
    }
    for (const char *t : {"CLIENTES", "CONFIG", "USERS", "ACESSOS", "VENDAS"}) {
        bool exists = false;
        if (!tableExists(db, QLatin1String(t), &exists, error))
            return -1;
        if (!exists)
            return 0;
    }
    return 1;
}

bool checkUsable(QSqlDatabase db, QString *error) {
    QString err;
    const int v = schemaVersion(db, &err);
    if (v < 0) {
        if (error)
            *error = QStringLiteral("Não foi possível ler o banco de dados: %1").arg(err);
        return false;
    }
    if (v == 0) {
        if (error)
            *error = QStringLiteral("O banco de dados não é um banco do Lumivar.");
        return false;
    }
    if (v > Schema::Version) {
        if (error)
            *error = QStringLiteral("O banco de dados é da versão %1, mais nova que a deste "
                                    "programa (%2); atualize o programa nesta estação.")
                         .arg(v)
                         .arg(Schema::Version);
        return false;
    }
    return true;
}

bool upgrade(QSqlDatabase db, QString *error) {
    const int v = schemaVersion(db, error);
    if (v < 0)
        return false;
    if (v == 1 && !runStatements(db, Schema::upgradeFrom1(), error))
        return false;
    if (v == 2 && !runStatements(db, Schema::upgradeFrom2(), error))
        return false;
    if (v == 3 && !runStatements(db, Schema::upgradeFrom3(), error))
        return false;
    if (v == 4 && !runStatements(db, Schema::upgradeFrom4(), error))
        return false;
    if (v == 5 && !runStatements(db, Schema::upgradeFrom5(), error))
        return false;
    if (v == 6 && !runStatements(db, Schema::upgradeFrom6(), error))
        return false;
    if (v == 7 && !runStatements(db, Schema::upgradeFrom7(), error))
        return false;
    if (v == 8 && !runStatements(db, Schema::upgradeFrom8(), error))
        return false;
    // Menu options added since the database was made; the tables stay as they are.
    return OptionsUpgrade::apply(db, error);
}

bool registerBranch(QSqlDatabase db, const QString &name, QString *error) {
    const QVariant code = Db::branch(db);
    if (code.isNull())
        return true;
    QString err;
    if (Db::exec(
            db,
            QStringLiteral("EXECUTE BLOCK (C VARCHAR(10) = ?, N VARCHAR(60) = ?) AS BEGIN IF "
                           "(NOT EXISTS(SELECT 1 FROM Lojas WHERE CODLOJA = :C AND NOME IS NOT "
                           "DISTINCT FROM :N)) THEN UPDATE OR INSERT INTO Lojas (CODLOJA, "
                           "NOME) VALUES (:C, :N) MATCHING (CODLOJA); END"),
            {code, name.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : name.left(60)}, err))
        return true;
    if (error)
        *error = err;
    return false;
}

QString sharedValue(QSqlDatabase db, const QString &key) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT VALOR FROM Lumivar WHERE CHAVE = ?"));
    q.addBindValue(key);
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

bool setSharedValue(QSqlDatabase db, const QString &key, const QString &value, QString *error) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE OR INSERT INTO Lumivar (CHAVE, VALOR) VALUES (?, ?) "
                             "MATCHING (CHAVE)"));
    q.addBindValue(key);
    q.addBindValue(value);
    if (q.exec())
        return true;
    if (error)
        *error = Db::message(q.lastError());
    return false;
}

bool removeSharedValue(QSqlDatabase db, const QString &key, QString *error) {
    QString err;
    if (Db::exec(db, QStringLiteral("DELETE FROM Lumivar WHERE CHAVE = ?"), {key}, err))
        return true;
    if (error)
        *error = err;
    return false;
}

} // namespace Installer
