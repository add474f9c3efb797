// Demo/DemoDatabase.h
#pragma once
#include <QString>

#include <functional>

class QSqlDatabase;

// Writes the sample database the demonstration reports print from: customers in a few cities and their
// orders, the same rows every time. Tables Customers (CustNo, Customer, City, Street, PostCode, Country,
// PayMethod: 0 bank transfer, 1 credit card, 2 cheque, 3 cash on delivery) and Orders (OrderNo, CustNo,
// OrderDate, Amount MONEY, Status: 1 open, 2 packed, 3 shipped, 4 delivered, 5 cancelled), and the view
// OrderListing joining each order to its customer; and DayNames (DayDate DATE, DayName), the names the
// demonstration calendar prints in its cells; the view LatestOrders (CustNo, OrderNo, OrderDate) of each
// customer's latest order, and the one-row table Company (Name, Street, City, Phone) of the letters' sender.
// An existing file at path is replaced. Raises Exception when the file cannot be written.
void vdCreateDemoDatabase(const QString &path);

// Writes the same tables, views and rows into db, an open connection to an empty database of any
// driver (a PostgreSQL database for the tests that print from a server). Raises Exception on failure.
void vdFillDemoDatabase(QSqlDatabase &db);

// Writes a new SQLite database at path with fill, which raises Exception on failure: the file is made
// under another name and replaces an existing one only once complete, so a failure leaves the old file
// as it was. Raises Exception naming the file or with fill's reason.
void vdWriteSqliteFile(const QString &path, const std::function<void(QSqlDatabase &)> &fill);

// The same pseudo-random sequence on every machine, from a seed: sample data that is made anew each
// build stays the same.
class TvdSequence
{
public:
    explicit TvdSequence(unsigned seed) : FState(seed) { }
    int next(int bound)
    {
        FState = FState * 1103515245u + 12345u;
        return static_cast<int>((FState >> 16) % static_cast<unsigned>(bound));
    }

private:
    unsigned FState;
};

// What vdCreateDemoDatabase writes, for callers that describe it.
inline constexpr int vdDemoCustomerCount = 12;
inline constexpr int vdDemoOrderCount = 200;
