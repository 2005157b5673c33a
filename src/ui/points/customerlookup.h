#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>

class QLineEdit;
class QWidget;

// The boxes a window finds its customer by (card, additional card, CPF …): a box the
// user changed is looked up when the cursor leaves it, and again before the window
// confirms, so the customer credited is always the one its text names. The window says
// how each box looks up and shows the outcome; this part decides when.
class CustomerLookup : public QObject {
    Q_OBJECT
  public:
    // The window's lookup of one box; byKey when the cursor left by Tab or Enter (the
    // window may then move it on). True when a customer was found.
    using Find = std::function<bool(QWidget *box, bool byKey)>;
    CustomerLookup(QWidget *window, Find find);

    // box: the widget the cursor leaves; typing: where the user types (the box itself, or
    // a combo's line edit); blank: nothing to look up.
    void addBox(QWidget *box, QLineEdit *typing, std::function<bool()> blank);
    // Leaving by Tab or Enter looks a box up even when unchanged or blank (the window's
    // lookup then sends the cursor on).
    void setLookUpOnEveryKey(bool on) { m_everyKey = on; }
    // The cursor going to this button (the window's "Fechar") looks nothing up.
    void setCloseButton(QWidget *b) { m_close = b; }

    // The user changed the box otherwise than by typing (a name picked from a list).
    void markChanged(QWidget *box);
    // The customer shown came from the boxes' texts: none is waiting to be looked up.
    void settled() { m_changed.clear(); }
    // Before confirming: the box the cursor is in, changed and not yet left, is looked
    // up now. False when that lookup found nobody.
    bool settle();

  signals:
    // The user changed a box's text: a customer found before no longer counts.
    void changed(QWidget *box);

  protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

  private:
    void left(QWidget *box, bool byKey);
    bool waiting(QWidget *box) const;

    struct Box {
        QWidget *widget;
        std::function<bool()> blank;
    };
    QWidget *m_window;
    Find m_find;
    QList<Box> m_boxes;
    QSet<QWidget *> m_changed;
    QPointer<QWidget> m_close;
    bool m_everyKey = false;
};
