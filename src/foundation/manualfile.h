#pragma once

#include <QString>
#include <QStringList>

// The operating manual: the PDF the build makes and the package ships, and its copy in
// the installation's Manual folder.
namespace ManualFile {

inline const QString fileName = QStringLiteral("Lumivar - Manual de Operação.pdf");

// Manual/Lumivar - Manual de Operação.pdf in the installation folder.
QString installed();
// Where the shipped manual may be, beside the running program: the build tree's
// docs/manual, then the package's share/doc/lumivar.
QStringList shippedPlaces();
// The first of those that exists, or empty.
QString shipped();
// The copy the program opens: the installation's, else the shipped one; empty when
// neither exists.
QString toOpen();

// Puts the shipped manual into the installation's Manual folder (replacing an older copy)
// and returns a line for the user: where it went, or plainly that it is missing.
bool install(QString *message);

} // namespace ManualFile
