#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMainWindow;
class QMdiArea;
class QMenuBar;

// The main menu from the keyboard, as desktop programs reach it: F10, or Alt pressed and
// released alone, puts the keyboard in the menu bar on its first entry (arrows move, Enter
// opens, Esc goes back); Alt and an entry's letter opens that entry. A control of the
// active child window whose Alt letter is a top entry's keeps it: the entry then shows
// no letter, and is reached with F10 or Alt.
class MenuKeys : public QObject {
  public:
    MenuKeys(QMainWindow *window, QMenuBar *bar, QMdiArea *area);

    // Puts the keyboard in the menu bar on its first entry.
    void enter();

  protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

  private:
    // Gives each top entry its Alt letter back, unless a control of the active child
    // window answers Alt and that letter.
    void yieldLetters();
    void leaveIfDone();

    QMainWindow *m_window;
    QMenuBar *m_bar;
    QPointer<QMdiArea> m_area;
    QHash<QAction *, QString> m_captions; // with their '&'
    bool m_altAlone = false;
    bool m_entering = false;
};
