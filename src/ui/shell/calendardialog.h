#pragma once

#include <QDialog>

class QCalendarWidget;

// "Calendário": a month calendar that only shows dates.
class TFormCalendario : public QDialog {
    Q_OBJECT
  public:
    explicit TFormCalendario(QWidget *parent = nullptr);
    QCalendarWidget *Calendario = nullptr;
};
