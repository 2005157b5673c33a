/*
 * Keeps a line edit's text tied to a stored value. setStoredValue formats the value with the
 * pattern and remembers both the value and the text it showed. read hands back the stored value
 * while the text still matches that shown text, and parses the typed text otherwise; check and
 * value build on read. The validator from setInput only limits which characters may be typed, not
 * whether they form a number.
 */
#include "ui/kit/numberedit.h"

#include "foundation/formats.h"
#include "ui/kit/messageboxes.h"

#include <QRegularExpressionValidator>

NumberEdit::NumberEdit(QWidget *parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight);
    setInput(2, false);
}

void NumberEdit::setPattern(const QString &pattern) {
    m_pattern = pattern;
}

void NumberEdit::setInput(int decimals, bool negative) {
    const QString sign = negative ? QStringLiteral("-") : QString();
    // With 2 decimals the tail is "(,[0-9]{0,2})?", so "12,345" cannot be typed; -1 allows any
    // count of digits after the comma and 0 allows no comma at all.
    const QString tail = decimals < 0   ? QStringLiteral("(,[0-9]*)?")
                         : decimals > 0 ? QStringLiteral("(,[0-9]{0,%1})?").arg(decimals)
                                        : QString();
    // Only what a number may hold; parseNumber judges the whole text.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[R$ %1]*[0-9. ]*%2 *").arg(sign, tail)), this));
}

void NumberEdit::setStoredValue(const QVariant &v) {
    // Kept as a double, so read returns a double even when an int was given.
    m_stored = v.isNull() ? QVariant() : QVariant(v.toDouble());
    if (m_stored.isNull())
        m_shown.clear();
    else if (m_pattern.isEmpty())
        m_shown = Formats::plain(m_stored.toDouble());
    else
        m_shown = Formats::formatFloat(m_stored.toDouble(), m_pattern);
    setText(m_shown);
}

bool NumberEdit::read(QVariant *value) const {
    if (!isChanged()) {
        *value = m_stored;
        return true;
    }
    if (text().trimmed().isEmpty()) {
        *value = QVariant();
        return true;
    }
    double d = 0;
    // d reaches *value only on success, so a failed parse leaves *value as it was.
    if (!Formats::parseNumber(text(), d))
        return false;
    *value = d;
    return true;
}

bool NumberEdit::check(QVariant *value) {
    if (read(value))
        return true;
    RotinasGerais::MensagemErro(Formats::invalidNumberMessage(text()), this);
    // Focus and the whole text selected let the user retype the number at once.
    setFocus();
    selectAll();
    return false;
}

double NumberEdit::value() const {
    QVariant v;
    // An unreadable text gives 0, as does an empty box, whose null QVariant converts to 0.
    return read(&v) ? v.toDouble() : 0;
}
