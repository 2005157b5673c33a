/*
 * Creates the main, postal-code and kept-purchase databases by running Schema's statement lists on
 * a fresh connection, and checks and upgrades an existing main database. schemaVersion is where
 * checkUsable and upgrade both start: it reads VERSAO from the Lumivar table, or infers 1 or 0
 * from which core tables exist. upgrade changes tables only when otherAttachments finds no other
 * connection. It runs the statement list chosen by the current version and writes the version and
 * program rows last. The shared values are key/value rows of Lumivar, read and written by the last
 * three functions.
 */
#include "db/installer.h"

#include "db/optionsupgrade.h"
#include "db/schema.h"
#include "foundation/rotinasgerais.h"

#include <QFile>
#include <QSqlQuery>

namespace Installer {

// Each statement runs in its own query, in order, and the loop stops at the first failure; this
// function does not undo the earlier ones. The message ends with the first 60 characters of the
// failing statement in brackets, so the log shows which one it was.
bool runStatements(QSqlDatabase db, const QStringList &statements, QString *error) {
    for (const QString &sql : statements) {
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            if (error)
                *error = Db::message(q) + QStringLiteral(" [") + sql.left(60) + u']';
            return false;
        }
    }
    return true;
}

// The user row and its rights rows are written by one Db::transaction call with Db::NoLockLimit;
// the lambda sets err and returns false at the first insert that fails.
bool addUserWithAllRights(QSqlDatabase db, const FirstUser &user, QString *error) {
    return Db::transaction(
        db,
        [&](QString &err) {
            QSqlQuery q(db);
            q.prepare(
                QStringLiteral("INSERT INTO Users (CODUSER, NOMEUSER, SENHA) VALUES (?, ?, ?)"));
            q.addBindValue(user.code);
            // The name is stored upper-cased, so "Ana" is kept as "ANA".
            q.addBindValue(user.name.toUpper());
            q.addBindValue(user.passwordHash);
            if (!q.exec()) {
                err = Db::message(q);
                return false;
            }
            // One INSERT ... SELECT gives the user a row for each option found in Opcoes at this
            // moment, each with ATIVA 'T'. The code is put into the text rather than bound, so
            // each single quote in it is doubled: O'B becomes O''B.
            QSqlQuery ins(db);
            if (!ins.exec(
                    QStringLiteral(
                        "INSERT INTO Acessos (CODUSER, OPCAO, ATIVA) SELECT '%1', OPCAO, 'T' FROM "
                        "Opcoes")
                        .arg(QString(user.code).replace(u'\'', QStringLiteral("''"))))) {
                err = Db::message(ins);
                return false;
            }
            return true;
        },
        error, Db::NoLockLimit);
}

bool createMainDatabase(const Db::Settings &s, const FirstUser &user, QString *error) {
    // Nothing else runs unless the file was created.
    if (!Db::createDatabase(s, error))
        return false;
    return Db::withConnection(s, error, [&](QSqlDatabase db) {
        // Tables come first, then seed rows, then the program version under ProgramKey, then the
        // first user, whose rights are copied from whatever Opcoes holds at that point; && stops
        // at the first step that fails, leaving its message in error.
        return runStatements(db, Schema::mainDdl(), error) &&
               runStatements(db, Schema::mainSeed(), error) &&
               setSharedValue(db, ProgramKey, RotinasGerais::VersaoPrograma(), error) &&
               addUserWithAllRights(db, user, error);
    });
}

// The postal-code database gets only its DDL: no seed rows, no version row and no user.
bool createCepDatabase(const Db::Settings &s, QString *error) {
    if (!Db::createDatabase(s, error))
        return false;
    return Db::withConnection(
        s, error, [&](QSqlDatabase db) { return runStatements(db, Schema::cepDdl(), error); });
}

