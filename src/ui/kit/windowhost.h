#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

// How a window is opened.
struct WindowOptions {
    // The main toolbar is hidden while the window is open.
    bool hideToolbar = false;
    // A window that works on one customer carries the text that names that customer.
    QString owner = {};
};

// Where a window opens other windows: the main window in the program. A window built
// on its own (a test) has none; then a child window is shown as a window of its own.
class WindowHost {
  public:
    using Options = WindowOptions;

    virtual ~WindowHost() = default;

    // At most one window of each kind: an open one is brought to the front, otherwise
    // create() makes it and it is shown maximised inside the main window.
    virtual QWidget *openChild(const QString &kind, const std::function<QWidget *()> &create,
                               Options options = {}) = 0;
    // A modal window of a kind; refused (returns -1) while one is open.
    virtual int runModal(const QString &kind, const std::function<QDialog *()> &create,
                         Options options = {}) = 0;
    // The open window of a kind, or nullptr.
    virtual QWidget *openWindow(const QString &kind) const = 0;

    // Through host when there is one, otherwise on its own.
    static QWidget *openChildIn(WindowHost *host, const QString &kind,
                                const std::function<QWidget *()> &create, Options options = {});
    static int runModalIn(WindowHost *host, const QString &kind,
                          const std::function<QDialog *()> &create, Options options = {});
};

// The kind of a window class: its class name, so that a misspelt kind does not compile.
template <typename W> QString kindOf() {
    return QString::fromLatin1(W::staticMetaObject.className());
}
