#pragma once

#include <QString>
#include <Qt>
#include <functional>

class QWidget;

// Drives a window as a user's hands do: it is shown and made active, key presses go to
// the widget that has the focus (or to the open pop-up list), clicks go to the widget
// under the mouse, and the event loop runs between them. Focus changes, and whatever
// they set off, happen as they do for a user; no handler is called in their place.
class Hands {
  public:
    // Shows the window and waits until it is the active window.
    explicit Hands(QWidget *window);
    bool ready() const { return m_ready; }

    // Where a key press would go now.
    QWidget *target() const;
    // The objectName of the focused widget (of the combo box around a combo's edit).
    QString focusName() const;

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void type(const QString &text);
    void enter() { press(Qt::Key_Return); }
    // The login window's keys: the name, Enter, the password, Enter, and Space on "OK".
    void signIn(const QString &name, const QString &password);
    void tab() { press(Qt::Key_Tab); }
    // A left click in the middle of the widget (a check box or radio button: on its box);
    // the focus moves as a click moves it.
    void click(QWidget *w);
    // Click into a box, select all it holds and type text over it.
    void retype(QWidget *box, const QString &text);

    // Acts on the next modal dialog as soon as it is shown (for windows run with exec()),
    // or on the next one of that title (the window that opened it stays modal meanwhile).
    static void onNextModal(std::function<void(QWidget *)> act, const QString &title = {});

  private:
    static void settle();
    QWidget *m_window;
    bool m_ready = false;
};
