/*
 * Turns a folder into the name of its systemd timer instance and switches that timer through
 * BackupSchedule::switchUnit, refusing to switch on a folder that does not exist.
 */
#include "domain/receipts/receiptschedule.h"

#include "domain/setup/backupschedule.h"

#include <QDir>
#include <QFileInfo>

namespace ReceiptSchedule {

// Components are joined with '-', and each UTF-8 byte that is not a letter, digit, ':' or '_'
// becomes \xNN, as does a '.' starting the first component. For "/srv/caixa 1" the parts are "srv"
// and "caixa 1", and the space byte 0x20 gives "\x20".
QString timerFor(const QString &absoluteFolder) {
    const QStringList parts = QDir::cleanPath(absoluteFolder).split(u'/', Qt::SkipEmptyParts);
    QString escaped;
    for (const QString &part : parts) {
        if (!escaped.isEmpty())
            escaped += u'-';
        const QByteArray bytes = part.toUtf8();
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const char c = bytes[i];
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                               (c >= '0' && c <= '9') || c == ':' || c == '_' ||
                               (c == '.' && !(i == 0 && escaped.isEmpty()));
            escaped += plain ? QString(QLatin1Char(c))
                             : QStringLiteral("\\x%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
        }
    }
    // The root folder leaves no parts, so it gets the instance "-".
    return QStringLiteral("lumivar-receipts@%1.timer")
        .arg(escaped.isEmpty() ? QStringLiteral("-") : escaped);
}

bool set(const QString &folder, bool on, QString *error) {
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    // Only switching on needs the folder; switching off goes ahead even when it is gone.
    if (on && !QFileInfo(absolute).isDir()) {
        *error = QStringLiteral("A pasta %1 não existe.").arg(absolute);
        return false;
    }
    return BackupSchedule::switchUnit(
        timerFor(absolute), on,
        QStringLiteral(" Sem ele, agende com o cron (crontab -e): */5 * * * * lumivar-admin "
                       "receipts-import %1")
            .arg(absolute),
        error);
}

} // namespace ReceiptSchedule
