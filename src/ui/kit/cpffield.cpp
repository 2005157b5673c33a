/*
 * A QLineEdit masked for CPF input: maskedText shows blank positions as spaces, while digits and
 * isBlank read the typed digits through Cpf::digits.
 */
#include "ui/kit/cpffield.h"

#include "domain/customers/cpf.h"

CpfField::CpfField(QWidget *parent) : QLineEdit(parent) {
    setInputMask(QStringLiteral("999.999.999-99;_"));
}

QString CpfField::maskedText() const {
    QString t = displayText();
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    return t;
}

QString CpfField::digits() const {
    return Cpf::digits(displayText());
}

bool CpfField::isBlank() const {
    return digits().isEmpty();
}
