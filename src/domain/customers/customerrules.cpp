#include "domain/customers/customerrules.h"

#include "db/database.h"
#include "db/dataset.h"
#include "domain/customers/cpf.h"
#include "foundation/rotinasgerais.h"

#include <QSqlQuery>

namespace CustomerRules {

QString cpfFromDisplay(const QString &displayText) {
    QString t = displayText;
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    return t;
}

QString cpfDigitos(const QString &texto) {
    const QString t = texto.leftJustified(14, QLatin1Char(' '));
    const QString parts = t.mid(0, 3) + t.mid(4, 3) + t.mid(8, 3) + t.mid(12, 2);
    return RotinasGerais::RemoveCaractere(parts, QLatin1Char(' '));
}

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
    if (!q.exec()) {
        if (dbError)
            *dbError = Db::message(q);
        return {};
    }
    if (!q.next())
        return {};
    if (nome)
        *nome = q.value(1).toString();
    return q.value(0);
}
} // namespace

CheckFailure checkName(const QString &nome) {
    if (nome.trimmed().isEmpty())
        return falha(CheckedField::Nome, QStringLiteral("Favor preencher o nome do cliente!"));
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
    if (adding || ownCode.isNull() || found.toLongLong() != ownCode.toLongLong())
        return falha(CheckedField::CartaoAdicional,
                     QStringLiteral("O Cartão Adicional digitado já está cadastrado!"));
    return {};
}

CheckFailure checkCpf(const QString &texto) {
    if (texto.isEmpty() || texto == CpfVazio)
        return {};
    const QString digitos = cpfDigitos(texto);
    if (digitos.size() < 11)
        return falha(CheckedField::CPF, QStringLiteral("CPF incompleto!"));
    if (!CPF_CGC::ValidaCPF(digitos))
        return falha(CheckedField::CPF, QStringLiteral("CPF inválido!"));
    return {};
}

CheckFailure checkCpfUnique(QSqlDatabase db, const QString &texto, bool adding, QString *dbError) {
    if (!adding || texto.isEmpty() || texto == CpfVazio)
        return {};
    QString nome;
    const QVariant found = primeiroCom(db, "SELECT CODCLIENTE, CLIENTE FROM Clientes WHERE CPF = ?",
                                       texto, &nome, dbError);
    if (!found.isValid())
        return {};
    return falha(CheckedField::CPF,
                 QStringLiteral("O CPF digitado já está cadastrado em nome de:\n\n") + nome);
}

CheckFailure checkBirthDate(const QString &texto) {
    if (texto.trimmed().isEmpty() || RotinasGerais::DataValida(texto))
        return {};
    return falha(CheckedField::Nascimento, QStringLiteral("Data de Nascimento inválida!"));
}

CheckFailure checkBeforeSave(QSqlDatabase db, const Valores &v, bool adding,
                             const QVariant &ownCode, QString *dbError) {
    CheckFailure f = checkName(v.nome);
    if (f.ok())
        f = checkAdditionalCard(db, v.cartaoAdicional, adding, ownCode, dbError);
    if (f.ok())
        f = checkCpf(v.cpf);
    if (f.ok())
        f = checkCpfUnique(db, v.cpf, adding, dbError);
    if (f.ok())
        f = checkBirthDate(v.nascimento);
    return f;
}

bool saveCustomer(DataSet *clientes, bool inativo, bool aceitaEmail, QString *error) {
    // A card number typed for a new customer that another customer holds is said in
    // words, not with the database's key message.
    const QVariant codigo = clientes->value(QStringLiteral("CODCLIENTE"));
    if (clientes->state() == DataSet::Insert && !codigo.isNull()) {
        QSqlQuery q(clientes->database());
        q.prepare(QStringLiteral("SELECT 1 FROM Clientes WHERE CODCLIENTE = ?"));
        q.addBindValue(codigo);
        if (q.exec() && q.next()) {
            if (error)
                *error =
                    QStringLiteral("O Nº Cartão %1 já está cadastrado!").arg(codigo.toString());
            return false;
        }
    }
    clientes->setValue(QStringLiteral("BLOQUEADO"),
                       inativo ? QStringLiteral("T") : QStringLiteral("F"));
    clientes->setValue(QStringLiteral("RECEBEREMAIL"),
                       aceitaEmail ? QStringLiteral("T") : QStringLiteral("F"));
    if (clientes->post())
        return true;
    if (error)
        *error = clientes->lastError();
    return false;
}

} // namespace CustomerRules
