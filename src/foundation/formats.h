#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// pt-BR forms used on screen, in reports and in exports. They never look at the
// machine's locale, so every workstation prints the same text.
namespace Formats {

// Display formats in the style "###,##0.00", "#,##0", ",0.00;-,0.00", "0.00;-0.00":
// ',' asks for a dot between thousands, the digits after '.' give the decimals
// (written with a comma), '0' before '.' gives the minimum integer digits, and a
// second section after ';' is used for negative values (without their sign).
QString formatFloat(double value, const QString &pattern);
// "R$ 1.234,56"; negative values "-R$ 1.234,56".
QString currency(double value);
// A plain number without trailing zeros and with a decimal comma: 12,5; 10; 3,33.
QString plain(double value);
// dd/mm/yyyy; an invalid date gives an empty text.
QString date(const QDate &d);
QString time(const QTime &t);
QString dateTime(const QDateTime &dt);
// Reads dd/mm/yyyy; an invalid text gives an invalid date.
QDate parseDate(const QString &text);
// Reads a number as a Brazilian user types it: a decimal comma, dots only between
// groups of three digits ("1.234,50"), an optional sign and an optional "R$" before
// it. Anything that could mean two things ("0.50", "1500.50", "1.5") is refused, so a
// dot typed as a decimal point never turns into thousands.
bool parseNumber(const QString &text, double &value);
// The message for a text parseNumber refused.
QString invalidNumberMessage(const QString &text);

// The date moved by n calendar months; when the day does not exist in the target
// month, its last day (31/05/2006 moved back 3 months gives 28/02/2006).
QDate moveMonths(const QDate &d, int months);

// The date a date field left empty stands for.
inline QDate nullDate() {
    return QDate(1899, 12, 30);
}

} // namespace Formats
