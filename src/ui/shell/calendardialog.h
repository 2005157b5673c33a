#pragma once

#include <QDialog>

class QCalendarWidget;

// "Calendário": a month calendar that only shows dates.
class CalendarDialog : public QDialog {
    Q_OBJECT
  public:
    explicit CalendarDialog(QWidget *parent = nullptr);
    QCalendarWidget *Calendario = nullptr;
};
