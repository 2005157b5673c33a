#pragma once

#include <QDate>
#include <QLineEdit>

// A date field dd/mm/yyyy that may be left empty (an empty or incomplete field holds no
// date; period selections then use the null date).
class DateField : public QLineEdit {
    Q_OBJECT
  public:
    explicit DateField(QWidget *parent = nullptr);
    QDate date() const;
    void setDate(const QDate &d);
};
