/*
 * Carries out the customer record's save checks and its write, apart from any window. Each check
 * returns an empty CheckFailure on success, or the field and the Portuguese message of the
 * problem. checkBeforeSave runs the checks in a fixed order (name, additional card, CPF digits,
 * CPF uniqueness, birth date) and keeps only the first failure, so no database lookup runs once an
 * earlier check has failed. Both lookups share one helper that reads the first matching customer
 * code and, if asked, its name. saveCustomer writes a DataSet row that is in insert or edit state.
 */
#include "domain/customers/customerrules.h"

#include "db/database.h"
#include "db/dataset.h"
#include "domain/customers/cpf.h"
#include "foundation/rotinasgerais.h"

#include <QSqlQuery>

namespace CustomerRules {

namespace {
CheckFailure falha(CheckedField c, const QString &m) {
    return CheckFailure{c, m};
}

// First customer code with the value in the column; invalid when none.
QVariant primeiroCom(QSqlDatabase db, const char *select, const QString &value, QString *nome,
                     QString *dbError) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QString::fromLatin1(select));
    q.addBindValue(value);
    // A failed query and a query with no matching row both return an invalid QVariant; dbError,
    // when given, is the only sign of the failure.
    if (!q.exec()) {
        if (dbError)
            *dbError = Db::message(q);
        return {};
    }
    if (!q.next())
        return {};
    // In both selects that use this helper, column 0 is CODCLIENTE and column 1 is CLIENTE.
    if (nome)
        *nome = q.value(1).toString();
    return q.value(0);
}
} // namespace

CheckFailure checkName(const QString &name) {
    if (name.trimmed().isEmpty())
        return falha(CheckedField::Name, QStringLiteral("Favor preencher o nome do cliente!"));
    return {};
}

CheckFailure checkAdditionalCard(QSqlDatabase db, const QString &cartao, bool adding,
                                 const QVariant &ownCode, QString *dbError) {
    if (cartao.isEmpty())
        return {};
    const QVariant found =
        primeiroCom(db, "SELECT CODCLIENTE, CLIENTE FROM Clientes WHERE CARTAOADICIONAL = ?",
                    cartao, nullptr, dbError);
    if (!found.isValid())
        return {};
    // A match is refused unless an existing customer is being changed and the match is that same
    // customer. For example, editing ownCode 42 with the card found on 42 passes, while the card
    // found on 57 fails. A null ownCode is always refused.
    if (adding || ownCode.isNull() || found.toLongLong() != ownCode.toLongLong())
        return falha(CheckedField::AdditionalCard,
                     QStringLiteral("O Cartão Adicional digitado já está cadastrado!"));
    return {};
}

CheckFailure checkCpf(const QString &digits) {
    if (digits.isEmpty())
        return {};
    // Fewer than 11 digits is called incomplete before any check-digit test; 11 or more go to
    // ValidaCPF.
    if (digits.size() < 11)
        return falha(CheckedField::Cpf, QStringLiteral("CPF incompleto!"));
    if (!CPF_CGC::ValidaCPF(digits))
        return falha(CheckedField::Cpf, QStringLiteral("CPF inválido!"));
    return {};
}

CheckFailure checkCpfUnique(QSqlDatabase db, const QString &digits, bool adding, QString *dbError) {
    // Only an addition is compared with the other customers; for an edit this returns success at
    // once.
    if (!adding || digits.isEmpty())
        return {};
    QString nome;
    // The search uses the CPF in the form Cpf::stored gives, so it is compared with the column as
    // written rather than with the typed digits.
    const QVariant found = primeiroCom(db, "SELECT CODCLIENTE, CLIENTE FROM Clientes WHERE CPF = ?",
                                       Cpf::stored(digits), &nome, dbError);
    if (!found.isValid())
        return {};
    return falha(CheckedField::Cpf,
                 QStringLiteral("O CPF digitado já está cadastrado em nome de:\n\n") + nome);
}

CheckFailure checkBirthDate(const QString &text) {
    if (text.trimmed().isEmpty() || RotinasGerais::DataValida(text))
        return {};
    return falha(CheckedField::BirthDate, QStringLiteral("Data de Nascimento inválida!"));
}

CheckFailure checkBeforeSave(QSqlDatabase db, const FieldValues &v, bool adding,
                             const QVariant &ownCode, QString *dbError) {
    CheckFailure f = checkName(v.name);
    if (f.ok())
        f = checkAdditionalCard(db, v.additionalCard, adding, ownCode, dbError);
    if (f.ok())
        f = checkCpf(v.cpfDigits);
    if (f.ok())
        f = checkCpfUnique(db, v.cpfDigits, adding, dbError);
    if (f.ok())
        f = checkBirthDate(v.birthDate);
    return f;
}

bool saveCustomer(DataSet *clientes, bool inactive, bool acceptsEmail, QString *error) {
    // A card number typed for a new customer that another customer holds is said in
    // words, not with the database's key message.
    const QVariant codigo = clientes->value(QStringLiteral("CODCLIENTE"));
    // Only an insert whose card number is already filled in is checked here. An empty number is
    // drawn when the row is posted, and an edit keeps its own key.
    if (clientes->state() == DataSet::Insert && !codigo.isNull()) {
        QSqlQuery q(clientes->database());
        q.prepare(QStringLiteral("SELECT 1 FROM Clientes WHERE CODCLIENTE = ?"));
        q.addBindValue(codigo);
        // If this query fails to run, the check is passed over and post() has the last word.
        if (q.exec() && q.next()) {
            if (error)
                *error =
                    QStringLiteral("O Nº Cartão %1 já está cadastrado!").arg(codigo.toString());
            return false;
        }
    }
    // The flags are always written as T or F just before posting, so they follow the ticked boxes
    // even when the row was read with S or N.
    clientes->setValue(QStringLiteral("BLOQUEADO"),
                       inactive ? QStringLiteral("T") : QStringLiteral("F"));
    clientes->setValue(QStringLiteral("RECEBEREMAIL"),
                       acceptsEmail ? QStringLiteral("T") : QStringLiteral("F"));
    if (clientes->post())
        return true;
    // The DataSet's own error text is handed back when the post fails.
    if (error)
        *error = clientes->lastError();
    return false;
}

} // namespace CustomerRules
