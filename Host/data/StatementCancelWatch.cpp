// Host/data/StatementCancelWatch.cpp
//
// PostgreSQL's client library has a call made for this: PQcancel sends the server a cancel request on
// a connection of its own, and may be called from any thread while the statement's thread waits.
//
// The library is not linked: Qt's PostgreSQL driver brings it into the process with every PostgreSQL
// connection, and only then is there anything to cancel. Linking it would load it, and the Kerberos,
// LDAP and TLS libraries it needs (megabytes of memory, and time at start), into every program that
// prints, whatever database it reads.
#include "Host/data/StatementCancelWatch_p.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>

#include <chrono>

#include <dlfcn.h>

namespace {

// The client library's cancel calls, from the copy the driver loaded; null members where none is
// loaded.
struct CancelCalls
{
    decltype(&PQgetCancel) getCancel = nullptr;
    decltype(&PQcancel) cancel = nullptr;
    decltype(&PQfreeCancel) freeCancel = nullptr;
};

CancelCalls loadedCancelCalls()
{
    // RTLD_NOLOAD finds the library only where it is loaded already; it stays loaded as long as the
    // driver, which outlives every statement, so the handle is not closed.
    void *library = dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return {};
    CancelCalls calls;
    calls.getCancel = reinterpret_cast<decltype(&PQgetCancel)>(dlsym(library, "PQgetCancel"));
    calls.cancel = reinterpret_cast<decltype(&PQcancel)>(dlsym(library, "PQcancel"));
    calls.freeCancel = reinterpret_cast<decltype(&PQfreeCancel)>(dlsym(library, "PQfreeCancel"));
    if (!calls.getCancel || !calls.cancel || !calls.freeCancel)
        return {};
    return calls;
}

const CancelCalls &cancelCalls()
{
    // Looked up again until found: the first PostgreSQL connection may come after other databases.
    static CancelCalls found;
    if (!found.getCancel)
        found = loadedCancelCalls();
    return found;
}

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
    PGconn *connection = postgresConnection(database);
    if (connection && cancelCalls().getCancel)
        FCancel = cancelCalls().getCancel(connection);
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
        cancelCalls().freeCancel(FCancel);
}

void TStatementCancelWatch::watch()
{
    std::unique_lock<std::mutex> lock(FMutex);
    while (!FDone) {
        if (ppCancelRequested()) {
            char error[256] = {};
            // A failed request leaves the statement to the server's statement timeout.
            cancelCalls().cancel(FCancel, error, int(sizeof error));
            return;
        }
        FWake.wait_for(lock, std::chrono::milliseconds(100));
    }
}
