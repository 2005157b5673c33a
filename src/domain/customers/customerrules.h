#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

class DataSet;

// What "Gravar" of the customer record checks and writes, without the window.
namespace CustomerRules {

enum class CheckedField { None, Name, AdditionalCard, Cpf, BirthDate };
struct CheckFailure {
    CheckedField failedField = CheckedField::None;
    QString message;
    bool ok() const { return failedField == CheckedField::None; }
};

CheckFailure checkName(const QString &name);
// adding: a new customer; otherwise the card may belong to ownCode (the
// customer being changed, as read when the change started).
CheckFailure checkAdditionalCard(QSqlDatabase db, const QString &cartao, bool adding,
                                 const QVariant &ownCode, QString *dbError = nullptr);
// The CPF's digits as typed (none: no CPF); eleven that carry their check digits pass.
CheckFailure checkCpf(const QString &digits);
// Only a new customer is checked against the others, by the CPF as stored.
CheckFailure checkCpfUnique(QSqlDatabase db, const QString &digits, bool adding,
                            QString *dbError = nullptr);
// Day and month as the record's box holds them (dd/mm/...), checked by DataValida: the
// year is not asked for.
CheckFailure checkBirthDate(const QString &text);

struct FieldValues {
    QString name;
    QString additionalCard;
    QString cpfDigits;
    QString birthDate;
};
// Every check of "Gravar" in its order; the first failure.
CheckFailure checkBeforeSave(QSqlDatabase db, const FieldValues &v, bool adding,
                             const QVariant &ownCode, QString *dbError = nullptr);

// Writes the row being added or changed: the status flag from "Inativo", the e-mail
// consent as ticked, then the row itself (a new empty card number drawn from AI_CLIENTES).
bool saveCustomer(DataSet *clientes, bool inactive, bool acceptsEmail, QString *error);

} // namespace CustomerRules
