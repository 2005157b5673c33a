#pragma once

#include "db/dataset.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// What the users window reads and writes: the users, rights and options lists, a new
// user with its rights rows, deleting a user with its rights, passwords and the ticks
// of the rights window.
class UsersAdmin {
  public:
    explicit UsersAdmin(QSqlDatabase db);

    // Opens the three lists; false (with the error) when any cannot be read.
    bool open(QString *error = nullptr);
    void close();

    DataSet &users() { return m_users; }
    DataSet &rights() { return m_rights; }
    DataSet &options() { return m_options; }

    // Writes the user row being added or changed. A new user gets the installation's
    // initial password and one rights row per option with "T", in one transaction.
    // On failure the row stays in its insert or edit state.
    bool post(QString *error);
    // Deletes the current user's rights rows and then the user row, in one transaction.
    bool remove(QString *error);

    // The stored password of the current user.
    QString storedPassword() const;
    // Stores a new password (protected form) on the current user row. editFailed is
    // set when the row could not be put into editing.
    bool setPassword(const QString &newPassword, bool *editFailed, QString *error);

    // The current user's rights lines: (option description, ticked), in list order.
    QList<QPair<QString, bool>> rightsLines(const QString &codUser) const;
    // Sets ATIVA of each line's option (found by description, first match) for the user.
    bool postRights(const QString &codUser, const QList<QPair<QString, bool>> &lines,
                    QString *error);

    // Recovery: the user gets every option ticked and the installation's initial
    // password, and any wait for wrong passwords ends. It is kept in the history of
    // resets (when, by which system user on which workstation) and logged. report tells
    // what was done.
    static bool resetUser(QSqlDatabase db, const QString &codUser, QString *report, QString *error);
    // The history of resets, oldest first: "CODE: dd/mm/aaaa hh:mm:ss por USER na estação HOST".
    static QStringList resetHistory(QSqlDatabase db);

  private:
    QSqlDatabase m_db;
    DataSet m_users;
    DataSet m_rights;
    DataSet m_options;
};

// The checks of the password group, in the order the window applies them.
class PasswordChange {
  public:
    enum Field { Anterior, Nova, Confirmar };
    struct Problem {
        QString message;
        Field focus;
    };
    explicit PasswordChange(QString stored) : m_stored(std::move(stored)) {}

    // Leaving "Anterior:" (only checked when it holds text).
    std::optional<Problem> leavingPrevious(const QString &previous) const;
    // Entering "Nova:".
    std::optional<Problem> enteringNew(const QString &previous) const;
    // Leaving "Nova:".
    std::optional<Problem> leavingNew(const QString &nova) const;
    // "Confirmar": the first failing check, or nothing when the password may be stored.
    std::optional<Problem> confirm(const QString &previous, const QString &nova,
                                   const QString &confirmation) const;

  private:
    QString m_stored;
};
