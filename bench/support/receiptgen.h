#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Invented fiscal receipts in the public NFC-e layout (nfeProc), for the benchmark and the
// server's tests: one sale of one item, authorised.
namespace ReceiptGen {

// A CPF with its check digits made from nine digits.
QString cpf(int nineDigits);
// A 44-digit access key of an NFC-e of the issuer, number n, with its check digit.
QString key(const QString &cnpj, int n);
QByteArray receipt(const QString &key, const QString &cnpj, const QString &cpf,
                   const QDateTime &issued, double value);

} // namespace ReceiptGen
