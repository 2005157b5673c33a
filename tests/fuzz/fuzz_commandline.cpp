// lumivar-admin's command line: the input is the arguments, one a line; the first byte
// picks a syntax shaped as the commands' are (options with and without a value, hidden
// ones, required and optional arguments, a command word that ends the options).
#include "foundation/commandline.h"
#include "fuzzsupport.h"

namespace {
QList<CommandLine::Syntax> syntaxes() {
    using CommandLine::Argument;
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("servidor"),
                                  QStringLiteral("H[/PORTA]"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"), QStringLiteral("só confere"));
    const QCommandLineOption yes({QStringLiteral("y"), QStringLiteral("yes")},
                                 QStringLiteral("sem perguntar"));
    QCommandLineOption secret(QStringLiteral("db-password"), QStringLiteral("senha"),
                              QStringLiteral("SENHA"));
    secret.setFlags(QCommandLineOption::HiddenFromHelp);
    return {
        {{CommandLine::helpOption(), CommandLine::versionOption()},
         {{QStringLiteral("COMANDO")}},
         true},
        {{host, secret, CommandLine::helpOption()}, {}, false},
        {{dryRun, yes, CommandLine::helpOption()},
         {{QStringLiteral("ARQUIVO")}, {QStringLiteral("CÓDIGO"), false}},
         false},
    };
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Fuzz::start();
    if (size == 0)
        return 0;
    static const QList<CommandLine::Syntax> all = syntaxes();
    const CommandLine::Syntax &syntax = all.at(data[0] % all.size());
    const QStringList args = Fuzz::text(data + 1, size - 1).split(u'\n');
    CommandLine::Values values;
    QString error;
    if (!CommandLine::parse(syntax, args, &values, &error))
        FUZZ_CHECK(!error.isEmpty(), args.join(u' '));
    CommandLine::synopsis(syntax);
    CommandLine::optionsHelp(syntax.options);
    return 0;
}
