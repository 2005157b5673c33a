/*
 * Runs the customer-data and anonymise commands against the installation's database. The two
 * *Command functions parse Args, refuse bad command lines with code 2 through wrongCommand, and
 * hand plain values to customerData or anonymise. Each of those opens one connection through
 * Db::withConnection and does all its work inside the callback. There, results go into locals
 * captured by reference, and the callback returns false only for database failures, which the
 * caller reports with the collected error.
 */
#include "privacycommands.h"

#include "db/database.h"
#include "domain/privacy/anonymisation.h"
#include "domain/privacy/customerdata.h"

#include <QSqlQuery>

#include <iostream>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace AdminCommands {

namespace {

// Who ran the command on this machine, for the record of a report nobody signed in for.
QString operatorAccount() {
    // getpwuid can give null for an account without an entry; the numeric uid is used then.
    const passwd *account = getpwuid(getuid());
    return QStringLiteral("lumivar-admin, conta %1")
        .arg(account ? QString::fromLocal8Bit(account->pw_name) : QString::number(getuid()));
}

// A command line this command cannot run, said as the parser says its own refusals.
int wrongCommand(const QString &why, const QString &command, QTextStream &err) {
    err << "lumivar-admin: " << why << "\nVeja lumivar-admin " << command << " --help.\n";
    // Returns 2, the code for a command given wrongly.
    return 2;
}

std::optional<int> positive(const QString &text) {
    bool ok = false;
    const int v = text.toInt(&ok);
    // Only whole numbers above zero pass: "0", "-3" and "abc" all give nullopt.
    return ok && v > 0 ? std::optional<int>(v) : std::nullopt;
}

// A yes typed on the terminal; without a terminal nobody can answer.
bool confirmedOnTerminal(const QString &question, QTextStream &err) {
    err << question << " (s/N) " << Qt::flush;
    std::string line;
    // Reads one line from standard input; an empty or failed read gives an empty answer, and so a
    // no.
    std::getline(std::cin, line);
    const QString answer = QString::fromStdString(line).trimmed().toLower();
    // Case and surrounding spaces are ignored, so " Sim " confirms; anything else, an empty line
    // included, declines.
    return answer == QStringLiteral("s") || answer == QStringLiteral("sim");
}

bool userExists(QSqlDatabase db, const QString &user, QString &error) {
    QSqlQuery q(db);
    // False both when the user is missing and when the query fails; the caller tells them apart by
    // whether error was filled.
    return Db::exec(q, QStringLiteral("SELECT 1 FROM Users WHERE CODUSER = ?"), {user}, error) &&
           q.next();
}

} // namespace

int customerData(int card, QTextStream &out, QTextStream &err) {
    QString error;
    CustomerData::Outcome outcome = CustomerData::Outcome::Failed;
    CustomerData::Sheet sheet;
    // The callback always returns true, so the result is read from outcome, which stays Failed if
    // the connection never opened.
    Db::withConnection(Db::fromInstallation(), &error, [&](QSqlDatabase db) {
        // Without a signed-in user, the account that ran it.
        outcome = CustomerData::report(db, card, {}, sheet, &error, operatorAccount());
        return true;
    });
    switch (outcome) {
    case CustomerData::Outcome::Done:
        out << CustomerData::text(sheet);
        return 0;
    case CustomerData::Outcome::UnknownCard:
        err << "O cliente de Nº Cartão " << card << " não está cadastrado.\n";
        return 1;
    case CustomerData::Outcome::Failed:
        break;
    }
    err << "Não foi possível ler os dados do cliente: " << error << "\n";
    return 1;
}

