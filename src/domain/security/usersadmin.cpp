/*
 * Edits the Users, Acessos and Opcoes tables behind the users window through three DataSets on the
 * same connection. Writes that touch more than one row go straight to SQL inside Db::transaction,
 * and the DataSets are then refreshed so the window shows what was committed. open must succeed
 * before post, remove, setPassword or the rights methods are used, because they read the current
 * user row and the loaded rights and options lists. resetUser and resetHistory are static and work
 * on a bare connection, using shared key/value rows for an audit trail. PasswordChange judges the
 * password fields against a stored value without touching the database.
 */
#include "domain/security/usersadmin.h"

#include "db/database.h"
#include "db/installer.h"
#include "domain/security/login.h"
#include "domain/security/passwords.h"
#include "foundation/log.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSysInfo>

namespace {
const QString kUsersSelect = QStringLiteral("Select * from Users Order By NomeUser Asc");
// Each rights row carries its option's description from Opcoes. rightsLines and postRights match
// on that description, not on OPCAO.
const QString kRightsSelect =
    QStringLiteral("Select CodUser,Opcao,Ativa,(Select Descricao from Opcoes Where "
                   "Opcao=a.Opcao) \"DESCRICAO\" from Acessos a");
const QString kOptionsSelect = QStringLiteral("Select * from Opcoes");

// One row of the shared table per reset, by user and time.
const QString kResetPrefix = QStringLiteral("REINICIO.");

QString noInitialPassword() {
    return QStringLiteral("A instalação não tem senha inicial para novos usuários "
                          "(lumivar-admin init).");
}
} // namespace

UsersAdmin::UsersAdmin(QSqlDatabase db)
    : m_db(db), m_users(db, QStringLiteral("Users")), m_rights(db, QStringLiteral("Acessos")),
      m_options(db, QStringLiteral("Opcoes")) {
    m_users.setKeyColumns({QStringLiteral("CODUSER")});
    m_rights.setKeyColumns({QStringLiteral("CODUSER"), QStringLiteral("OPCAO")});
    m_options.setKeyColumns({QStringLiteral("OPCAO")});
}

bool UsersAdmin::open(QString *error) {
    // The loop stops at the first list that fails and closes all three, so none is left open.
    for (auto [set, sql] : {std::pair{&m_users, kUsersSelect}, std::pair{&m_rights, kRightsSelect},
                            std::pair{&m_options, kOptionsSelect}}) {
        if (!set->open(sql)) {
            if (error)
                *error = set->lastError();
            close();
            return false;
        }
    }
    return true;
}

void UsersAdmin::close() {
    m_users.close();
    m_rights.close();
    m_options.close();
}

