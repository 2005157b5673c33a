/*
 * Imports customers from a file in the Clientes.csv format into the installation's database over a
 * named connection, showing progress only on a terminal and stopping at an interruption signal.
 * The options carry the dry-run flag, the user who records the initial balances, the stop flag and
 * the progress callback; CustomerImport does the work, and the kind of failure in its result
 * chooses between the streams and the exit codes 2, 1 and 0.
 */
#include "admincommands.h"
#include "db/database.h"
#include "domain/customers/customerimport.h"
#include "interruption.h"

#include <unistd.h>

namespace AdminCommands {

int importCustomers(const Args &args, QTextStream &out, QTextStream &err) {
    CustomerImport::Options options;
    options.dryRun = args.isSet(QStringLiteral("dry-run"));
    options.user = args.value(QStringLiteral("user"));
    const QString file = args.arguments.first();
    // Without --dry-run a user is required, since the initial balances are recorded in that user's
    // name; a dry run writes nothing and needs none.
    if (!options.dryRun && options.user.isEmpty()) {
        err << "Informe com --user o código do usuário que registra os saldos iniciais.\n";
        return 2;
    }
    const QString name = QStringLiteral("import-customers");
    QString error;
    if (!Db::open(name, Db::fromInstallation(), &error)) {
        err << "Não foi possível conectar: " << error << "\n";
        return 1;
    }
    options.stop = &Interruption::requested();
    // A progress line only where someone watches it, rewritten in place.
    const bool terminal = ::isatty(STDERR_FILENO);
    if (terminal)
        options.progress = [&err](const QString &step, int percent) {
            // The carriage return rewrites the same line, and the trailing spaces cover what is
            // left of a longer line before it.
            err << '\r' << step << ": " << percent << "%   " << Qt::flush;
        };
    const Interruption::Cooperative cooperative;
    CustomerImport::Result r;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        // The import runs inside this block so the database handle is gone before removeDatabase.
        r = CustomerImport(db).importFile(file, options);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (terminal)
        err << "\r" << QString(30, u' ') << "\r" << Qt::flush;
    switch (r.failure) {
    // A User failure is a request that cannot be used and gets code 2; a File failure gets 1; any
    // other result goes to out, with 1 if it is still not ok.
    case CustomerImport::Failure::User:
        err << r.report();
        return 2;
    case CustomerImport::Failure::File:
        err << r.report();
        return 1;
    default:
        out << r.report();
        return r.ok() ? 0 : 1;
    }
}

} // namespace AdminCommands
