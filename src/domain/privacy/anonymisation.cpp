/*
 * Erases the personal data of one customer, or of a list of long-inactive customers, while keeping
 * the Clientes row and its card number. anonymise first checks the card in its own query, so an
 * unknown card gives UnknownCard without opening a transaction, and then runs erase inside
 * Db::transaction. inactiveFor picks the cards for the batch, and anonymiseAll runs erase for each
 * of them in a single transaction, so one failing card fails the whole batch. erase writes its
 * Privacidade row through PrivacyLog::record inside the same transaction as the changes.
 */
#include "domain/privacy/anonymisation.h"

#include "db/database.h"
#include "domain/privacy/privacylog.h"
#include "foundation/formats.h"

#include <QSqlQuery>

namespace Anonymisation {

namespace {

// The card of a customer who is there, before anything is changed.
bool exists(QSqlDatabase db, int card, bool &found, QString &error) {
    QSqlQuery q(db);
    // A query failure returns false with error set; found means something only when this returns
    // true.
    if (!Db::exec(q, QStringLiteral("SELECT 1 FROM Clientes WHERE CODCLIENTE = ?"), {card}, error))
        return false;
    // A row for the card means the customer exists; no row sets found to false.
    found = q.next();
    return true;
}

// Everything of one customer, inside the caller's transaction.
bool erase(QSqlDatabase db, int card, const QString &codUser, QString &error) {
    int changed = 0;
    if (!Db::exec(db,
                  QStringLiteral(
                      "UPDATE Clientes SET CLIENTE = ?, SEXO = NULL, CODESTCIVIL = NULL,"
                      " ENDERECO = NULL, NUMERO = NULL, COMPLEMENTO = NULL, REFERENCIA = NULL,"
                      " BAIRRO = NULL, CIDADE = NULL, UF = NULL, CEP = NULL, TELRES = NULL,"
                      " TELCOM = NULL, TELCELULAR = NULL, CPF = NULL, IDENTIDADE = NULL,"
                      " NASCIMENTO = NULL, INFORMACOESADICIONAIS = NULL, CARTAOADICIONAL = NULL,"
                      " EMAIL = NULL, CODTIME = NULL, CODPROFISSAO = NULL, CODFAIXA = NULL,"
                      " RECEBEREMAIL = 'F', BLOQUEADO = 'T' WHERE CODCLIENTE = ?"),
                  {NomeAnonimizado, card}, error, &changed))
        return false;
    // Checked again inside the transaction: if the row is gone by the time the update runs,
    // nothing changed, so the erase fails and no log row is written for that card.
    if (changed == 0) {
        error = QStringLiteral("O cliente de Nº Cartão %1 não está cadastrado.").arg(card);
        return false;
    }
    // The ranking's and birthday list's work tables hold copies of name and address.
    for (const char *table : {"Aniversariantes", "Tab006a", "Tab006b", "TrabAniversariantes",
                              "TrabRankingTM", "TrabRankingPontos"})
        if (!Db::exec(
                db, QStringLiteral("DELETE FROM %1 WHERE CODCLIENTE = ?").arg(QLatin1String(table)),
                {card}, error))
            return false;
    // The log row carries the card and no detail, and it is the last step, so it is written only
    // after the update and every delete succeeded.
    return PrivacyLog::record(db, codUser, PrivacyLog::Anonimizacao, card, {}, error);
}

} // namespace

Outcome anonymise(QSqlDatabase db, int card, const QString &codUser, QString *error) {
    QString err;
    bool found = false;
    if (!exists(db, card, found, err)) {
        if (error)
            *error = err;
        return Outcome::Failed;
    }
    // An unknown card is not a failure, so error is left untouched.
    if (!found)
        return Outcome::UnknownCard;
    if (!Db::transaction(
            db, [&](QString &e) { return erase(db, card, codUser, e); }, error))
        return Outcome::Failed;
    qCInfo(lcPrivacy) << "one customer anonymised";
    return Outcome::Done;
}

bool inactiveFor(QSqlDatabase db, int years, QList<int> &cards, QString *error) {
    // Cleared first so that a failed query leaves the list empty instead of holding a previous
    // result.
    cards.clear();
    // For years = 3 the cutoff is today moved back 36 months; a customer qualifies only with no
    // sale in Vendas or VendasProd on or after that day.
    const QDate since = Formats::moveMonths(QDate::currentDate(), -12 * years);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString err;
    // IS DISTINCT FROM skips customers already anonymised but still takes those whose name is
    // NULL; DATACADASTRO > nullDate drops unknown registration dates, and DATACADASTRO < cutoff
    // drops customers registered within the period.
    const bool ok = Db::exec(
        q,
        QStringLiteral("SELECT c.CODCLIENTE FROM Clientes c WHERE c.CLIENTE IS DISTINCT FROM ?"
                       " AND NOT EXISTS (SELECT 1 FROM Vendas v WHERE v.CODCLI = c.CODCLIENTE AND"
                       " v.DATAVENDA >= ?) AND NOT EXISTS (SELECT 1 FROM VendasProd p WHERE"
                       " p.CODCLI = c.CODCLIENTE AND p.DATAVENDA >= ?) AND c.DATACADASTRO > ? AND"
                       " c.DATACADASTRO < ? AND (c.ULTIMACOMPRA IS NULL OR c.ULTIMACOMPRA < ?)"
                       " ORDER BY c.CODCLIENTE"),
        {NomeAnonimizado, since, since, Formats::nullDate(), since, since}, err);
    if (!ok) {
        if (error)
            *error = err;
        return false;
    }
    while (q.next())
        cards << q.value(0).toInt();
    return true;
}

bool anonymiseAll(QSqlDatabase db, const QList<int> &cards, const QString &codUser,
                  QString *error) {
    const bool ok = Db::transaction(
        db,
        [&](QString &e) {
            // The first failing card stops the loop, and the transaction fails with that card's
            // message in e; an empty list succeeds at once.
            for (int card : cards)
                if (!erase(db, card, codUser, e))
                    return false;
            return true;
        },
        error, Db::NoLockLimit);
    if (ok)
        qCInfo(lcPrivacy) << "customers anonymised:" << cards.size();
    return ok;
}

QString confirmation(int card, const QString &name) {
    return QStringLiteral("Anonimizar o cliente %1 (cartão %2)?\n\nNome, documentos, endereço, "
                          "telefones e e-mail serão apagados; o cartão, os saldos e o histórico "
                          "de compras e resgates ficam. Esta operação não pode ser desfeita.")
        .arg(name)
        .arg(card);
}

QString confirmationMany(int count, int years) {
    return QStringLiteral("%1 cliente(s) sem compras há %2 ano(s) serão anonimizados: nome, "
                          "documentos, endereço, telefones e e-mail apagados. Esta operação não "
                          "pode ser desfeita. Continuar?")
        .arg(count)
        .arg(years);
}

} // namespace Anonymisation