int anonymise(const AnonymiseRequest &r, QTextStream &out, QTextStream &err) {
    // Checked before connecting: without --yes and without a terminal, no question could be
    // answered.
    if (!r.confirmed && !isatty(STDIN_FILENO)) {
        err << "Sem terminal para confirmar: repita com --yes para anonimizar sem pergunta.\n";
        return 2;
    }
    QString error;
    int code = 1;
    const bool connected = Db::withConnection(Db::fromInstallation(), &error, [&](QSqlDatabase db) {
        if (!userExists(db, r.user, error)) {
            // An empty error means the query ran and found no such user, a command given wrongly,
            // so code 2.
            if (error.isEmpty()) {
                err << "O usuário \"" << r.user << "\" não está cadastrado.\n";
                code = 2;
                return true;
            }
            return false;
        }
        if (r.card) {
            CustomerData::Sheet sheet;
            const CustomerData::Outcome found = CustomerData::read(db, *r.card, sheet, &error);
            if (found == CustomerData::Outcome::UnknownCard) {
                err << "O cliente de Nº Cartão " << *r.card << " não está cadastrado.\n";
                // Returns true with code still 1: an unknown card is a result, not a database
                // failure.
                return true;
            }
            if (found == CustomerData::Outcome::Failed)
                return false;
            if (!r.confirmed &&
                !confirmedOnTerminal(Anonymisation::confirmation(*r.card, sheet.name), err)) {
                err << "Nada foi alterado.\n";
                return true;
            }
            if (Anonymisation::anonymise(db, *r.card, r.user, &error) !=
                Anonymisation::Outcome::Done)
                return false;
            out << "Cliente de Nº Cartão " << *r.card << " anonimizado.\n";
            code = 0;
            return true;
        }
        // Without a card, inactiveYears holds a value, as anonymiseCommand makes sure.
        QList<int> cards;
        if (!Anonymisation::inactiveFor(db, *r.inactiveYears, cards, &error))
            return false;
        if (cards.isEmpty()) {
            out << "Nenhum cliente sem compras há " << *r.inactiveYears << " ano(s).\n";
            code = 0;
            return true;
        }
        if (!r.confirmed &&
            !confirmedOnTerminal(
                Anonymisation::confirmationMany(int(cards.size()), *r.inactiveYears), err)) {
            err << "Nada foi alterado.\n";
            return true;
        }
        if (!Anonymisation::anonymiseAll(db, cards, r.user, &error))
            return false;
        out << cards.size() << " cliente(s) anonimizado(s).\n";
        code = 0;
        return true;
    });
    // A false result from withConnection reports the collected error with code 1.
    if (!connected) {
        err << "Não foi possível anonimizar: " << error << "\n";
        return 1;
    }
    return code;
}

int customerDataCommand(const Args &args, QTextStream &out, QTextStream &err) {
    const std::optional<int> card = positive(args.arguments.value(0));
    if (!card)
        return wrongCommand(QStringLiteral("CARTÃO deve ser um número de cartão"),
                            QStringLiteral("customer-data"), err);
    return customerData(*card, out, err);
}

int anonymiseCommand(const Args &args, QTextStream &out, QTextStream &err) {
    AnonymiseRequest r;
    r.confirmed = args.isSet(QStringLiteral("yes"));
    r.user = args.value(QStringLiteral("user"));
    const QString name = QStringLiteral("anonymise");
    // The assignment inside the condition stores the parsed card; a first argument that is not a
    // positive number is refused.
    if (!args.arguments.isEmpty() && !(r.card = positive(args.arguments.first())))
        return wrongCommand(QStringLiteral("CARTÃO deve ser um número de cartão"), name, err);
    if (args.isSet(QStringLiteral("inactive-years")) &&
        !(r.inactiveYears = positive(args.value(QStringLiteral("inactive-years")))))
        return wrongCommand(QStringLiteral("--inactive-years pede um número de anos"), name, err);
    // One customer or the inactive ones, and always who does it.
    if (r.card.has_value() == r.inactiveYears.has_value())
        return wrongCommand(QStringLiteral("informe um CARTÃO ou --inactive-years, um dos dois"),
                            name, err);
    if (r.user.isEmpty())
        return wrongCommand(QStringLiteral("informe com --user o usuário que anonimiza"), name,
                            err);
    return anonymise(r, out, err);
}

} // namespace AdminCommands
