#pragma once

#include <QString>

// The CPF (Brazilian taxpayer number) check digits.
namespace CPF_CGC {
// True when the eleven digits carry the right check digits (modulo 11 rule). Eleven
// equal digits are accepted: the rule itself is the only check.
bool ValidaCPF(const QString &digits);
} // namespace CPF_CGC

// A CPF as its digits and as the customers' column holds it.
namespace Cpf {
// The digits of a CPF text, in order: dots, dash, blanks and the rest left out.
QString digits(const QString &text);
// The stored form "999.999.999-99" of up to eleven digits, a space for each one missing
// (no digits at all give the form an empty box left behind).
QString stored(const QString &digits);
} // namespace Cpf
