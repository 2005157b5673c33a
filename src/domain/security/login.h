#pragma once

#include "domain/security/usersadmin.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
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

    struct User {
        QString code, name, password;
    };
    // What the window needs before anyone signs in.
    struct Data {
        QList<User> users;                      // in table order
        QList<QPair<QString, QString>> options; // (TAG, OPCAO) in table order
        QList<QStringList> access;              // (CODUSER, OPCAO, ATIVA)
        // Takes a row of rowsSql() (KIND, A, B, C); the settings row only proves the
        // table readable.
        void take(const QSqlRecord &row);
    };
    // Config, Opcoes, Acessos and Users as one statement, each row tagged in its first
    // column (KIND, A, B, C), so that start-up can add its own rows and read all in one
    // exchange with the server.
    static QString rowsSql();

    // Reads Config, Opcoes, Acessos and Users; false when any cannot be read.
    bool load(QString *error = nullptr);
    // Takes what start-up read with rowsSql() instead.
    void use(Data data);
    // Every user name, sorted.
    QStringList userNames() const;
    // What was loaded or taken.
    const Data &data() const { return m_data; }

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
    User *find(const QString &name);
    QSqlDatabase m_db;
    Clock m_clock;
    bool m_databaseClock = false; // the clock is the database's own
    int m_wait = 0;
    bool m_mustChange = false;
    Data m_data; // users ordered by name
};
