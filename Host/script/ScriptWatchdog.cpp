// Host/script/ScriptWatchdog.cpp
//
// The budgets of a script run, watched from a thread of their own.
#include "Host/script/ScriptWatchdog_p.h"

#include <QJSEngine>

#include <cstdio>
#include <cstdlib>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Often enough that a runaway loop stops within a few milliseconds of its budget, seldom enough to
// cost nothing while the report prints.
constexpr std::chrono::milliseconds lookEvery {5};

} // namespace

ScriptWatchdog::ScriptWatchdog(QJSEngine *engine, std::chrono::milliseconds timeBudget,
                               qint64 memoryBudgetBytes)
    : FEngine(engine), FTimeBudget(timeBudget), FMemoryBudget(memoryBudgetBytes)
{
#if defined(Q_OS_LINUX)
    FStatm = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    FPageSize = ::sysconf(_SC_PAGESIZE);
#endif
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
    const qint64 resident = residentBytes();
    const std::lock_guard lock(FMutex);
    FCallStartResident = resident;
    FCallStart = std::chrono::steady_clock::now();
    FVerdict = Verdict::Finished;
    FArmed = true;
}

ScriptWatchdog::Verdict ScriptWatchdog::Disarm()
{
    Verdict verdict;
    qint64 startResident;
    {
        const std::lock_guard lock(FMutex);
        FArmed = false;
        verdict = FVerdict;
        startResident = FCallStartResident;
    }
    // Disarmed, the watcher can no longer interrupt: the engine is clear for the next call.
    FEngine->setInterrupted(false);
    FGrowth += residentBytes() - startResident;
    return verdict;
}

void ScriptWatchdog::watch()
{
    std::unique_lock lock(FMutex);
    while (!FStopping) {
        FWake.wait_for(lock, lookEvery);
        if (!FArmed || FVerdict != Verdict::Finished)
            continue;
        if (std::chrono::steady_clock::now() - FCallStart > FTimeBudget) {
            FVerdict = Verdict::OutOfTime;
        } else if (FStatm >= 0 && FGrowth.load() + residentBytes() - FCallStartResident > FMemoryBudget) {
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
