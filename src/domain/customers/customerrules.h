#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

class DataSet;

// What "Gravar" of the customer record checks and writes, without the window.
namespace CustomerRules {

// The CPF box's text when nothing has been typed.
inline const QString CpfVazio = QStringLiteral("   .   .   -  ");
// The text of a masked CPF box (its display text) as the rules read it: every empty
// position a space.
QString cpfFromDisplay(const QString &displayText);
// The digits of a CPF text (positions 1-3, 5-7, 9-11, 13-14, spaces removed).
QString cpfDigitos(const QString &texto);

enum class CheckedField { Nenhum, Nome, CartaoAdicional, CPF, Nascimento };
struct CheckFailure {
    CheckedField failedField = CheckedField::Nenhum;
    QString mensagem;
    bool ok() const { return failedField == CheckedField::Nenhum; }
};

CheckFailure checkName(const QString &nome);
// adding: a new customer; otherwise the card may belong to ownCode (the
// customer being changed, as read when the change started).
CheckFailure checkAdditionalCard(QSqlDatabase db, const QString &cartao, bool adding,
                                 const QVariant &ownCode, QString *dbError = nullptr);
CheckFailure checkCpf(const QString &texto);
// Only a new customer is checked against the others.
CheckFailure checkCpfUnique(QSqlDatabase db, const QString &texto, bool adding,
                            QString *dbError = nullptr);
CheckFailure checkBirthDate(const QString &texto);

struct Valores {
    QString nome;
    QString cartaoAdicional;
    QString cpf; // as cpfFromDisplay gives it
    QString nascimento;
};
// Every check of "Gravar" in its order; the first failure.
CheckFailure checkBeforeSave(QSqlDatabase db, const Valores &v, bool adding,
                             const QVariant &ownCode, QString *dbError = nullptr);

// Writes the row being added or changed: the status flag from "Inativo", the e-mail
// consent as ticked, then the row itself (a new empty card number drawn from AI_CLIENTES).
bool saveCustomer(DataSet *clientes, bool inativo, bool aceitaEmail, QString *error);

} // namespace CustomerRules
