#pragma once

#include "domain/security/usersadmin.h"

#include <QDateTime>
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
    // The time failed tries are measured with; by default the database's, so that every
    // workstation counts the same wait whatever its own clock says.
    using Clock = std::function<QDateTime()>;
    explicit Login(QSqlDatabase db, Clock clock = {});

    // Reads Config, Opcoes, Acessos and Users; false when any cannot be read.
    bool load(QString *error = nullptr);
    // Every user name, sorted.
    QStringList userNames() const;

    // The user who signed in and what they may use.
    struct SignedIn {
        QString code;
        Rights::Lookup rights;
    };

    enum Result { Ok, UnknownUser, WrongPassword, MustWait };
    // name is compared exactly (the window gives it in upper case); the password is
    // turned to upper case before it is checked. After three wrong passwords for a user
    // each further one makes the next try wait (waitAfter); a try during the wait is
    // refused unchecked (MustWait). The count is kept in the database, for every
    // workstation; a right password clears it.
    Result check(const QString &name, const QString &password, QString *codUser);
    // After WrongPassword or MustWait: seconds before the user's next try is accepted.
    int waitSeconds() const { return m_wait; }
    // After Ok: the password is still the installation's initial one, to be changed
    // (changeInitialPassword) before the user goes on.
    bool mustChangePassword() const { return m_mustChange; }
    // The wait that failures wrong passwords in a row impose: none for the first three,
    // then 1, 2, 4 ... seconds, at most 30.
    static int waitAfter(int failures);
    // Where the user's wrong passwords in a row and the time of the last one are kept
    // ("count time"), in the table every workstation shares.
    static QString failuresKey(const QString &codUser);

    // The forced change at login: the checks of the users window's password group,
    // with the password just typed as the previous one, and a new password that must
    // differ from the initial one. Stores it when they pass.
    std::optional<PasswordChange::Problem> changeInitialPassword(const QString &codUser,
                                                                 const QString &typed,
                                                                 const QString &nova,
                                                                 const QString &confirmation);
    // The rights of one user, for Rights::apply.
    Rights::Lookup rightsOf(const QString &codUser) const;

  private:
    struct User {
        QString code, name, password;
    };
    User *find(const QString &name);
    QSqlDatabase m_db;
    Clock m_clock;
    int m_wait = 0;
    bool m_mustChange = false;
    QList<User> m_users;                      // ordered by name
    QList<QPair<QString, QString>> m_options; // (TAG, OPCAO) in table order
    QList<QStringList> m_access;              // (CODUSER, OPCAO, ATIVA)
};
