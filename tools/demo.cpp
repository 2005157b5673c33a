#include "admincommands.h"

int AdminCommands::demo(const QStringList &, QTextStream &, QTextStream &err) {
    err << "demo: ainda não disponível.\n";
    return 1;
}
