// lumivar-admin expire-points: the expiry of the day (or of a date to test with), run by
// the package's daily timer after the backup.
#include "admincommands.h"

#include "db/database.h"
#include "domain/points/expiry.h"
#include "foundation/formats.h"

#include <QDate>

namespace AdminCommands {

int expirePoints(const Args &args, QTextStream &out, QTextStream &err) {
    QDate date = QDate::currentDate();
    if (args.isSet(QStringLiteral("date"))) {
        date = QDate::fromString(args.value(QStringLiteral("date")), Qt::ISODate);
        if (!date.isValid()) {
            err << "lumivar-admin: --date pede uma data AAAA-MM-DD\n"
                   "Veja lumivar-admin expire-points --help.\n";
            return 2;
        }
    }
    const bool dry = args.isSet(QStringLiteral("dry-run"));
    QString error;
    Expiry::Outcome o;
    const bool ok = Db::withConnection(Db::fromInstallation(), &error, [&](QSqlDatabase db) {
        return Expiry::run(db, date, dry, &o, &error);
    });
    if (!ok) {
        err << "Não foi possível vencer os pontos: " << error << "\n";
        qWarning(lcDatabase).noquote() << "Vencimento de pontos não concluído:" << error;
        return 1;
    }
    const QString line = Expiry::logLine(date, dry, o);
    qInfo().noquote() << line;
    out << line << "\n";
    return 0;
}

} // namespace AdminCommands
