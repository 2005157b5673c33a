#include "ui/points/customerlookup.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QWidget>

CustomerLookup::CustomerLookup(QWidget *window, Find find)
    : QObject(window), m_window(window), m_find(std::move(find)) {}

void CustomerLookup::addBox(QWidget *box, QLineEdit *typing, std::function<bool()> blank) {
    m_boxes.append({box, std::move(blank)});
    box->installEventFilter(this);
    connect(typing, &QLineEdit::textEdited, this, [this, box] { markChanged(box); });
}

void CustomerLookup::markChanged(QWidget *box) {
    m_changed.insert(box);
    emit changed(box);
}

bool CustomerLookup::waiting(QWidget *box) const {
    for (const Box &b : m_boxes)
        if (b.widget == box)
            return m_changed.contains(box) && !b.blank();
    return false;
}

bool CustomerLookup::eventFilter(QObject *obj, QEvent *ev) {
    if (ev->type() != QEvent::FocusOut)
        return false;
    const auto reason = static_cast<QFocusEvent *>(ev)->reason();
    // A list popping up or another window taking the keyboard is not leaving the box.
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return false;
    auto *box = static_cast<QWidget *>(obj);
    const bool byKey = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    // The box as it was left is what counts; the answer comes once the key or click that
    // moved the cursor has been handled: closing the window looks nothing up, so the
    // cursor is never trapped in the boxes.
    if (waiting(box) || (m_everyKey && byKey))
        QMetaObject::invokeMethod(
            this, [this, box, byKey] { left(box, byKey); }, Qt::QueuedConnection);
    return false;
}

void CustomerLookup::left(QWidget *box, bool byKey) {
    if ((m_close && QApplication::focusWidget() == m_close) || box->hasFocus() ||
        !m_window->isVisible())
        return;
    m_changed.remove(box);
    if (!m_find(box, byKey))
        m_changed.insert(box);
}

bool CustomerLookup::settle() {
    // Every other box was looked up when the cursor left it.
    QWidget *box = QApplication::focusWidget();
    if (!box || !waiting(box))
        return true;
    m_changed.remove(box);
    if (m_find(box, true))
        return true;
    m_changed.insert(box);
    return false;
}
