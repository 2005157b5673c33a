#pragma once

#include <QByteArray>
#include <QString>

// Raw bytes to a device or file (the receipt printer's port). A device that does not
// take them within timeoutMs (a printer switched off, a port nobody reads) is given up:
// the caller gets the message and goes on, and the write is left to finish on its own.
namespace RawDevice {
bool write(const QString &path, const QByteArray &bytes, int timeoutMs, QString *error);
}
