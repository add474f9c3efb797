// Host/data/StatementCancelWatch.cpp
//
// PostgreSQL's client library has a call made for this: PQcancel sends the server a cancel request on
// a connection of its own, and may be called from any thread while the statement's thread waits.
#include "Host/data/StatementCancelWatch_p.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>

#include <chrono>

namespace {

PGconn *postgresConnection(const QSqlDatabase &database)
{
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    // Qt names the type by the struct behind libpq's typedef.
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

} // namespace

TStatementCancelWatch::TStatementCancelWatch(const QSqlDatabase &database)
{
    // The cancel object is made here, on the thread that owns the connection; using it later is safe.
    if (PGconn *connection = postgresConnection(database))
        FCancel = PQgetCancel(connection);
    if (!FCancel)
        return;
    FWait.emplace();
    FThread = std::thread([this] { watch(); });
}

TStatementCancelWatch::~TStatementCancelWatch()
{
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        FDone = true;
    }
    FWake.notify_all();
    if (FThread.joinable())
        FThread.join();
    if (FCancel)
        PQfreeCancel(FCancel);
}

void TStatementCancelWatch::watch()
{
    std::unique_lock<std::mutex> lock(FMutex);
    while (!FDone) {
        if (ppCancelRequested()) {
            char error[256] = {};
            // A failed request leaves the statement to the server's statement timeout.
            PQcancel(FCancel, error, int(sizeof error));
            return;
        }
        FWake.wait_for(lock, std::chrono::milliseconds(100));
    }
}
