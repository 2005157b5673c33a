#pragma once

#include <QString>
#include <optional>

// A customer's card number (CODCLIENTE) read from a text someone typed or a file holds.
namespace CardNumber {

enum class Form {
    // Exactly as the number is written: no blank, sign or leading zero ("0012" names no
    // card). The counter's quick entry finds a card only by its written number.
    Written,
    // Digits with blanks around them and leading zeros allowed ("0012" is card 12): the
    // record, the credit and debit window and the import read a card this way.
    Typed,
};

// The digits the record's box takes, so the most an import may bring (999999).
inline constexpr int TypedDigits = 6;

// The card the text names in that form, or nullopt when it names none (empty, not only
// digits, or past what the column holds).
std::optional<int> parse(const QString &text, Form form);

} // namespace CardNumber
