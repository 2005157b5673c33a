#pragma once

#include <QLineEdit>

// A CPF box: the mask "999.999.999-99", each position not typed shown as "_". Every
// window that takes a CPF (search, record, quick entry) uses this one.
class CpfField : public QLineEdit {
    Q_OBJECT
  public:
    explicit CpfField(QWidget *parent = nullptr);
    // The CPF as the customers' column holds it and lookups compare it: dots and dash in
    // their places, a space where no digit was typed.
    QString maskedText() const;
    // The digits typed, in order (what the rules check).
    QString digits() const;
    // Nothing typed.
    bool isBlank() const;
};
