/*
 * Builds the benchmark database. Customers and purchases are pure functions of their index, so
 * every run produces the same rows. They are inserted through Db::transaction, and then each
 * customer's balance and status are written back from its purchases. makeFilledInstallation is the
 * entry point, and it takes one of three paths. It copies a cached file from LUMIVAR_BENCH_CACHE
 * when one matches both counts. Otherwise it reuses a cached base with the same customers after
 * deleting its purchases. Failing both, it creates a fresh installation and fills the customers,
 * then fills the purchases, reads both tables once and stores the result in the cache. All of it
 * goes through the one shared connection(), and isqlElapsed runs statements in an external isql-fb
 * and parses its timing lines.
 */
#include "generator.h"

#include "db/database.h"
#include "db/installer.h"
#include "domain/points/pointsrule.h"
#include "domain/points/purchaseentry.h"
#include "domain/security/passwords.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTime>
#include <cmath>
#include <vector>

namespace BenchGenerator {

// Created on the first call, and every caller gets the same object, so opening it in
// makeInstallation or openCopy is what every later query in the benchmarks uses.
Connection &connection() {
    // Never destroyed: the benchmarks end with the connection open.
    static Connection *c = new Connection;
    return *c;
}

namespace {
// customer() indexes this with i % 24, so it must keep exactly 24 entries.
const char *first[] = {"ANA",      "BRUNO",  "CARLA",   "DANIEL", "EDUARDA", "FABIO",
                       "GABRIELA", "HEITOR", "ISABEL",  "JOAO",   "KARINA",  "LUCAS",
                       "MARIA",    "MARCOS", "NATALIA", "OTAVIO", "PAULA",   "RAFAEL",
                       "SILVIA",   "TIAGO",  "URSULA",  "VITOR",  "WANDA",   "YURI"};
// Indexed with (i / 24) % 16 and (i / 384) % 16, so it must keep 16 entries. Since 384 = 24 * 16,
// the two surnames change at different rates and the three names repeat only every 6144 customers;
// the index appended to the name keeps names distinct beyond that.
const char *last[] = {"ALMEIDA", "BARBOSA", "CARDOSO", "DIAS",     "FERREIRA", "GOMES",
                      "LIMA",    "MARTINS", "NUNES",   "OLIVEIRA", "PEREIRA",  "RIBEIRO",
                      "SANTOS",  "SILVA",   "SOUZA",   "TEIXEIRA"};
// Indexed with i % 8, so it must keep 8 entries.
const char *streets[] = {"RUA DAS FLORES",     "AVENIDA BRASIL",       "RUA SAO JOSE",
                         "TRAVESSA DO SOL",    "RUA DOS ANDRADAS",     "PRACA DA MATRIZ",
                         "RUA XV DE NOVEMBRO", "AVENIDA DAS PALMEIRAS"};

// The nine-digit base is 100000000 plus (i * 7919) % 899999999, which always has nine digits. Two
// check digits follow, weighted 10..2 and then 11..2, and the result is formatted as
// ddd.ddd.ddd-dd. Example i = 0: the digits are 1 then eight zeros, the first sum is 10 and gives
// 1, the second is 11 + 2 = 13 and gives 9, so the result is "100.000.000-19".
QString cpfFor(int i) {
    int d[11];
    qint64 base = 100000000 + qint64(i) * 7919 % 899999999;
    // Takes the lowest decimal digit first and fills from d[8] down, so d[0] ends as the most
    // significant digit.
    for (int k = 8; k >= 0; --k) {
        d[k] = int(base % 10);
        base /= 10;
    }
    // 11 minus the remainder, with 10 and 11 both mapped to 0.
    auto check = [](int sum) {
        const int c = 11 - sum % 11;
        return c >= 10 ? 0 : c;
    };
    int s = 0;
    for (int k = 0; k < 9; ++k)
        s += (10 - k) * d[k];
    d[9] = check(s);
    s = 0;
    for (int k = 0; k < 10; ++k)
        s += (11 - k) * d[k];
    d[10] = check(s);
    QString t;
    // Inserts a dot before digits 3 and 6 and a dash before digit 9.
    for (int k = 0; k < 11; ++k) {
        if (k == 3 || k == 6)
            t += QLatin1Char('.');
        if (k == 9)
            t += QLatin1Char('-');
        t += QChar(u'0' + d[k]);
    }
    return t;
}
} // namespace

// Each field depends only on i. Every third customer has a card, even ones a home phone, every
// fifth a work phone, every seventeenth no birth date and every tenth is marked inactive. Example
// i = 0: code 1, card "AD00000000", home "3000-0000", work "4000-0000", no birth date, inactive.
Customer customer(int i) {
    Customer c;
    c.code = i + 1;
    // Example i = 3 gives "AD00000003". The empty string for the others is stored as NULL by
    // fillCustomers.
    c.card = i % 3 == 0 ? QStringLiteral("AD%1").arg(i, 8, 10, QLatin1Char('0')) : QString();
    // Example i = 25: first[1], last[1] and last[0] give "BRUNO BARBOSA ALMEIDA 25". The
    // three-argument arg fills %1..%3, and the second call fills %4 with i.
    c.name = QStringLiteral("%1 %2 %3 %4")
                 .arg(QLatin1String(first[i % 24]), QLatin1String(last[(i / 24) % 16]),
                      QLatin1String(last[(i / 384) % 16]))
                 .arg(i);
    c.cpf = cpfFor(i);
    // The prefix is i / 10000 padded to at least three digits and the suffix i % 10000 padded to
    // four. Example i = 123456 gives "3012-3456".
    c.telRes = i % 2 == 0 ? QStringLiteral("3%1-%2")
                                .arg(i / 10000, 3, 10, QLatin1Char('0'))
                                .arg(i % 10000, 4, 10, QLatin1Char('0'))
                          : QString();
    c.telCom = i % 5 == 0 ? QStringLiteral("4%1-%2")
                                .arg(i / 10000, 3, 10, QLatin1Char('0'))
                                .arg(i % 10000, 4, 10, QLatin1Char('0'))
                          : QString();
    // The mobile number uses a four-digit prefix, so i = 123456 gives "90012-3456".
    c.telCel = QStringLiteral("9%1-%2")
                   .arg(i / 10000, 4, 10, QLatin1Char('0'))
                   .arg(i % 10000, 4, 10, QLatin1Char('0'));
    c.street = QStringLiteral("%1 %2").arg(QLatin1String(streets[i % 8])).arg(i % 500);
    c.number = QString::number(1 + i % 2000);
    c.district = QStringLiteral("BAIRRO %1").arg(i % 60);
    // The day stays within 1..28, so the date exists in every month. The month runs 1..12 and the
    // year 1950..2004.
    c.birth = i % 17 == 0 ? QString()
                          : QStringLiteral("%1/%2/%3")
                                .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                .arg(1 + (i / 28) % 12, 2, 10, QLatin1Char('0'))
                                .arg(1950 + i % 55);
    c.inactive = i % 10 == 0;
    return c;
}

// One transaction with one prepared INSERT reused for every row. CIDADE, UF and RECEBEREMAIL are
// literals in the statement. The first failing row copies the driver's message into err and
// returns false to Db::transaction.
bool fillCustomers(QSqlDatabase db, int count, QString *error) {
    return Db::transaction(
        db,
        [&](QString &err) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral(
                "INSERT INTO Clientes (CODCLIENTE, CARTAOADICIONAL, CLIENTE, CPF, TELRES, TELCOM,"
                " TELCELULAR, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, BLOQUEADO, PONTOS,"
                " PONTOSACUMULADOS, DATACADASTRO, EMAIL, RECEBEREMAIL, NASCIMENTO)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'VILA SERENA', 'SP', ?, ?, ?, ?, ?, 'T', "
                "?)"));
            const QDate base(2020, 1, 1);
            for (int i = 0; i < count; ++i) {
                const Customer c = customer(i);
                // Empty optional fields bind as a null QVariant, so the columns get NULL rather
                // than ''.
                const auto orNull = [](const QString &s) {
                    return s.isEmpty() ? QVariant() : QVariant(s);
                };
                // The 16 addBindValue calls must follow the order of the 16 question marks in the
                // statement.
                q.addBindValue(c.code);
                q.addBindValue(orNull(c.card));
                q.addBindValue(c.name);
                q.addBindValue(c.cpf);
                q.addBindValue(orNull(c.telRes));
                q.addBindValue(orNull(c.telCom));
                q.addBindValue(c.telCel);
                q.addBindValue(c.street);
                q.addBindValue(c.number);
                q.addBindValue(c.district);
                q.addBindValue(c.inactive ? QStringLiteral("T") : QStringLiteral("F"));
                // PONTOS runs 0..249.75 and PONTOSACUMULADOS 0..1499.5. Example i = 1002 gives 0.5
                // and 501. fillPurchases later replaces both with the sums from the purchases.
                q.addBindValue(double(i % 1000) / 4.0);
                q.addBindValue(double(i % 3000) / 2.0);
                // DATACADASTRO cycles through 1500 days starting at 2020-01-01.
                q.addBindValue(base.addDays(i % 1500));
                q.addBindValue(QStringLiteral("cliente%1@exemplo.com.br").arg(i));
                q.addBindValue(orNull(c.birth));
                if (!q.exec()) {
                    err = Db::message(q);
                    return false;
                }
            }
            return true;
        },
        error, Db::NoLockLimit);
}

