#pragma once

#include <QSqlDatabase>
#include <QString>

// Passwords (users and the payment password) are stored as Argon2id strings that
// carry their own salt. A stored value of at most four characters that is not in
// that form is a clear-text password from an earlier installation.
namespace Passwords {

// The protected form of a password; empty on failure (out of memory).
QString hash(const QString &password);
bool isProtected(const QString &stored);
// True when typed matches the stored value (protected or clear text).
bool verify(const QString &typed, const QString &stored);
// A user's password, as typed: from MinLength to MaxLength characters (a password of an
// earlier installation, shorter, still signs in).
constexpr int MinLength = 4;
constexpr int MaxLength = 64;
// Why password cannot be chosen as a new one (its length); empty when it can.
QString lengthProblem(const QString &password);
// A random initial password of ten upper-case letters and digits.
QString generate();

// The installation's initial password for new users, in protected form (empty when
// the installation has none). It is kept in the database, so that a user created on
// any workstation gets the password the shop knows; the Seguranca.ini of an earlier
// installation is read when the database has none, and moved into it.
QString initialPasswordHash(QSqlDatabase db);
// The same from the value the database holds under initialPasswordKey(), already read.
QString initialPasswordHash(QSqlDatabase db, const QString &stored);
// Where the database keeps it, among the values every workstation shares.
QString initialPasswordKey();
bool storeInitialPassword(QSqlDatabase db, const QString &clearText, QString *error);
// Seguranca.ini as earlier installations wrote it (owner-only).
bool storeInitialPassword(const QString &clearText, QString *error);

} // namespace Passwords
