/*
 * Finds the operating manual and copies it into the installation. shippedPlaces builds candidate
 * paths beside the running binary, plus a system doc folder. shipped picks the first of them that
 * is a file, and toOpen prefers the installed copy before falling back to it. install copies
 * through a temporary ".novo" file and renames it over the old copy. Every return path of install
 * fills *message, so the caller must pass a valid pointer.
 */
#include "foundation/manualfile.h"

#include "foundation/installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ManualFile {

QString installed() {
    return Installation::manualFolder() + u'/' + fileName;
}

QStringList shippedPlaces() {
    const QString bin = QCoreApplication::applicationDirPath();
    QStringList places = {bin + QStringLiteral("/../docs/manual"),
                          bin + QStringLiteral("/../share/doc/lumivar"),
                          QStringLiteral("/usr/share/doc/lumivar")};
    // Each candidate gets the file name appended and is normalised, so the ".." parts collapse and
    // identical paths can be dropped by removeDuplicates.
    for (QString &p : places)
        p = QDir::cleanPath(p + u'/' + fileName);
    places.removeDuplicates();
    return places;
}

QString shipped() {
    for (const QString &p : shippedPlaces())
        if (QFileInfo(p).isFile())
            return p;
    return {};
}

QString toOpen() {
    if (QFileInfo(installed()).isFile())
        return installed();
    return shipped();
}

bool install(QString *message) {
    const QString from = shipped();
    const QString to = installed();
    if (from.isEmpty()) {
        *message = QStringLiteral("O Manual de Operação não foi encontrado (procurado em %1); "
                                  "a pasta %2 ficou sem ele.")
                       .arg(shippedPlaces().join(QStringLiteral(", ")),
                            QDir::toNativeSeparators(Installation::manualFolder()));
        return false;
    }
    // The result of mkpath is not checked; a folder that cannot be made shows up as the copy below
    // failing.
    QDir().mkpath(Installation::manualFolder());
    const QString part = to + QStringLiteral(".novo");
    // QFile::copy does not overwrite, so a part file left by an earlier failed run would make the
    // copy fail.
    QFile::remove(part);
    // The copy comes first, then the old copy is removed and the part file renamed, so a failed
    // copy leaves the previous manual in place.
    if (!QFile::copy(from, part) || (QFile::exists(to) && !QFile::remove(to)) ||
        !QFile::rename(part, to)) {
        QFile::remove(part);
        *message = QStringLiteral("Não foi possível copiar o Manual de Operação de %1 para %2.")
                       .arg(from, to);
        return false;
    }
    *message = QStringLiteral("Manual de Operação: %1").arg(to);
    return true;
}

} // namespace ManualFile
