// Host/data/StatementCancelWatch_p.h
//
// Stops a statement a database server is running when the run is asked to stop (ppRequestCancel): a
// statement that runs for minutes would otherwise hold the run, and the server would go on with it
// even after the program ended.
#pragma once
#include "Host/core/Cancellation.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

class QSqlDatabase;
struct pg_cancel;

// Lives while one statement runs (and its rows are fetched). A thread of its own looks at the request
// a few times a second and, once it is made, asks the server to cancel what the connection runs; the
// statement then fails with the server's "canceling statement due to user request". Only PostgreSQL
// connections can be cancelled so; on any other the watch does nothing.
class TStatementCancelWatch
{
public:
    explicit TStatementCancelWatch(const QSqlDatabase &database);
    ~TStatementCancelWatch();
    TStatementCancelWatch(const TStatementCancelWatch &) = delete;
    TStatementCancelWatch &operator=(const TStatementCancelWatch &) = delete;

private:
    void watch();

    pg_cancel *FCancel = nullptr;
    std::optional<TppCancellableWait> FWait; // while watching: lets an interruption reach this watch
    std::mutex FMutex;
    std::condition_variable FWake;
    bool FDone = false;
    std::thread FThread;
};
