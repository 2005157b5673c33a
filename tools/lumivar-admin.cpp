// lumivar-admin: installation and maintenance of a Lumivar installation.
#include "admincommands.h"
#include "interruption.h"

#include "foundation/log.h"
#include "foundation/rotinasgerais.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv) {
    Interruption::install();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(RotinasGerais::VersaoPrograma());
    QTextStream out(stdout), err(stderr);
    // Only the command's name: its options may hold a password.
    const QStringList args = app.arguments().mid(1);
    Log::install(QStringLiteral("lumivar-admin"));
    qCInfo(lcProgram).noquote() << "início: lumivar-admin" << args.value(0);
    const int code = AdminCommands::run(args, out, err);
    qCInfo(lcProgram).noquote() << "fim: lumivar-admin" << args.value(0) << "código" << code;
    return code;
}
