#include "hands.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

Hands::Hands(QWidget *window) : m_window(window) {
    window->show();
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    m_ready = QTest::qWaitForWindowActive(window);
    settle();
}

void Hands::settle() {
    // What a real event loop does between two key presses: queued calls, pop-ups shown.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QWidget *Hands::target() const {
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget *w = QApplication::focusWidget())
        return w;
    return m_window;
}

QString Hands::focusName() const {
    QWidget *w = QApplication::focusWidget();
    if (!w)
        return {};
    if (auto *combo = qobject_cast<QComboBox *>(w->parentWidget());
        combo && w->objectName().isEmpty())
        return combo->objectName();
    return w->objectName();
}

void Hands::press(int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(target(), Qt::Key(key), modifiers);
    settle();
}

void Hands::type(const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A letter beyond ASCII (or a pair of surrogates) arrives as one key press with
        // its text, as a keyboard layout sends it.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString c = text.mid(i, n);
        i += n - 1;
        if (c.size() == 1 && c.at(0).unicode() < 128)
            QTest::keyClicks(target(), c);
        else
            QTest::sendKeyEvent(QTest::Click, target(), Qt::Key_unknown, c, Qt::NoModifier);
        settle();
    }
}

void Hands::click(QWidget *w) {
    // Only the box and the caption of a check box take a click, not the rest of its row.
    const bool boxed = qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w);
    const QPoint at = boxed ? QPoint(8, w->height() / 2) : w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    settle();
}

void Hands::retype(QWidget *box, const QString &text) {
    click(box);
    press(Qt::Key_A, Qt::ControlModifier);
    type(text);
}

void Hands::onNextModal(std::function<void(QWidget *)> act, const QString &title) {
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act, title] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || (!title.isEmpty() && modal->windowTitle() != title))
            return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

void Hands::signIn(const QString &name, const QString &password) {
    type(name);
    enter();
    type(password);
    enter();
    press(Qt::Key_Space);
}
