#include "admincommands.h"

#include "db/backup.h"
#include "db/database.h"
#include "db/installer.h"
#include "domain/customers/cepdirectory.h"
#include "domain/security/passwords.h"
#include "domain/security/usersadmin.h"
#include "foundation/charset.h"
#include "foundation/inifile.h"
#include "foundation/installation.h"
#include "foundation/manualfile.h"
#include "interruption.h"
#include "restoreconfirm.h"
#include "secretinput.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <optional>

namespace AdminCommands {

namespace {
// The server account of init and join: the user named, the password never required
// on the command line.
void readServerAccount(const Args &args, Db::Settings &s, QTextStream &err) {
    s.user = args.value(QStringLiteral("db-user"), QStringLiteral("SYSDBA"));
    s.password = args.value(QStringLiteral("db-password"));
    if (s.password.isEmpty())
        s.password =
            readSecret("LUMIVAR_DB_PASSWORD",
                       QStringLiteral("Senha de %1 no servidor %2: ").arg(s.user, s.host), err);
}

// Config.ini is a Windows-1252 file: a path it cannot hold would be read back wrong.
bool fitsConfigIni(const QStringList &values, QTextStream &err) {
    for (const QString &v : values) {
        if (!Charset::firstUnstorable(v).isEmpty()) {
            err << "O caminho " << v
                << " tem caracteres que o Config.ini (Windows-1252) não guarda; escolha outro.\n";
            return false;
        }
    }
    return true;
}

QString configIniText(const Db::Settings &s, const QString &cep) {
    return QStringLiteral("[BancoDedados]\nHost=%1\nDatabase=%2\nCEP=%3\n\n"
                          "[IMPRESSÃO]\nFilipeta=N\nPorta=/dev/lp0\n\n[Backup]\nManter=30\n")
        .arg(s.host, s.database, cep);
}

// A missing manual leaves the installation usable; the user is told where it was sought.
void copyManual(QTextStream &out, QTextStream &err) {
    QString message;
    (ManualFile::install(&message) ? out : err) << message << "\n";
}

QString defaultCep(const Db::Settings &s) {
    return s.host.isEmpty() ? Installation::cepDatabase()
                            : QFileInfo(s.database).absolutePath() + QStringLiteral("/CEP.fdb");
}

// A backup or restore that stops at a signal and tells each step as it starts.
Backup::Control control(QTextStream &out) {
    Backup::Control c;
    c.stop = &Interruption::requested();
    c.say = [&out](const QString &step) { out << step << Qt::endl; };
    return c;
}

// What init has made so far, taken back when a later step fails.
struct Made {
    QStringList folders;
    std::optional<Db::Settings> database, cep;
    QString account;
    void undo() const {
        QString ignored;
        if (cep)
            Db::dropDatabase(*cep, &ignored);
        if (database)
            Db::dropDatabase(*database, &ignored);
        if (!account.isEmpty())
            QFile::remove(account);
        for (auto it = folders.crbegin(); it != folders.crend(); ++it)
            QDir().rmdir(*it);
    }
};
} // namespace

int init(const Args &args, QTextStream &out, QTextStream &err) {
    const QString home = Installation::folder();
    if (QFileInfo::exists(Installation::configIni())) {
        err << "Já existe uma instalação em " << home << " (Config.ini); nada foi alterado.\n";
        return 1;
    }
    QString initial = args.value(QStringLiteral("initial-password"),
                                 qEnvironmentVariable("LUMIVAR_INITIAL_PASSWORD"))
                          .toUpper();
    const bool generated = initial.isEmpty();
    if (generated)
        initial = Passwords::generate();
    if (initial.size() > 4) {
        err << "A senha inicial tem no máximo 4 caracteres.\n";
        return 2;
    }
    Db::Settings s;
    s.host = args.value(QStringLiteral("host"));
    s.database = args.value(QStringLiteral("database"), Installation::defaultDatabase());
    if (!s.host.isEmpty())
        readServerAccount(args, s, err);
    Db::Settings cep = s;
    cep.database = args.value(QStringLiteral("cep"), defaultCep(s));
    if (!fitsConfigIni({home, s.host, s.database, cep.database}, err))
        return 2;
    if (s.host.isEmpty() && QFileInfo::exists(s.database)) {
        err << "O banco de dados " << s.database << " já existe; nada foi alterado.\n";
        return 1;
    }
    Made made;
    for (const QString &f :
         {home, home + QStringLiteral("/Database"), Installation::manualFolder()}) {
        if (QFileInfo::exists(f))
            continue;
        if (!QDir().mkpath(f)) {
            err << "Não foi possível criar a pasta " << f << "; nada foi alterado.\n";
            made.undo();
            return 1;
        }
        made.folders << f;
    }
    auto failed = [&](const QString &what, const QString &why) {
        made.undo();
        err << what << ": " << why
            << "\nNada foi alterado: o que já tinha sido criado foi desfeito.\n";
        return 1;
    };
    QString error;
    Installer::FirstUser user;
    user.passwordHash = Passwords::hash(initial);
    if (!Installer::createMainDatabase(s, user, &error))
        return failed(QStringLiteral("Não foi possível criar o banco de dados"), error);
    made.database = s;
    if (!Db::withConnection(s, &error, [&](QSqlDatabase db) {
            return Passwords::storeInitialPassword(db, initial, &error);
        }))
        return failed(QStringLiteral("Não foi possível guardar a senha inicial"), error);
    if (s.host.isEmpty() && QFileInfo::exists(cep.database)) {
        out << "CEP.fdb já existe; mantido.\n";
    } else {
        if (!Installer::createCepDatabase(cep, &error))
            return failed(
                QStringLiteral("Não foi possível criar o diretório de CEP ") + cep.database, error);
        made.cep = cep;
    }
    if (!s.host.isEmpty()) {
        if (!Db::writeAccount(Installation::accountFile(), s.user, s.password, &error))
            return failed(QStringLiteral("Conta.ini"), error);
        made.account = Installation::accountFile();
    }
    if (!IniFile::writeWindows1252(Installation::configIni(), configIniText(s, cep.database),
                                   &error))
        return failed(QStringLiteral("Config.ini"), error);
    out << "Instalação criada em " << home << "\n";
    copyManual(out, err);
    out << "Banco de dados: " << s.connectionString() << "\n";
    out << "Diretório de CEP: " << cep.database << "\n";
    out << "Primeiro usuário: " << user.name << " (código " << user.code << ")\n";
    if (generated)
        out << "Senha inicial: " << initial << "  (anote-a: ela não será mostrada de novo)\n";
    else
        out << "Senha inicial: a informada.\n";
    return 0;
}

int join(const Args &args, QTextStream &out, QTextStream &err) {
    const QString home = Installation::folder();
    if (QFileInfo::exists(Installation::configIni())) {
        err << "Já existe uma instalação em " << home << " (Config.ini); nada foi alterado.\n";
        return 1;
    }
    Db::Settings s;
    s.host = args.value(QStringLiteral("host"));
    s.database = args.value(QStringLiteral("database"));
    if (s.host.isEmpty() || s.database.isEmpty()) {
        err << "join precisa de --host e --database (o banco de dados no servidor).\n" << usage();
        return 2;
    }
    readServerAccount(args, s, err);
    Db::Settings cep = s;
    cep.database = args.value(QStringLiteral("cep"), defaultCep(s));
    if (!fitsConfigIni({home, s.host, s.database, cep.database}, err))
        return 2;
    QString error;
    qint64 customers = 0;
    const bool usable = Db::withConnection(s, &error, [&](QSqlDatabase db) {
        if (!Installer::checkUsable(db, &error))
            return false;
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT COUNT(*) FROM Clientes")) && q.next())
            customers = q.value(0).toLongLong();
        return true;
    });
    if (!usable) {
        err << "Não foi possível usar o banco de dados " << s.connectionString() << ": " << error
            << "\nNada foi alterado.\n";
        return 1;
    }
    if (!Db::withConnection(cep, &error, [](QSqlDatabase) { return true; })) {
        err << "Não foi possível conectar ao diretório de CEP " << cep.database << ": " << error
            << "\nInforme o caminho certo com --cep. Nada foi alterado.\n";
        return 1;
    }
    if (!QDir().mkpath(home) || !QDir().mkpath(Installation::manualFolder())) {
        err << "Não foi possível criar a pasta " << home << "; nada foi alterado.\n";
        return 1;
    }
    if (!Db::writeAccount(Installation::accountFile(), s.user, s.password, &error)) {
        err << "Conta.ini: " << error << "\nNada foi alterado.\n";
        return 1;
    }
    if (!IniFile::writeWindows1252(Installation::configIni(), configIniText(s, cep.database),
                                   &error)) {
        QFile::remove(Installation::accountFile());
        err << "Config.ini: " << error << "\nNada foi alterado.\n";
        return 1;
    }
    copyManual(out, err);
    out << "Estação configurada em " << home << " para o banco de dados " << s.connectionString()
        << " (" << customers << " clientes), usuário " << s.user << ".\n";
    out << "Diretório de CEP: " << cep.database << "\n";
    out << "Gravados: Config.ini e Conta.ini (legível só pelo dono). O banco de dados não foi "
           "alterado.\n";
    return 0;
}

int backup(const Args &args, QTextStream &out, QTextStream &err) {
    const QString folder = Installation::file(QStringLiteral("Backup"));
    const QString file = args.arguments.isEmpty()
                             ? Backup::defaultFile(folder)
                             : QFileInfo(args.arguments.first()).absoluteFilePath();
    Backup::Report r;
    QString error;
    if (args.arguments.isEmpty() && !Backup::privateFolder(folder, &error)) {
        err << "Cópia de segurança não feita: " << error << "\n";
        return 1;
    }
    const Interruption::Cooperative cooperative;
    if (!Backup::make(Db::fromInstallation(), file, &r, &error, control(out))) {
        err << "Cópia de segurança não feita: " << error << "\n";
        return 1;
    }
    out << "Cópia de segurança gravada em " << file << " e conferida: " << r.counts.size()
        << " tabelas, " << r.counts.value(QStringLiteral("CLIENTES")) << " clientes, "
        << r.counts.value(QStringLiteral("VENDAS")) << " compras.\n";
    if (!r.changedMeanwhile.isEmpty())
        out << "Alteradas por outras estações durante a cópia (o que foi gravado depois do início "
               "não está nela): "
            << r.changedMeanwhile.join(QStringLiteral(", ")) << "\n";
    if (QFileInfo(file).absolutePath() == QDir(folder).absolutePath())
        for (const QString &old : Backup::prune(folder, ConfigIni::backupsToKeep()))
            out << "Cópia antiga apagada: " << old << "\n";
    return 0;
}

int restore(const Args &args, QTextStream &out, QTextStream &err) {
    QString kept, error;
    Backup::Counts counts;
    QStringList removed;
    const Db::Settings s = Db::fromInstallation();
    const Interruption::Cooperative cooperative;
    Backup::Control c = control(out);
    c.confirm = confirmRestore(args.isSet(QStringLiteral("yes")), out, err);
    if (!Backup::restore(s, QFileInfo(args.arguments.first()).absoluteFilePath(), &kept, &counts,
                         &error, c, &removed)) {
        err << "Restauração não feita: " << error << "\n";
        return 1;
    }
    out << "Banco de dados " << s.database << " restaurado de " << args.arguments.first() << ": "
        << counts.value(QStringLiteral("CLIENTES")) << " clientes, "
        << counts.value(QStringLiteral("VENDAS")) << " compras.\n";
    out << "O banco de dados anterior foi mantido em " << kept << "\n";
    for (const QString &old : removed)
        out << "Banco de dados anterior antigo apagado: " << old << "\n";
    return 0;
}

int check(const Args &, QTextStream &out, QTextStream &err) {
    out << "Pasta de instalação: " << Installation::folder() << "\n";
    // Without Config.ini the defaults would name a server nobody set up.
    if (!QFileInfo::exists(Installation::configIni())) {
        out << "Config.ini: ausente\n";
        err << "Não há instalação nesta pasta: crie-a com lumivar-admin init, join ou abrindo o "
               "Lumivar.\n";
        return 1;
    }
    const Db::Settings s = Db::fromInstallation();
    out << "Config.ini: presente\n";
    out << "Modo: "
        << (s.host.isEmpty() ? QStringLiteral("embarcado (sem servidor)")
                             : QStringLiteral("servidor ") + s.host)
        << "\n";
    out << "Banco de dados: " << s.database << "\n";
    QString error;
    if (!Db::open(QStringLiteral("check"), s, &error)) {
        err << "Não foi possível conectar: " << error << "\n";
        return 1;
    }
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("check"), false);
        const QVariant branch = Db::branch(db);
        out << "Loja: "
            << (branch.isNull() ? QStringLiteral("única (Config.ini sem [Loja])")
                                : branch.toString())
            << "\n";
        if (!s.host.isEmpty()) {
            // What the server agreed for this connection (Firebird 3 and later).
            QSqlQuery wire(db);
            if (wire.exec(QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'WIRE_ENCRYPTED'), "
                                         "RDB$GET_CONTEXT('SYSTEM', 'WIRE_COMPRESSED') FROM "
                                         "RDB$DATABASE")) &&
                wire.next()) {
                const auto yes = [&](int i) {
                    return wire.value(i).toString().compare(QStringLiteral("TRUE"),
                                                            Qt::CaseInsensitive) == 0
                               ? QStringLiteral("sim")
                               : QStringLiteral("não");
                };
                out << "Conexão criptografada: " << yes(0) << "\n";
                out << "Conexão comprimida: " << yes(1) << "\n";
            }
        }
        for (const char *t :
             {"Clientes", "Vendas", "VendasProd", "Acumulado", "DebCred", "Brindes",
              "ResgatePontos", "ResgateProdutos", "Produtos", "Funcionarios", "Users"}) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))) && q.next())
                out << "  " << t << ": " << q.value(0).toLongLong() << "\n";
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return 0;
}

int cepImport(const Args &args, QTextStream &out, QTextStream &err) {
    const Db::Settings s = CepDirectory::settings();
    CepDirectory::ImportResult r;
    QString error;
    if (!CepDirectory::importDirectory(s, args.arguments.first(), &r, &error)) {
        err << "Diretório de CEP não atualizado: " << error << "\n";
        return 1;
    }
    out << "CEP.fdb (" << s.database << "): " << r.bairros << " bairros, " << r.logradouros
        << " logradouros.\n";
    return 0;
}

int resetUser(const Args &args, QTextStream &out, QTextStream &err) {
    const QString code = args.arguments.first();
    if (code.isEmpty()) {
        err << usage();
        return 2;
    } // user codes are kept as typed
    const Db::Settings s = Db::fromInstallation();
    QString error;
    if (!Db::open(QStringLiteral("admin"), s, &error)) {
        err << "Não foi possível conectar: " << error << "\n";
        return 1;
    }
    QString report;
    bool ok;
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("admin"), false);
        ok = UsersAdmin::resetUser(db, code, &report, &error);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
    if (!ok) {
        err << error << "\n";
        return 1;
    }
    out << report << "\n";
    return 0;
}

} // namespace AdminCommands
