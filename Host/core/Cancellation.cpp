// Host/core/Cancellation.cpp
//
// The one flag behind a request to stop a run.
#include "Host/core/Cancellation.h"

#include "Host/core/Exception.h"

#include <atomic>

namespace {

// Relaxed ordering suffices because the flag carries no other data that a reader must see.
std::atomic<bool> cancelRequested {false};
std::atomic<int> cancellableWaits {0};
// Only lock-free atomics may be touched from a signal handler.
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

} // namespace

void ppRequestCancel()
{
    cancelRequested.store(true, std::memory_order_relaxed);
}

void ppClearCancelRequest()
{
    cancelRequested.store(false, std::memory_order_relaxed);
}

bool ppCancelRequested()
{
    return cancelRequested.load(std::memory_order_relaxed);
}

void ppThrowIfCancelled()
{
    if (ppCancelRequested())
        throw Exception(QStringLiteral("Interrupted"));
}

// Counts live waits, so nested or concurrent ones keep ppCancellableWaitRunning true until the
// last is destroyed.
TppCancellableWait::TppCancellableWait()
{
    cancellableWaits.fetch_add(1);
}

TppCancellableWait::~TppCancellableWait()
{
    cancellableWaits.fetch_sub(1);
}

bool ppCancellableWaitRunning()
{
    return cancellableWaits.load() > 0;
}
