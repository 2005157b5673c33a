#include "foundation/formats.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace Formats {

namespace {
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
    return (value < 0 && n != QStringLiteral("0,00") ? QStringLiteral("-R$ ")
                                                     : QStringLiteral("R$ ")) +
           n;
}

QString plain(double value) {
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
    // grouped by dots in threes, then an optional decimal comma.
    static const QRegularExpression form(QStringLiteral(
        "^\\s*(-?)\\s*(?:R\\$)?\\s*(-?)\\s*(\\d+|\\d{1,3}(?:\\.\\d{3})+)?(?:,(\\d*))?\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    const QString whole = m.captured(3), decimals = m.captured(4);
    if (whole.isEmpty() && decimals.isEmpty())
        return false;
    if (!m.captured(1).isEmpty() && !m.captured(2).isEmpty())
        return false;
    // "0.500" groups well but no one writes thousands after a leading zero.
    if (whole.contains(u'.') && whole.startsWith(u'0'))
        return false;
    QString plainText = whole.isEmpty() ? QStringLiteral("0") : whole;
    plainText.remove(u'.');
    if (!decimals.isEmpty())
        plainText += u'.' + decimals;
    bool ok = false;
    const double v = plainText.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = (m.captured(1).isEmpty() && m.captured(2).isEmpty()) ? v : -v;
    return true;
}

QString invalidNumberMessage(const QString &text) {
    return QStringLiteral("\"%1\" não é um número válido. Use a vírgula para os decimais e o "
                          "ponto só entre os milhares (por exemplo 1.234,50).")
        .arg(text.trimmed());
}

QDate moveMonths(const QDate &d, int months) {
    return d.addMonths(months);
}

} // namespace Formats
