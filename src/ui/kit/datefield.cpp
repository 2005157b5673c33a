#include "ui/kit/datefield.h"

#include "foundation/formats.h"

DateField::DateField(QWidget *parent) : QLineEdit(parent) {
    setInputMask(QStringLiteral("99/99/9999;_"));
    setMaximumWidth(110);
}

QDate DateField::date() const {
    return Formats::parseData(text());
}

void DateField::setDate(const QDate &d) {
    setText(Formats::data(d));
}
