#pragma once

#include <QApplication>

// Shows the wait cursor while the object lives; the normal cursor comes back on every
// way out of the scope. release() gives it back early, e.g. before a message box.
class BusyCursor {
  public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { release(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

    void release() {
        if (m_on) {
            m_on = false;
            QApplication::restoreOverrideCursor();
        }
    }

    // Runs work with the wait cursor and gives back its result with the normal cursor,
    // e.g. a report laid out before its preview opens.
    template <class Work> static auto during(Work &&work) {
        BusyCursor busy;
        return work();
    }

  private:
    bool m_on = true;
};
