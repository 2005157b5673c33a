// lumivar-admin: installation and maintenance of a Lumivar installation.
#include "admincommands.h"
#include "interruption.h"

#include "foundation/rotinasgerais.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv) {
    Interruption::install();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(RotinasGerais::VersaoPrograma());
    QTextStream out(stdout), err(stderr);
    return AdminCommands::run(app.arguments().mid(1), out, err);
}
