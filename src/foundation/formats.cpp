/*
 * Formats numbers, money and dates in pt-BR by hand and reads numbers back. formatFloat picks a
 * section of the pattern split on ';' and hands it to formatSection. formatSection takes the span
 * from the first to the last pattern character as the number and keeps the rest as literal text.
 * currency builds on formatFloat. parseNumber is a single forward scan whose lambdas share the
 * index i.
 */
#include "foundation/formats.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace Formats {

namespace {
// A dot goes before each digit whose remaining count is a multiple of three: "1234567" gives
// "1.234.567".
QString groupThousands(const QString &digits) {
    QString r;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            r.append(u'.');
        r.append(digits.at(i));
    }
    return r;
}

// "R$ #,##0.00" splits into the prefix "R$ " and the body "#,##0.00". A section with no pattern
// characters is returned as it stands.
QString formatSection(double absValue, const QString &section) {
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == u'#' || c == u'0' || c == u',' || c == u'.') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return section;
    const QString prefix = section.left(first);
    const QString suffix = section.mid(last + 1);
    const QString body = section.mid(first, last - first + 1);
    const qsizetype dot = body.indexOf(u'.');
    const QString intPart = dot >= 0 ? body.left(dot) : body;
    const QString decPart = dot >= 0 ? body.mid(dot + 1) : QString();
    // Each '0' or '#' after the dot asks for one decimal, and only the '0's are kept when zero.
    // With "0.0#", 1.5 prints as "1.50", is chopped to "1.5", and gives "1,5".
    const int decimals = int(decPart.count(u'0') + decPart.count(u'#'));
    const int minDecimals = int(decPart.count(u'0'));
    const bool thousands = intPart.contains(u',');
    const int minInt = int(intPart.count(u'0'));

    QString num = QString::number(absValue, 'f', decimals);
    QString ip = num, dp;
    const qsizetype p = num.indexOf(u'.');
    if (p >= 0) {
        ip = num.left(p);
        dp = num.mid(p + 1);
    }
    while (dp.size() > minDecimals && dp.endsWith(u'0'))
        dp.chop(1);
    // With no '0' before the dot, a zero integer part is dropped: "#.##" gives ",5" for 0.5. For 0
    // everything is dropped, and the result falls back to "0".
    if (ip == QStringLiteral("0") && minInt == 0)
        ip.clear();
    while (ip.size() < minInt)
        ip.prepend(u'0');
    if (thousands)
        ip = groupThousands(ip);
    QString r = ip;
    if (!dp.isEmpty())
        r += u',' + dp;
    if (r.isEmpty())
        r = QStringLiteral("0");
    return prefix + r + suffix;
}
} // namespace

QString formatFloat(double value, const QString &pattern) {
    const QStringList sections = pattern.split(u';');
    // The negative section gets the absolute value and no sign is added, so any '-' must be
    // written in that section.
    if (value < 0 && sections.size() > 1)
        return formatSection(-value, sections.at(1));
    QString r = formatSection(std::fabs(value), sections.at(0));
    // A value that rounds to zero prints without a sign.
    bool allZero = true;
    for (QChar c : r)
        if (c.isDigit() && c != u'0')
            allZero = false;
    if (value < 0 && !allZero)
        r.prepend(u'-');
    return r;
}

QString currency(double value) {
    const QString n = formatFloat(std::fabs(value), QStringLiteral("#,##0.00"));
    // A negative amount that rounds to zero, such as -0.004, shows as "R$ 0,00".
    return (value < 0 && n != QStringLiteral("0,00") ? QStringLiteral("-R$ ")
                                                     : QStringLiteral("R$ ")) +
           n;
}

QString plain(double value) {
    // Whole values below 1e15 go through qint64, so 10.0 gives "10". Others take 15 significant
    // digits with the dot swapped for a comma, so 12.5 gives "12,5".
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    QString s = QString::number(value, 'g', 15);
    s.replace(u'.', u',');
    return s;
}

QString date(const QDate &d) {
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}
QString time(const QTime &t) {
    return t.isValid() ? t.toString(QStringLiteral("hh:mm:ss")) : QString();
}
QString dateTime(const QDateTime &dt) {
    return dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

QDate parseDate(const QString &text) {
    return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

bool parseNumber(const QString &text, double &value) {
    // Sign, "R$" in either order around the sign, then the integer part either plain or
    // grouped by dots in threes, then an optional decimal comma. Read in one pass: a
    // pattern of several optional blanks in a row tried every split of a long run of them.
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Bounds are checked here, so looking past the end finds no digit.
    const auto isDigit = [&](qsizetype at) {
        return at < n && text.at(at) >= u'0' && text.at(at) <= u'9';
    };
    const auto blanks = [&] {
        // Blanks are the space and the characters from tab through carriage return.
        while (i < n && (text.at(i) == u' ' || (text.at(i) >= u'\t' && text.at(i) <= u'\r')))
            ++i;
    };
    const auto sign = [&] {
        blanks();
        const bool minus = i < n && text.at(i) == u'-';
        i += minus ? 1 : 0;
        blanks();
        return minus;
    };
    // A sign is allowed before or after "R$" but not both: "-R$ 5" and "R$ -5" are read, "-R$ -5"
    // is refused.
    const bool before = sign();
    if (i + 1 < n && text.at(i) == u'R' && text.at(i + 1) == u'$')
        i += 2;
    const bool after = sign();
    if (before && after)
        return false;
    const qsizetype wholeFrom = i;
    while (isDigit(i))
        ++i;
    if (i < n && text.at(i) == u'.') {
        // Grouped: one to three digits, then dots each followed by exactly three.
        if (i - wholeFrom < 1 || i - wholeFrom > 3 || text.at(wholeFrom) == u'0')
            return false; // "0.500" groups well but no one writes thousands after a zero
        while (i < n && text.at(i) == u'.') {
            // A group needs three digits after its dot, so "1.5" is refused here.
            if (!isDigit(i + 1) || !isDigit(i + 2) || !isDigit(i + 3))
                return false;
            i += 4;
        }
        // A fourth digit after a group, as in "1.2345", is refused.
        if (isDigit(i))
            return false;
    }
    QString plainText = text.mid(wholeFrom, i - wholeFrom);
    plainText.remove(u'.');
    bool hasDecimals = false;
    if (i < n && text.at(i) == u',') {
        const qsizetype decimalsFrom = ++i;
        while (isDigit(i))
            ++i;
        hasDecimals = i > decimalsFrom;
        if (hasDecimals)
            plainText += u'.' + text.mid(decimalsFrom, i - decimalsFrom);
    }
    blanks();
    // The whole text must be consumed, and a lone sign or "R$" is refused. ",5" gives ".5", which
    // is completed to "0.5". "5," reads as 5.
    if (i != n || (plainText.isEmpty() && !hasDecimals))
        return false;
    if (plainText.startsWith(u'.'))
        plainText.prepend(u'0');
    bool ok = false;
    const double v = plainText.toDouble(&ok);
    // A result that is not finite is refused as well.
    if (!ok || !std::isfinite(v))
        return false;
    value = before || after ? -v : v;
    return true;
}

QString invalidNumberMessage(const QString &text) {
    return QStringLiteral("\"%1\" não é um número válido. Use a vírgula para os decimais e o "
                          "ponto só entre os milhares (por exemplo 1.234,50).")
        .arg(text.trimmed());
}

// QDate::addMonths clamps the day to the last valid day of the target month.
QDate moveMonths(const QDate &d, int months) {
    return d.addMonths(months);
}

} // namespace Formats
