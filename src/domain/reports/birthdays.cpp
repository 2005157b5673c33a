/*
 * Fills the TrabAniversariantes work table with one month's birthdays and defines the list and
 * labels printed from it. selectMonth empties and refills the table from Clientes in one
 * transaction, so later reads see only the chosen month. The list report reads the table again
 * through SelectRelatorio, adding each customer's e-mail. customersReadable only tries a one-row
 * read.
 */
#include "domain/reports/birthdays.h"

#include "db/database.h"
#include "report/catalogue.h"
#include "report/labels.h"
#include "report/listreport.h"

#include <QSqlQuery>

namespace Birthdays {

const QStringList &monthNames() {
    // Built once on the first call; index 0 is January, so month m is at index m - 1.
    static const QStringList m{
        QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
        QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
        QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
        QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
    return m;
}

bool selectMonth(QSqlDatabase db, int mes, QString *error) {
    return Db::transaction(
        db,
        [&](QString &err) {
            QSqlQuery q(db);
            // Done in the same transaction as the insert, so an earlier selection never mixes with
            // the new month.
            if (!q.exec(QStringLiteral("DELETE FROM TrabAniversariantes"))) {
                err = Db::message(q);
                return false;
            }
            // SIMILAR TO keeps parts such as "3 " or "x3" out, which a plain comparison
            // (blank-padded) or a cast would let through or fail on.
            q.prepare(QStringLiteral(
                "INSERT INTO TrabAniversariantes (CODCLIENTE, CLIENTE, DIA, DATAANIV, ENDERECO,"
                " BAIRRO, CIDADE, UF, CEP, TELRES, TELCOM, TELCELULAR)"
                " SELECT CODCLIENTE, CLIENTE,"
                " CASE WHEN SUBSTRING(NASCIMENTO FROM 1 FOR 2) = '' THEN 0"
                " ELSE CAST(SUBSTRING(NASCIMENTO FROM 1 FOR 2) AS SMALLINT) END,"
                " NASCIMENTO,"
                " SUBSTRING(COALESCE(ENDERECO, '') || ', ' || COALESCE(NUMERO, '') || ', ' ||"
                " COALESCE(COMPLEMENTO, '') FROM 1 FOR 60),"
                " BAIRRO, CIDADE, UF, CEP, TELRES, TELCOM, TELCELULAR FROM Clientes"
                " WHERE SUBSTRING(NASCIMENTO FROM 4 FOR 2) SIMILAR TO '[0-9]{1,2}'"
                " AND SUBSTRING(NASCIMENTO FROM 4 FOR 2) IN (?, ?)"
                " AND (SUBSTRING(NASCIMENTO FROM 1 FOR 2) = ''"
                " OR SUBSTRING(NASCIMENTO FROM 1 FOR 2) SIMILAR TO '[0-9]{1,2}')"));
            // The month may be written with or without a leading zero. For mes 3 the binds are
            // "03" and "3"; for 11 both are "11".
            q.addBindValue(QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')));
            q.addBindValue(QString::number(mes));
            if (!q.exec()) {
                err = Db::message(q);
                return false;
            }
            return true;
        },
        error, Db::NoLockLimit);
}

bool customersReadable(QSqlDatabase db) {
    QString error;
    // The error text is dropped, since only success matters; FIRST 1 keeps the read to one row.
    return Db::exec(db, QStringLiteral("SELECT FIRST 1 CODCLIENTE FROM Clientes"), {}, error);
}

} // namespace Birthdays

// mes is the month's name as shown in the title, such as "Março".
Report::Definition BirthdaysList::reportDefinition(const QString &mes) {
    using Report::Align;
    Report::Definition d = Report::catalogueDefinition(
        QStringLiteral("TFormQRAniv"), QStringLiteral("Aniversariantes do mês de ") + mes);
    Report::addColumns(
        d, {{QStringLiteral("Nº Cartão"), QStringLiteral("CODCLIENTE"), 0, 18},
            {QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), 20, 80},
            {QStringLiteral("Tel. Residencial"), QStringLiteral("TELRES"), 102, 28},
            {QStringLiteral("Tel. Comercial"), QStringLiteral("TELCOM"), 132, 28},
            {QStringLiteral("Tel. Celular"), QStringLiteral("TELCELULAR"), 162, 28},
            {QStringLiteral("E-mail"), QStringLiteral("EMAIL"), 192, 60},
            {QStringLiteral("Data Nasc."), QStringLiteral("DATAANIV"), 254, 23, Align::Right}});
    Report::addSummaryLine(d, QStringLiteral("Total de aniversariantes listados:"),
                           {QStringLiteral("Arial"), 10, false, false}, true);
    return d;
}

Report::Layout BirthdaysLabels::layout(const Report::DataSource &selecao) {
    // Birthday labels use the Birthday variant, whereas the customer labels use the default one.
    return Labels::layOut(selecao, Labels::Variant::Birthday);
}
