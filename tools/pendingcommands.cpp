/*
 * Reports on and sends the purchases stored at this workstation while the server was unreachable.
 * pendingLines prints the count, the first stored purchase as the oldest, and how many carry a
 * refusal; a read error goes into its own line instead of failing. sendPending opens its own
 * "send-pending" connection only when something is stored, lets the store push the purchases, then
 * reports sent, refused and remaining counts.
 */
#include "pendingcommands.h"

#include "db/database.h"
#include "db/lockwatch.h"
#include "domain/points/pendingpurchases.h"
#include "foundation/formats.h"

namespace AdminCommands {

void pendingLines(QTextStream &out) {
    PendingPurchases store;
    QString error;
    QList<PendingPurchases::Purchase> all;
    if (!store.all(&all, &error)) {
        out << "Compras guardadas nesta estação: não foi possível ler " << store.path() << ": "
            << error << "\n";
        return;
    }
    out << "Compras guardadas nesta estação: " << all.size() << "\n";
    if (all.isEmpty())
        return;
    const PendingPurchases::Purchase &p = all.first();
    out << "  mais antiga: " << p.when.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
        << ", cartão " << p.card << ", "
        << Formats::formatFloat(p.value, QStringLiteral("R$ #,##0.00")) << "\n";
    int refused = 0;
    for (const PendingPurchases::Purchase &r : std::as_const(all))
        refused += r.refusal.isEmpty() ? 0 : 1;
    if (refused > 0)
        out << "  recusadas pelo servidor (cartão desconhecido): " << refused << "\n";
}

int sendPending(const Args &, QTextStream &out, QTextStream &err) {
    PendingPurchases store;
    QString error;
    // A negative count means the store could not be read; zero returns 0 without touching the
    // server.
    const int before = store.count(&error);
    if (before < 0) {
        err << "Não foi possível ler " << store.path() << ": " << error << "\n";
        return 1;
    }
    if (before == 0) {
        out << "Nenhuma compra guardada nesta estação.\n";
        return 0;
    }
    const Db::Settings s = Db::fromInstallation();
    // A link that stops answering mid-way ends the sending instead of holding it.
    Db::setWatchLinks(true);
    if (!Db::open(QStringLiteral("send-pending"), s, &error)) {
        err << "Não foi possível conectar: " << error << "\n";
        return 1;
    }
    PendingPurchases::Outcome r;
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("send-pending"), false);
        r = store.send(db);
    }
    Db::close(QStringLiteral("send-pending"));
    out << "Compras enviadas ao servidor: " << r.sent << "\n";
    if (r.refused > 0)
        out << "Recusadas (cartão desconhecido no servidor), guardadas: " << r.refused << "\n";
    const int left = store.count(&error);
    out << "Compras guardadas nesta estação: " << left << "\n";
    // Code 1 when sending stopped, after still printing what was sent and what remains.
    if (!r.error.isEmpty()) {
        err << "O envio parou: " << r.error << "\n";
        return 1;
    }
    return 0;
}

} // namespace AdminCommands
