// The pt-BR parsers of what a user types or a file holds: numbers, dates, CPF.
#include "domain/customers/cpf.h"
#include "domain/customers/customerrules.h"
#include "foundation/formats.h"
#include "foundation/rotinasgerais.h"
#include "fuzzsupport.h"

#include <cmath>

// Each input is checked as a number, as a date and as a CPF, so one byte string exercises every
// parser.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Fuzz::start();
    const QString text = Fuzz::text(data, size);
    double value = 0;
    // A parsed number must be finite. The format patterns, currency and plain are then called only
    // to catch crashes, and their text is not checked.
    if (Formats::parseNumber(text, value)) {
        FUZZ_CHECK(std::isfinite(value), text);
        for (const char *pattern : {"###,##0.00", "#,##0", ",0.00;-,0.00", "0.00;-0.00"})
            Formats::formatFloat(value, QString::fromLatin1(pattern));
        Formats::currency(value);
        Formats::plain(value);
    } else {
        // A refused input must still yield a non-empty message for the user.
        FUZZ_CHECK(!Formats::invalidNumberMessage(text).isEmpty(), text);
    }
    const QDate date = Formats::parseDate(text);
    if (date.isValid()) {
        // Round trip: the printed form of a parsed date must parse back to the same day.
        FUZZ_CHECK(Formats::parseDate(Formats::date(date)) == date, text);
        // size % 25 - 12 spans -12..12 months; for example, 30 bytes gives 30 % 25 - 12 = -7.
        Formats::moveMonths(date, int(size % 25) - 12);
    }
    RotinasGerais::DataValida(text);
    CustomerRules::checkBirthDate(text);
    const QString digits = Cpf::digits(text);
    CustomerRules::checkCpf(digits);
    CPF_CGC::ValidaCPF(digits);
    // Cut to at most 11 digits, the stored form must give back the same digits.
    FUZZ_CHECK(Cpf::digits(Cpf::stored(digits.left(11))) == digits.left(11), text);
    return 0;
}
