/*
 * Turns passwords into libsodium Argon2 strings and checks typed passwords against either that
 * form or a short clear-text value. libsodium is initialised once, by the first call that needs
 * it, and hashing and verifying fail closed, with an empty string or false, when that
 * initialisation failed. The installation's initial password is held in protected form under a key
 * shared through the database. When that key is empty it is read from the security ini file and
 * copied into the database. Both store functions hash the upper-cased clear text.
 */
#include "domain/security/passwords.h"

#include "db/installer.h"
#include "foundation/inifile.h"
#include "foundation/installation.h"

#include <QFile>
#include <sodium.h>

namespace Passwords {

namespace {
bool ready() {
    // A function-local static runs sodium_init only once. sodium_init returns 1 when the library
    // was already initialised and a negative value on failure, so >= 0 accepts both successful
    // cases.
    static const bool ok = sodium_init() >= 0;
    return ok;
}
} // namespace

QString hash(const QString &password) {
    if (!ready())
        return {};
    const QByteArray pw = password.toUtf8();
    // crypto_pwhash_STRBYTES includes the terminating null, so fromLatin1 stops at the end of the
    // encoded string.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), pw.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool isProtected(const QString &stored) {
    return stored.startsWith(QStringLiteral("$argon2"));
}

bool verify(const QString &typed, const QString &stored) {
    if (isProtected(stored)) {
        if (!ready())
            return false;
        const QByteArray s = stored.toLatin1();
        const QByteArray pw = typed.toUtf8();
        return crypto_pwhash_str_verify(s.constData(), pw.constData(), pw.size()) == 0;
    }
    // A value that is not in protected form and is longer than four characters matches nothing,
    // whatever is typed.
    if (stored.size() > 4)
        return false;
    return typed == stored;
}

QString lengthProblem(const QString &password) {
    if (password.size() >= MinLength && password.size() <= MaxLength)
        return {};
    return QStringLiteral("A senha precisa ter de %1 a %2 caracteres.")
        .arg(MinLength)
        .arg(MaxLength);
}

QString generate() {
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    ready();
    QString r;
    // About 50 bits: beyond an offline guess at a copied database's hashes.
    for (int i = 0; i < 10; ++i)
        r.append(QChar::fromLatin1(alphabet[randombytes_uniform(sizeof alphabet - 1)]));
    return r;
}

namespace {
const QString InitialKey = QStringLiteral("SENHAINICIAL");
}

QString initialPasswordKey() {
    return InitialKey;
}

QString initialPasswordHash(QSqlDatabase db) {
    return initialPasswordHash(db, Installer::sharedValue(db, InitialKey));
}

QString initialPasswordHash(QSqlDatabase db, const QString &shared) {
    if (!shared.isEmpty())
        return shared;
    const QString old = IniFile(Installation::securityFile())
                            .read(QStringLiteral("Usuarios"), QStringLiteral("SenhaInicial"));
    // Moved where the other workstations read it; kept here too if that fails.
    if (!old.isEmpty())
        Installer::setSharedValue(db, InitialKey, old, nullptr);
    return old;
}

bool storeInitialPassword(QSqlDatabase db, const QString &clearText, QString *error) {
    // The text is upper-cased before hashing because a login upper-cases the typed password before
    // it checks it.
    const QString h = hash(clearText.toUpper());
    if (h.isEmpty()) {
        if (error)
            *error = QStringLiteral("Não foi possível proteger a senha.");
        return false;
    }
    return Installer::setSharedValue(db, InitialKey, h, error);
}

bool storeInitialPassword(const QString &clearText, QString *error) {
    const QString h = hash(clearText.toUpper());
    if (h.isEmpty()) {
        if (error)
            *error = QStringLiteral("Não foi possível proteger a senha.");
        return false;
    }
    if (!IniFile::writeWindows1252(Installation::securityFile(),
                                   QStringLiteral("[Usuarios]\nSenhaInicial=%1\n").arg(h), error,
                                   true))
        return false;
    return true;
}

} // namespace Passwords
