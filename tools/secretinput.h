#pragma once

#include <QString>
#include <QTextStream>

// A secret for lumivar-admin, never from its command line (which every user of the
// machine can read, and the shell keeps in its history): from the environment variable
// when set, else typed at a prompt without echo, else the first line of standard input.
QString readSecret(const char *environmentVariable, const QString &prompt, QTextStream &err);
