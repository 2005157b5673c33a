#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// lumivar-admin run as a shop runs it: its own process, the installation folder in
// LUMIVAR_HOME, nothing on standard input.
struct AdminRun {
    int code = -1; // -1: did not finish
    QString out, err;
};
AdminRun runAdmin(const QString &home, const QStringList &args,
                  const QProcessEnvironment &extra = {});
