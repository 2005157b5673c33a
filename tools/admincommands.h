#pragma once

#include "foundation/commandline.h"

#include <QStringList>
#include <QTextStream>

namespace AdminCommands {

using Args = CommandLine::Values;

// One command of lumivar-admin: what it is called, what it takes, and the function that
// runs it on values already checked against that syntax.
struct Command {
    QString name;
    QString summary;
    CommandLine::Syntax syntax;
    int (*run)(const Args &args, QTextStream &out, QTextStream &err);
};
const QList<Command> &commands();

QString usage();
// The whole command line but the program's name. Exit code 2 for a line the program
// does not understand.
int run(const QStringList &args, QTextStream &out, QTextStream &err);

int init(const Args &args, QTextStream &out, QTextStream &err);
int join(const Args &args, QTextStream &out, QTextStream &err);
int backup(const Args &args, QTextStream &out, QTextStream &err);
int restore(const Args &args, QTextStream &out, QTextStream &err);
int check(const Args &args, QTextStream &out, QTextStream &err);
int resetUser(const Args &args, QTextStream &out, QTextStream &err);
int demo(const Args &args, QTextStream &out, QTextStream &err);
int cepImport(const Args &args, QTextStream &out, QTextStream &err);
int importCustomers(const Args &args, QTextStream &out, QTextStream &err);
int receiptsImport(const Args &args, QTextStream &out, QTextStream &err);
int expirePoints(const Args &args, QTextStream &out, QTextStream &err);
} // namespace AdminCommands
