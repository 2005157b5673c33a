#include "ui/shell/programicon.h"

#include <QApplication>

QIcon ProgramIcon::icon() {
    QIcon icon;
    for (const char *size : {"16x16", "32x32", "48x48", "256x256"})
        icon.addFile(QStringLiteral(":/icons/%1/lumivar.png").arg(QLatin1String(size)));
    return icon;
}

void ProgramIcon::install() {
    // A window without an icon of its own shows the application's, and Qt's otherwise.
    static const QIcon program = icon();
    if (QApplication::windowIcon().cacheKey() != program.cacheKey())
        QApplication::setWindowIcon(program);
}
