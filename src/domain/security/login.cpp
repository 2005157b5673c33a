/*
 * Signs users in against the server's Users, Opcoes and Acessos tables and answers their rights.
 * load reads all four kinds of rows in one union statement and sorts users by name; check then
 * verifies a typed password with a growing wait after repeated failures, which is stored as a
 * shared value so every workstation sees the same count. A successful check also rehashes a
 * clear-text password and reports whether the installation's initial password was used, which
 * changeInitialPassword then replaces. rightsOf builds a lookup from an option tag to the user's
 * access flag.
 */
#include "domain/security/login.h"

#include "db/database.h"
#include "db/installer.h"
#include "db/keptreads.h"
#include "domain/security/passwords.h"
#include "foundation/log.h"

#include <QSqlQuery>
#include <algorithm>

// One key per user code, so the failure count is shared by every workstation on the same database.
QString Login::failuresKey(const QString &codUser) {
    return QStringLiteral("FALHASLOGIN.") + codUser;
}

namespace {
// A count of 0 with an invalid time means no failures on record.
struct Failures {
    int count = 0;
    QDateTime last;
};
// The value kept under failuresKey(): "count time".
Failures parseFailures(const QString &value) {
    // Anything other than exactly two parts gives no failures, so a damaged value never blocks a
    // user.
    const QStringList parts = value.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return {};
    return {parts[0].toInt(), QDateTime::fromString(parts[1], Qt::ISODateWithMs)};
}
} // namespace

// With no clock passed, the database's time is used, falling back to this machine's time when the
// query fails.
Login::Login(QSqlDatabase db, Clock clock) : m_db(db), m_clock(std::move(clock)) {
    if (m_clock)
        return;
    // Marks that check may take the time from its own combined query instead of calling the clock
    // again.
    m_databaseClock = true;
    m_clock = [db] {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE")) && q.next())
            return q.value(0).toDateTime();
        return QDateTime::currentDateTime();
    };
}

// Up to 3 failures give no wait; then it doubles: 4 gives 1 s, 5 gives 2 s, 8 gives 16 s, and 9 or
// more give 30 s.
int Login::waitAfter(int failures) {
    if (failures <= 3)
        return 0;
    // Testing failures - 4 >= 5 first also keeps the shift small for very large counts.
    return failures - 4 >= 5 ? 30 : std::min(30, 1 << (failures - 4));
}

QString Login::rowsSql() {
    // The settings row only has to be readable: a database without it cannot be used.
    return QStringLiteral(
        "SELECT CAST('S' AS CHAR(1)) KIND, CAST(NULL AS VARCHAR(60)) A, CAST(NULL AS "
        "VARCHAR(30)) B, CAST(NULL AS VARCHAR(128)) C FROM Config UNION ALL SELECT 'O', TAG, "
        "OPCAO, NULL FROM Opcoes UNION ALL SELECT 'A', CODUSER, OPCAO, ATIVA FROM Acessos UNION "
        "ALL SELECT 'U', CODUSER, NOMEUSER, SENHA FROM Users");
}

// Rows of kind 'S' and any unknown kind are ignored; they only make the statement fail when Config
// cannot be read.
void Login::Data::take(const QSqlRecord &row) {
    // A CHAR column comes padded to its width in bytes.
    const QString kind = row.value(0).toString().trimmed();
    const QString a = row.value(1).toString(), b = row.value(2).toString(),
                  c = row.value(3).toString();
    // Options keep TAG and OPCAO, access rows keep CODUSER, OPCAO and ATIVA, users keep CODUSER,
    // NOMEUSER and SENHA.
    if (kind == u'O')
        options.append({a, b});
    else if (kind == u'A')
        access.append({a, b, c});
    else if (kind == u'U')
        users.append({a, b, c});
}

bool Login::load(QString *error) {
    Data data;
    if (!Db::KeptReads::each(
            m_db, rowsSql(), {},
            [&](const QSqlRecord &row) {
                data.take(row);
                return true;
            },
            error)) {
        // On a failed read the previous data is dropped, so no user from an earlier load can sign
        // in.
        use({});
        return false;
    }
    use(std::move(data));
    return true;
}

