#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QVariant>

// lumivar-admin run as a shop runs it: its own process, the installation folder in
// LUMIVAR_HOME, nothing on standard input.
struct AdminRun {
    int code = -1; // -1: did not finish
    QString out, err;
};
AdminRun runAdmin(const QString &home, const QStringList &args,
                  const QProcessEnvironment &extra = {});

// One statement on the embedded database file db, the connection closed again so that
// an admin command (another process) may open the file.
QVariant scalarIn(const QString &db, const QString &sql);
bool execIn(const QString &db, const QString &sql);
