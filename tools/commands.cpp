// The commands of lumivar-admin, one entry each, and the command line that picks one.
#include "admincommands.h"
#include "pendingcommands.h"
#include "privacycommands.h"

#include "foundation/inifile.h"
#include "foundation/rotinasgerais.h"

namespace AdminCommands {

namespace {
// An empty value name makes a flag that takes no value, as --yes and --dry-run below do.
QCommandLineOption option(const QString &name, const QString &value, const QString &description,
                          bool hidden = false) {
    QCommandLineOption o(name, description, value);
    // Hidden options still parse but are left out of the option help, which keeps the password
    // options out of sight.
    if (hidden)
        o.setFlags(QCommandLineOption::HiddenFromHelp);
    return o;
}

// Built fresh on each call, so init and join can each append their own options to a separate list.
QList<QCommandLineOption> serverOptions() {
    return {
        option(QStringLiteral("host"), QStringLiteral("H[/PORTA]"),
               QStringLiteral("servidor Firebird (e a porta, se não for 3050)")),
        option(QStringLiteral("database"), QStringLiteral("CAMINHO"),
               QStringLiteral("o arquivo do banco de dados (no servidor, com --host)")),
        option(QStringLiteral("db-user"), QStringLiteral("USUÁRIO"),
               QStringLiteral("a conta do servidor Firebird (obrigatória com --host; SYSDBA só se "
                              "nomeada)")),
        option(QStringLiteral("cep"), QStringLiteral("CAMINHO"),
               QStringLiteral("o diretório de CEP (padrão: CEP.fdb ao lado do banco)")),
        // A last resort: every user of the machine can read a command line.
        option(QStringLiteral("db-password"), QStringLiteral("SENHA"),
               QStringLiteral("a senha da conta do servidor (último recurso)"), true),
    };
}

// The ARQUIVO argument, required unless false is passed, as backup does for its optional file.
CommandLine::Argument file(bool required = true) {
    return {QStringLiteral("ARQUIVO"), required};
}
} // namespace

// The table is built once, on the first call, and kept for the rest of the run; its order is also
// the order in which usage lists the commands.
const QList<Command> &commands() {
    static const QList<Command> table = {
        {QStringLiteral("init"),
         QStringLiteral("cria a instalação (e, com --host, o banco de dados nesse servidor "
                        "Firebird)"),
         {serverOptions() << option(QStringLiteral("initial-password"), QStringLiteral("SENHA"),
                                    QStringLiteral("a senha inicial dos novos usuários (último "
                                                   "recurso)"),
                                    true),
          {}},
         init},
        {QStringLiteral("join"),
         QStringLiteral("configura esta estação num banco de dados que já existe no servidor "
                        "(--host e --database obrigatórios)"),
         {serverOptions() << option(QStringLiteral("shop-code"), QStringLiteral("CÓDIGO"),
                                    QStringLiteral(
                                        "o código da loja desta estação (vazio: uma loja só)"))
                          << option(QStringLiteral("shop-name"), QStringLiteral("NOME"),
                                    QStringLiteral("o nome da loja desta estação"))
                          << option(QStringLiteral("shop-cnpj"), QStringLiteral("CNPJ"),
                                    QStringLiteral("o CNPJ da loja desta estação: as notas "
                                                   "fiscais dele contam para ela")),
          {}},
         join},
        {QStringLiteral("check"), QStringLiteral("mostra a que o programa se conecta"), {}, check},
        {QStringLiteral("send-pending"),
         QStringLiteral("envia ao servidor as compras guardadas nesta estação enquanto ele "
                        "estava fora do alcance"),
         {},
         sendPending},
        {QStringLiteral("backup"),
         QStringLiteral("copia o banco de dados (padrão: Backup/ na pasta de instalação) e "
                        "confere a cópia"),
         {{option(QStringLiteral("schedule"), QStringLiteral("diario|desligado"),
                  QStringLiteral("liga ou desliga a cópia automática de todo dia (systemd do "
                                 "usuário)"))},
          {file(false)}},
         backup},
        {QStringLiteral("restore"),
         QStringLiteral("põe uma cópia de segurança no lugar do banco de dados"),
         {{option(QStringLiteral("yes"), {},
                  QStringLiteral("põe no lugar mesmo uma cópia de outra empresa, sem perguntar"))},
          {file()}},
         restore},
        {QStringLiteral("demo"),
         QStringLiteral("grava no banco de dados uma amostra inventada"),
         {},
         demo},
        {QStringLiteral("cep-import"),
         QStringLiteral("cria ou atualiza o diretório de CEP a partir de um arquivo separado por "
                        "ponto e vírgula"),
         {{}, {file()}},
         cepImport},
        {QStringLiteral("reset-user"),
         QStringLiteral("dá ao usuário todas as opções do menu e a senha inicial da instalação"),
         {{}, {{QStringLiteral("CÓDIGO")}}},
         resetUser},
        {QStringLiteral("import-customers"),
         QStringLiteral("inclui os clientes de um arquivo no formato de Clientes.csv; os saldos "
                        "iniciais ficam em nome do usuário CÓDIGO"),
         {{option(QStringLiteral("dry-run"), {},
                  QStringLiteral("só confere o arquivo; nada é gravado")),
           option(QStringLiteral("user"), QStringLiteral("CÓDIGO"),
                  QStringLiteral("o usuário que registra os saldos iniciais (obrigatório sem "
                                 "--dry-run)"))},
          {file()}},
         importCustomers},
        {QStringLiteral("receipts-import"),
         QStringLiteral("registra as compras das notas fiscais (NFC-e e NF-e) da PASTA e das "
                        "subpastas, e os cancelamentos; lista o que recusar e por quê"),
         {{option(QStringLiteral("dry-run"), {},
                  QStringLiteral("só mostra o que faria; nada é gravado")),
           option(QStringLiteral("user"), QStringLiteral("CÓDIGO"),
                  QStringLiteral("o usuário registrado como quem importou")),
           option(QStringLiteral("schedule"), QStringLiteral("ligado|desligado"),
                  QStringLiteral("liga ou desliga a leitura da PASTA a cada 5 minutos (systemd "
                                 "do usuário)"))},
          {{QStringLiteral("PASTA")}}},
         receiptsImport},
        {QStringLiteral("expire-points"),
         QStringLiteral("vence os pontos cuja validade passou (padrão: hoje)"),
         {{option(QStringLiteral("date"), QStringLiteral("AAAA-MM-DD"),
                  QStringLiteral("a data do vencimento (para testar)")),
           option(QStringLiteral("dry-run"), {},
                  QStringLiteral("só conta o que venceria; nada é gravado"))},
          {}},
         expirePoints},
        {QStringLiteral("customer-data"),
         QStringLiteral("mostra tudo o que o programa guarda sobre um cliente"),
         {{}, {{QStringLiteral("CARTÃO")}}},
         customerDataCommand},
        {QStringLiteral("anonymise"),
         QStringLiteral("apaga os dados pessoais de um cliente (ou, com --inactive-years, dos "
                        "clientes sem compras há N anos); o cartão, os saldos e o histórico "
                        "ficam"),
         {{option(QStringLiteral("user"), QStringLiteral("CÓDIGO"),
                  QStringLiteral("o usuário que anonimiza (obrigatório)")),
           option(QStringLiteral("yes"), {}, QStringLiteral("não pergunta antes")),
           option(QStringLiteral("inactive-years"), QStringLiteral("N"),
                  QStringLiteral("todos os clientes sem compras há N anos, no lugar do CARTÃO"))},
          {{QStringLiteral("CARTÃO"), false}}},
         anonymiseCommand},
    };
    // Each entry pairs a name and summary with its syntax of options and arguments, and the
    // function that run calls once the arguments parse.
    return table;
}

namespace {
// These notes about where passwords come from are added to both the full usage and the help of
// each command.
const QString notes = QStringLiteral(
    "A pasta de instalação é $LUMIVAR_HOME (padrão $HOME/Lumivar).\n"
    "A senha da conta do servidor vem de LUMIVAR_DB_PASSWORD, ou é pedida sem eco, ou lida\n"
    "da entrada padrão; --db-password SENHA ainda funciona, mas deixa a senha à vista dos\n"
    "outros usuários da máquina: é o último recurso.\n"
    "A senha inicial dos novos usuários vem de LUMIVAR_INITIAL_PASSWORD (ou, em último\n"
    "recurso, de --initial-password SENHA), ou é gerada e mostrada uma vez.\n");

QString commandHelp(const Command &c) {
    // The synopsis is derived from the syntax, so the usage line always matches what the parser
    // accepts.
    QString text = QStringLiteral("Uso: lumivar-admin %1 %2\n%3.\n")
                       .arg(c.name, CommandLine::synopsis(c.syntax), c.summary);
    if (!c.syntax.options.isEmpty())
        text += QStringLiteral("\nOpções:\n") + CommandLine::optionsHelp(c.syntax.options);
    return text;
}

int refuse(const QString &why, const QString &help, QTextStream &err) {
    // Every refusal names the help to read and returns 2, the code for a command line the program
    // does not understand.
    err << "lumivar-admin: " << why << "\nVeja " << help << ".\n";
    return 2;
}
} // namespace

QString usage() {
    QString text = QStringLiteral("Uso: lumivar-admin COMANDO [opções] [argumentos]\n"
                                  "     lumivar-admin COMANDO --help\n"
                                  "     lumivar-admin --help | --version\n\nComandos:\n");
    for (const Command &c : commands())
        text += QStringLiteral("  %1 %2\n      %3\n")
                    .arg(c.name, CommandLine::synopsis(c.syntax), c.summary);
    // The general usage ends with the same notes that each command's help shows.
    return text + QLatin1Char('\n') + notes;
}

int run(const QStringList &args, QTextStream &out, QTextStream &err) {
    // top.arguments holds the command name first and, as mid(1) below relies on, the words that
    // follow it.
    const CommandLine::Syntax program{{CommandLine::helpOption(), CommandLine::versionOption()},
                                      {{QStringLiteral("COMANDO")}},
                                      true};
    CommandLine::Values top;
    QString error;
    // An empty command line prints the usage to err and returns 2, unlike --help, which prints to
    // out and returns 0.
    if (args.isEmpty()) {
        err << usage();
        return 2;
    }
    if (!CommandLine::parse(program, args, &top, &error))
        return refuse(error, QStringLiteral("lumivar-admin --help"), err);
    // --help is checked before --version, so a line with both prints the usage.
    if (top.isSet(QStringLiteral("help"))) {
        out << usage();
        return 0;
    }
    if (top.isSet(QStringLiteral("version"))) {
        out << "lumivar-admin " << RotinasGerais::VersaoPrograma() << "\n";
        return 0;
    }
    const QString name = top.arguments.first();
    for (const Command &c : commands()) {
        if (c.name != name)
            continue;
        // A copy of the command's syntax gets --help added, so each command accepts it without
        // declaring it in the table.
        CommandLine::Syntax syntax = c.syntax;
        syntax.options << CommandLine::helpOption();
        CommandLine::Values values;
        const QString help = QStringLiteral("lumivar-admin %1 --help").arg(name);
        if (!CommandLine::parse(syntax, top.arguments.mid(1), &values, &error))
            return refuse(error, help, err);
        // A command's help is answered before Config.ini is examined, so it works even when that
        // file is damaged.
        if (values.isSet(QStringLiteral("help"))) {
            out << commandHelp(c) << "\n" << notes;
            return 0;
        }
        // A damaged Config.ini names no database: nothing is opened on its defaults.
        if (const QString damage = ConfigIni::damage(); !damage.isEmpty()) {
            err << damage
                << "\nGuarde-o com outro nome (ou apague-o) e crie a instalação de "
                   "novo: lumivar-admin init, join ou restore, ou abrindo o Lumivar.\n";
            return 1;
        }
        return c.run(values, out, err);
    }
    // A name that matches no entry is refused with code 2, pointing to the general help.
    return refuse(QStringLiteral("Comando desconhecido: %1.").arg(name),
                  QStringLiteral("lumivar-admin --help"), err);
}

} // namespace AdminCommands