void Login::use(Data data) {
    m_data = std::move(data);
    // stable_sort keeps users with the same name in load order, so find and userNames agree on
    // which one comes first.
    std::stable_sort(m_data.users.begin(), m_data.users.end(),
                     [](const User &a, const User &b) { return a.name < b.name; });
}

QStringList Login::userNames() const {
    QStringList r;
    for (const User &u : m_data.users)
        r << u.name;
    return r;
}

// The first user with the exact name wins; the pointer stays valid only until the next load or
// use.
Login::User *Login::find(const QString &name) {
    for (User &u : m_data.users)
        if (u.name == name)
            return &u;
    return nullptr;
}

// m_wait and m_mustChange are reset on each call, so they describe only the latest attempt.
Login::Result Login::check(const QString &name, const QString &password, QString *codUser) {
    m_wait = 0;
    m_mustChange = false;
    User *u = find(name);
    if (!u) {
        // What was typed is left out: it may be a password typed in the wrong box.
        qCWarning(lcProgram) << "login recusado: usuário não cadastrado";
        return UnknownUser;
    }
    // The user's wrong passwords in a row, the database's time and the installation's
    // initial password in one exchange with the server.
    Failures before;
    QDateTime now;
    QString initialStored;
    {
        QSqlRecord row;
        bool found = false;
        // In the kept read transaction: each read sees what was committed before it.
        if (Db::KeptReads::row(
                m_db,
                QStringLiteral("SELECT CURRENT_TIMESTAMP, (SELECT VALOR FROM Lumivar WHERE "
                               "CHAVE = ?), (SELECT VALOR FROM Lumivar WHERE CHAVE = ?) FROM "
                               "RDB$DATABASE"),
                {failuresKey(u->code), Passwords::initialPasswordKey()}, &row, &found, nullptr) &&
            found) {
            now = row.value(0).toDateTime();
            before = parseFailures(row.value(1).toString());
            initialStored = row.value(2).toString();
        }
    }
    // A supplied clock always wins over the database's time; the database clock is called again
    // only when the combined query gave no time.
    if (!m_databaseClock || !now.isValid())
        now = m_clock();
    const int wait = waitAfter(before.count);
    // A record without a valid time never blocks, whatever its count.
    if (wait > 0 && before.last.isValid()) {
        // A clock that went back never makes the wait longer than its step.
        const qint64 left =
            std::min<qint64>(wait * 1000LL, wait * 1000LL - before.last.msecsTo(now));
        // Example: wait 4 s, last failure 1.5 s ago leaves 2500 ms, shown as 3 s after rounding
        // up.
        if (left > 0) {
            m_wait = int((left + 999) / 1000);
            qCWarning(lcProgram).noquote()
                << "login recusado: usuário" << name << "em espera por mais" << m_wait << "s";
            return MustWait;
        }
    }
    // Passwords are compared in upper case, so letter case never matters.
    if (!Passwords::verify(password.toUpper(), u->password)) {
        // The new count is stored even when this refusal itself sets no wait, so the fourth
        // failure triggers the first wait.
        const int count = before.count + 1;
        m_wait = waitAfter(count);
        QString error;
        // The wait runs from the refusal, after the slow check of the password.
        if (!Installer::setSharedValue(
                m_db, failuresKey(u->code),
                QStringLiteral("%1 %2").arg(count).arg(m_clock().toString(Qt::ISODateWithMs)),
                &error))
            qCWarning(lcProgram).noquote() << "tentativas de login não registradas:" << error;
        qCWarning(lcProgram).noquote()
            << "login recusado: senha errada do usuário" << name << "(" << count
            << "seguidas; próxima tentativa em" << m_wait << "s)";
        return WrongPassword;
    }
    // Only a stored failure count is deleted; a failed delete is ignored.
    if (before.count > 0)
        Installer::removeSharedValue(m_db, failuresKey(u->code), nullptr);
    QString ignored;
    // A password an earlier installation kept in clear text is protected now that
    // it has been typed; should that fail, the login still stands.
    if (!Passwords::isProtected(u->password)) {
        const QString h = Passwords::hash(password.toUpper());
        // The UPDATE also matches the old SENHA, so a password changed elsewhere meanwhile is not
        // overwritten; the cached row changes only when the update succeeds.
        if (!h.isEmpty() &&
            Db::exec(m_db,
                     QStringLiteral("UPDATE Users SET SENHA = ? WHERE CODUSER = ? AND SENHA = ?"),
                     {h, u->code, u->password}, ignored))
            u->password = h;
    }
    const QString initial = Passwords::initialPasswordHash(m_db, initialStored);
    // An empty initial hash means none is configured, and then no change is demanded.
    m_mustChange = !initial.isEmpty() && Passwords::verify(password.toUpper(), initial);
    qCInfo(lcProgram).noquote() << "login: usuário" << name
                                << (m_mustChange ? "com a senha inicial" : "");
    if (codUser)
        *codUser = u->code;
    return Ok;
}

