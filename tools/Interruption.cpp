// tools/Interruption.cpp
//
// The signal handlers behind InterruptionGuard. They only read and write two lock-free atomics and,
// outside of writing, give the signal its default action again and raise it: all safe in a handler.
#include "tools/Interruption.h"

#include "Host/core/Cancellation.h"
#include "Host/core/Exception.h"

#include <atomic>
#include <csignal>

namespace {

constexpr int interruptions[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<bool> writing {false};
std::atomic<int> notedSignal {0};

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

extern "C" void onInterruption(int signalNumber)
{
    // A statement a server runs for the print is stopped on the server first: ending the program at
    // once would leave the server running it.
    if (!writing.load() && !ppCancellableWaitRunning()) {
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);
        return;
    }
    notedSignal.store(signalNumber);
    ppRequestCancel(); // long loops inside the engine stop at their next check
}

} // namespace

InterruptionGuard::InterruptionGuard()
{
    notedSignal.store(0);
    ppClearCancelRequest();
    writing.store(false);
    std::signal(SIGXFSZ, SIG_IGN);
    for (const int signalNumber : interruptions)
        std::signal(signalNumber, onInterruption);
}

InterruptionGuard::~InterruptionGuard()
{
    for (const int signalNumber : interruptions)
        std::signal(signalNumber, SIG_DFL);
    writing.store(false);
    // The output is cleaned up; the program ends the way the interruption asked, so that whoever
    // started it sees it was interrupted.
    if (const int signalNumber = notedSignal.exchange(0))
        std::raise(signalNumber);
}

void InterruptionGuard::SetWriting(bool isWriting)
{
    writing.store(isWriting);
}

void InterruptionGuard::ThrowIfInterrupted()
{
    if (notedSignal.load() != 0)
        throw Exception(QStringLiteral("Interrupted"));
}
