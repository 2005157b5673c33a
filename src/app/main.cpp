/*
 * Checks the command line first and answers --help and --version on standard output before any
 * QApplication exists, so neither needs a display; any other option is refused with exit code 2.
 * Qt's own display options are declared but hidden, so the parser accepts them and leaves them for
 * QApplication. Only when the line holds nothing to answer does main build the application,
 * install logging and translations, and return the code from runLumivar.
 */
#include "foundation/commandline.h"
#include "foundation/installation.h"
#include "foundation/log.h"
#include "foundation/rotinasgerais.h"
#include "ui/shell/startup.h"

#include <QApplication>
#include <QTextStream>

namespace {
// --help and --version answer without a display; anything else on the line is refused.
int commandLine(int argc, char **argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    CommandLine::Syntax syntax{{CommandLine::helpOption(), CommandLine::versionOption()}, {}};
    // Qt's own options, which QApplication takes off the line.
    for (const char *name : {"platform", "display", "style", "stylesheet", "qwindowgeometry",
                             "qwindowtitle", "qwindowicon", "session"}) {
        // Each takes a value and is hidden, so --help lists only the program's own options.
        QCommandLineOption o(QString::fromLatin1(name), {}, QStringLiteral("valor"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        syntax.options << o;
    }
    CommandLine::Values values;
    QString error;
    QTextStream out(stdout), err(stderr);
    if (!CommandLine::parse(syntax, args, &values, &error)) {
        err << "lumivar: " << error << "\nVeja lumivar --help.\n";
        return 2;
    }
    if (values.isSet(QStringLiteral("version"))) {
        out << "lumivar " << RotinasGerais::VersaoPrograma() << "\n";
        return 0;
    }
    if (values.isSet(QStringLiteral("help"))) {
        out << "Uso: lumivar [opções]\n"
               "Lumivar - Software para Gestão de Programa de Fidelidade.\n"
               "Abre o programa da loja; a pasta de instalação é $LUMIVAR_HOME (padrão "
               "$HOME/Lumivar).\n\nOpções:\n"
            << CommandLine::optionsHelp(syntax.options);
        return 0;
    }
    // -1 means "start the program": main goes on only for a negative code, while 0 ends after help
    // or version and 2 after an error.
    return -1;
}
} // namespace

int main(int argc, char **argv) {
    if (const int code = commandLine(argc, argv); code >= 0)
        return code;
    prepareShutdownSignals();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(RotinasGerais::VersaoPrograma());
    Log::install(QStringLiteral("lumivar"));
    qCInfo(lcProgram).noquote() << "início: lumivar" << RotinasGerais::VersaoPrograma()
                                << "na pasta" << Installation::folder();
    loadQtTranslations(app);
    // The exit code is logged before it becomes the process's own.
    const int code = runLumivar(app);
    qCInfo(lcProgram) << "fim: código" << code;
    return code;
}