bool UsersAdmin::post(QString *error) {
    if (m_users.state() == DataSet::Edit) {
        if (!m_users.post()) {
            if (error)
                *error = m_users.lastError();
            return false;
        }
        // The edit path posts through the DataSet itself and re-reads the table so its order by
        // name is restored.
        m_users.refresh();
        return true;
    }
    if (m_users.state() != DataSet::Insert) {
        if (error)
            *error = QStringLiteral("O registro não está em edição.");
        return false;
    }
    // The initial password is read before the transaction starts, so a missing one refuses the
    // insert before anything is written.
    const QString initial = Passwords::initialPasswordHash(m_db);
    if (initial.isEmpty()) {
        // Without it the new user would have no password at all.
        if (error)
            *error = noInitialPassword();
        return false;
    }
    const QVariant code = m_users.value(QStringLiteral("CODUSER"));
    // The driver would send an empty text for the missing key, so it is refused here.
    if (code.toString().isEmpty()) {
        if (error)
            *error = QStringLiteral("O campo CODUSER precisa ter um valor.");
        return false;
    }
    const QVariant name = m_users.value(QStringLiteral("NOMEUSER"));
    // The rights rows are created from the options list as it was loaded by open, not from a fresh
    // query of Opcoes.
    QStringList optionCodes;
    for (int i = 0; i < m_options.count(); ++i)
        optionCodes << m_options.valueAt(i, QStringLiteral("OPCAO")).toString();

    QString err;
    const bool ok = Db::transaction(
        m_db,
        [&](QString &e) {
            QSqlQuery q(m_db);
            if (!Db::exec(
                    q,
                    QStringLiteral("INSERT INTO Users (CODUSER, NOMEUSER, SENHA) VALUES (?, ?, ?)"),
                    {code, name, initial}, e))
                return false;
            for (const QString &opcao : optionCodes)
                if (!Db::exec(q,
                              QStringLiteral(
                                  "INSERT INTO Acessos (CODUSER, OPCAO, ATIVA) VALUES (?, ?, 'T')"),
                              {code, opcao}, e))
                    return false;
            return true;
        },
        &err);
    if (!ok) {
        if (error)
            *error = err;
        return false;
    }
    // The row was written by SQL, not by the DataSet, so the pending insert is dropped. The list
    // is then re-read and positioned on the new user. The rights list is refreshed so the new rows
    // are shown.
    m_users.cancel();
    m_users.refresh();
    m_users.locate(QStringLiteral("CODUSER"), code);
    m_rights.refresh();
    return true;
}

bool UsersAdmin::remove(QString *error) {
    if (m_users.isEmpty() || m_users.isEditing()) {
        if (error)
            *error = QStringLiteral("Não há registro para excluir.");
        return false;
    }
    const QVariant code = m_users.value(QStringLiteral("CODUSER"));
    QString err;
    const bool ok = Db::transaction(
        m_db,
        [&](QString &e) {
            QSqlQuery q(m_db);
            // Rights go first, then the user row. numRowsAffected below refers to the Users delete
            // only.
            if (!Db::exec(q, QStringLiteral("DELETE FROM Acessos WHERE CODUSER = ?"), {code}, e))
                return false;
            if (!Db::exec(q, QStringLiteral("DELETE FROM Users WHERE CODUSER = ?"), {code}, e))
                return false;
            // Zero rows means the user was already gone. Returning false rolls back the Acessos
            // delete as well.
            if (q.numRowsAffected() == 0) {
                e = QStringLiteral("O registro foi excluído por outra estação.");
                return false;
            }
            return true;
        },
        &err);
    if (!ok) {
        if (error)
            *error = err;
        return false;
    }
    m_users.refresh();
    m_rights.refresh();
    return true;
}

QString UsersAdmin::storedPassword() const {
    return m_users.text(QStringLiteral("SENHA"));
}

bool UsersAdmin::setPassword(const QString &newPassword, bool *editFailed, QString *error) {
    if (editFailed)
        *editFailed = false;
    if (!m_users.edit()) {
        if (editFailed)
            *editFailed = true;
        if (error)
            *error = m_users.lastError();
        return false;
    }
    const QString h = Passwords::hash(newPassword.toUpper());
    // The checks short-circuit in order: hash, then setValue, then post. cancel takes the row out
    // of editing whichever one failed.
    if (h.isEmpty() || !m_users.setValue(QStringLiteral("SENHA"), h) || !m_users.post()) {
        if (error)
            *error = h.isEmpty() ? QStringLiteral("Não foi possível proteger a senha.")
                                 : m_users.lastError();
        m_users.cancel();
        return false;
    }
    return true;
}

QList<QPair<QString, bool>> UsersAdmin::rightsLines(const QString &codUser) const {
    QList<QPair<QString, bool>> lines;
    for (int i = 0; i < m_rights.count(); ++i) {
        if (m_rights.valueAt(i, QStringLiteral("CODUSER")).toString() != codUser)
            continue;
        const QString ativa = m_rights.valueAt(i, QStringLiteral("ATIVA")).toString();
        lines.append({m_rights.valueAt(i, QStringLiteral("DESCRICAO")).toString(),
                      ativa.startsWith(u'T') || ativa.startsWith(u't') || ativa.startsWith(u'Y') ||
                          ativa.startsWith(u'y')});
    }
    return lines;
}

