/*
 * Runs the installation, backup, restore, check, CEP import and user reset commands on values
 * already parsed against each command's syntax, writing results to out and refusals or failures to
 * err. Every command returns an exit code: 0 when done, 2 when what was asked cannot be used, 1
 * when a step failed. The helpers in the anonymous namespace are shared: init and join read the
 * server account the same way, and the setup results of init, join and restore become lines and a
 * code through one function. Backup and restore run inside an Interruption::Cooperative scope with
 * a Control that watches the interruption flag and prints each step. check and resetUser open a
 * named connection, use it inside an inner block, and remove the connection by name only after
 * that block ends.
 */
#include "admincommands.h"

#include "db/backup.h"
#include "db/database.h"
#include "domain/customers/cepdirectory.h"
#include "domain/receipts/shopcnpj.h"
#include "domain/security/usersadmin.h"
#include "domain/setup/backupschedule.h"
#include "domain/setup/installationsetup.h"
#include "foundation/inifile.h"
#include "foundation/installation.h"
#include "interruption.h"
#include "pendingcommands.h"
#include "restoreconfirm.h"
#include "secretinput.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace AdminCommands {

namespace {
// The server account of init and join: the user always named (SYSDBA too, never taken
// for granted), the password never required on the command line. False when no user
// was named.
bool readServerAccount(const Args &args, Db::Settings &s, QTextStream &err) {
    // An empty --db-user refuses the command, so SYSDBA is never assumed as a default account.
    s.user = args.value(QStringLiteral("db-user"));
    if (s.user.isEmpty()) {
        err << "Informe com --db-user o usuário do Firebird no servidor (um usuário só para o "
               "Lumivar; SYSDBA só se for nomeado).\n";
        return false;
    }
    // A password on the command line wins; only when it is absent is readSecret asked, with the
    // environment variable's name and a prompt naming both the user and the host.
    s.password = args.value(QStringLiteral("db-password"));
    if (s.password.isEmpty())
        s.password =
            readSecret("LUMIVAR_DB_PASSWORD",
                       QStringLiteral("Senha de %1 no servidor %2: ").arg(s.user, s.host), err);
    return true;
}

// A result of the installation's setup as lines for the user; 0 when it is done, 2 when
// what was asked cannot be used, 1 when a step failed (and was taken back).
int told(const InstallationSetup::Result &r, QTextStream &out, QTextStream &err) {
    // Notes go to out and warnings to err whatever the outcome, so a failed step still shows what
    // happened before it.
    for (const QString &n : r.notes)
        out << n << "\n";
    for (const QString &w : r.warnings)
        err << w << "\n";
    if (!r.ok())
        err << r.error << "\n";
    // ok gives 0; otherwise Refused gives 2 and any other outcome gives 1, so a refused request
    // and a failed, undone step can be told apart by the exit code.
    return r.ok() ? 0 : r.outcome == InstallationSetup::Outcome::Refused ? 2 : 1;
}

// A backup or restore that stops at a signal and tells each step as it starts.
Backup::Control control(QTextStream &out) {
    Backup::Control c;
    // The Control keeps the address of the interruption flag, so a signal that arrives during a
    // backup or restore is seen by the running step.
    c.stop = &Interruption::requested();
    // The lambda captures out by reference, so the returned Control must not outlive the stream;
    // Qt::endl flushes, so each step shows as it starts rather than at the end.
    c.say = [&out](const QString &step) { out << step << Qt::endl; };
    return c;
}

} // namespace

