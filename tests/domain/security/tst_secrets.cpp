/*
 * Checks that secrets and personal data stay private on the machine. A plain-text password becomes
 * a protected hash at login, while a failed login leaves the column as it was. The account file
 * ends up owner-only even when it already existed with wider rights. A customer export is
 * owner-only until the configuration asks for sharing. The startup lock sits inside the
 * installation home. Each test builds its own TestDb.
 */
#include "db/database.h"
#include "domain/exports/exports.h"
#include "domain/security/login.h"
#include "domain/security/passwords.h"
#include "foundation/installation.h"
#include "testdb.h"
#include "ui/shell/startup.h"

#include <QFile>
#include <QTest>

// Secrets and personal data kept from other users of the machine.
class TstSecrets : public QObject {
    Q_OBJECT
  private slots:
    void clearTextPasswordProtectedAtLogin();
    void accountFileOwnerOnly();
    void exportsOwnerOnlyUnlessShared();
    void lockInInstallationFolder();
};

namespace {
// Rights for the group and for others (none means owner-only).
int othersMay(const QString &path) {
    // The 0x00FF mask drops the owner and user bits, leaving only the group and other bits.
    return int(QFile::permissions(path) & 0x00FF);
}
} // namespace

void TstSecrets::clearTextPasswordProtectedAtLogin() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QVERIFY(t.exec("UPDATE Users SET SENHA = 'AB12' WHERE CODUSER = 'ADM'"));
    Login login(t.db());
    QVERIFY(login.load());
    QString code;
    // Lowercase input is accepted against the upper-case plain-text value. The column is then
    // rewritten in protected form, which still verifies "AB12".
    QCOMPARE(login.check("ADMINISTRADOR", "ab12", &code), Login::Ok);
    const QString stored = t.scalar("SELECT SENHA FROM Users WHERE CODUSER = 'ADM'").toString();
    QVERIFY(Passwords::isProtected(stored));
    QVERIFY(Passwords::verify("AB12", stored));
    // A wrong password changes nothing.
    QVERIFY(t.exec("UPDATE Users SET SENHA = 'CD34' WHERE CODUSER = 'ADM'"));
    Login again(t.db());
    QVERIFY(again.load());
    // A failed check must not rewrite the plain-text column.
    QCOMPARE(again.check("ADMINISTRADOR", "xx", &code), Login::WrongPassword);
    QCOMPARE(t.scalar("SELECT SENHA FROM Users WHERE CODUSER = 'ADM'").toString(),
             QStringLiteral("CD34"));
}

void TstSecrets::accountFileOwnerOnly() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    const QString path = Installation::accountFile();
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("[Conta]\r\nUsuario=ANTIGO\r\n");
    old.close();
    // The old file starts out readable by others, so writeAccount must narrow its rights, not just
    // leave them.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    QString error;
    QVERIFY2(Db::writeAccount(path, "LOJA", "segredo", &error), qPrintable(error));
    QCOMPARE(othersMay(path), 0);
    Db::Settings s;
    // Reading back confirms the new credentials replaced the old file's contents.
    Db::readAccount(s);
    QCOMPARE(s.user, QStringLiteral("LOJA"));
    QCOMPARE(s.password, QStringLiteral("segredo"));
}

void TstSecrets::exportsOwnerOnlyUnlessShared() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QString error;
    const auto write = [&] {
        return Exports::writeLines(
            Exports::customersFile(), 2, [](int i) { return i ? QString("ANA;") : "Nome;"; }, {},
            &error);
    };
    QVERIFY2(write(), qPrintable(error));
    QCOMPARE(othersMay(Exports::customersFile()), 0);
    QFile ini(Installation::configIni());
    QVERIFY(ini.open(QIODevice::Append));
    // Appends a section setting Compartilhar=S, after which a rewritten export is readable beyond
    // its owner.
    ini.write("[Exporta\xe7\xe3o]\r\nCompartilhar=S\r\n");
    ini.close();
    QVERIFY2(write(), qPrintable(error));
    QVERIFY(othersMay(Exports::customersFile()) != 0);
}

void TstSecrets::lockInInstallationFolder() {
    TestDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // The trailing slash makes the path lie inside the home folder, not just start with the same
    // text.
    QVERIFY(startupLockPath().startsWith(t.home() + "/"));
}

QTEST_MAIN(TstSecrets)
#include "tst_secrets.moc"
