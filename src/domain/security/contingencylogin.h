#pragma once

#include "domain/points/offlinecounter.h"
#include "domain/security/login.h"

#include <QSqlDatabase>
#include <QString>

// What a user who signed in with the server leaves on this workstation so that they may
// start in contingency while it is away: their code, name, password hash and rights, and
// the readings quick entry goes on with. One file in the installation folder, owner-only.
namespace ContingencyLogin {
QString path();
// After a sign-in with the server: the user's row (as stored now, a password just changed
// included), their rights and quick entry's readings, added to what other users left.
// Kept only when the stored password is a protected hash.
bool keep(QSqlDatabase db, const QString &codUser, QString *error = nullptr);

struct Kept {
    Login::Data login;                 // the kept users, their options and rights
    OfflineCounter::Readings readings; // valid when some user was kept
};
// What the file holds; empty when there is none or it cannot be read.
Kept read();
// The refusal for a user who never signed in here with the server.
QString neverKept();
} // namespace ContingencyLogin
