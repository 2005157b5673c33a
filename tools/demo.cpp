/*
 * Writes an invented sample into the installation's database and reports how many customers and
 * purchases it wrote.
 */
#include "admincommands.h"

#include "db/database.h"
#include "domain/setup/demosample.h"

int AdminCommands::demo(const Args &, QTextStream &out, QTextStream &err) {
    QString error;
    DemoSample::Written written;
    // The lambda's result is the result of fill, and both share error, so a failure inside the
    // sample reaches the message below.
    if (!Db::withConnection(Db::fromInstallation(), &error, [&](QSqlDatabase db) {
            return DemoSample::fill(db, &written, &error);
        })) {
        err << "A amostra não foi gravada: " << error << "\n";
        return 1;
    }
    out << "Amostra gravada: " << written.customers << " clientes, " << written.purchases
        << " compras.\n";
    return 0;
}