bool createPendingDatabase(const QString &path, QString *error) {
    // Only the path and user SYSDBA are set; every other setting keeps Db::Settings' defaults.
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
        // setPermissions gives no text, so when it is the step that failed error would stay empty;
        // this names the path instead.
        if (error && error->isEmpty())
            *error = QStringLiteral("Não foi possível proteger o arquivo %1.").arg(path);
        // The drop's own message is thrown away so that error keeps the reason the store could not
        // be made; the new file is dropped rather than left half-protected.
        QString ignored;
        Db::dropDatabase(s, &ignored);
        return false;
    }
    return true;
}

namespace {
// Unquoted names are kept upper-case in RDB$RELATIONS, hence toUpper; exists is written only when
// the query ran.
bool tableExists(QSqlDatabase db, const QString &table, bool *exists, QString *error) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"));
    q.addBindValue(table.toUpper());
    if (!q.exec()) {
        if (error)
            *error = Db::message(q);
        return false;
    }
    *exists = q.next();
    return true;
}
} // namespace

int schemaVersion(QSqlDatabase db, QString *error) {
    // A Lumivar table marks a versioned database. Without it, the version is inferred from the
    // five core tables below.
    bool marked = false;
    if (!tableExists(db, QStringLiteral("LUMIVAR"), &marked, error))
        return -1;
    if (marked) {
        // toInt gives 0 for a missing, empty or non-numeric value, and any value not above 0
        // counts as version 1.
        const int v = sharedValue(db, QStringLiteral("VERSAO")).toInt();
        return v > 0 ? v : 1;
    }
    // Checked in order; the first missing table returns 0 at once without looking at the rest, and
    // all five present means a database from before versions were kept.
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
    // Versions -1 and 0 and any version above Schema::Version refuse; every other version passes.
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
        // A shop knows program versions, not table versions: name the one that upgraded it.
        const QString program = sharedValue(db, ProgramKey);
        if (error)
            *error = program.isEmpty()
                         ? QStringLiteral("O banco de dados é da versão %1, mais nova que a "
                                          "deste programa (%2); atualize o programa nesta "
                                          "estação.")
                               .arg(v)
                               .arg(Schema::Version)
                         : QStringLiteral("O banco de dados é da versão %1, mais nova que a "
                                          "deste programa (%2): foi atualizado pelo Lumivar "
                                          "%3; instale essa versão ou mais nova nesta estação.")
                               .arg(v)
                               .arg(Schema::Version)
                               .arg(program);
        return false;
    }
    return true;
}

namespace {
// Runs one statement list, chosen by v and indexed from 1: v 3 runs Schema::upgradeFrom3. A v
// outside 1 to the list's size runs no list, but the version rows are still written.
bool runSteps(QSqlDatabase db, int v, QString *error) {
    const QList<QStringList (*)()> from{
        Schema::upgradeFrom1, Schema::upgradeFrom2, Schema::upgradeFrom3,
        Schema::upgradeFrom4, Schema::upgradeFrom5, Schema::upgradeFrom6,
        Schema::upgradeFrom7, Schema::upgradeFrom8, Schema::upgradeFrom9, Schema::upgradeFrom10};
    if (v >= 1 && v <= from.size() && !runStatements(db, from.at(v - 1)(), error))
        return false;
    // Written last: a database whose version row is older runs every step again.
    QString err;
    // The two rows are written only after the statement list succeeded; the program row goes
    // through setSharedValue, which inserts it when missing.
    if (Db::exec(db, QStringLiteral("UPDATE Lumivar SET VALOR = ? WHERE CHAVE = 'VERSAO'"),
                 {QString::number(Schema::Version)}, err) &&
        setSharedValue(db, ProgramKey, RotinasGerais::VersaoPrograma(), &err))
        return true;
    if (error)
        *error = err;
    return false;
}
} // namespace

