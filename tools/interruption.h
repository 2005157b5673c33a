#pragma once

#include <atomic>

// SIGINT and SIGTERM for lumivar-admin. The client library of the embedded engine
// installs handlers of its own that close every connection and leave the process
// running; so the signals are blocked in every thread and one thread of ours takes them.
namespace Interruption {

// Call first in main, before any other thread starts.
void install();

// Set once a signal arrived.
const std::atomic_bool &requested();

// While one lives, a signal only sets requested(): the command polls it and ends itself
// where nothing is left half-done, with its own message. Without one, the command ends
// at once with one message.
class Cooperative {
  public:
    Cooperative();
    ~Cooperative();
    Cooperative(const Cooperative &) = delete;
    Cooperative &operator=(const Cooperative &) = delete;
};

} // namespace Interruption
