/*
 * Computes and checks the modulo-11 check digits of CNPJ numbers and 44-digit access keys, and
 * pulls the digits out of punctuated text. Both checks use one weighted digit sum and one rule
 * that turns its remainder into a digit.
 */
#include "domain/receipts/fiscalcodes.h"

namespace FiscalCodes {

namespace {
// Only ASCII 0 to 9 pass, and an empty string passes too, so callers check the length first.
bool allDigits(const QString &s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}
// Sum of the digits weighted 2, 3, ... maxWeight from the right, starting again at 2.
int weightedSum(QStringView d, int maxWeight) {
    int sum = 0, w = 2;
    for (qsizetype i = d.size() - 1; i >= 0; --i) {
        sum += (d[i].unicode() - '0') * w;
        w = w == maxWeight ? 2 : w + 1;
    }
    return sum;
}
// Remainders 0 and 1 give 0, and any other gives 11 minus the remainder: a sum of 102 leaves 3, so
// the digit is 8.
int mod11Digit(int sum) {
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}
} // namespace

QString digits(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}

bool validCnpj(const QString &d) {
    if (d.size() != 14 || !allDigits(d))
        return false;
    const int d1 = mod11Digit(weightedSum(QStringView(d).left(12), 9));
    const int d2 = mod11Digit(weightedSum(QStringView(d).left(13), 9));
    return d1 == d[12].unicode() - '0' && d2 == d[13].unicode() - '0';
}

int accessKeyDigit(const QString &first43) {
    return mod11Digit(weightedSum(QStringView(first43).left(43), 9));
}

bool validAccessKey(const QString &key) {
    return key.size() == 44 && allDigits(key) && accessKeyDigit(key) == key[43].unicode() - '0';
}

} // namespace FiscalCodes
