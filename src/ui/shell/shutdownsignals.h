#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (shutdown, logout, kill, a closed terminal) become the
// requested() signal in the event loop, where the program can end as "Sair" does.
class ShutdownSignals : public QObject {
    Q_OBJECT
  public:
    explicit ShutdownSignals(QObject *parent = nullptr);
    ~ShutdownSignals() override;

  signals:
    void requested(int signalNumber);

  private:
    QSocketNotifier *m_notifier = nullptr;
};

// Blocks those signals in the calling thread, and so in every thread it starts later;
// main() calls it first, before the toolkit starts threads of its own.
void blockShutdownSignals();

// Runs cleanup before the process ends by exit() from inside a library (the X11
// connection breaking makes Qt call exit(1)), so that the database is closed while the
// engine is still whole. Registered once; the last function given is the one run.
void onAbruptExit(void (*cleanup)());
