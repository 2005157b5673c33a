/*
 * Checks a CPF's two modulo-11 check digits and turns CPF text into bare digits or the punctuated
 * stored form.
 */
#include "domain/customers/cpf.h"

namespace CPF_CGC {

bool ValidaCPF(const QString &digits) {
    if (digits.size() != 11)
        return false;
    int d[11];
    for (int i = 0; i < 11; ++i) {
        // isDigit also accepts non-ASCII digits, so the bound keeps only '0' to '9'.
        if (!digits.at(i).isDigit() || digits.at(i).unicode() > '9')
            return false;
        d[i] = digits.at(i).unicode() - '0';
    }
    auto checkDigit = [](int sum) {
        // A remainder of 0 or 1 gives 11 or 10, and both become 0.
        const int c = 11 - (sum % 11);
        return c >= 10 ? 0 : c;
    };
    int s1 = 0;
    for (int i = 0; i < 9; ++i)
        s1 += (10 - i) * d[i];
    const int c1 = checkDigit(s1);
    int s2 = 0;
    for (int i = 0; i < 9; ++i)
        s2 += (11 - i) * d[i];
    s2 += 2 * c1;
    const int c2 = checkDigit(s2);
    return c1 == d[9] && c2 == d[10];
}

} // namespace CPF_CGC

namespace Cpf {

QString digits(const QString &text) {
    QString d;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            d += c;
    return d;
}

QString stored(const QString &digits) {
    // Padding to eleven characters lets every mid() find its piece, so "123" gives "123.   .   -
    // ".
    const QString d = digits.left(11).leftJustified(11, u' ');
    return d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
}

} // namespace Cpf
