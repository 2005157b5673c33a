#pragma once

#include <QString>

// The database keeps text in Windows-1252: what it cannot hold must be stopped where
// it is typed, not sent to come back as a transliteration error.
namespace Charset {
// The first character of text that Windows-1252 cannot hold (as a whole code point,
// an emoji included); empty when there is none.
QString firstUnstorable(const QString &text);
// Upper (or lower) case, leaving alone a letter whose other case Windows-1252 cannot
// hold ("µ" stays "µ" instead of becoming the Greek "Μ").
QString changeCase(const QString &text, bool upper);
// The message naming the character.
QString unstorableMessage(const QString &character);
// For a value read from a file: where its first control character is (a terminal would
// act on it, a screen shows nothing), as "\"caption\" tem um caractere de controle (\x1b)
// na posição 3"; empty when there is none.
QString controlMessage(const QString &caption, const QString &value);
} // namespace Charset
