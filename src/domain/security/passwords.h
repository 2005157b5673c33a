#pragma once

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
// A random password of four upper-case letters and digits.
QString generate();

// The installation's initial password for new users, in protected form
// (empty when the installation has none).
QString initialPasswordHash();
bool storeInitialPassword(const QString &clearText, QString *error);

} // namespace Passwords
