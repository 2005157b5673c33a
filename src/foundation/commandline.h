#pragma once

#include <QCommandLineOption>
#include <QHash>
#include <QList>
#include <QStringList>

// The programs' command lines: options and arguments parsed by QCommandLineParser, with
// the usage text and every refusal in Portuguese.
namespace CommandLine {

struct Argument {
    QString name; // as the usage shows it: ARQUIVO, CÓDIGO
    bool required = true;
};

struct Syntax {
    QList<QCommandLineOption> options;
    QList<Argument> arguments;
    // The first argument ends the options: what follows belongs to a command.
    bool stopAtFirstArgument = false;
};

// What a command receives: values already checked against its syntax.
class Values {
  public:
    bool isSet(const QString &option) const { return m_values.contains(option); }
    QString value(const QString &option, const QString &fallback = {}) const;
    QStringList arguments;

  private:
    friend bool parse(const Syntax &, const QStringList &, Values *, QString *);
    QHash<QString, QString> m_values;
};

// args without the program's name. An unknown option, a missing value, a missing or an
// extra argument: false, and *error says which, in Portuguese.
bool parse(const Syntax &syntax, const QStringList &args, Values *values, QString *error);

// "[--host H] [--dry-run] ARQUIVO [CÓDIGO]"
QString synopsis(const Syntax &syntax);
// One line per option, its names and values, then its description.
QString optionsHelp(const QList<QCommandLineOption> &options);

QCommandLineOption helpOption();
QCommandLineOption versionOption();

} // namespace CommandLine
