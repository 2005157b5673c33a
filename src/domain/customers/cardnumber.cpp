/*
 * Reads a card number from text, either trimmed with leading zeros allowed or only in its exact
 * written form.
 */
#include "domain/customers/cardnumber.h"

namespace CardNumber {

std::optional<int> parse(const QString &text, Form form) {
    const QString t = form == Form::Typed ? text.trimmed() : text;
    if (t.isEmpty())
        return std::nullopt;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const int code = t.toInt(&ok);
    if (!ok)
        return std::nullopt;
    // In the written form, "0012" becomes 12, whose text differs, so it is refused.
    if (form == Form::Written && QString::number(code) != t)
        return std::nullopt;
    return code;
}

} // namespace CardNumber
