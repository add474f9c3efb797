// Host/script/ScriptWatchdog_p.h
#pragma once
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class QJSEngine;

// Keeps a script run within its budgets. A thread of its own looks every few milliseconds at the call
// into the script under way and interrupts the engine (QJSEngine::setInterrupted, made to be called
// from another thread) when the call has run past the time budget, or when the memory the run's calls
// have added to the program would pass the memory budget.
//
// Memory is the program's resident size: QJSEngine tells nothing of its heap. What counts is the
// growth while script code runs (memory given back counts too), so that what the engine lays out
// between calls is not charged to the script. The watcher reads the resident size at each look, never
// the calls themselves (a read costs microseconds, a handler must not): the growth between two looks
// is charged in the share of that time the script ran. A call that runs from one look to the next is
// charged all of it; thousands of short calls are charged their share of the time.
class ScriptWatchdog
{
public:
    enum class Verdict { Finished, OutOfTime, OutOfMemory };

    ScriptWatchdog(QJSEngine *engine, std::chrono::milliseconds timeBudget, qint64 memoryBudgetBytes);
    ~ScriptWatchdog();
    ScriptWatchdog(const ScriptWatchdog &) = delete;
    ScriptWatchdog &operator=(const ScriptWatchdog &) = delete;

    // Around every call into the script, on the engine's thread. Disarm says what stopped the call
    // and leaves the engine ready for the next one.
    void Arm();
    Verdict Disarm();
    // Whether the run's calls have used the memory budget up: no further call may start.
    bool MemorySpent() const { return FGrowth.load() > FMemoryBudget; }

    std::chrono::milliseconds TimeBudget() const { return FTimeBudget; }
    qint64 MemoryBudget() const { return FMemoryBudget; }

private:
    void watch();
    qint64 residentBytes() const;

    QJSEngine *FEngine;
    const std::chrono::milliseconds FTimeBudget;
    const qint64 FMemoryBudget;
    int FStatm = -1; // /proc/self/statm, kept open: read at every look
    qint64 FPageSize = 4096;

    std::mutex FMutex; // orders Arm/Disarm with the watcher's verdict and its share of the time
    std::condition_variable FWake;
    bool FStopping = false;
    bool FArmed = false;
    std::chrono::nanoseconds FCallStart {0}; // on the watchdog's clock (see ScriptWatchdog.cpp)
    std::chrono::nanoseconds FScriptTime {0}; // of the calls that ended
    Verdict FVerdict = Verdict::Finished;
    std::atomic<qint64> FGrowth {0};
    // The watcher's last look: when, the script's time then, and the resident size.
    std::chrono::nanoseconds FLookedAt {0};
    std::chrono::nanoseconds FScriptTimeLooked {0};
    qint64 FResidentLooked = 0;
    std::thread FThread;
};
