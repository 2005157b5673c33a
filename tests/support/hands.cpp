#include "hands.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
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
    for (const QChar c : text) {
        QTest::keyClicks(target(), QString(c));
        settle();
    }
}

void Hands::click(QWidget *w) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    settle();
}

void Hands::retype(QWidget *box, const QString &text) {
    click(box);
    press(Qt::Key_A, Qt::ControlModifier);
    type(text);
}

void Hands::onNextModal(std::function<void(QWidget *)> act) {
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}
