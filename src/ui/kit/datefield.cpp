/*
 * A masked line edit for dd/mm/yyyy dates whose text is read with Formats::parseDate and written
 * with Formats::date. A calendar popup is built on first use and opened by the trailing action, F4
 * or Alt+Down; picking a day writes the date and returns the focus to the field. check() lets
 * through an empty field or a real date, and otherwise reports the error and puts the cursor back.
 */
#include "ui/kit/datefield.h"

#include "foundation/formats.h"
#include "ui/kit/messageboxes.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>

DateField::DateField(QWidget *parent) : QLineEdit(parent) {
    // Each 9 allows but does not require a digit, so the mask alone accepts a half-typed date;
    // check() is what refuses it.
    setInputMask(QStringLiteral("99/99/9999;_"));
    setMaximumWidth(130);
    QAction *open = addAction(style()->standardIcon(QStyle::SP_ArrowDown), TrailingPosition);
    open->setObjectName(QStringLiteral("calendario"));
    open->setText(QStringLiteral("Calendário"));
    open->setToolTip(QStringLiteral("Calendário (Alt+↓)"));
    connect(open, &QAction::triggered, this, &DateField::showCalendar);
}

QDate DateField::date() const {
    return Formats::parseDate(text());
}

void DateField::setDate(const QDate &d) {
    setText(Formats::date(d));
}

// An empty masked field's text still holds the two separators, so only once the '/' are removed
// and the rest trimmed does nothing remain.
bool DateField::isBlank() const {
    QString digits = text();
    digits.remove(u'/');
    return digits.trimmed().isEmpty();
}

bool DateField::check() {
    if (isBlank() || date().isValid())
        return true;
    RotinasGerais::MensagemErro(QStringLiteral("Data inválida: \"%1\". Digite a data completa "
                                               "(dd/mm/aaaa) ou deixe o campo vazio.")
                                    .arg(displayText()),
                                this);
    // The focus and the selection make the next keystrokes replace the bad date.
    setFocus();
    selectAll();
    return false;
}

void DateField::showCalendar() {
    if (!m_calendar) {
        // The calendar is parented to the field, so it is freed with it; the Popup flag makes it a
        // top-level window that closes on a click outside.
        m_calendar = new QCalendarWidget(this);
        m_calendar->setObjectName(QStringLiteral("Calendario"));
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setGridVisible(true);
        m_calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate &d) {
            setDate(d);
            m_calendar->hide();
            setFocus();
        });
    }
    const QDate d = date();
    m_calendar->setSelectedDate(d.isValid() ? d : QDate::currentDate());
    // A popup is top-level, so the field's bottom-left corner is mapped to screen coordinates to
    // place it just below the field.
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus();
}

void DateField::keyPressEvent(QKeyEvent *e) {
    // The key is not passed on to QLineEdit, so it does not also move the cursor.
    if (e->key() == Qt::Key_F4 ||
        (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier))) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void DateField::focusInEvent(QFocusEvent *e) {
    QLineEdit::focusInEvent(e);
    // Reached by keyboard or as its window comes up, the date typed replaces the one shown.
    if (e->reason() != Qt::MouseFocusReason && e->reason() != Qt::PopupFocusReason)
        selectAll();
}