// Returns nullopt on success; each problem names the field to blame.
std::optional<PasswordChange::Problem> Login::changeInitialPassword(const QString &codUser,
                                                                    const QString &typed,
                                                                    const QString &nova,
                                                                    const QString &confirmation) {
    auto user = std::find_if(m_data.users.cbegin(), m_data.users.cend(),
                             [&](const User &u) { return u.code == codUser; });
    if (user == m_data.users.cend())
        return PasswordChange::Problem{QStringLiteral("Usuário não cadastrado !"),
                                       PasswordChange::Nova};
    // The rules check the new password and confirmation against the user's stored hash before
    // anything is written.
    const PasswordChange rules(user->password);
    if (auto p = rules.leavingNew(nova))
        return p;
    if (auto p = rules.confirm(typed.toUpper(), nova, confirmation))
        return p;
    const QString initial = Passwords::initialPasswordHash(m_db);
    if (!initial.isEmpty() && Passwords::verify(nova.toUpper(), initial))
        return PasswordChange::Problem{
            QStringLiteral("A senha nova precisa ser diferente da senha inicial."),
            PasswordChange::Nova};
    const QString h = Passwords::hash(nova.toUpper());
    QString error;
    QSqlQuery q(m_db);
    // Exactly one row must change; zero rows means the stored password no longer matches the one
    // loaded, and that is reported as a record in use.
    if (h.isEmpty() ||
        !Db::exec(q, QStringLiteral("UPDATE Users SET SENHA = ? WHERE CODUSER = ? AND SENHA = ?"),
                  {h, codUser, user->password}, error) ||
        q.numRowsAffected() != 1)
        return PasswordChange::Problem{QStringLiteral("Registro está sendo usado...!"),
                                       PasswordChange::Nova};
    m_mustChange = false;
    qCInfo(lcProgram).noquote() << "login: senha inicial trocada pelo usuário" << user->name;
    return std::nullopt;
}

// The lookup copies its tables, so it keeps answering after this Login reloads or goes away.
Rights::Lookup Login::rightsOf(const QString &codUser) const {
    QHash<QString, QString> optionByTag;
    for (auto it = m_data.options.crbegin(); it != m_data.options.crend(); ++it)
        optionByTag.insert(it->first, it->second); // the first row of a TAG wins
    // As with options, inserting in reverse makes the user's first access row for an option win.
    QHash<QString, QString> ativaByOption;
    for (auto it = m_data.access.crbegin(); it != m_data.access.crend(); ++it)
        if (it->at(0) == codUser)
            ativaByOption.insert(it->at(1), it->at(2));
    // nullopt means the tag is unknown or the user has no access row for it; only an ATIVA of
    // exactly "T" grants the right.
    return [optionByTag, ativaByOption](const QString &tag) -> std::optional<bool> {
        const auto opt = optionByTag.constFind(tag);
        if (opt == optionByTag.cend())
            return std::nullopt;
        const auto acc = ativaByOption.constFind(*opt);
        if (acc == ativaByOption.cend())
            return std::nullopt;
        return *acc == QStringLiteral("T");
    };
}
