// Demo/DemoDatabase.cpp
//
// Builds the sample SQLite database through QtSql. The rows come from a fixed arithmetic sequence rather
// than a random generator, so every build of the demonstration prints the same pages.
#include "Demo/DemoDatabase.h"

#include "Host/core/Exception.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace {

struct DemoCustomer
{
    const char *name;
    const char *city;
    const char *street;
    const char *postCode;
    const char *country;
    int payMethod; // 0 bank transfer, 1 credit card, 2 cheque, 3 cash on delivery
};

// Names the calendar prints in its cells, looked up by date: holidays and festive days of the months the
// demonstration calendar shows, and the first day of the month after them.
struct DemoDayName
{
    int year;
    int month;
    int day;
    const char *name;
};

const DemoDayName demoDayNames[] = {
    {2000, 11, 7, "Election Day"},   {2000, 11, 11, "Veterans Day"},  {2000, 11, 23, "Thanksgiving"},
    {2000, 12, 24, "Christmas Eve"}, {2000, 12, 25, "Christmas Day"}, {2000, 12, 31, "New Year's Eve"},
    {2001, 1, 1, "New Year's Day"},
};

const DemoCustomer demoCustomers[vdDemoCustomerCount] = {
    {"Kauai Dive Shoppe", "Honolulu", "4-976 Sugarloaf Highway", "HI 96814", "United States", 0},
    {"Unisco", "Honolulu", "872 Queen Street", "HI 96813", "United States", 1},
    {"Sight Diver", "Honolulu", "1 Neptune Lane", "HI 96815", "United States", 2},
    {"Cayman Divers", "Kingston", "14 Port Royal Street", "KN 5", "Jamaica", 0},
    {"Tom Sawyer Diving", "Kingston", "632 Orange Street", "KN 10", "Jamaica", 3},
    {"Blue Jack Aqua", "Kingston", "23 Harbour Street", "KN 2", "Jamaica", 1},
    {"VIP Divers Club", "Nassau", "32 Main Street", "N-4721", "Bahamas", 0},
    {"Ocean Paradise", "Nassau", "8 Bay Street", "N-3933", "Bahamas", 2},
    {"Fantastique Aquatica", "Nassau", "77 Shirley Street", "N-1021", "Bahamas", 1},
    {"Marmot Divers", "Victoria", "872 Dallas Road", "V8V 1A1", "Canada", 0},
    {"Davy Jones' Locker", "Victoria", "246 Wharf Street", "V8W 1T3", "Canada", 3},
    {"Norwest Sports", "Victoria", "1 Belleville Street", "V8V 1W9", "Canada", 2},
};

// Where an order stands: 1 open, 2 packed, 3 shipped, 4 delivered, 5 cancelled. The latest orders are
// the least advanced, and now and then one was cancelled.
int orderStatus(int index)
{
    if (index % 25 == 7)
        return 5;
    if (index >= vdDemoOrderCount - 8)
        return 1;
    if (index >= vdDemoOrderCount - 20)
        return 2;
    if (index >= vdDemoOrderCount - 40)
        return 3;
    return 4;
}

void exec(QSqlQuery &query, const QString &statement)
{
    if (!query.exec(statement))
        throw Exception(QStringLiteral("Cannot build the demo database: %1").arg(query.lastError().text()));
}

void execPrepared(QSqlQuery &query)
{
    if (!query.exec())
        throw Exception(QStringLiteral("Cannot build the demo database: %1").arg(query.lastError().text()));
}

} // namespace

