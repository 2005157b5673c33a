#include "domain/security/login.h"

#include "db/database.h"
#include "db/shopsettings.h"
#include "domain/security/passwords.h"

#include <QSqlQuery>
#include <algorithm>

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

Login::Result Login::check(const QString &name, const QString &password, QString *codUser) const {
    for (const User &u : m_users) {
        if (u.name != name)
            continue;
        if (!Passwords::verify(password.toUpper(), u.password))
            return WrongPassword;
        // A password an earlier installation kept in clear text is protected now that
        // it has been typed; should that fail, the login still stands.
        if (!Passwords::isProtected(u.password)) {
            const QString h = Passwords::hash(password.toUpper());
            QString ignored;
            if (!h.isEmpty())
                Db::exec(
                    m_db,
                    QStringLiteral("UPDATE Users SET SENHA = ? WHERE CODUSER = ? AND SENHA = ?"),
                    {h, u.code, u.password}, ignored);
        }
        if (codUser)
            *codUser = u.code;
        return Ok;
    }
    return UnknownUser;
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
