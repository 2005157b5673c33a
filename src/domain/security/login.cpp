#include "domain/security/login.h"

#include "db/database.h"
#include "db/installer.h"
#include "db/shopsettings.h"
#include "domain/security/passwords.h"
#include "foundation/log.h"

#include <QSqlQuery>
#include <algorithm>

QString Login::failuresKey(const QString &codUser) {
    return QStringLiteral("FALHASLOGIN.") + codUser;
}

namespace {
struct Failures {
    int count = 0;
    QDateTime last;
};
Failures readFailures(QSqlDatabase db, const QString &codUser) {
    const QStringList parts =
        Installer::sharedValue(db, Login::failuresKey(codUser)).split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return {};
    return {parts[0].toInt(), QDateTime::fromString(parts[1], Qt::ISODateWithMs)};
}
} // namespace

Login::Login(QSqlDatabase db, Clock clock) : m_db(db), m_clock(std::move(clock)) {
    if (m_clock)
        return;
    m_clock = [db] {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE")) && q.next())
            return q.value(0).toDateTime();
        return QDateTime::currentDateTime();
    };
}

int Login::waitAfter(int failures) {
    if (failures <= 3)
        return 0;
    return failures - 4 >= 5 ? 30 : std::min(30, 1 << (failures - 4));
}

bool Login::load(QString *error) {
    m_users.clear();
    m_options.clear();
    m_access.clear();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    auto failed = [&] {
        if (error)
            *error = Db::message(q.lastError());
        return false;
    };
    ShopSettings settings; // only read: a database without it cannot be used
    if (!ShopSettings::read(m_db, &settings, error))
        return false;
    if (!q.exec(QStringLiteral("Select * from Opcoes")))
        return failed();
    while (q.next())
        m_options.append({q.value(QStringLiteral("TAG")).toString(),
                          q.value(QStringLiteral("OPCAO")).toString()});
    if (!q.exec(QStringLiteral("Select * from Acessos")))
        return failed();
    while (q.next())
        m_access.append({q.value(QStringLiteral("CODUSER")).toString(),
                         q.value(QStringLiteral("OPCAO")).toString(),
                         q.value(QStringLiteral("ATIVA")).toString()});
    if (!q.exec(QStringLiteral("Select * from Users")))
        return failed();
    while (q.next())
        m_users.append({q.value(QStringLiteral("CODUSER")).toString(),
                        q.value(QStringLiteral("NOMEUSER")).toString(),
                        q.value(QStringLiteral("SENHA")).toString()});
    std::stable_sort(m_users.begin(), m_users.end(),
                     [](const User &a, const User &b) { return a.name < b.name; });
    return true;
}

QStringList Login::userNames() const {
    QStringList r;
    for (const User &u : m_users)
        r << u.name;
    return r;
}

Login::User *Login::find(const QString &name) {
    for (User &u : m_users)
        if (u.name == name)
            return &u;
    return nullptr;
}

Login::Result Login::check(const QString &name, const QString &password, QString *codUser) {
    m_wait = 0;
    m_mustChange = false;
    User *u = find(name);
    if (!u) {
        // What was typed is left out: it may be a password typed in the wrong box.
        qCWarning(lcProgram) << "login recusado: usuário não cadastrado";
        return UnknownUser;
    }
    const Failures before = readFailures(m_db, u->code);
    const QDateTime now = m_clock();
    const int wait = waitAfter(before.count);
    if (wait > 0 && before.last.isValid()) {
        // A clock that went back never makes the wait longer than its step.
        const qint64 left =
            std::min<qint64>(wait * 1000LL, wait * 1000LL - before.last.msecsTo(now));
        if (left > 0) {
            m_wait = int((left + 999) / 1000);
            qCWarning(lcProgram).noquote()
                << "login recusado: usuário" << name << "em espera por mais" << m_wait << "s";
            return MustWait;
        }
    }
    if (!Passwords::verify(password.toUpper(), u->password)) {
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
    if (before.count > 0)
        Installer::removeSharedValue(m_db, failuresKey(u->code), nullptr);
    QString ignored;
    // A password an earlier installation kept in clear text is protected now that
    // it has been typed; should that fail, the login still stands.
    if (!Passwords::isProtected(u->password)) {
        const QString h = Passwords::hash(password.toUpper());
        if (!h.isEmpty() &&
            Db::exec(m_db,
                     QStringLiteral("UPDATE Users SET SENHA = ? WHERE CODUSER = ? AND SENHA = ?"),
                     {h, u->code, u->password}, ignored))
            u->password = h;
    }
    const QString initial = Passwords::initialPasswordHash(m_db);
    m_mustChange = !initial.isEmpty() && Passwords::verify(password.toUpper(), initial);
    qCInfo(lcProgram).noquote() << "login: usuário" << name
                                << (m_mustChange ? "com a senha inicial" : "");
    if (codUser)
        *codUser = u->code;
    return Ok;
}

std::optional<PasswordChange::Problem> Login::changeInitialPassword(const QString &codUser,
                                                                    const QString &typed,
                                                                    const QString &nova,
                                                                    const QString &confirmation) {
    auto user = std::find_if(m_users.cbegin(), m_users.cend(),
                             [&](const User &u) { return u.code == codUser; });
    if (user == m_users.cend())
        return PasswordChange::Problem{QStringLiteral("Usuário não cadastrado !"),
                                       PasswordChange::Nova};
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

Rights::Lookup Login::rightsOf(const QString &codUser) const {
    QHash<QString, QString> optionByTag;
    for (auto it = m_options.crbegin(); it != m_options.crend(); ++it)
        optionByTag.insert(it->first, it->second); // the first row of a TAG wins
    QHash<QString, QString> ativaByOption;
    for (auto it = m_access.crbegin(); it != m_access.crend(); ++it)
        if (it->at(0) == codUser)
            ativaByOption.insert(it->at(1), it->at(2));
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
