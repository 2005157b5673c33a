// lumivar-admin: installation and maintenance of a Lumivar installation.
#include "admincommands.h"
#include "interruption.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv) {
    Interruption::install();
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream out(stdout), err(stderr);
    if (args.isEmpty()) {
        err << AdminCommands::usage();
        return 2;
    }
    const QString command = args.takeFirst();
    return AdminCommands::run(command, args, out, err);
}
