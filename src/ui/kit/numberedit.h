#pragma once

#include <QLineEdit>
#include <QVariant>

// The one box for money and points: typed the Brazilian way (Formats::parseNumber), so
// "0.50" is refused instead of becoming 50. It remembers the value it was given, so a
// form writes back only what the user changed: a stored 0,3333 shown as "0,33" stays
// 0,3333 when the box is not touched.
class NumberEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit NumberEdit(QWidget *parent = nullptr);

    // How a given value is shown, in Formats::formatFloat's patterns; an empty pattern
    // shows every decimal (Formats::plain).
    void setPattern(const QString &pattern);
    // Decimals that may be typed (-1: any) and whether a minus sign may.
    void setInput(int decimals, bool negative);

    // Shows the value (a null one leaves the box empty) as what the box holds untouched.
    void setStoredValue(const QVariant &v);
    void setValue(double v) { setStoredValue(v); }
    // The text differs from what setStoredValue showed.
    bool isChanged() const { return text() != m_shown; }

    // The box's number: the given value while untouched, otherwise the typed text; an
    // empty box gives a null value. False (value unchanged) when the text is no number.
    bool read(QVariant *value) const;
    // read(), and for a text that is no number the message, the cursor back here, false.
    bool check(QVariant *value);
    // The number, 0 for an empty or unreadable box.
    double value() const;

  private:
    QString m_pattern = QStringLiteral("###,##0.00");
    QString m_shown;
    QVariant m_stored;
};
