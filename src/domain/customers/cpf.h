#pragma once

#include <QString>

// The CPF (Brazilian taxpayer number) check digits.
namespace CPF_CGC {
// True when the eleven digits carry the right check digits (modulo 11 rule). Eleven
// equal digits are accepted: the rule itself is the only check.
bool ValidaCPF(const QString &digits);
} // namespace CPF_CGC
