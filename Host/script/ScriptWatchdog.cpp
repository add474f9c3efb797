// Host/script/ScriptWatchdog.cpp
//
// The budgets of a script run, watched from a thread of their own.
#include "Host/script/ScriptWatchdog_p.h"

#include <QJSEngine>

#include <cstdio>
#include <cstdlib>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#include <time.h>
#include <unistd.h>
#endif

namespace {

// Often enough that a runaway loop stops within a few milliseconds of its budget, seldom enough to
// cost nothing while the report prints.
constexpr std::chrono::milliseconds lookEvery {5};

// The watchdog's clock, read twice for every call into the script: the coarse monotonic clock, which
// costs next to nothing to read. Its ticks of a few milliseconds are far below any budget; a short call
// is charged a whole tick as often as it straddles one, which over many calls charges each its time.
std::chrono::nanoseconds clockNow()
{
#if defined(Q_OS_LINUX)
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
#else
    return std::chrono::steady_clock::now().time_since_epoch();
#endif
}

} // namespace

ScriptWatchdog::ScriptWatchdog(QJSEngine *engine, std::chrono::milliseconds timeBudget,
                               qint64 memoryBudgetBytes)
    : FEngine(engine), FTimeBudget(timeBudget), FMemoryBudget(memoryBudgetBytes)
{
#if defined(Q_OS_LINUX)
    FStatm = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    FPageSize = ::sysconf(_SC_PAGESIZE);
#endif
    FLookedAt = clockNow();
    FResidentLooked = residentBytes();
    FThread = std::thread([this] { watch(); });
}

ScriptWatchdog::~ScriptWatchdog()
{
    {
        const std::lock_guard lock(FMutex);
        FStopping = true;
    }
    FWake.notify_one();
    FThread.join();
#if defined(Q_OS_LINUX)
    if (FStatm >= 0)
        ::close(FStatm);
#endif
}

void ScriptWatchdog::Arm()
{
    const std::lock_guard lock(FMutex);
    FCallStart = clockNow();
    FVerdict = Verdict::Finished;
    FArmed = true;
}

ScriptWatchdog::Verdict ScriptWatchdog::Disarm()
{
    Verdict verdict;
    {
        const std::lock_guard lock(FMutex);
        FArmed = false;
        FScriptTime += clockNow() - FCallStart;
        verdict = FVerdict;
    }
    // Disarmed, the watcher can no longer interrupt: the engine is clear for the next call.
    FEngine->setInterrupted(false);
    return verdict;
}

void ScriptWatchdog::watch()
{
    std::unique_lock lock(FMutex);
    while (!FStopping) {
        FWake.wait_for(lock, lookEvery);
        if (FStopping)
            break;
        // The growth since the last look, charged in the share of that time the script ran.
        const auto now = clockNow();
        const std::chrono::nanoseconds scriptTime
            = FScriptTime + (FArmed ? now - FCallStart : std::chrono::nanoseconds(0));
        const qint64 resident = residentBytes();
        const double elapsed = double((now - FLookedAt).count());
        const double share = elapsed > 0
            ? qBound(0.0, double((scriptTime - FScriptTimeLooked).count()) / elapsed, 1.0)
            : 0.0;
        FGrowth += qint64(double(resident - FResidentLooked) * share);
        FLookedAt = now;
        FScriptTimeLooked = scriptTime;
        FResidentLooked = resident;

        if (!FArmed || FVerdict != Verdict::Finished)
            continue;
        if (now - FCallStart > FTimeBudget) {
            FVerdict = Verdict::OutOfTime;
        } else if (FStatm >= 0 && FGrowth.load() > FMemoryBudget) {
            FVerdict = Verdict::OutOfMemory;
        } else {
            continue;
        }
        FEngine->setInterrupted(true);
    }
}

qint64 ScriptWatchdog::residentBytes() const
{
#if defined(Q_OS_LINUX)
    if (FStatm < 0)
        return 0;
    // "size resident shared text lib data dt", in pages.
    char text[128];
    const ssize_t length = ::pread(FStatm, text, sizeof text - 1, 0);
    if (length <= 0)
        return 0;
    text[length] = '\0';
    char *end = nullptr;
    std::strtoll(text, &end, 10);
    return std::strtoll(end, nullptr, 10) * FPageSize;
#else
    return 0;
#endif
}
