/*
 * Builds the confirmation callback that restore uses. It captures both streams by reference, so
 * they must outlive the callback. The callback prints both databases, accepts a copy of the same
 * company or --yes at once, refuses when there is no terminal, and otherwise asks.
 */
#include "restoreconfirm.h"

#include <cstdio>
#include <unistd.h>

std::function<bool(const Backup::Shop &, const Backup::Shop &)>
confirmRestore(bool yes, QTextStream &out, QTextStream &err) {
    return [yes, &out, &err](const Backup::Shop &database, const Backup::Shop &copy) {
        const auto line = [&out](const char *what, const Backup::Shop &shop) {
            out << what << shop.company << "\", " << shop.customers << " clientes, "
                << shop.purchases << " compras\n";
        };
        line("Banco de dados atual: empresa \"", database);
        line("Cópia a restaurar:    empresa \"", copy);
        out.flush();
        if (database.company == copy.company || yes)
            return true;
        if (!::isatty(STDIN_FILENO)) {
            err << "A cópia é de outra empresa; para substituir mesmo assim, repita com --yes.\n";
            return false;
        }
        out << "A cópia é de outra empresa. Substituir o banco de dados atual por ela? (s/N) "
            << Qt::flush;
        char answer[16] = {};
        // Only an answer starting with s or S confirms; end of input gives false.
        return std::fgets(answer, sizeof answer, stdin) && (answer[0] == 's' || answer[0] == 'S');
    };
}