bool UsersAdmin::postRights(const QString &codUser, const QList<QPair<QString, bool>> &lines,
                            QString *error) {
    // Each line names its option by description; the first of the user's rows with
    // that description is the one written.
    QList<QPair<QString, QString>> writes; // (OPCAO, ATIVA)
    for (const auto &line : lines) {
        // For a line ("Vendas", true), the first of the user's rows whose DESCRICAO is "Vendas"
        // yields (its OPCAO, "T"). A line with no matching row writes nothing.
        for (int i = 0; i < m_rights.count(); ++i) {
            if (m_rights.valueAt(i, QStringLiteral("CODUSER")).toString() != codUser ||
                m_rights.valueAt(i, QStringLiteral("DESCRICAO")).toString() != line.first)
                continue;
            writes.append({m_rights.valueAt(i, QStringLiteral("OPCAO")).toString(),
                           line.second ? QStringLiteral("T") : QStringLiteral("F")});
            break;
        }
    }
    QString err;
    const bool ok = Db::transaction(
        m_db,
        [&](QString &e) {
            QSqlQuery q(m_db);
            // All updates commit together or not at all. An empty writes list still opens and
            // commits an empty transaction.
            for (const auto &w : writes)
                if (!Db::exec(q,
                              QStringLiteral(
                                  "UPDATE Acessos SET ATIVA = ? WHERE CODUSER = ? AND OPCAO = ?"),
                              {w.second, codUser, w.first}, e))
                    return false;
            return true;
        },
        &err);
    if (!ok) {
        if (error)
            *error = err;
        return false;
    }
    m_rights.refresh();
    return true;
}

bool UsersAdmin::resetUser(QSqlDatabase db, const QString &codUser, QString *report,
                           QString *error) {
    const QString initial = Passwords::initialPasswordHash(db);
    if (initial.isEmpty()) {
        if (error)
            *error = noInitialPassword();
        return false;
    }
    QString name;
    int options = 0;
    QString err;
    const bool ok = Db::transaction(
        db,
        [&](QString &e) {
            QSqlQuery q(db);
            if (!Db::exec(q, QStringLiteral("SELECT NOMEUSER FROM Users WHERE CODUSER = ?"),
                          {codUser}, e))
                return false;
            if (!q.next()) {
                e = QStringLiteral("Usuário %1 não cadastrado.").arg(codUser);
                return false;
            }
            name = q.value(0).toString();
            if (!Db::exec(q, QStringLiteral("UPDATE Users SET SENHA = ? WHERE CODUSER = ?"),
                          {initial, codUser}, e))
                return false;
            if (!Db::exec(q, QStringLiteral("SELECT OPCAO FROM Opcoes"), {}, e))
                return false;
            QStringList codes;
            while (q.next())
                codes << q.value(0).toString();
            options = int(codes.size());
            // Existing rows of the user are set to 'T' and missing ones are created, matched on
            // (CODUSER, OPCAO).
            for (const QString &opcao : codes)
                if (!Db::exec(
                        q,
                        QStringLiteral("UPDATE OR INSERT INTO Acessos (CODUSER, OPCAO, ATIVA) "
                                       "VALUES (?, ?, 'T') MATCHING (CODUSER, OPCAO)"),
                        {codUser, opcao}, e))
                    return false;
            const QDateTime now = QDateTime::currentDateTime();
            const QString by = QStringLiteral("%1 por %2 na estação %3")
                                   .arg(now.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
                                        Log::systemUserName(), QSysInfo::machineHostName());
            // Both shared-value writes run inside the transaction, so a failure to record the
            // reset or to clear the wrong-password count rolls back the new password and the
            // rights. The description is cut to 255 characters before it is stored.
            return Installer::setSharedValue(db,
                                             kResetPrefix + codUser + u'.' +
                                                 now.toString(QStringLiteral("yyyyMMddHHmmss")),
                                             by.left(255), &e) &&
                   Installer::removeSharedValue(db, Login::failuresKey(codUser), &e);
        },
        &err);
    if (!ok) {
        if (error)
            *error = err;
        return false;
    }
    qCWarning(lcProgram).noquote() << "reset-user: usuário" << codUser << "(" << name
                                   << ") com a senha inicial e todas as opções do menu";
    if (report)
        *report = QStringLiteral("Usuário %1 (%2): as %3 opções do menu foram liberadas e a "
                                 "senha passou a ser a senha inicial da instalação.")
                      .arg(codUser, name)
                      .arg(options);
    return true;
}

