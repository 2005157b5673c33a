#include "admincommands.h"

#include "db/database.h"
#include "db/installer.h"
#include "domain/customers/cepdirectory.h"
#include "domain/security/passwords.h"
#include "domain/security/usersadmin.h"
#include "foundation/inifile.h"
#include "foundation/installation.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace AdminCommands {

QString usage() {
    return QStringLiteral(
        "usage: lumivar-admin COMMAND [options]\n"
        "  init [--initial-password P] [--host H] [--database PATH]\n"
        "       [--db-user U] [--db-password P]   create the installation\n"
        "  check                                  show what the program would connect to\n"
        "  demo                                   fill the database with a sample\n"
        "  cep-import FILE                        build or refresh CEP.fdb from a\n"
        "                                         semicolon-separated file\n"
        "  reset-user CODE                        give the user every right and the\n"
        "                                         installation's initial password\n"
        "The installation folder is $LUMIVAR_HOME (default $HOME/Lumivar).\n"
        "The initial password may also come from LUMIVAR_INITIAL_PASSWORD.\n");
}

namespace {
QString option(const QStringList &args, const QString &name, const QString &def = {}) {
    const int i = int(args.indexOf(name));
    return (i >= 0 && i + 1 < args.size()) ? args.at(i + 1) : def;
}
} // namespace

int run(const QString &command, const QStringList &args, QTextStream &out, QTextStream &err) {
    if (command == QStringLiteral("init"))
        return init(args, out, err);
    if (command == QStringLiteral("check"))
        return check(args, out, err);
    if (command == QStringLiteral("demo"))
        return demo(args, out, err);
    if (command == QStringLiteral("cep-import"))
        return cepImport(args, out, err);
    if (command == QStringLiteral("reset-user"))
        return resetUser(args, out, err);
    err << usage();
    return 2;
}

int init(const QStringList &args, QTextStream &out, QTextStream &err) {
    const QString home = Installation::folder();
    if (QFileInfo::exists(Installation::configIni())) {
        err << "Já existe uma instalação em " << home << " (Config.ini); nada foi alterado.\n";
        return 1;
    }
    QString initial = option(args, QStringLiteral("--initial-password"),
                             qEnvironmentVariable("LUMIVAR_INITIAL_PASSWORD"))
                          .toUpper();
    const bool generated = initial.isEmpty();
    if (generated)
        initial = Passwords::generate();
    if (initial.size() > 4) {
        err << "A senha inicial tem no máximo 4 caracteres.\n";
        return 2;
    }
    if (!QDir().mkpath(home) || !QDir().mkpath(home + QStringLiteral("/Database")) ||
        !QDir().mkpath(Installation::manualFolder())) {
        err << "Não foi possível criar a pasta " << home << "\n";
        return 1;
    }
    Db::Settings s;
    s.host = option(args, QStringLiteral("--host"));
    s.database = option(args, QStringLiteral("--database"), Installation::defaultDatabase());
    s.user = option(args, QStringLiteral("--db-user"), QStringLiteral("SYSDBA"));
    s.password = option(args, QStringLiteral("--db-password"));
    QString error;
    if (s.host.isEmpty() && QFileInfo::exists(s.database)) {
        err << "O banco de dados " << s.database << " já existe; nada foi alterado.\n";
        return 1;
    }
    if (!s.host.isEmpty() &&
        !Db::writeAccount(Installation::accountFile(), s.user, s.password, &error)) {
        err << "Conta do banco de dados: " << error << "\n";
        return 1;
    }
    if (!Passwords::storeInitialPassword(initial, &error)) {
        err << error << "\n";
        return 1;
    }
    Installer::FirstUser user;
    user.passwordHash = Passwords::initialPasswordHash();
    if (!Installer::createMainDatabase(s, user, &error)) {
        err << "Não foi possível criar o banco de dados: " << error << "\n";
        return 1;
    }
    Db::Settings cep = s;
    cep.database = s.host.isEmpty()
                       ? Installation::cepDatabase()
                       : QFileInfo(s.database).absolutePath() + QStringLiteral("/CEP.fdb");
    if (s.host.isEmpty() && QFileInfo::exists(cep.database)) {
        out << "CEP.fdb já existe; mantido.\n";
    } else if (!Installer::createCepDatabase(cep, &error)) {
        err << "Não foi possível criar CEP.fdb: " << error << "\n";
        return 1;
    }
    const QString ini = QStringLiteral("[BancoDedados]\nHost=%1\nDatabase=%2\n\n"
                                       "[IMPRESSÃO]\nFilipeta=N\nPorta=/dev/lp0\n")
                            .arg(s.host, s.database);
    if (!IniFile::writeWindows1252(Installation::configIni(), ini, &error)) {
        err << "Config.ini: " << error << "\n";
        return 1;
    }
    out << "Instalação criada em " << home << "\n";
    out << "Primeiro usuário: " << user.name << " (código " << user.code << ")\n";
    if (generated)
        out << "Senha inicial: " << initial << "  (anote-a: ela não será mostrada de novo)\n";
    else
        out << "Senha inicial: a informada.\n";
    return 0;
}

int check(const QStringList &, QTextStream &out, QTextStream &err) {
    const Db::Settings s = Db::fromInstallation();
    out << "Pasta de instalação: " << Installation::folder() << "\n";
    out << "Config.ini: " << (QFileInfo::exists(Installation::configIni()) ? "presente" : "ausente")
        << "\n";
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

int cepImport(const QStringList &args, QTextStream &out, QTextStream &err) {
    if (args.size() != 1) {
        err << usage();
        return 2;
    }
    const Db::Settings s = CepDirectory::settings();
    CepDirectory::ImportResult r;
    QString error;
    if (!CepDirectory::importa(s, args.first(), &r, &error)) {
        err << "Diretório de CEP não atualizado: " << error << "\n";
        return 1;
    }
    out << "CEP.fdb (" << s.database << "): " << r.bairros << " bairros, " << r.logradouros
        << " logradouros.\n";
    return 0;
}

int resetUser(const QStringList &args, QTextStream &out, QTextStream &err) {
    if (args.size() != 1 || args.first().isEmpty()) {
        err << usage();
        return 2;
    }
    const QString code = args.first(); // user codes are kept as typed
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
