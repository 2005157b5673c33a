#pragma once

#include "domain/security/login.h"

#include <QSqlDatabase>
#include <QString>

// What start-up reads before the login window, in one statement: a workstation far from
// the server pays a round trip for each exchange. The version of the tables, the menu
// options an upgrade adds, the workstation's branch as the reports name it, and the users
// and rights of the login window.
struct StartupRead {
    // False when the statement failed: a database of another version or none of ours, or
    // one that cannot be read; the step-by-step checks then decide what to say.
    bool ok = false;
    int version = 0;
    bool optionsComplete = false;
    // The branch is listed under the workstation's name (or there is no branch).
    bool branchKnown = false;
    // Points passed their date and wait for the day's expiry (the first workstation to
    // start runs it; once run, none are left for the others).
    bool pointsToExpire = false;
    Login::Data login;

    // Nothing to upgrade: the tables and options of this program, read whole.
    bool current() const;

    static StartupRead read(QSqlDatabase db, const QString &branchName);
};
