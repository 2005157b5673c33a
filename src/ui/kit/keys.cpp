#include "ui/kit/keys.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace Keys {

namespace {
class EnterFilter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject *obj, QEvent *ev) override {
        if (ev->type() != QEvent::KeyPress)
            return false;
        auto *ke = static_cast<QKeyEvent *>(ev);
        if ((ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter) ||
            (ke->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto *w = qobject_cast<QWidget *>(obj);
        if (!w || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
            (w->parentWidget() && (qobject_cast<QTextEdit *>(w->parentWidget()) ||
                                   qobject_cast<QPlainTextEdit *>(w->parentWidget()))))
            return false;
        if (w->property("enterIsNotTab").toBool())
            return false;
        if (QWidget *win = w->window())
            if (win->property("enterIsNotTab").toBool())
                return false;
        // A Tab press moves the focus the way the toolkit does, focus proxies (the edit
        // inside a combo box) included.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &tab);
        return true;
    }
};

void convert(QLineEdit *e, bool upper) {
    QObject::connect(e, &QLineEdit::textEdited, e, [e, upper](const QString &t) {
        const QString c = upper ? t.toUpper() : t.toLower();
        if (c != t) {
            const int pos = e->cursorPosition();
            e->setText(c);
            e->setCursorPosition(pos);
        }
    });
}
} // namespace

void enterMovesFocus(QWidget *window) {
    auto *f = new EnterFilter(window);
    window->installEventFilter(f);
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *c : children)
        c->installEventFilter(f);
}

void forceUpper(QWidget *edit) {
    if (auto *le = qobject_cast<QLineEdit *>(edit))
        convert(le, true);
    else if (auto *cb = qobject_cast<QComboBox *>(edit); cb && cb->lineEdit())
        convert(cb->lineEdit(), true);
}

void forceLower(QWidget *edit) {
    if (auto *le = qobject_cast<QLineEdit *>(edit))
        convert(le, false);
    else if (auto *cb = qobject_cast<QComboBox *>(edit); cb && cb->lineEdit())
        convert(cb->lineEdit(), false);
}

void maskWith(QWidget *edit, char c) {
    if (auto *le = qobject_cast<QLineEdit *>(edit)) {
        le->setEchoMode(QLineEdit::Password);
        le->setStyleSheet(QStringLiteral("lineedit-password-character: %1").arg(int(c)));
    }
}

} // namespace Keys
