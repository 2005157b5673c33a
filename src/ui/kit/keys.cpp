/*
 * Keyboard helpers for windows, built from event filters and signal hooks. EnterFilter turns an
 * Enter press into a Tab press, unless the control is a multi-line edit or the control or its
 * window sets enterIsNotTab. A single TextGuard on the application checks typed, pasted and
 * input-method text with Charset, and it drops the whole input with a message. convert rewrites an
 * edit's case as the user types, keeping the cursor in place. The other helpers add password
 * masking, Alt mnemonics for actions, and Esc to close a window.
 */
#include "ui/kit/keys.h"

#include "foundation/charset.h"
#include "ui/kit/messageboxes.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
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
        // Any modifier other than the keypad flag (Shift+Enter, Ctrl+Enter) lets the key through
        // unchanged.
        if ((ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter) ||
            (ke->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto *w = qobject_cast<QWidget *>(obj);
        // Multi-line edits, and widgets directly inside one, keep Enter as a new line.
        if (!w || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
            (w->parentWidget() && (qobject_cast<QTextEdit *>(w->parentWidget()) ||
                                   qobject_cast<QPlainTextEdit *>(w->parentWidget()))))
            return false;
        // A control or a whole window opts out by setting the enterIsNotTab property.
        if (w->property("enterIsNotTab").toBool())
            return false;
        if (QWidget *win = w->window())
            if (win->property("enterIsNotTab").toBool())
                return false;
        // A Tab press moves the focus the way the toolkit does, focus proxies (the edit
        // inside a combo box) included.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // The Tab is sent to the same control and passes back through this filter, which lets it
        // go because it is not Enter. Returning true drops the original Enter.
        QCoreApplication::sendEvent(w, &tab);
        return true;
    }
};

// Text the database cannot hold is stopped where it is typed or pasted, in every text
// box of the program, with a message naming the character.
class TextGuard : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject *obj, QEvent *ev) override {
        // The filter sits on the application and sees every event, so anything that is not a text
        // input is let go at once.
        if (!isTextInput(obj))
            return false;
        QString incoming;
        if (ev->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(ev);
            // For a paste key the key text is only a control character, so the clipboard text is
            // what gets checked.
            incoming = ke->matches(QKeySequence::Paste) ? QGuiApplication::clipboard()->text()
                                                        : ke->text();
        } else if (ev->type() == QEvent::InputMethod) {
            incoming = static_cast<QInputMethodEvent *>(ev)->commitString();
        } else {
            return false;
        }
        // An empty result means every character can be stored.
        const QString bad = Charset::firstUnstorable(incoming);
        if (bad.isEmpty())
            return false;
        RotinasGerais::MensagemErro(Charset::unstorableMessage(bad), qobject_cast<QWidget *>(obj));
        // Swallowing the event drops all of the incoming text, not just the bad character.
        return true;
    }

  private:
    static bool isTextInput(QObject *o) {
        return qobject_cast<QLineEdit *>(o) || qobject_cast<QPlainTextEdit *>(o) ||
               qobject_cast<QTextEdit *>(o) || qobject_cast<QAbstractSpinBox *>(o) ||
               qobject_cast<QComboBox *>(o) ||
               (o->parent() && (qobject_cast<QPlainTextEdit *>(o->parent()) ||
                                qobject_cast<QTextEdit *>(o->parent())));
    }
};

void convert(QLineEdit *e, bool upper) {
    // textEdited fires only on user edits and not on setText, so the setText inside does not call
    // this handler again.
    QObject::connect(e, &QLineEdit::textEdited, e, [e, upper](const QString &t) {
        const QString c = Charset::changeCase(t, upper);
        if (c != t) {
            // setText moves the cursor to the end, so the position from before is restored; typing
            // "x" after "AB" in "AB|CD" leaves "ABXCD" with the cursor after the X.
            const int pos = e->cursorPosition();
            e->setText(c);
            e->setCursorPosition(pos);
        }
    });
}
} // namespace

void guardText() {
    // The function-local static installs the guard once per process. Before a QCoreApplication
    // exists the call does nothing, and a later call installs it. The guard is parented to the
    // application, so it is freed with it.
    static TextGuard *guard = nullptr;
    if (!guard && QCoreApplication::instance()) {
        guard = new TextGuard(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(guard);
    }
}

void enterMovesFocus(QWidget *window) {
    guardText();
    auto *f = new EnterFilter(window);
    window->installEventFilter(f);
    // Only controls that exist now get the filter, so this must be called after the window's
    // controls are created.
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
        // The style property takes the character as a number, hence int(c).
        le->setStyleSheet(QStringLiteral("lineedit-password-character: %1").arg(int(c)));
    }
}

} // namespace Keys

void Keys::mnemonicKey(QAction *action, QWidget *scope) {
    // The key comes from the '&' in the caption, so "&Salvar" gives Alt+S; a caption with no '&'
    // gets no key.
    const QKeySequence key = QKeySequence::mnemonic(action->text());
    if (key.isEmpty())
        return;
    action->setShortcut(key);
    // This context fires only while the focus is inside scope, which is why the action is also
    // added to scope.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    scope->addAction(action);
    // With "&Salvar" and no tooltip the result is "Salvar (Alt+S)", the key written in the
    // platform's own notation.
    const QString tip = action->toolTip().isEmpty() ? action->iconText() : action->toolTip();
    action->setToolTip(QStringLiteral("%1 (%2)").arg(tip, key.toString(QKeySequence::NativeText)));
}

void Keys::escapeCloses(QWidget *window) {
    class EscapeFilter : public QObject {
      public:
        using QObject::QObject;
        bool eventFilter(QObject *obj, QEvent *ev) override {
            // Only events addressed to the window itself count; a control that leaves Esc
            // unhandled lets it pass up to the window.
            if (obj != parent() || ev->type() != QEvent::KeyPress ||
                static_cast<QKeyEvent *>(ev)->key() != Qt::Key_Escape ||
                static_cast<QKeyEvent *>(ev)->modifiers() != Qt::NoModifier)
                return false;
            static_cast<QWidget *>(obj)->close();
            return true;
        }
    };
    window->installEventFilter(new EscapeFilter(window));
}
