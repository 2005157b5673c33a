#pragma once

#include <QString>

// The installation folder and the files the program keeps in it. The folder is the
// one named by LUMIVAR_HOME, or $HOME/Lumivar.
namespace Installation {

QString folder();
QString file(const QString &relative);
inline QString configIni() {
    return file(QStringLiteral("Config.ini"));
}
inline QString defaultDatabase() {
    return file(QStringLiteral("Database/Lumivar.fdb"));
}
inline QString cepDatabase() {
    return file(QStringLiteral("CEP.fdb"));
}
inline QString logo() {
    return file(QStringLiteral("Logo.jpg"));
}
inline QString manualFolder() {
    return file(QStringLiteral("Manual"));
}
// The database account for a Firebird server, readable only by its owner.
inline QString accountFile() {
    return file(QStringLiteral("Conta.ini"));
}
// Installation settings that are not the workstation's (the initial password).
inline QString securityFile() {
    return file(QStringLiteral("Seguranca.ini"));
}

} // namespace Installation