int init(const Args &args, QTextStream &out, QTextStream &err) {
    // A nonempty message from alreadyInstalled means an installation is already here; init stops
    // with code 1 before anything is created.
    if (const QString there = InstallationSetup::alreadyInstalled(); !there.isEmpty()) {
        err << there << "\n";
        return 1;
    }
    InstallationSetup::NewProgramme p;
    // The command-line value takes precedence, and the environment variable is only the fallback
    // when --initial-password is absent.
    p.initialPassword = args.value(QStringLiteral("initial-password"),
                                   qEnvironmentVariable("LUMIVAR_INITIAL_PASSWORD"));
    p.where.database.host = args.value(QStringLiteral("host"));
    p.where.database.database = args.value(QStringLiteral("database"));
    p.where.cep = args.value(QStringLiteral("cep"));
    // With no --host the installation is embedded and no server account is read; with a host, a
    // missing --db-user refuses with code 2.
    if (!p.where.database.host.isEmpty() && !readServerAccount(args, p.where.database, err))
        return 2;
    // Any nonzero code from told ends the command there, so the summary below is printed only
    // after a successful create.
    if (const int code = told(InstallationSetup::create(p), out, err); code != 0)
        return code;
    out << "Instalação criada em " << Installation::folder() << "\n";
    out << "Banco de dados: " << p.where.database.connectionString() << "\n";
    out << "Diretório de CEP: " << p.where.cep << "\n";
    out << "Primeiro usuário: " << p.firstUserName << " (código " << p.firstUserCode << ")\n";
    // The password itself is printed only when passwordGenerated is set; a password that was
    // supplied is never echoed back.
    if (p.passwordGenerated)
        out << "Senha inicial: " << p.initialPassword
            << "  (anote-a: ela não será mostrada de novo)\n";
    else
        out << "Senha inicial: a informada.\n";
    return 0;
}

int join(const Args &args, QTextStream &out, QTextStream &err) {
    // The same refusal as init: a station with an installation cannot be joined to another
    // database.
    if (const QString there = InstallationSetup::alreadyInstalled(); !there.isEmpty()) {
        err << there << "\n";
        return 1;
    }
    InstallationSetup::Location where;
    where.database.host = args.value(QStringLiteral("host"));
    where.database.database = args.value(QStringLiteral("database"));
    where.cep = args.value(QStringLiteral("cep"));
    // Unlike init, join has no embedded case: both a host and a database path on the server are
    // required.
    if (where.database.host.isEmpty() || where.database.database.isEmpty()) {
        err << "join precisa de --host e --database (o banco de dados no servidor).\n" << usage();
        return 2;
    }
    const InstallationSetup::Shop shop{args.value(QStringLiteral("shop-code")),
                                       args.value(QStringLiteral("shop-name")),
                                       args.value(QStringLiteral("shop-cnpj"))};
    // A CNPJ without a shop code is refused, because the CNPJ of a single-shop setup is kept in
    // the system settings, not here.
    if (!shop.cnpj.isEmpty() && shop.code.isEmpty()) {
        err << "--shop-cnpj precisa de --shop-code (o CNPJ da loja única fica em Configurações "
               "do Sistema).\n";
        return 2;
    }
    // A nonempty message from ShopCnpj::check means the given CNPJ cannot be used; the command
    // stops with code 2 before any account is read.
    if (const QString bad = ShopCnpj::check(shop.cnpj); !bad.isEmpty()) {
        err << bad << "\n";
        return 2;
    }
    // The host is known to be nonempty here, so the server account is always required for join.
    if (!readServerAccount(args, where.database, err))
        return 2;
    // join fills customers through the pointer; it is printed in the summary to show the database
    // that was reached.
    qint64 customers = 0;
    if (const int code = told(InstallationSetup::join(where, shop, &customers), out, err);
        code != 0)
        return code;
    out << "Estação configurada em " << Installation::folder() << " para o banco de dados "
        << where.database.connectionString() << " (" << customers << " clientes), usuário "
        << where.database.user << ".\n";
    if (!shop.code.isEmpty() || !shop.name.isEmpty())
        out << "Loja: " << shop.code << " " << shop.name << "\n";
    // The closing line says whether the database was written to: only a given CNPJ is stored
    // there; otherwise just the two ini files change.
    if (!shop.cnpj.isEmpty())
        out << "Gravados: Config.ini e Conta.ini (legível só pelo dono); no banco de dados, o "
               "CNPJ da loja "
            << shop.code << ".\n";
    else
        out << "Gravados: Config.ini e Conta.ini (legível só pelo dono). O banco de dados não foi "
               "alterado.\n";
    return 0;
}

