/*
 * Shows a maximized dialog holding only a Brazilian-Portuguese month calendar with grid lines;
 * nothing here reacts to the selected date.
 */
#include "ui/shell/calendardialog.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QVBoxLayout>

CalendarDialog::CalendarDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormCalendario"));
    setWindowTitle(QStringLiteral("Calendário"));
    setWindowState(Qt::WindowMaximized);
    auto *lay = new QVBoxLayout(this);
    Calendario = new QCalendarWidget(this);
    Calendario->setObjectName(QStringLiteral("Calendario"));
    Calendario->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Calendario->setGridVisible(true);
    lay->addWidget(Calendario);
}
