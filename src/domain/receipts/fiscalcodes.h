#pragma once

#include <QString>

// The check digits of the numbers on a fiscal receipt: the company's CNPJ and the
// receipt's 44-digit access key (both modulo 11).
namespace FiscalCodes {

// The digits of a text, whatever its punctuation ("12.345.678/0001-95" -> 14 digits).
QString digits(const QString &text);
// Fourteen digits with the right two check digits.
bool validCnpj(const QString &digits);
// Forty-four digits whose last is the check digit of the first 43.
bool validAccessKey(const QString &key);
// The check digit of the first 43 digits of a key (weights 2 to 9 from the right).
int accessKeyDigit(const QString &first43);

} // namespace FiscalCodes
