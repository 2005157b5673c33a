#include "ui/shell/menukeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QSet>

namespace {
// Qt's menu bar keeps keyboard navigation (Alt, arrows, Enter in the bar) to styles that
// ask for it, as the Windows one does; on other desktops the bar answers only the mouse.
class MenuBarStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override {
        if (hint == SH_MenuBar_AltKeyNavigation || hint == SH_UnderlineShortcut)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QChar letterOf(const QString &caption) {
    const QKeySequence key = QKeySequence::mnemonic(caption);
    if (key.isEmpty())
        return {};
    return QChar(key[0].key()).toUpper();
}

// The Alt letters the controls of a window answer: buttons, labels of fields, group
// boxes, and actions with an Alt key of their own.
QSet<QChar> altLetters(const QWidget *window) {
    QSet<QChar> r;
    const auto add = [&r](const QString &caption) {
        if (const QChar c = letterOf(caption); !c.isNull())
            r.insert(c);
    };
    for (const QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(window) && b->isEnabled())
            add(b->text());
    for (const QLabel *l : window->findChildren<QLabel *>())
        if (l->buddy() && l->isVisibleTo(window))
            add(l->text());
    for (const QGroupBox *g : window->findChildren<QGroupBox *>())
        if (g->isVisibleTo(window))
            add(g->title());
    for (const QAction *a : window->findChildren<QAction *>()) {
        const QKeySequence k = a->shortcut();
        if (!k.isEmpty() && k[0].keyboardModifiers() == Qt::AltModifier)
            r.insert(QChar(k[0].key()).toUpper());
    }
    return r;
}
} // namespace

MenuKeys::MenuKeys(QMainWindow *window, QMenuBar *bar, QMdiArea *area)
    : QObject(window), m_window(window), m_bar(bar), m_area(area) {
    auto *style = new MenuBarStyle;
    style->setParent(bar);
    bar->setStyle(style);
    for (QAction *a : bar->actions())
        m_captions.insert(a, a->text());
    // F10 comes to the main window when no control of it uses the key.
    window->installEventFilter(this);
    // Alt alone is seen wherever the focus is in the main window.
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this] { yieldLetters(); });
    if (area)
        connect(area, &QMdiArea::subWindowActivated, this, [this] { yieldLetters(); });
}

void MenuKeys::enter() {
    if ((m_bar->hasFocus() && m_bar->activeAction()) || !m_bar->isVisible())
        return;
    // The way the menu bar itself is entered: an Alt pressed and released alone.
    m_entering = true;
    QWidget *focus = QApplication::focusWidget();
    QObject *to = focus && focus->window() == m_window ? static_cast<QObject *>(focus) : m_window;
    QKeyEvent pressed(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(to, &pressed);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &release);
    m_entering = false;
}

bool MenuKeys::eventFilter(QObject *obj, QEvent *ev) {
    if (m_entering)
        return false;
    const auto type = ev->type();
    if (type == QEvent::KeyPress && obj == m_window) {
        const auto *ke = static_cast<QKeyEvent *>(ev);
        if (ke->key() == Qt::Key_F10 && ke->modifiers() == Qt::NoModifier &&
            !QApplication::activePopupWidget()) {
            // Once the key's own events are done, as after Alt's release.
            QMetaObject::invokeMethod(this, &MenuKeys::enter, Qt::QueuedConnection);
            return true;
        }
    }
    if (type == QEvent::KeyPress && obj == m_bar)
        QMetaObject::invokeMethod(this, &MenuKeys::leaveIfDone, Qt::QueuedConnection);
    if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
        const auto *ke = static_cast<QKeyEvent *>(ev);
        if (type == QEvent::KeyPress)
            m_altAlone = ke->key() == Qt::Key_Alt &&
                         (ke->modifiers() & ~Qt::AltModifier) == Qt::NoModifier &&
                         QApplication::activeWindow() == m_window &&
                         !QApplication::activePopupWidget() && !QApplication::activeModalWidget();
        else if (ke->key() != Qt::Key_Alt)
            m_altAlone = false;
    } else if (type == QEvent::KeyRelease) {
        const auto *ke = static_cast<QKeyEvent *>(ev);
        if (ke->key() == Qt::Key_Alt && m_altAlone && !ke->isAutoRepeat()) {
            m_altAlone = false;
            // Where the platform reports Alt as the menu bar expects, the bar has taken
            // the keyboard already.
            if (QApplication::activeWindow() == m_window && !QApplication::activePopupWidget())
                enter();
        } else if (ke->key() != Qt::Key_Alt) {
            m_altAlone = false;
        }
    } else if (type == QEvent::MouseButtonPress || type == QEvent::Wheel) {
        m_altAlone = false;
    }
    return false;
}

void MenuKeys::leaveIfDone() {
    // Left with Esc or an item chosen while no control had the focus, the bar would keep
    // it and take the next letters typed as its own.
    if (m_bar->hasFocus() && !m_bar->activeAction() && !QApplication::activePopupWidget())
        m_bar->clearFocus();
}

void MenuKeys::yieldLetters() {
    QMdiSubWindow *sub = m_area ? m_area->activeSubWindow() : nullptr;
    const QSet<QChar> taken = sub && sub->widget() ? altLetters(sub->widget()) : QSet<QChar>();
    for (auto it = m_captions.cbegin(); it != m_captions.cend(); ++it) {
        const bool yield = taken.contains(letterOf(it.value()));
        const QString text = yield ? QString(it.value()).remove(u'&') : it.value();
        if (it.key()->text() != text)
            it.key()->setText(text);
    }
}
