/*
 * Turns SIGINT and SIGTERM into either an immediate exit or a flag that a command polls. install()
 * blocks both signals and starts a detached thread that waits for them with sigwait. Each arrival
 * sets requested(), and the process exits with code 1 unless a Cooperative object is alive.
 */
#include "interruption.h"

#include <QLoggingCategory>

#include <csignal>
#include <cstring>
#include <pthread.h>
#include <thread>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcInterruption, "lumivar.admin.interruption")

namespace Interruption {

namespace {
std::atomic_bool g_requested{false};
// Counts live Cooperative objects, so overlapping ones keep the process running until the last one
// ends.
std::atomic_int g_cooperative{0};

sigset_t handled() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

void watch() {
    const sigset_t set = handled();
    for (;;) {
        int sig = 0;
        if (sigwait(&set, &sig) != 0)
            continue;
        const char *name = sig == SIGINT ? "SIGINT" : "SIGTERM";
        qInfo(lcInterruption, "%s recebido", name);
        g_requested = true;
        if (g_cooperative.load() > 0)
            continue;
        // Nothing of this command is left half-done by stopping here.
        const char *message = "\nComando interrompido a pedido (";
        [[maybe_unused]] auto w = ::write(STDERR_FILENO, message, std::strlen(message));
        w = ::write(STDERR_FILENO, name, std::strlen(name));
        w = ::write(STDERR_FILENO, ").\n", 3);
        ::_exit(1);
    }
}
} // namespace

void install() {
    const sigset_t set = handled();
    // Threads started later inherit this mask, which is why install() must run first.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread(watch).detach();
}

const std::atomic_bool &requested() {
    return g_requested;
}

Cooperative::Cooperative() {
    ++g_cooperative;
}

Cooperative::~Cooperative() {
    --g_cooperative;
}

} // namespace Interruption
