#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace Rights {
// Whether the user may use the option whose TAG equals the text; nullopt when
// there is no option or no rights row (the item keeps its state).
using Lookup = std::function<std::optional<bool>(const QString &tagText)>;
} // namespace Rights

// What the login window reads and decides, without the window.
class Login {
  public:
    explicit Login(QSqlDatabase db) : m_db(db) {}

    // Reads Config, Opcoes, Acessos and Users; false when any cannot be read.
    bool load(QString *error = nullptr);
    // Every user name, sorted.
    QStringList userNames() const;

    // The user who signed in and what they may use.
    struct SignedIn {
        QString code;
        Rights::Lookup rights;
    };

    enum Result { Ok, UnknownUser, WrongPassword };
    // name is compared exactly (the window gives it in upper case); the password is
    // turned to upper case before it is checked.
    Result check(const QString &name, const QString &password, QString *codUser) const;
    // The rights of one user, for Rights::apply.
    Rights::Lookup rightsOf(const QString &codUser) const;

  private:
    struct User {
        QString code, name, password;
    };
    QSqlDatabase m_db;
    QList<User> m_users;                      // ordered by name
    QList<QPair<QString, QString>> m_options; // (TAG, OPCAO) in table order
    QList<QStringList> m_access;              // (CODUSER, OPCAO, ATIVA)
};