int backup(const Args &args, QTextStream &out, QTextStream &err) {
    // --schedule switches to a separate mode: it only turns the daily timer on or off and never
    // makes a copy.
    if (args.isSet(QStringLiteral("schedule"))) {
        const QString when = args.value(QStringLiteral("schedule"));
        // Only diario and desligado are accepted, and a file argument alongside --schedule is
        // refused with code 2.
        if ((when != QLatin1String("diario") && when != QLatin1String("desligado")) ||
            !args.arguments.isEmpty()) {
            err << "--schedule aceita diario ou desligado (e nenhum ARQUIVO).\n";
            return 2;
        }
        QString error;
        // BackupSchedule::set gets true for diario and false for desligado; on failure the error
        // text explains why the schedule stayed as it was.
        if (!BackupSchedule::set(when == QLatin1String("diario"), &error)) {
            err << "Agendamento não alterado: " << error << "\n";
            return 1;
        }
        out << (when == QLatin1String("diario") ? "Cópia de segurança diária ligada (às 19h30; "
                                                : "Cópia de segurança diária desligada (")
            << BackupSchedule::Timer << ").\n";
        return 0;
    }
    const QString folder = Installation::file(QStringLiteral("Backup"));
    // With no file argument the copy gets a default name inside the installation's Backup folder;
    // a given path is made absolute so the messages and the folder comparison below use a full
    // path.
    const QString file = args.arguments.isEmpty()
                             ? Backup::defaultFile(folder)
                             : QFileInfo(args.arguments.first()).absoluteFilePath();
    Backup::Report r;
    QString error;
    // The private folder is prepared only for the default location; a copy written to a path the
    // user chose leaves that folder alone.
    if (args.arguments.isEmpty() && !Backup::privateFolder(folder, &error)) {
        err << "Cópia de segurança não feita: " << error << "\n";
        return 1;
    }
    // The cooperative scope lasts until backup returns, covering the whole copy and its check.
    const Interruption::Cooperative cooperative;
    if (!Backup::make(Db::fromInstallation(), file, &r, &error, control(out))) {
        err << "Cópia de segurança não feita: " << error << "\n";
        return 1;
    }
    out << "Cópia de segurança gravada em " << file << " e conferida: " << r.counts.size()
        << " tabelas, " << r.counts.value(QStringLiteral("CLIENTES")) << " clientes, "
        << r.counts.value(QStringLiteral("VENDAS")) << " compras.\n";
    // Tables that other stations changed while the copy ran are listed, since what they wrote
    // after the start is not in the copy.
    if (!r.changedMeanwhile.isEmpty())
        out << "Alteradas por outras estações durante a cópia (o que foi gravado depois do início "
               "não está nela): "
            << r.changedMeanwhile.join(QStringLiteral(", ")) << "\n";
    // Old copies are pruned only when this copy went into the default folder, keeping as many as
    // ConfigIni::backupsToKeep allows; a copy saved elsewhere never deletes anything.
    if (QFileInfo(file).absolutePath() == QDir(folder).absolutePath())
        for (const QString &old : Backup::prune(folder, ConfigIni::backupsToKeep()))
            out << "Cópia antiga apagada: " << old << "\n";
    return 0;
}

