/*
 * Runs receipts-import for one folder in two modes. With --schedule it only turns the periodic
 * reading of the folder on or off and touches no database. Otherwise it opens a named connection,
 * checks a --user code against Users when one is given, runs ReceiptImport, and prints its report
 * whether or not the import finished.
 */
#include "admincommands.h"
#include "db/database.h"
#include "domain/receipts/receiptimport.h"
#include "domain/receipts/receiptschedule.h"

#include <QSqlQuery>

namespace AdminCommands {

int receiptsImport(const Args &args, QTextStream &out, QTextStream &err) {
    const QString folder = args.arguments.first();
    if (args.isSet(QStringLiteral("schedule"))) {
        const QString when = args.value(QStringLiteral("schedule"));
        if (when != QLatin1String("ligado") && when != QLatin1String("desligado")) {
            err << "--schedule aceita ligado ou desligado.\n";
            return 2;
        }
        QString error;
        if (!ReceiptSchedule::set(folder, when == QLatin1String("ligado"), &error)) {
            err << "Agendamento não alterado: " << error << "\n";
            return 1;
        }
        out << "Leitura da pasta a cada 5 minutos " << when << ".\n";
        return 0;
    }
    ReceiptImport::Options options;
    options.dryRun = args.isSet(QStringLiteral("dry-run"));
    options.user = args.value(QStringLiteral("user"));
    const QString name = QStringLiteral("receipts-import");
    QString error;
    if (!Db::open(name, Db::fromInstallation(), &error)) {
        err << "Não foi possível conectar: " << error << "\n";
        return 1;
    }
    ReceiptImport::Result r;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM Users WHERE CODUSER = ?"));
        q.addBindValue(options.user);
        // An empty user skips the check; a failed query counts as a missing user and gives code 2.
        if (!options.user.isEmpty() && (!q.exec() || !q.next() || q.value(0).toInt() == 0)) {
            err << "O usuário " << options.user << " não existe.\n";
            // The query and the handle are reset before Db::close, so nothing still refers to the
            // connection being removed.
            q = QSqlQuery();
            db = QSqlDatabase();
            Db::close(name);
            return 2;
        }
        q = QSqlQuery();
        r = ReceiptImport::run(db, folder, options);
    }
    Db::close(name);
    if (!r.ok) {
        // The partial report comes before the error, so what was done before stopping is still
        // shown.
        out << r.report();
        err << "Importação interrompida: " << r.error << "\n";
        return 1;
    }
    out << r.report();
    return 0;
}

} // namespace AdminCommands
