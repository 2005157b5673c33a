#pragma once

#include <QStringList>
#include <QTextStream>

namespace AdminCommands {
QString usage();
int run(const QString &command, const QStringList &args, QTextStream &out, QTextStream &err);

int init(const QStringList &args, QTextStream &out, QTextStream &err);
int join(const QStringList &args, QTextStream &out, QTextStream &err);
int backup(const QStringList &args, QTextStream &out, QTextStream &err);
int restore(const QStringList &args, QTextStream &out, QTextStream &err);
int check(const QStringList &args, QTextStream &out, QTextStream &err);
int resetUser(const QStringList &args, QTextStream &out, QTextStream &err);
int demo(const QStringList &args, QTextStream &out, QTextStream &err);
int cepImport(const QStringList &args, QTextStream &out, QTextStream &err);
} // namespace AdminCommands
