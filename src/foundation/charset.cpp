/*
 * Checks text against Windows-1252 by encoding it and decoding it back, then compares the result
 * with the original. firstUnstorable tests the whole text first and only walks it character by
 * character when that fails. changeCase uses the same check to keep a character whose changed case
 * would not fit. The two message functions only build Portuguese texts for the caller to show.
 */
#include "foundation/charset.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace Charset {

namespace {
// The round trip catches two cases: hasError catches what the encoder cannot map, and the
// comparison catches what it changed on the way.
bool storable(const QString &s) {
    QStringEncoder enc("windows-1252");
    QStringDecoder dec("windows-1252");
    const QByteArray bytes = enc.encode(s);
    return !enc.hasError() && QString(dec.decode(bytes)) == s;
}
} // namespace

QString firstUnstorable(const QString &text) {
    // The whole text at once: converters are costly to make, and nearly every text fits.
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii || storable(text))
        return {};
    // Walks by code point: a high surrogate with another unit after it is tested as a pair, so an
    // emoji comes back whole, and i += n - 1 skips its second unit.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString c = text.mid(i, n);
        if (!storable(c))
            return c;
        i += n - 1;
    }
    return {};
}

QString changeCase(const QString &text, bool upper) {
    QString r;
    r.reserve(text.size());
    for (const QChar c : text) {
        const QString changed = upper ? QString(c).toUpper() : QString(c).toLower();
        // The changed case is taken if it fits, or if the original did not fit either. "µ" fits
        // but its upper case "Μ" does not, so "µ" stays.
        r += storable(changed) || !storable(QString(c)) ? changed : QString(c);
    }
    return r;
}

QString unstorableMessage(const QString &character) {
    return QStringLiteral("O caractere \"%1\" não pode ser gravado: o banco de dados guarda só "
                          "os caracteres do Windows-1252 (letras, acentos e símbolos comuns).")
        .arg(character);
}

QString controlMessage(const QString &caption, const QString &value) {
    // The position is counted from 1, and the code is shown in at least two hex digits.
    for (qsizetype i = 0; i < value.size(); ++i)
        if (!value.at(i).isPrint())
            return QStringLiteral("\"%1\" tem um caractere de controle (\\x%2) na posição %3")
                .arg(caption)
                .arg(value.at(i).unicode(), 2, 16, QLatin1Char('0'))
                .arg(i + 1);
    return {};
}

} // namespace Charset
