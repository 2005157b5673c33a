/*
 * Small text helpers: a day/month check on text shaped like "DD?MM", a version string built from
 * four numbers, character and accent removal, word capitalising, and trimming and padding to a
 * fixed width. They share only the ASCII case helpers, which PrimeirasMaiusculas applies after
 * RemoveAcentos has mapped accented letters to plain ones.
 */
#include "foundation/rotinasgerais.h"

namespace RotinasGerais {

namespace {
// A part of exactly two spaces counts as 0; otherwise it must be a whole decimal number.
bool parsePart(const QString &part, int &value) {
    // Two spaces are a blank masked field, read as 0. DataValida then rejects a blank month, and a
    // blank day fails its day >= 1 test.
    if (part == QStringLiteral("  ")) {
        value = 0;
        return true;
    }
    if (part.isEmpty())
        return false;
    // Non-ASCII digits pass isDigit, so the code check limits parts to plain 0-9; signs and spaces
    // are rejected too.
    for (QChar c : part)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    value = part.toInt();
    return true;
}
} // namespace

// Only the day at positions 0-1 and the month at 3-4 are read, and the separator at 2 is not
// checked. There is no year, so "29/02" is valid while "31/04" is not.
bool DataValida(const QString &text) {
    int day = 0, month = 0;
    if (!parsePart(text.mid(0, 2), day) || !parsePart(text.mid(3, 2), month))
        return false;
    if (day > 0 && month == 0)
        return false;
    if (month < 1 || month > 12)
        return false;
    int maxDay = 31;
    if (month == 4 || month == 6 || month == 9 || month == 11)
        maxDay = 30;
    else if (month == 2)
        maxDay = 29;
    return day >= 1 && day <= maxDay;
}

QString VersaoPrograma(int major, int minor, int release, int build) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(major % 10)
        .arg(minor % 10)
        .arg(release % 10)
        .arg(build % 100, 2, 10, QLatin1Char('0'));
}

QString VersaoPrograma() {
    return VersaoPrograma(LUMIVAR_VERSION_MAJOR, LUMIVAR_VERSION_MINOR, LUMIVAR_VERSION_RELEASE,
                          LUMIVAR_VERSION_BUILD);
}

QString RemoveCaractere(const QString &text, QChar c) {
    QString r = text;
    r.remove(c);
    return r;
}

QString RemoveAcentos(const QString &text) {
    // from and to pair by position (28 characters each): a character found in from is replaced by
    // the one at the same index in to.
    static const QString from = QStringLiteral("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ");
    static const QString to = QStringLiteral("aaeouaoaeioucuAAEOUAOAEIOUCU");
    QString r = text;
    for (QChar &ch : r) {
        const qsizetype i = from.indexOf(ch);
        if (i >= 0)
            ch = to.at(i);
    }
    return r;
}

namespace {
// Only a-z and A-Z change case, so accented letters that RemoveAcentos did not map keep their
// case.
QChar asciiUpper(QChar c) {
    return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
}
QChar asciiLower(QChar c) {
    return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c;
}
} // namespace

QString PrimeirasMaiusculas(const QString &text) {
    QString s = RemoveAcentos(text);
    for (QChar &c : s)
        c = asciiLower(c);
    if (s.isEmpty())
        return s;
    QString r;
    r.reserve(s.size());
    r.append(asciiUpper(s.at(0)));
    // A character is capitalised when the one before it is a space. "JOÃO da silva" becomes "Joao
    // Da Silva".
    for (qsizetype i = 1; i < s.size(); ++i)
        r.append(s.at(i - 1) == u' ' ? asciiUpper(s.at(i)) : s.at(i));
    return r;
}

QString AlinhaTexto(const QString &text, int width, const QString &alignment) {
    qsizetype b = 0, e = text.size();
    // Spaces and control characters (codes up to 32) are trimmed from both ends before fitting.
    while (b < e && text.at(b).unicode() <= 32)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 32)
        --e;
    QString s = text.mid(b, e - b);
    // Longer text is cut on the right whatever the alignment; an unknown alignment returns the
    // trimmed text without padding.
    if (s.size() > width)
        s.truncate(width);
    if (alignment == QStringLiteral("taLeftJustify")) {
        while (s.size() < width)
            s.append(u' ');
    } else if (alignment == QStringLiteral("taRightJustify")) {
        while (s.size() < width)
            s.prepend(u' ');
    } else if (alignment == QStringLiteral("taCenter")) {
        // Centring alternates sides by the current length. "ab" in width 5 becomes "ab ", then "
        // ab ", then " ab  ".
        while (s.size() < width) {
            if (s.size() % 2 == 0)
                s.append(u' ');
            else
                s.prepend(u' ');
        }
    }
    return s;
}

} // namespace RotinasGerais
