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
// growth while script code runs — each call's growth is added up as it ends (memory given back counts
// too) — so that what the engine lays out between calls is not charged to the script.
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
    int FStatm = -1; // /proc/self/statm, kept open: read twice per call
    qint64 FPageSize = 4096;

    std::mutex FMutex; // orders Arm/Disarm with the watcher's verdict
    std::condition_variable FWake;
    bool FStopping = false;
    bool FArmed = false;
    std::chrono::steady_clock::time_point FCallStart;
    qint64 FCallStartResident = 0;
    Verdict FVerdict = Verdict::Finished;
    std::atomic<qint64> FGrowth {0};
    std::thread FThread;
};
