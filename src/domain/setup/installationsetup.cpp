/*
 * Builds a new installation in one of three ways: create, join and restore. All three follow the
 * same order: check the asked paths and names, stop when Config.ini already exists, make the
 * installation folders, then make, check or restore the databases. finish then makes or keeps the
 * postal-code directory, writes the account file for a server, and writes Config.ini last. Made
 * records each thing made on the way, so a failing step can call undo or takeBack to remove them.
 * create and join add a SYSDBA warning to the result, whatever its outcome.
 */
#include "domain/setup/installationsetup.h"

#include "db/installer.h"
#include "domain/receipts/shopcnpj.h"
#include "domain/security/passwords.h"
#include "foundation/charset.h"
#include "foundation/inifile.h"
#include "foundation/installation.h"
#include "foundation/manualfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <algorithm>
#include <optional>

namespace InstallationSetup {

namespace {
Result refused(const QString &why) {
    return {Outcome::Refused, why, {}, {}};
}
Result failed(const QString &why) {
    return {Outcome::Failed, why, {}, {}};
}

// Config.ini is a Windows-1252 file of one value a line: a value it cannot hold would be
// read back wrong, and a line break would add settings of its own.
QString unstorable(const QStringList &values) {
    // The first value with a control character, or with a character Windows-1252 lacks, gives the
    // message naming that value; when every value passes, the result is empty.
    for (const QString &v : values) {
        const bool control = std::any_of(
            v.cbegin(), v.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
        if (control || !Charset::firstUnstorable(v).isEmpty())
            return QStringLiteral("\"%1\" tem caracteres que o Config.ini (Windows-1252) não "
                                  "guarda; escolha outro.")
                .arg(v.simplified());
    }
    return {};
}

QString configIniText(const Db::Settings &s, const QString &cep, const Shop &shop) {
    // Host and database go in as given. The print and backup sections start with fixed values, and
    // Loja gets empty values when an empty Shop is passed.
    return QStringLiteral("[BancoDedados]\nHost=%1\nDatabase=%2\nCEP=%3\n\n"
                          "[IMPRESSÃO]\nFilipeta=N\nPorta=/dev/lp0\n\n[Backup]\nManter=30\n\n"
                          "[Loja]\nCodigo=%4\nNome=%5\n")
        .arg(s.host, s.database, cep, shop.code, shop.name);
}

QString defaultCep(const Db::Settings &s) {
    // An embedded installation keeps CEP.fdb where Installation::cepDatabase says; a server
    // installation keeps it beside the main database, in the same folder of the server's path.
    return s.host.isEmpty() ? Installation::cepDatabase()
                            : QFileInfo(s.database).absolutePath() + QStringLiteral("/CEP.fdb");
}

// Only what was left empty is filled: the default main database first, then the CEP path, which
// depends on the database just chosen.
Location completed(Location where) {
    if (where.database.database.isEmpty())
        where.database.database = Installation::defaultDatabase();
    if (where.cep.isEmpty())
        where.cep = defaultCep(where.database);
    return where;
}

// What a new installation has made so far, taken back when a later step fails.
class Made {
  public:
    bool folder(const QString &f) {
        // A folder that is already there is neither made nor recorded, so taking back never
        // removes a folder this installation did not make.
        if (QFileInfo::exists(f))
            return true;
        if (!QDir().mkpath(f))
            return false;
        m_folders << f;
        return true;
    }
    bool installationFolders(bool withDatabase) {
        // The Database folder is wanted only when the database is kept in the installation folder.
        // all_of stops at the first folder that cannot be made.
        QStringList wanted{Installation::folder(), Installation::manualFolder()};
        if (withDatabase)
            wanted.insert(1, Installation::file(QStringLiteral("Database")));
        return std::all_of(wanted.cbegin(), wanted.cend(),
                           [this](const QString &f) { return folder(f); });
    }
    // Each member is set only after its thing has been made, so takeBack drops just what exists
    // because of this installation.
    std::optional<Db::Settings> database, cep;
    QString account;

    Result undo(const QString &what, const QString &why) const {
        takeBack();
        return failed(what + QStringLiteral(": ") + why +
                      QStringLiteral("\nNada foi alterado: o que já tinha sido criado foi "
                                     "desfeito."));
    }
    void takeBack() const {
        QString ignored;
        // The CEP database is dropped before the main one, then the account file is removed, then
        // the folders in the reverse of their making, so a folder inside another goes first.
        if (cep)
            Db::dropDatabase(*cep, &ignored);
        if (database)
            Db::dropDatabase(*database, &ignored);
        if (!account.isEmpty())
            QFile::remove(account);
        // Folders made for the installation, emptied of what a failed step left.
        for (auto it = m_folders.crbegin(); it != m_folders.crend(); ++it)
            QDir(*it).removeRecursively();
    }

  private:
    QStringList m_folders;
};

// The steps after the main database: the postal-code directory (made here unless a
// server's already exists), the account file of a server, Config.ini last, the manual.
Result finish(Made &made, const Location &where, const Shop &shop, bool makeCep) {
    // CEP.fdb is made when makeCep is set, except for an embedded installation that already has
    // the file; that file is kept and mentioned in the notes.
    Result r{Outcome::Done, {}, {}, {}};
    QString error;
    Db::Settings cep = where.database;
    cep.database = where.cep;
    if (makeCep && where.database.host.isEmpty() && QFileInfo::exists(cep.database)) {
        r.notes << QStringLiteral("CEP.fdb já existe; mantido.");
    } else if (makeCep) {
        if (!Installer::createCepDatabase(cep, &error))
            return made.undo(
                QStringLiteral("Não foi possível criar o diretório de CEP ") + cep.database, error);
        made.cep = cep;
    }
    // Only a server installation has an account file, which holds the Firebird user and password.
    if (!where.database.host.isEmpty()) {
        if (!Db::writeAccount(Installation::accountFile(), where.database.user,
                              where.database.password, &error))
            return made.undo(QStringLiteral("Conta.ini"), error);
        made.account = Installation::accountFile();
    }
    // Config.ini comes after every other step, so its existence marks a whole installation, and
    // alreadyInstalled refuses a second one.
    if (!IniFile::writeWindows1252(Installation::configIni(),
                                   configIniText(where.database, cep.database, shop), &error))
        return made.undo(QStringLiteral("Config.ini"), error);
    // A missing manual leaves the installation usable; the user is told where it was sought.
    QString message;
    (ManualFile::install(&message) ? r.notes : r.warnings) << message;
    return r;
}

// SYSDBA may do anything on every database of the server: used only when named, and
// then with a word that a user of the shop's own is safer.
void warnOfSysdba(const Db::Settings &s, Result &r) {
    // This applies only to a server, and SYSDBA matches in any letter case.
    if (!s.host.isEmpty() && s.user.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0)
        r.warnings << QStringLiteral(
            "Aviso: a conta SYSDBA pode tudo em todos os bancos de dados do servidor; um usuário "
            "do Firebird só para o Lumivar é mais seguro (veja \"Vários computadores em rede\" "
            "no manual).");
}

Result checkPaths(const QStringList &values) {
    // An installation already here counts as Failed and is checked before the values' characters,
    // which count as Refused.
    if (const QString there = alreadyInstalled(); !there.isEmpty())
        return failed(there);
    if (const QString why = unstorable(values); !why.isEmpty())
        return refused(why);
    return {Outcome::Done, {}, {}, {}};
}

Result madeFolders(Made &made, bool withDatabase) {
    // A folder that cannot be made takes back the folders made before it, and the message names
    // the installation folder.
    if (!made.installationFolders(withDatabase))
        return made.undo(QStringLiteral("Não foi possível criar a pasta"), Installation::folder());
    return {Outcome::Done, {}, {}, {}};
}
} // namespace

QString alreadyInstalled() {
    return QFileInfo::exists(Installation::configIni())
               ? QStringLiteral("Já existe uma instalação em %1 (Config.ini); nada foi alterado.")
                     .arg(Installation::folder())
               : QString();
}

QString hostWithPort(const QString &server, const QString &port) {
    const QString p = port.trimmed();
    // An empty port or port 3050 leaves the server alone: " srv " with "3050" gives "srv", and
    // "srv" with "3051" gives "srv/3051".
    return p.isEmpty() || p == QLatin1String("3050") ? server.trimmed()
                                                     : server.trimmed() + u'/' + p;
}

namespace {
Result createSteps(NewProgramme &p) {
    // The initial password is upper-cased before its length is checked, hashed and stored; an
    // empty one is replaced by a generated one.
    QString initial = p.initialPassword.toUpper();
    const bool generated = initial.isEmpty();
    if (generated)
        initial = Passwords::generate();
    if (initial.size() < Passwords::MinLength || initial.size() > Passwords::MaxLength)
        return refused(QStringLiteral("A senha inicial precisa ter de %1 a %2 caracteres.")
                           .arg(Passwords::MinLength)
                           .arg(Passwords::MaxLength));
    if (!p.where.database.host.isEmpty() && p.where.database.user.isEmpty())
        return refused(QStringLiteral("Informe o usuário do Firebird no servidor."));
    const Location where = completed(p.where);
    const Db::Settings &s = where.database;
    // The paths are checked after completed, so the defaults it fills in must be storable too.
    if (Result r = checkPaths({Installation::folder(), s.host, s.database, where.cep}); !r.ok())
        return r;
    // An embedded database file already on disk is never overwritten.
    if (s.host.isEmpty() && QFileInfo::exists(s.database))
        return failed(
            QStringLiteral("O banco de dados %1 já existe; nada foi alterado.").arg(s.database));
    Made made;
    if (Result r = madeFolders(made, true); !r.ok())
        return r;
    QString error;
    Installer::FirstUser user;
    user.passwordHash = Passwords::hash(initial);
    // A failure here undoes only the folders, because made.database is set just after; from then
    // on, a failure drops the database too.
    if (!Installer::createMainDatabase(s, user, &error))
        return made.undo(QStringLiteral("Não foi possível criar o banco de dados"), error);
    made.database = s;
    if (!Db::withConnection(s, &error, [&](QSqlDatabase db) {
            return Passwords::storeInitialPassword(db, initial, &error);
        }))
        return made.undo(QStringLiteral("Não foi possível guardar a senha inicial"), error);
    // create passes no shop and always makes or keeps the CEP directory.
    Result r = finish(made, where, {}, true);
    // p is written back only on success, with the completed paths, the password to hand out, and
    // the first user's code and name.
    if (r.ok()) {
        p.where = where;
        p.initialPassword = initial;
        p.passwordGenerated = generated;
        p.firstUserCode = user.code;
        p.firstUserName = user.name;
    }
    return r;
}

Result joinSteps(const Location &asked, const Shop &shop, qint64 *customers) {
    // A workstation needs the server, the database path on it and a Firebird user before anything
    // is tried.
    if (asked.database.host.isEmpty() || asked.database.database.isEmpty())
        return refused(
            QStringLiteral("Informe o servidor e o caminho do banco de dados no servidor."));
    if (asked.database.user.isEmpty())
        return refused(QStringLiteral("Informe o usuário do Firebird no servidor."));
    const Location where = completed(asked);
    const Db::Settings &s = where.database;
    if (Result r = checkPaths(
            {Installation::folder(), s.host, s.database, where.cep, shop.code, shop.name});
        !r.ok())
        return r;
    // Cut to the column, two codes that differ at the end would be one branch.
    constexpr int ShopCodeWidth = 10; // Lojas.CODLOJA
    // For example, an 11-character code is refused, because Lojas.CODLOJA holds 10.
    if (shop.code.size() > ShopCodeWidth)
        return refused(QStringLiteral("O código da loja \"%1\" tem %2 caracteres; use até %3. "
                                      "Nada foi alterado.")
                           .arg(shop.code)
                           .arg(shop.code.size())
                           .arg(ShopCodeWidth));
    QString error;
    // The usability check, the branch CNPJ and the customer count share one connection. A failed
    // count leaves *customers as it was and does not fail the join.
    const bool usable = Db::withConnection(s, &error, [&](QSqlDatabase db) {
        if (!Installer::checkUsable(db, &error))
            return false;
        if (!shop.cnpj.isEmpty() &&
            !ShopCnpj::setBranch(db, shop.code, shop.name, shop.cnpj, &error))
            return false;
        QSqlQuery q(db);
        if (customers && q.exec(QStringLiteral("SELECT COUNT(*) FROM Clientes")) && q.next())
            *customers = q.value(0).toLongLong();
        return true;
    });
    if (!usable)
        return failed(QStringLiteral("Não foi possível usar o banco de dados %1: %2\nNada foi "
                                     "alterado.")
                          .arg(s.connectionString(), error));
    Db::Settings cep = s;
    cep.database = where.cep;
    // The lambda does nothing: opening the connection is the whole check that the server's CEP
    // directory can be reached.
    if (!Db::withConnection(cep, &error, [](QSqlDatabase) { return true; }))
        return failed(QStringLiteral("Não foi possível conectar ao diretório de CEP %1: %2\n"
                                     "Informe o caminho certo. Nada foi alterado.")
                          .arg(cep.database, error));
    Made made;
    // Folders are made only after both databases have answered, so a server that cannot be used
    // leaves nothing to take back.
    if (Result r = madeFolders(made, false); !r.ok())
        return r;
    // The directory is the server's, there already: a workstation never makes it.
    return finish(made, where, shop, false);
}

} // namespace

Result create(NewProgramme &p) {
    Result r = createSteps(p);
    // The SYSDBA warning is added whatever the outcome, using the host and user as asked.
    warnOfSysdba(p.where.database, r);
    return r;
}

Result join(const Location &where, const Shop &shop, qint64 *customers) {
    Result r = joinSteps(where, shop, customers);
    warnOfSysdba(where.database, r);
    return r;
}

Result restore(const QString &backupFile, Backup::Counts *counts, const Backup::Control &control) {
    // completed fills an empty location, so a restore always goes to the default embedded
    // database.
    const Location where = completed({});
    if (Result r = checkPaths({Installation::folder(), where.database.database}); !r.ok())
        return r;
    if (!QFileInfo(backupFile).isFile())
        return refused(QStringLiteral("O arquivo %1 não existe.").arg(backupFile));
    if (QFileInfo::exists(where.database.database))
        return failed(QStringLiteral("O banco de dados %1 já existe; nada foi alterado.")
                          .arg(where.database.database));
    Made made;
    if (Result r = madeFolders(made, true); !r.ok())
        return r;
    QString error;
    // made.database is still unset here, so a failed restore removes only the folders and returns
    // restoreNew's message unchanged.
    if (!Backup::restoreNew(where.database, backupFile, counts, &error, control)) {
        made.takeBack();
        return failed(error);
    }
    // From here on, a failing finish drops the restored database along with everything else.
    made.database = where.database;
    return finish(made, where, {}, true);
}

} // namespace InstallationSetup
