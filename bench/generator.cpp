/*
 * Builds the same invented customer data on every run and loads it into a database. customer(i)
 * derives every field from i alone, through the name and street tables and cpfFor, so a given i
 * always yields the same record. fillCustomers reuses one prepared insert for customers 0..count-1
 * inside Db::transaction. makeInstallation creates the main database in a folder and then connects
 * DM to it.
 */
#include "generator.h"

#include "app/dm.h"
#include "data/database.h"
#include "data/installer.h"
#include "security/passwords.h"

#include <QDir>
#include <QSqlQuery>

namespace BenchGenerator {

namespace {
// Indexed by i%24, (i/24)%16 and (i/384)%16 in customer, so the three-part combination repeats
// every 24*16*16 = 6144 customers; the trailing number keeps every name distinct anyway.
const char *first[] = {"ANA",      "BRUNO",  "CARLA",   "DANIEL", "EDUARDA", "FABIO",
                       "GABRIELA", "HEITOR", "ISABEL",  "JOAO",   "KARINA",  "LUCAS",
                       "MARIA",    "MARCOS", "NATALIA", "OTAVIO", "PAULA",   "RAFAEL",
                       "SILVIA",   "TIAGO",  "URSULA",  "VITOR",  "WANDA",   "YURI"};
const char *last[] = {"ALMEIDA", "BARBOSA", "CARDOSO", "DIAS",     "FERREIRA", "GOMES",
                      "LIMA",    "MARTINS", "NUNES",   "OLIVEIRA", "PEREIRA",  "RIBEIRO",
                      "SANTOS",  "SILVA",   "SOUZA",   "TEIXEIRA"};
const char *streets[] = {"RUA DAS FLORES",     "AVENIDA BRASIL",       "RUA SAO JOSE",
                         "TRAVESSA DO SOL",    "RUA DOS ANDRADAS",     "PRACA DA MATRIZ",
                         "RUA XV DE NOVEMBRO", "AVENIDA DAS PALMEIRAS"};

QString cpfFor(int i) {
    int d[11];
    // Nine-digit base between 100000000 and 999999998; the factor 7919 scatters neighbouring i
    // over the range instead of giving consecutive numbers.
    qint64 base = 100000000 + qint64(i) * 7919 % 899999999;
    for (int k = 8; k >= 0; --k) {
        d[k] = int(base % 10);
        base /= 10;
    }
    // Check digit from a weighted sum: 11 minus the remainder, with 10 or 11 becoming 0.
    auto check = [](int sum) {
        const int c = 11 - sum % 11;
        return c >= 10 ? 0 : c;
    };
    // Worked case, i = 0: digits 1,0,0,0,0,0,0,0,0 give s = 10, so d[9] = 11 - 10 = 1; the second
    // pass gives 11 + 2 = 13, remainder 2, so d[10] = 9, and the result is 100.000.000-19.
    int s = 0;
    for (int k = 0; k < 9; ++k)
        s += (10 - k) * d[k];
    d[9] = check(s);
    s = 0;
    for (int k = 0; k < 10; ++k)
        s += (11 - k) * d[k];
    d[10] = check(s);
    QString t;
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

Customer customer(int i) {
    Customer c;
    c.code = i + 1;
    // Only every third customer has a card, e.g. i = 3 gives AD00000003; the others get an empty
    // string, which fillCustomers stores as NULL.
    c.card = i % 3 == 0 ? QStringLiteral("AD%1").arg(i, 8, 10, QLatin1Char('0')) : QString();
    c.name = QStringLiteral("%1 %2 %3 %4")
                 .arg(QLatin1String(first[i % 24]), QLatin1String(last[(i / 24) % 16]),
                      QLatin1String(last[(i / 384) % 16]))
                 .arg(i);
    c.cpf = cpfFor(i);
    // Home phone for even i, business phone for every fifth i, always a mobile; i = 12345 gives
    // 3001-2345 and 90001-2345. The widths are minimums, so larger i just give longer numbers.
    c.telRes = i % 2 == 0 ? QStringLiteral("3%1-%2")
                                .arg(i / 10000, 3, 10, QLatin1Char('0'))
                                .arg(i % 10000, 4, 10, QLatin1Char('0'))
                          : QString();
    c.telCom = i % 5 == 0 ? QStringLiteral("4%1-%2")
                                .arg(i / 10000, 3, 10, QLatin1Char('0'))
                                .arg(i % 10000, 4, 10, QLatin1Char('0'))
                          : QString();
    c.telCel = QStringLiteral("9%1-%2")
                   .arg(i / 10000, 4, 10, QLatin1Char('0'))
                   .arg(i % 10000, 4, 10, QLatin1Char('0'));
    c.street = QStringLiteral("%1 %2").arg(QLatin1String(streets[i % 8])).arg(i % 500);
    c.number = QString::number(1 + i % 2000);
    c.district = QStringLiteral("BAIRRO %1").arg(i % 60);
    // Every tenth customer, starting with i = 0, is blocked.
    c.inactive = i % 10 == 0;
    return c;
}

bool fillCustomers(QSqlDatabase db, int count, QString *error) {
    return Db::transaction(
        db,
        [&](QString &err) {
            QSqlQuery q(db);
            // Fifteen placeholders, bound below in the same order; city, state and the e-mail flag
            // are fixed in the statement.
            q.prepare(QStringLiteral(
                "INSERT INTO Clientes (CODCLIENTE, CARTAOADICIONAL, CLIENTE, CPF, TELRES, TELCOM,"
                " TELCELULAR, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, BLOQUEADO, PONTOS,"
                " PONTOSACUMULADOS, DATACADASTRO, EMAIL, RECEBEREMAIL)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'VILA SERENA', 'SP', ?, ?, ?, ?, ?, 'T')"));
            const QDate base(2020, 1, 1);
            for (int i = 0; i < count; ++i) {
                const Customer c = customer(i);
                // Empty optional fields go in as SQL NULL rather than empty text.
                const auto orNull = [](const QString &s) {
                    return s.isEmpty() ? QVariant() : QVariant(s);
                };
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
                // Points cycle through 0..249.75 and accumulated points through 0..1499.5, and
                // registration dates spread over 1500 days from the start of 2020.
                q.addBindValue(double(i % 1000) / 4.0);
                q.addBindValue(double(i % 3000) / 2.0);
                q.addBindValue(base.addDays(i % 1500));
                q.addBindValue(QStringLiteral("cliente%1@exemplo.com.br").arg(i));
                // The first failing insert ends the loop with the driver's message in err; earlier
                // rows are not reported separately.
                if (!q.exec()) {
                    err = Db::message(q.lastError());
                    return false;
                }
            }
            return true;
        },
        error);
}

bool makeInstallation(const QString &folder, QString *error) {
    // Set first, so code that later reads LUMIVAR_HOME in this process finds the new installation.
    qputenv("LUMIVAR_HOME", folder.toUtf8());
    QDir().mkpath(folder + QStringLiteral("/Database"));
    Db::Settings s;
    s.database = folder + QStringLiteral("/Database/Lumivar.fdb");
    s.user = QStringLiteral("SYSDBA");
    Installer::FirstUser u;
    u.passwordHash = Passwords::hash(QStringLiteral("1234"));
    if (!Installer::createMainDatabase(s, u, error))
        return false;
    // Connects only after the database has been created with its first user.
    return DM().conecta(s, error);
}

} // namespace BenchGenerator