QStringList UsersAdmin::resetHistory(QSqlDatabase db) {
    QStringList lines;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString ignored;
    // A failed query gives an empty history. Its error text is discarded.
    if (!Db::exec(q,
                  QStringLiteral("SELECT CHAVE, VALOR FROM Lumivar WHERE CHAVE STARTING WITH ? "
                                 "ORDER BY CHAVE"),
                  {kResetPrefix}, ignored))
        return lines;
    QList<QPair<QString, QString>> rows; // (time, line): the key sorts by user first
    while (q.next()) {
        const QString key = q.value(0).toString().mid(kResetPrefix.size()); // CODE.time
        // The length check needs at least one code character plus the dot and the 14 time digits.
        // For "AB.yyyyMMddHHmmss" (17 characters), right(14) is the time and chopped(15) leaves
        // "AB".
        if (key.size() > 15)
            rows.append(
                {key.right(14), key.chopped(15) + QStringLiteral(": ") + q.value(1).toString()});
    }
    // yyyyMMddHHmmss text sorts in time order. The sort is stable, so resets with the same second
    // keep the query's order by code.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &r : rows)
        lines << r.second;
    return lines;
}

std::optional<PasswordChange::Problem>
PasswordChange::leavingPrevious(const QString &previous) const {
    // An empty field is not judged here; enteringNew and confirm still check it.
    if (!previous.isEmpty() && !Passwords::verify(previous, m_stored))
        return Problem{QStringLiteral("Senha inválida!"), Anterior};
    return std::nullopt;
}

std::optional<PasswordChange::Problem> PasswordChange::enteringNew(const QString &previous) const {
    if (!Passwords::verify(previous, m_stored))
        return Problem{QStringLiteral("A senha anterior não confere!"), Anterior};
    return std::nullopt;
}

std::optional<PasswordChange::Problem> PasswordChange::leavingNew(const QString &nova) const {
    if (nova.isEmpty())
        return Problem{QStringLiteral("Senha inválida!"), Nova};
    if (const QString why = Passwords::lengthProblem(nova); !why.isEmpty())
        return Problem{why, Nova};
    return std::nullopt;
}

std::optional<PasswordChange::Problem> PasswordChange::confirm(const QString &previous,
                                                               const QString &nova,
                                                               const QString &confirmation) const {
    // The checks run in this order: previous password, then match, then empty, then length. An
    // empty new password with an empty confirmation passes the match and is stopped by the
    // emptiness check.
    if (!Passwords::verify(previous, m_stored))
        return Problem{QStringLiteral("Senha Anterior não confere!"), Anterior};
    if (nova != confirmation)
        return Problem{QStringLiteral("As senhas não conferem !"), Nova};
    // An empty new password would leave the user without one.
    if (nova.isEmpty())
        return Problem{QStringLiteral("Senha inválida!"), Nova};
    if (const QString why = Passwords::lengthProblem(nova); !why.isEmpty())
        return Problem{why, Nova};
    return std::nullopt;
}