bool makeInstallation(const QString &folder, QString *error) {
    // LUMIVAR_HOME is pointed at folder before the database is created and opened.
    qputenv("LUMIVAR_HOME", folder.toUtf8());
    QDir().mkpath(folder + QStringLiteral("/Database"));
    Db::Settings s;
    s.database = folder + QStringLiteral("/Database/Lumivar.fdb");
    s.user = QStringLiteral("SYSDBA");
    Installer::FirstUser u;
    u.passwordHash = Passwords::hash(QStringLiteral("1234"));
    // Creates Database/Lumivar.fdb for SYSDBA with a first user whose password hash is made here.
    // Only when that succeeds is the shared connection opened on it.
    if (!Installer::createMainDatabase(s, u, error))
        return false;
    return connection().open(s, error);
}

namespace {
// Fixed 64-bit scrambling of k. The same k always gives the same value, and purchase() takes each
// attribute from a different bit range of it.
quint64 mix(quint64 x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Runs the prepared query. On failure the driver's message goes into err, so lambdas can end with
// return exec(...).
bool exec(QSqlQuery &q, QString &err) {
    if (q.exec())
        return true;
    err = Db::message(q);
    return false;
}

// Same as above, for a one-off statement on db.
bool exec(QSqlDatabase db, const QString &sql, QString &err) {
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    err = Db::message(q);
    return false;
}

// Rows per transaction while filling Vendas: large enough to cost few commits, small
// enough to keep the engine's undo log modest.
constexpr int PurchasesPerTransaction = 100000;
} // namespace

Purchase purchase(qint64 k, qint64 purchases, int customers) {
    // The span from 2024-01-01 to 2025-12-31 inclusive is 731 days, with 2024 a leap year.
    const int span = int(PurchaseFirstDay.daysTo(PurchaseLastDay)) + 1;
    // Spreads the purchases evenly over the span in ascending order. Example: with 1000 purchases,
    // k = 500 gives day 365500 / 1000 = 365, which is 2024-12-31.
    const int day = int(k * span / purchases);
    const quint64 h = mix(quint64(k));
    // customers must be at least 1, since it is the divisor.
    int c = int(h % quint64(customers));
    // Customers c % 4 == 0 stop buying at a day of their own; their later purchases go
    // to a neighbour who keeps buying.
    if (c % 4 == 0 && customers > 1) {
        // Example c = 4: 31676 % 731 = 243, so customer code 5 buys nothing after day 243. Its
        // later purchases go to c + 1, or to c - 1 when c is the last index.
        const int leaves = int((qint64(c) * 7919) % span);
        if (day > leaves)
            c = c + 1 < customers ? c + 1 : c - 1;
    }
    Purchase p;
    p.number = int(k + 1);
    p.customer = c + 1;
    p.date = PurchaseFirstDay.addDays(day);
    // Starts at 08:00:00 and adds less than 12 hours, giving 08:00:00..19:59:59. The seconds come
    // from bits 8 and up.
    p.secondOfDay = 8 * 3600 + int((h >> 8) % (12 * 3600));
    // Bits 24 and up give "001".."010", the codes fillPurchases writes into Funcionarios.
    p.attendant =
        QStringLiteral("%1").arg(1 + int((h >> 24) % Attendants), 3, 10, QLatin1Char('0'));
    // Bits 32 and up give 5.00..504.99.
    p.value = double(500 + (h >> 32) % 50000) / 100.0;
    // Uses the same reais per point that fillPurchases stores in Config.
    p.points = PointsRule::quickEntry(p.value, PurchaseReaisPerPoint);
    // Bits 48 and up give a payment code '1'..'6'.
    p.payment = QChar(u'1' + int((h >> 48) % 6));
    return p;
}

// Works in three phases. First, one transaction upserts the attendants and the points setting.
// Second, Vendas is filled in batches of PurchasesPerTransaction, each batch in its own
// transaction. Third, one transaction sets AI_VENDAS and each customer's balance and status.
// Between the phases, hundredths and lastDay, indexed by customer code minus one, gather each
// customer's points and latest date. The points are kept as integer hundredths so that adding
// millions of values does not drift.
bool fillPurchases(QSqlDatabase db, int customers, int purchases, QString *error) {
    std::vector<qint64> hundredths(static_cast<size_t>(customers), 0);
    std::vector<QDate> lastDay(static_cast<size_t>(customers));
    const QTime midnight(0, 0);
    bool ok = Db::transaction(
        db,
        [&](QString &err) {
            QSqlQuery q(db);
            // UPDATE OR INSERT ... MATCHING also works on a copied base that already has these
            // attendants.
            q.prepare(QStringLiteral("UPDATE OR INSERT INTO Funcionarios (CODFUNC, FUNCIONARIO)"
                                     " VALUES (?, ?) MATCHING (CODFUNC)"));
            for (int a = 1; a <= Attendants; ++a) {
                q.bindValue(0, QStringLiteral("%1").arg(a, 3, 10, QLatin1Char('0')));
                q.bindValue(1, QStringLiteral("ATENDENTE %1").arg(a));
                if (!exec(q, err))
                    return false;
            }
            QSqlQuery cfg(db);
            // The UPDATE has no WHERE, so every Config row takes the value.
            cfg.prepare(QStringLiteral("UPDATE Config SET PONTOS = ?"));
            cfg.bindValue(0, PurchaseReaisPerPoint);
            return exec(cfg, err);
        },
        error, Db::NoLockLimit);
    // Example 250000 purchases: the batches are [0, 100000), [100000, 200000) and [200000,
    // 250000). The loop stops at the first batch that fails.
    for (int start = 0; ok && start < purchases; start += PurchasesPerTransaction) {
        const int end = std::min(purchases, start + PurchasesPerTransaction);
        ok = Db::transaction(
            db,
            [&](QString &err) {
                QSqlQuery q(db);
                q.prepare(QStringLiteral(
                    "INSERT INTO Vendas (NUMVENDA, CODCLI, DATAVENDA, HORAVENDA, CODFUNC, VALOR,"
                    " FORMAPAGTO, PONTOS) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
                for (int k = start; k < end; ++k) {
                    const Purchase p = purchase(k, purchases, customers);
                    q.bindValue(0, p.number);
                    q.bindValue(1, p.customer);
                    q.bindValue(2, p.date);
                    // HORAVENDA is bound as a QTime built from the seconds after midnight.
                    q.bindValue(3, midnight.addSecs(p.secondOfDay));
                    q.bindValue(4, p.attendant);
                    q.bindValue(5, p.value);
                    q.bindValue(6, QString(p.payment));
                    q.bindValue(7, p.points);
                    if (!exec(q, err))
                        return false;
                }
                return true;
            },
            error, Db::NoLockLimit);
        // A retried batch would count twice, so balances are summed only once it is in.
        for (int k = start; ok && k < end; ++k) {
            const Purchase p = purchase(k, purchases, customers);
            // Each purchase's points are rounded to whole hundredths, so 1.5 points add 150.
            hundredths[size_t(p.customer - 1)] += std::llround(p.points * 100.0);
            lastDay[size_t(p.customer - 1)] = p.date; // dates ascend with k
        }
    }
    if (!ok)
        return false;
    // Inactive after six months without purchases, counted back from the last day.
    const QDate limit = PurchaseLastDay.addMonths(-6);
    return Db::transaction(
        db,
        [&](QString &err) {
            // Sets AI_VENDAS to the highest NUMVENDA inserted.
            if (!exec(db, QStringLiteral("SET GENERATOR AI_VENDAS TO %1").arg(purchases), err))
                return false;
            QSqlQuery q(db);
            q.prepare(QStringLiteral("UPDATE Clientes SET PONTOS = ?, PONTOSACUMULADOS = ?,"
                                     " ULTIMACOMPRA = ?, BLOQUEADO = ? WHERE CODCLIENTE = ?"));
            for (int i = 0; i < customers; ++i) {
                const double points = double(hundredths[size_t(i)]) / 100.0;
                const QDate d = lastDay[size_t(i)];
                q.bindValue(0, points);
                q.bindValue(1, points);
                // A customer with no purchases gets a NULL date of date type.
                q.bindValue(2, d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>()));
                q.bindValue(3,
                            d.isValid() && d > limit ? QStringLiteral("N") : QStringLiteral("S"));
                q.bindValue(4, i + 1);
                if (!exec(q, err))
                    return false;
            }
            return true;
        },
        error, Db::NoLockLimit);
}

namespace {
QString cachedName(const QString &cacheDir, int customers, const QString &purchases) {
    // The name carries the generator's version: change it when the data changes.
    return QStringLiteral("%1/lumivar-bench-v2-%2-%3.fdb")
        .arg(cacheDir)
        .arg(customers)
        .arg(purchases);
}

// The rewritten customers (and purchases deleted from a copied base) leave old record
// versions, and a copied file is read from disk the first time; a full read of both
// tables does both here, so that no measured statement pays for it.
void sweep() {
    // Two passes over both tables. The counts are not used.
    QSqlQuery q(connection().database());
    for (int pass = 0; pass < 2; ++pass)
        for (const char *table : {"Clientes", "Vendas"}) {
            q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
            q.next();
            // Releases the result set before q runs its next statement.
            q.finish();
        }
}

// Copies a cached base into the installation folder and opens it.
bool openCopy(const QString &cached, const QString &folder, QString *error) {
    const QString file = folder + QStringLiteral("/Database/Lumivar.fdb");
    qputenv("LUMIVAR_HOME", folder.toUtf8());
    QDir().mkpath(folder + QStringLiteral("/Database"));
    // The old file is removed first because QFile::copy does not overwrite an existing target.
    QFile::remove(file);
    if (!QFile::copy(cached, file)) {
        *error = QStringLiteral("cannot copy %1").arg(cached);
        return false;
    }
    // Gives the owner read and write on the copy, whatever mode the cached file had.
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    Db::Settings s;
    s.database = file;
    s.user = QStringLiteral("SYSDBA");
    // A base cached by an earlier version is brought up to date, as the program does
    // when it connects.
    return connection().open(s, error) && Installer::upgrade(connection().database(), error);
}

// A cached base with the same customers and another number of purchases: generating a
// million customers takes far longer than replacing the purchases.
QString sameCustomers(const QString &cacheDir, int customers) {
    // Without a cache folder there is no base to reuse, and the caller generates the customers.
    if (cacheDir.isEmpty())
        return {};
    const QFileInfo pattern(cachedName(cacheDir, customers, QStringLiteral("*")));
    const QStringList found =
        QDir(cacheDir).entryList({pattern.fileName()}, QDir::Files, QDir::Name);
    // pattern.dir() is cacheDir, so the result is a full path.
    return found.isEmpty() ? QString() : pattern.dir().filePath(found.first());
}
} // namespace

bool makeFilledInstallation(const QString &folder, int customers, int purchases, QString *error,
                            QString *note) {
    // Times the whole run. customersS is taken at the point where the customers are ready.
    QElapsedTimer t;
    t.start();
    const QString cacheDir = qEnvironmentVariable("LUMIVAR_BENCH_CACHE");
    const QString cached = cacheDir.isEmpty()
                               ? QString()
                               : cachedName(cacheDir, customers, QString::number(purchases));
    const QString file = folder + QStringLiteral("/Database/Lumivar.fdb");
    // An exact cache hit: copy it, open it, read both tables and stop.
    if (!cached.isEmpty() && QFileInfo::exists(cached)) {
        if (!openCopy(cached, folder, error))
            return false;
        sweep();
        if (note)
            *note = QStringLiteral("copied %1 in %2 s").arg(cached).arg(t.elapsed() / 1000.0);
        return true;
    }
    const QString base = sameCustomers(cacheDir, customers);
    double customersS = 0;
    // A base with the same customers is copied and its Vendas emptied. Its customers keep their
    // old balances until fillPurchases rewrites every code 1..customers.
    if (!base.isEmpty()) {
        if (!openCopy(base, folder, error) ||
            !Db::transaction(
                connection().database(),
                [](QString &err) {
                    return exec(connection().database(), QStringLiteral("DELETE FROM Vendas"), err);
                },
                error, Db::NoLockLimit))
            return false;
    } else {
        if (!makeInstallation(folder, error) ||
            !fillCustomers(connection().database(), customers, error))
            return false;
    }
    // Covers either the copy and delete or the generation of the customers.
    customersS = t.elapsed() / 1000.0;
    if (!fillPurchases(connection().database(), customers, purchases, error))
        return false;
    sweep();
    // Example: "generated 1000 customers in 2.5 s and 5000 purchases in 1.2 s".
    if (note)
        *note = (base.isEmpty()
                     ? QStringLiteral("generated %1 customers in %2 s and %3 purchases in %4 s")
                     : QStringLiteral("took the %1 customers of ") + base +
                           QStringLiteral(" in %2 s, generated %3 purchases in %4 s"))
                    .arg(customers)
                    .arg(customersS)
                    .arg(purchases)
                    .arg(t.elapsed() / 1000.0 - customersS);
    // Without a cache folder nothing is kept, and the connection stays open.
    if (cached.isEmpty())
        return true;
    // The embedded engine holds the file while connected: copy it closed.
    const Db::Settings s = connection().settings();
    connection().close();
    QDir().mkpath(cacheDir);
    // Copies to a .part name and renames it only when complete, so an interrupted copy never sits
    // under the name a later run takes as finished.
    const QString part = cached + QStringLiteral(".part");
    QFile::remove(part);
    if (QFile::copy(file, part) && QFile::rename(part, cached)) {
        if (note)
            *note += QStringLiteral("; kept in %1").arg(cached);
    } else if (note) {
        *note += QStringLiteral("; could not keep it in %1").arg(cacheDir);
    }
    // Failing to keep the cache only changes the note. The result depends only on reopening the
    // connection.
    return connection().open(s, error);
}

QVector<double> isqlElapsed(const QString &file, const QString &statements, QString *output) {
    QProcess p;
    // Runs quietly as SYSDBA on file. The statements go in through standard input, and closing
    // that input lets isql end after the last one.
    p.start(QStringLiteral("isql-fb"),
            {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), file});
    p.write((QStringLiteral("SET STATS ON;\n") + statements).toUtf8());
    p.closeWriteChannel();
    // Waits with no time limit.
    p.waitForFinished(-1);
    *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    QVector<double> times;
    static const QRegularExpression elapsed(QStringLiteral("Elapsed time\\s*=\\s*([0-9.]+)"));
    for (auto it = elapsed.globalMatch(*output); it.hasNext();)
        times << it.next().captured(1).toDouble() * 1000.0;
    return times;
}

} // namespace BenchGenerator
