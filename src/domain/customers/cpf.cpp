#include "domain/customers/cpf.h"

namespace CPF_CGC {

bool ValidaCPF(const QString &digits) {
    if (digits.size() != 11)
        return false;
    int d[11];
    for (int i = 0; i < 11; ++i) {
        if (!digits.at(i).isDigit() || digits.at(i).unicode() > '9')
            return false;
        d[i] = digits.at(i).unicode() - '0';
    }
    auto checkDigit = [](int sum) {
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
