#pragma once

#include <QHash>
#include <QObject>
#include <functional>

class QWidget;

// Function keys that act anywhere in a window: a filter on the window and on every
// control in it, so the key works whichever control has the focus.
class FunctionKeys : public QObject {
    Q_OBJECT
  public:
    explicit FunctionKeys(QWidget *window);
    void on(int key, std::function<void()> action) { m_actions.insert(key, std::move(action)); }
    // Call after every control has been created.
    void install();

  protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

  private:
    QWidget *m_window;
    QHash<int, std::function<void()>> m_actions;
};
