/*
 * Wraps QCommandLineParser. parse runs it, turns its English refusals into Portuguese ones, and
 * copies each set option into Values under every one of its names. It then checks the count of
 * positional arguments against the Syntax. synopsis and optionsHelp build the usage text from the
 * same Syntax and skip hidden options. helpOption and versionOption carry the names "help" and
 * "version" that parse looks for to skip the argument checks.
 */
#include "foundation/commandline.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace CommandLine {

QString Values::value(const QString &option, const QString &fallback) const {
    return m_values.value(option, fallback);
}

namespace {
// One-letter names take one dash and longer ones two: "h" gives "-h", "help" gives "--help".
QString dashed(const QString &name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// All names, then the value name: names {"H", "host"} with value name "H" give "-H, --host H".
QString names(const QCommandLineOption &o) {
    QStringList all;
    for (const QString &n : o.names())
        all << dashed(n);
    QString text = all.join(QStringLiteral(", "));
    if (!o.valueName().isEmpty())
        text += QLatin1Char(' ') + o.valueName();
    return text;
}
// The first "--name=value" of args whose option takes no value, as "--name".
QString flagWithValue(const Syntax &syntax, const QStringList &args) {
    for (const QString &a : args) {
        const qsizetype eq = a.indexOf(u'=');
        if (!a.startsWith(u'-') || eq < 0)
            continue;
        // Leading dashes are stripped from the part before '=', so "--dry-run=x" gives "dry-run".
        // Only options that take no value can match.
        const QString name = a.left(eq).remove(QRegularExpression(QStringLiteral("^-+")));
        for (const QCommandLineOption &o : syntax.options)
            if (o.valueName().isEmpty() && o.names().contains(name))
                return dashed(name);
    }
    return {};
}
} // namespace

bool parse(const Syntax &syntax, const QStringList &args, Values *values, QString *error) {
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(
        syntax.stopAtFirstArgument ? QCommandLineParser::ParseAsPositionalArguments
                                   : QCommandLineParser::ParseAsOptions);
    // -platform, like Qt's own options, is one word after a single dash.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(syntax.options);
    // The parser treats the first item as the program's name, and args comes without it, so a
    // placeholder is put in front.
    if (!parser.parse(QStringList{QStringLiteral("lumivar")} + args)) {
        // Qt's own text is English; what it names is all we take from it.
        const QStringList unknown = parser.unknownOptionNames();
        // The order matters: an unknown option first, then a flag given a value. Anything else is
        // taken as a missing value, named from the first quoted text in Qt's error. With no quote
        // the message names nothing.
        if (!unknown.isEmpty()) {
            *error = QStringLiteral("Opção desconhecida: %1.").arg(dashed(unknown.first()));
        } else if (const QString flag = flagWithValue(syntax, args); !flag.isEmpty()) {
            *error = QStringLiteral("A opção %1 não aceita valor.").arg(flag);
        } else {
            const auto m =
                QRegularExpression(QStringLiteral("'([^']*)'")).match(parser.errorText());
            *error = QStringLiteral("Falta o valor da opção %1.")
                         .arg(m.hasMatch() ? dashed(m.captured(1).remove(
                                                 QRegularExpression(QStringLiteral("^-+"))))
                                           : QString());
        }
        return false;
    }
    Values v;
    v.arguments = parser.positionalArguments();
    for (const QCommandLineOption &o : syntax.options) {
        if (!parser.isSet(o))
            continue;
        // A flag is stored as "S". Every name of the option becomes a key, so isSet("h") and
        // isSet("help") answer alike.
        const QString value = o.valueName().isEmpty() ? QStringLiteral("S") : parser.value(o);
        for (const QString &n : o.names())
            v.m_values.insert(n, value);
    }
    // Asking for help or the version needs nothing else on the line.
    if (v.isSet(QStringLiteral("help")) || v.isSet(QStringLiteral("version"))) {
        *values = v;
        return true;
    }
    qsizetype required = 0;
    for (const Argument &a : syntax.arguments)
        required += a.required ? 1 : 0;
    // With stopAtFirstArgument the extra arguments belong to the command, so there is no upper
    // limit. For ARQUIVO [CÓDIGO] given three arguments, the third is named as the extra one.
    if (!syntax.stopAtFirstArgument && v.arguments.size() > syntax.arguments.size()) {
        *error =
            QStringLiteral("Argumento a mais: %1.").arg(v.arguments.at(syntax.arguments.size()));
        return false;
    }
    // The argument named is the one at the index of the first absent value. With ARQUIVO required
    // and nothing given, that is "Falta ARQUIVO.".
    if (v.arguments.size() < required) {
        *error = QStringLiteral("Falta %1.").arg(syntax.arguments.at(v.arguments.size()).name);
        return false;
    }
    *values = v;
    return true;
}

// Hidden options are left out, and optional arguments are put in brackets.
QString synopsis(const Syntax &syntax) {
    QStringList parts;
    for (const QCommandLineOption &o : syntax.options)
        if (!(o.flags() & QCommandLineOption::HiddenFromHelp))
            parts << QLatin1Char('[') + names(o) + QLatin1Char(']');
    for (const Argument &a : syntax.arguments)
        parts << (a.required ? a.name : QLatin1Char('[') + a.name + QLatin1Char(']'));
    return parts.join(QLatin1Char(' '));
}

QString optionsHelp(const QList<QCommandLineOption> &options) {
    QString text;
    for (const QCommandLineOption &o : options) {
        if (o.flags() & QCommandLineOption::HiddenFromHelp)
            continue;
        // A long option name puts its description on the next line, under the others.
        const QString left = QStringLiteral("  ") + names(o);
        const int column = 30;
        // Names shorter than 30 are padded to column 30. A name of 30 or more ends its line, and
        // the description starts on the next one after 30 spaces.
        text += left.size() < column ? left.leftJustified(column)
                                     : left + QLatin1Char('\n') + QString(column, QLatin1Char(' '));
        text += o.description() + QLatin1Char('\n');
    }
    return text;
}

QCommandLineOption helpOption() {
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                              QStringLiteral("mostra este texto de ajuda"));
}

QCommandLineOption versionOption() {
    return QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                              QStringLiteral("mostra a versão do programa"));
}

} // namespace CommandLine
