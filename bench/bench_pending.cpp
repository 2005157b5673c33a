// Sending the purchases a workstation kept while the server was away: 1,000 of them sent
// to a private Firebird server through the delaying proxy (bench/support/delayproxy), at
// each round trip, beside isql-fb executing the same procedure calls (each committed, as
// the program commits each purchase) through the same proxy.
// Usage: bench_pending [PURCHASES [RTT-MS ...]]   (default 1000; 0 50)
// Prints a markdown table.
#include "benchsupport.h"
#include "db/database.h"
#include "delayproxy.h"
#include "domain/points/pendingpurchases.h"
#include "ownserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdio>

namespace {
using Bench::ms;

// Every card that keep and isqlScript use falls in 1 to Customers, and setup inserts exactly those
// customers before any purchase is sent.
constexpr int Customers = 100;

// Stores count purchases in the local store, stopping at the first one it refuses. Cards cycle
// through the customers and values through 10 to 59, with points equal to the value. For example,
// i = 150 gives card 51 and value 10.
bool keep(PendingPurchases &store, int count, QString *error) {
    for (int i = 0; i < count; ++i) {
        PendingPurchases::Purchase p;
        p.card = 1 + i % Customers;
        p.value = 10 + i % 50;
        p.points = p.value;
        p.attendant = QStringLiteral("01");
        p.when = QDateTime::currentDateTime();
        if (!store.keep(&p, error))
            return false;
    }
    return true;
}

// One side's result: the elapsed milliseconds and the requests the proxy counted while that side
// ran.
struct Figure {
    double ms = 0;
    int requests = 0;
};

// The same calls for isql-fb, values written in, each committed.
QString isqlScript(int count) {
    // The same purchases as keep, with the same card and value cycles. Each call gets a fresh UUID
    // as its id, so no call repeats an id from another call or round.
    QString script;
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    for (int i = 0; i < count; ++i)
        script += QStringLiteral("EXECUTE PROCEDURE CONFIRMA_COMPRA(%1, '%2', '10:00:00', '01', "
                                 "%3, %3, NULL, NULL, NULL, '%4');\nCOMMIT;\n")
                      .arg(1 + i % Customers)
                      .arg(today)
                      .arg(10 + i % 50)
                      .arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
    return script;
}

// isql-fb reaches the database through the proxy's host, so it pays the same delay on each request
// as the program does. Its time and request count are written into f.
bool isql(const Db::Settings &s, DelayProxy &proxy, const QString &script, Figure *f) {
    return Bench::isqlRun(proxy.host() + u':' + s.database, s.user, s.password, script, proxy,
                          &f->ms, &f->requests, 3600000);
}

// The number of purchases on the server, or -1 when the query fails. It is compared before and
// after sending.
int stored(QSqlDatabase db) {
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM Vendas")) && q.next() ? q.value(0).toInt()
                                                                             : -1;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QLoggingCategory::setFilterRules(QStringLiteral("*.info=false"));
    // A count of zero, a negative count or text that does not parse is raised to 1.
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    QList<int> delays;
    // Each remaining argument is one round trip in milliseconds, and each gets its own table row.
    for (int i = 2; i < argc; ++i)
        delays << std::atoi(argv[i]);
    if (delays.isEmpty())
        delays = {0, 50};

    OwnServer server;
    if (!server.ok()) {
        std::fprintf(stderr, "the private Firebird server did not start\n");
        return 1;
    }
    QString error;
    if (!server.openNew(QStringLiteral("pending.fdb"), QStringLiteral("setup"), &error)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(error));
        return 1;
    }
    Db::Settings s = server.settings(QStringLiteral("pending.fdb"));
    {
        // The inserts' results are not checked.
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("setup"), false));
        for (int i = 1; i <= Customers; ++i)
            q.exec(QStringLiteral("INSERT INTO Clientes (CODCLIENTE, CLIENTE, PONTOS) VALUES (%1, "
                                  "'CLIENTE %1', 0)")
                       .arg(i));
    }
    Db::close(QStringLiteral("setup"));
    // The proxy forwards to the port written after the host's '/', and it starts with no delay.
    DelayProxy proxy(s.host.section(u'/', 1).toInt(), 0);
    if (!proxy.ok()) {
        std::fprintf(stderr, "the proxy did not start\n");
        return 1;
    }
    // The program's connection differs from the server's settings only in its host, so all of its
    // traffic goes through the proxy.
    Db::Settings far = s;
    far.host = proxy.host();
    if (!Db::open(QStringLiteral("far"), far, &error)) {
        std::fprintf(stderr, "connection: %s\n", qPrintable(error));
        return 1;
    }
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("far"), false);

    std::printf("\nSending %d purchases kept at a workstation (PendingPurchases::send: each "
                "through CONFIRMA_COMPRA with its id, one transaction each, removed from the "
                "store after the server's commit) through a proxy that delays each direction by "
                "half the round trip (RTT), beside isql-fb running the same %d procedure calls, "
                "each committed, in one session through the same proxy (its connecting "
                "included). Ratio: the program's time over isql-fb's.\n\n",
                count, count);
    std::printf("| RTT ms | Purchases | Program s | Program requests | Per purchase ms | isql-fb s "
                "| isql-fb requests | Ratio |\n|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    // A round that fails is counted but still printed, and the exit code turns to 1 only after
    // every round.
    int fault = 0;
    for (int delay : delays) {
        // Each round gets a new store file, so send finds exactly the count purchases that keep
        // just stored.
        QTemporaryDir dir;
        PendingPurchases store(dir.filePath(QStringLiteral("Pendentes.fdb")));
        if (!keep(store, count, &error)) {
            std::fprintf(stderr, "store: %s\n", qPrintable(error));
            return 1;
        }
        proxy.setRoundTrip(delay);
        // Read before the request counter is reset, so this query is not counted against the
        // program.
        const int before = stored(db);
        proxy.resetRequests();
        QElapsedTimer t;
        t.start();
        const PendingPurchases::Outcome out = store.send(db);
        // Taken before the check below, so the check's queries add neither time nor requests.
        Figure program{ms(t), proxy.requests()};
        if (out.sent != count || stored(db) != before + count) {
            std::fprintf(stderr, "sent %d of %d: %s\n", out.sent, count, qPrintable(out.error));
            ++fault;
        }
        Figure other;
        // isql-fb's purchases also land in Vendas, which is why before is read again at the start
        // of each round.
        if (!isql(s, proxy, isqlScript(count), &other))
            ++fault;
        // The ratio prints 0 when isql-fb took no time.
        std::printf("| %d | %d | %.1f | %d | %.1f | %.1f | %d | %.2f |\n", delay, count,
                    program.ms / 1000, program.requests, program.ms / count, other.ms / 1000,
                    other.requests, other.ms > 0 ? program.ms / other.ms : 0.0);
    }
    // The handle is released before the named connection is closed.
    db = QSqlDatabase();
    Db::close(QStringLiteral("far"));
    return fault ? 1 : 0;
}
