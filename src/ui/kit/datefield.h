#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

// A date field dd/mm/yyyy with a calendar (the button in the field, or Alt+Down / F4),
// that may be left empty. Only an empty field stands for no date: a half-typed or
// impossible date ("31/06/2026", "01/05/26") is refused by check(), never taken as
// empty, so a period is never widened or emptied without a word.
class DateField : public QLineEdit {
    Q_OBJECT
  public:
    explicit DateField(QWidget *parent = nullptr);
    // The date typed; an invalid date when the field is empty or not a whole date.
    QDate date() const;
    void setDate(const QDate &d);
    bool isBlank() const;
    // True when the field is empty or holds a real date; otherwise the message, the
    // cursor back in the field, false.
    bool check();
    // Shows the calendar on the field's date (today when it has none).
    void showCalendar();
    QCalendarWidget *calendar() const { return m_calendar; }

  protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;

  private:
    QCalendarWidget *m_calendar = nullptr;
};