void vdFillDemoDatabase(QSqlDatabase &db)
{
    // SQLite reads a MONEY column as an amount; PostgreSQL's money type prints by the server's locale,
    // so an exact decimal keeps the same cents there.
    const QString moneyType = db.driverName() == QLatin1String("QSQLITE") ? QStringLiteral("MONEY")
                                                                          : QStringLiteral("NUMERIC(12,2)");
    QSqlQuery query(db);
    exec(query,
         QStringLiteral("CREATE TABLE Customers (CustNo INTEGER PRIMARY KEY, Customer VARCHAR(40), "
                        "City VARCHAR(30), Street VARCHAR(40), PostCode VARCHAR(12), Country VARCHAR(30), "
                        "PayMethod INTEGER)"));
    exec(query,
         QStringLiteral("CREATE TABLE Orders (OrderNo INTEGER PRIMARY KEY, CustNo INTEGER, "
                        "OrderDate DATE, Amount %1, Status INTEGER)")
             .arg(moneyType));
    exec(query,
         QStringLiteral("CREATE VIEW OrderListing AS SELECT o.OrderNo, o.OrderDate, c.Customer, "
                        "c.City, o.Amount FROM Orders o JOIN Customers c ON c.CustNo = o.CustNo"));
    // One row per customer for the form letter; its greeting is itself a merge field, merged in turn.
    exec(query,
         QStringLiteral("CREATE VIEW CustomerLetters AS SELECT c.CustNo, c.Customer, c.City, "
                        "COUNT(o.OrderNo) AS OrderCount, ROUND(SUM(o.Amount), 2) AS Balance, "
                        "'Dear friends at {Letters.Customer}' AS Greeting "
                        "FROM Customers c LEFT JOIN Orders o ON o.CustNo = c.CustNo GROUP BY c.CustNo"));

    // The latest order of each customer, which the letters quote beside the letter head.
    exec(query,
         QStringLiteral("CREATE VIEW LatestOrders AS SELECT o.CustNo, o.OrderNo, o.OrderDate FROM Orders o "
                        "WHERE o.OrderNo = (SELECT MAX(l.OrderNo) FROM Orders l WHERE l.CustNo = o.CustNo)"));
    // The sender of the letters: a table of one row, printed in the letter head.
    exec(query,
         QStringLiteral("CREATE TABLE Company (Name VARCHAR(40), Street VARCHAR(40), City VARCHAR(40), "
                        "Phone VARCHAR(20))"));
    exec(query,
         QStringLiteral("INSERT INTO Company VALUES ('Vandrel Dive Supplies', '12 Harbour Road', "
                        "'Port Ellen', '555-0142')"));

    exec(query, QStringLiteral("CREATE TABLE DayNames (DayDate DATE PRIMARY KEY, DayName VARCHAR(40))"));

    db.transaction();
    query.prepare(QStringLiteral("INSERT INTO DayNames VALUES (:date, :name)"));
    for (const DemoDayName &dayName : demoDayNames) {
        query.bindValue(QStringLiteral(":date"),
                        QDate(dayName.year, dayName.month, dayName.day).toString(Qt::ISODate));
        query.bindValue(QStringLiteral(":name"), QString::fromUtf8(dayName.name));
        execPrepared(query);
    }
    query.prepare(
        QStringLiteral("INSERT INTO Customers VALUES (:custNo, :customer, :city, :street, :postCode, "
                       ":country, :payMethod)"));
    for (int i = 0; i < vdDemoCustomerCount; ++i) {
        const DemoCustomer &customer = demoCustomers[i];
        query.bindValue(QStringLiteral(":custNo"), 1001 + i);
        query.bindValue(QStringLiteral(":customer"), QString::fromUtf8(customer.name));
        query.bindValue(QStringLiteral(":city"), QString::fromUtf8(customer.city));
        query.bindValue(QStringLiteral(":street"), QString::fromUtf8(customer.street));
        query.bindValue(QStringLiteral(":postCode"), QString::fromUtf8(customer.postCode));
        query.bindValue(QStringLiteral(":country"), QString::fromUtf8(customer.country));
        query.bindValue(QStringLiteral(":payMethod"), customer.payMethod);
        execPrepared(query);
    }
    TvdSequence sequence(20261212u);
    const QDate firstDate(2026, 1, 2);
    query.prepare(QStringLiteral("INSERT INTO Orders VALUES (:orderNo, :custNo, :date, :amount, :status)"));
    for (int i = 0; i < vdDemoOrderCount; ++i) {
        const int cents = 500 + sequence.next(99000); // 5.00 to 994.99
        query.bindValue(QStringLiteral(":orderNo"), 5001 + i);
        query.bindValue(QStringLiteral(":custNo"), 1001 + sequence.next(vdDemoCustomerCount));
        query.bindValue(QStringLiteral(":date"), firstDate.addDays(i * 3 / 2).toString(Qt::ISODate));
        query.bindValue(QStringLiteral(":amount"), cents / 100.0);
        query.bindValue(QStringLiteral(":status"), orderStatus(i));
        execPrepared(query);
    }
    if (!db.commit())
        throw Exception(QStringLiteral("Cannot build the demo database: %1").arg(db.lastError().text()));
}

void vdWriteSqliteFile(const QString &path, const std::function<void(QSqlDatabase &)> &fill)
{
    // Built beside the target and moved into place at the end, so a failure leaves any old file alone.
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    const QString connection = QStringLiteral("vdDemo-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(partial);
        if (!db.open()) {
            failure = QStringLiteral("Cannot create '%1': %2").arg(path, db.lastError().text());
        } else {
            try {
                fill(db);
            } catch (const Exception &error) {
                failure = error.Message();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    if (failure.isEmpty() && QFileInfo::exists(path) && !QFile::remove(path))
        failure = QStringLiteral("Cannot replace '%1'").arg(path);
    if (failure.isEmpty() && !QFile::rename(partial, path))
        failure = QStringLiteral("Cannot write '%1'").arg(path);
    if (!failure.isEmpty()) {
        QFile::remove(partial);
        throw Exception(failure);
    }
}

void vdCreateDemoDatabase(const QString &path)
{
    vdWriteSqliteFile(path, vdFillDemoDatabase);
}