int restore(const Args &args, QTextStream &out, QTextStream &err) {
    QString kept, error;
    Backup::Counts counts;
    // The restore syntax makes the file argument required, so arguments has a first element here.
    const QString file = QFileInfo(args.arguments.first()).absoluteFilePath();
    // The same refusal, and code, with or without an installation here.
    if (!QFileInfo(file).isFile()) {
        err << "Restauração não feita: O arquivo " << file << " não existe.\n";
        return 2;
    }
    // With no Config.ini the copy becomes a new installation through the setup; with one, the copy
    // replaces the configured database.
    if (!QFileInfo::exists(Installation::configIni())) {
        const Interruption::Cooperative cooperative;
        const InstallationSetup::Result r = InstallationSetup::restore(file, &counts, control(out));
        // The prefix is written before told, so on a failure the error that told prints follows it
        // on the same line.
        if (!r.ok())
            err << "Restauração não feita: ";
        if (const int code = told(r, out, err); code != 0)
            return code;
        out << "Instalação criada em " << Installation::folder() << " com a cópia "
            << args.arguments.first() << ": " << counts.value(QStringLiteral("CLIENTES"))
            << " clientes, " << counts.value(QStringLiteral("VENDAS")) << " compras.\n";
        return 0;
    }
    QStringList removed;
    const Db::Settings s = Db::fromInstallation();
    const Interruption::Cooperative cooperative;
    Backup::Control c = control(out);
    // Replacing an existing database asks for confirmation through confirmRestore, which --yes can
    // answer in advance.
    c.confirm = confirmRestore(args.isSet(QStringLiteral("yes")), out, err);
    // removed collects the older previous databases that the restore deleted; kept names the one
    // that was just replaced.
    if (!Backup::restore(s, file, &kept, &counts, &error, c, &removed)) {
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
        // Without Config.ini the command stops with code 1 before any connection is tried.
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
    // Read before connecting: a server away is when they matter.
    pendingLines(out);
    QString error;
    // The connection is named "check" so it can be taken back by name once the inner block below
    // has ended.
    if (!Db::open(QStringLiteral("check"), s, &error)) {
        err << "Não foi possível conectar: " << error << "\n";
        return 1;
    }
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("check"), false);
        // A null branch means Config.ini has no [Loja] section, which is shown as a single shop.
        const QVariant branch = Db::branch(db);
        out << "Loja: "
            << (branch.isNull() ? QStringLiteral("única (Config.ini sem [Loja])")
                                : branch.toString())
            << "\n";
        // Wire encryption and compression apply only to a server connection, so an embedded
        // database skips this query.
        if (!s.host.isEmpty()) {
            // What the server agreed for this connection (Firebird 3 and later).
            QSqlQuery wire(db);
            if (wire.exec(QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'WIRE_ENCRYPTED'), "
                                         "RDB$GET_CONTEXT('SYSTEM', 'WIRE_COMPRESSED') FROM "
                                         "RDB$DATABASE")) &&
                wire.next()) {
                // Each context value counts as yes only when its text is TRUE, compared without
                // regard to case; any other value, including an empty one, prints não.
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
        // Each table is counted with its own query; a table whose count fails is left out of the
        // list without an error.
        for (const char *t :
             {"Clientes", "Vendas", "VendasProd", "Acumulado", "DebCred", "Brindes",
              "ResgatePontos", "ResgateProdutos", "Produtos", "Funcionarios", "Users"}) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))) && q.next())
                out << "  " << t << ": " << q.value(0).toLongLong() << "\n";
        }
        const QStringList resets = UsersAdmin::resetHistory(db);
        if (!resets.isEmpty())
            out << "Senhas reiniciadas (reset-user):\n  " << resets.join(QStringLiteral("\n  "))
                << "\n";
        // The database is closed inside the block, before the handle goes out of scope.
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return 0;
}

int cepImport(const Args &args, QTextStream &out, QTextStream &err) {
    // The CEP directory uses its own settings, not those of the main database of the installation.
    const Db::Settings s = CepDirectory::settings();
    CepDirectory::ImportResult r;
    QString error;
    // The reset-user and cep-import syntaxes both require their argument, so first() always has an
    // element here.
    if (!CepDirectory::importDirectory(s, args.arguments.first(), &r, &error)) {
        err << "Diretório de CEP não refreshed: " << error << "\n";
        return 1;
    }
    out << "CEP.fdb (" << s.database << "): " << r.bairros << " bairros, " << r.logradouros
        << " logradouros.\n";
    return 0;
}

int resetUser(const Args &args, QTextStream &out, QTextStream &err) {
    const QString code = args.arguments.first();
    // An empty code is refused with the usage text and code 2; the code is passed on as typed,
    // with no trimming.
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
    // ok is set inside the block so the connection can be closed and removed before the result is
    // reported.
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