bool upgrade(QSqlDatabase db, QString *error) {
    // -1 means the version could not be read, with error already set by schemaVersion. A database
    // at or above Schema::Version skips to the option upgrade.
    const int v = schemaVersion(db, error);
    if (v < 0)
        return false;
    if (v < Schema::Version) {
        // Changing tables another workstation has open waits for it, however long it
        // works: the upgrade runs only while no other program is connected.
        QStringList others;
        if (!otherAttachments(db, &others, error))
            return false;
        QString err;
        // Any other attachment, whoever it is, blocks every change to the tables; the message
        // lists them all.
        if (!others.isEmpty())
            err = QStringLiteral("O banco de dados precisa ser atualizado para esta versão do "
                                 "Lumivar, mas está aberto em: %1. Feche o Lumivar nessas "
                                 "estações e abra-o de novo nesta;")
                      .arg(others.join(QStringLiteral(", ")));
        else if (!runSteps(db, v, &err))
            err = QStringLiteral("O banco de dados não pôde ser atualizado para esta versão do "
                                 "Lumivar (%1);")
                      .arg(err);
        // Both messages end with ';' so that the closing sentence about retrying at the next start
        // reads on from either.
        if (!err.isEmpty()) {
            if (error)
                *error = err + QStringLiteral(" a atualização será tentada de novo na próxima "
                                              "vez que o programa for aberto.");
            return false;
        }
    }
    // Menu options added since the database was made; the tables stay as they are.
    return OptionsUpgrade::apply(db, error);
}

// Lists attachments other than this connection, leaving out system ones. Each line is the user,
// then " em " and the remote address when there is one, then the process in parentheses when there
// is one, as in "SYSDBA em <address> (<program>)".
bool otherAttachments(QSqlDatabase db, QStringList *lines, QString *error) {
    QSqlQuery q(db);
    if (!q.exec(
            QStringLiteral("SELECT TRIM(MON$USER), TRIM(COALESCE(MON$REMOTE_ADDRESS, '')), "
                           "TRIM(COALESCE(MON$REMOTE_PROCESS, '')) FROM MON$ATTACHMENTS WHERE "
                           "MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"))) {
        if (error)
            *error = Db::message(q);
        return false;
    }
    // lines is cleared only after the query ran; on failure it keeps what it held.
    lines->clear();
    while (q.next()) {
        QString line = q.value(0).toString();
        if (!q.value(1).toString().isEmpty())
            line += QStringLiteral(" em ") + q.value(1).toString();
        if (!q.value(2).toString().isEmpty())
            line += QStringLiteral(" (") + q.value(2).toString() + u')';
        *lines << line;
    }
    return true;
}

bool registerBranch(QSqlDatabase db, const QString &name, QString *error) {
    // A connection with no branch code (Db::branch null) registers nothing and succeeds.
    const QVariant code = Db::branch(db);
    if (code.isNull())
        return true;
    QString err;
    // The check and the write run together on the server in one EXECUTE BLOCK. The row is written
    // only when no Lojas row has this code with a name IS NOT DISTINCT FROM N, so two nulls count
    // as equal. An empty name is bound as a typed null string, and a longer name is cut to 60
    // characters to fit N.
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

// A failure to prepare, run or find the row gives an empty string, the same as a key that was
// never set.
QString sharedValue(QSqlDatabase db, const QString &key) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT VALOR FROM Lumivar WHERE CHAVE = ?"));
    q.addBindValue(key);
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

// MATCHING (CHAVE) overwrites the value of an existing key and inserts a row for a new one.
bool setSharedValue(QSqlDatabase db, const QString &key, const QString &value, QString *error) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE OR INSERT INTO Lumivar (CHAVE, VALOR) VALUES (?, ?) "
                             "MATCHING (CHAVE)"));
    q.addBindValue(key);
    q.addBindValue(value);
    if (q.exec())
        return true;
    if (error)
        *error = Db::message(q);
    return false;
}

bool removeSharedValue(QSqlDatabase db, const QString &key, QString *error) {
    QString err;
    // Deleting a key that has no row affects nothing and still counts as success when Db::exec
    // reports the statement ran.
    if (Db::exec(db, QStringLiteral("DELETE FROM Lumivar WHERE CHAVE = ?"), {key}, err))
        return true;
    if (error)
        *error = err;
    return false;
}

} // namespace Installer
