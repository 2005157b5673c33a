#include "ui/shell/shutdownsignals.h"

#include <QSocketNotifier>
#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {
int pipeFds[2] = {-1, -1};

sigset_t shutdownSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&set, s);
    return set;
}

void (*abruptCleanup)() = nullptr;
} // namespace

void blockShutdownSignals() {
    const sigset_t set = shutdownSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

ShutdownSignals::ShutdownSignals(QObject *parent) : QObject(parent) {
    // The signals are blocked in every thread (threads started later, the database
    // engine's among them, inherit the mask) and taken by one thread of ours with
    // sigwait: no handler ever interrupts the engine in the middle of its work.
    blockShutdownSignals();
    static const bool started = [] {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pipeFds) != 0)
            return false;
        std::thread([] {
            const sigset_t set = shutdownSet();
            for (;;) {
                int number = 0;
                if (sigwait(&set, &number) != 0)
                    continue;
                const char byte = char(number);
                [[maybe_unused]] const ssize_t n = ::write(pipeFds[0], &byte, 1);
            }
        }).detach();
        return true;
    }();
    if (!started)
        return;
    m_notifier = new QSocketNotifier(pipeFds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        if (::read(pipeFds[1], &byte, 1) == 1)
            emit requested(int(byte));
    });
}

ShutdownSignals::~ShutdownSignals() = default;

void onAbruptExit(void (*cleanup)()) {
    static const bool registered = std::atexit([] {
                                       if (abruptCleanup)
                                           abruptCleanup();
                                   }) == 0;
    Q_UNUSED(registered);
    abruptCleanup = cleanup;
}
