#include "ui/kit/functionkeys.h"

#include <QKeyEvent>
#include <QWidget>

FunctionKeys::FunctionKeys(QWidget *window) : QObject(window), m_window(window) {}

void FunctionKeys::install() {
    m_window->installEventFilter(this);
    const QList<QWidget *> children = m_window->findChildren<QWidget *>();
    for (QWidget *c : children)
        c->installEventFilter(this);
}

bool FunctionKeys::eventFilter(QObject *, QEvent *ev) {
    if (ev->type() == QEvent::ShortcutOverride || ev->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(ev);
        if (ke->modifiers() != Qt::NoModifier)
            return false;
        const auto it = m_actions.constFind(ke->key());
        if (it == m_actions.constEnd())
            return false;
        if (ev->type() == QEvent::ShortcutOverride) {
            ev->accept(); // let the key press come to us instead of a shortcut
            return true;
        }
        const auto action = *it; // the action may close and free the window
        action();
        return true;
    }
    return false;
}
