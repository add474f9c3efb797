// tests/host/SqlMasterKeysTest.cpp — a detail pipeline over an SQLite table follows its master: the rows
// of each master record are asked of the database with the keys bound where SQLite compares as the data
// set does, and picked from the whole table where it would not (reals, views). Either way each master
// record shows exactly its own details, in the table's order.
#include "Host/data/DBPipeline.h"
#include "Host/data/SqlDataSet.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/QtPrinters.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace DataSetEnums;
using namespace testing_support;

namespace {

// Customers in the order 2, 1, a null key, 4; orders of 1 and 2 with keys of each kind, one without a
// customer, and a customer number stored as text that the column's affinity made a number.
class SqlMasterKeys : public ::testing::Test
{
protected:
    QTemporaryDir directory;
    QString path = directory.filePath(QStringLiteral("shop.db"));
    TComponent owner;
    TSqlDatabase *database = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(directory.isValid());
        executeStatements(
            path,
            {
                "CREATE TABLE Customers (Id INTEGER PRIMARY KEY, CustNo INTEGER, Code TEXT, Ratio REAL)",
                "INSERT INTO Customers (CustNo, Code, Ratio) VALUES (2, 'b', 2.0), (1, 'a', 1.0), "
                "(NULL, NULL, NULL), (4, 'd', 4.0)",
                "CREATE TABLE Orders (OrderNo INTEGER PRIMARY KEY, CustNo INTEGER, Code VARCHAR(5), "
                "Ratio REAL, Big INTEGER)",
                "CREATE INDEX OrdersByCustomer ON Orders (CustNo)",
                "INSERT INTO Orders VALUES (10, 1, 'a', 1.0, 1), (11, 2, 'b', 2.0, 2), "
                "(12, 1, 'a', 1.0, 5000000000), (13, 2, 'B', 2.0, 3), (14, NULL, NULL, NULL, 4), "
                "(15, '1', 'a', 1.0, 5)",
                "CREATE VIEW OrderView AS SELECT * FROM Orders",
            });
        database = new TSqlDatabase(&owner);
        database->SetDatabaseName(path);
    }

    TppDBPipeline *pipelineOver(TComponent *parent, const QString &table, const QString &name,
                                const QString &order = {})
    {
        auto *dataSet = new TSqlTable(parent);
        dataSet->SetDatabase(database);
        dataSet->SetTableName(table);
        dataSet->SetIndexFieldNames(order);
        auto *source = new TDataSource(parent);
        source->SetDataSet(dataSet);
        auto *pipeline = new TppDBPipeline(parent);
        pipeline->SetName(name);
        pipeline->SetDataSource(source);
        return pipeline;
    }

    // The detail's order numbers for each customer, in the customers' order.
    static QStringList walk(TppDataPipeline &master, TppDataPipeline &detail)
    {
        QStringList seen;
        for (master.First(); !master.Eof(); master.Next()) {
            QStringList orders;
            for (detail.First(); !detail.Eof(); detail.Next())
                orders.append(detail.GetFieldAsString(QStringLiteral("OrderNo")));
            seen.append(orders.join(QLatin1Char(' ')));
        }
        return seen;
    }
};

} // namespace

TEST_F(SqlMasterKeys, EachMasterRecordShowsItsOwnDetailsHoweverTheyAreRead)
{
    const struct
    {
        const char *table;
        const char *link;
        const char *order;
        QStringList expected; // per customer: 2, 1, null, 4
    } cases[] = {
        {"Orders", "CustNo=CustNo", "", {"11 13", "10 12 15", "", ""}},
        {"Orders", "Code=Code", "", {"11", "10 12 15", "", ""}}, // text compares case by case
        {"Orders", "CustNo=CustNo;Code=Code", "", {"11", "10 12 15", "", ""}},
        {"Orders", "CustNo=CustNo", "Code;OrderNo", {"13 11", "10 12 15", "", ""}},
        {"Orders", "Ratio=Ratio", "", {"11 13", "10 12 15", "", ""}}, // reals: picked from the table
        {"OrderView", "CustNo=CustNo", "", {"11 13", "10 12 15", "", ""}}, // a view: the same
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.link + " " + c.order);
        TComponent report;
        TppDBPipeline *master
            = pipelineOver(&report, QStringLiteral("Customers"), QStringLiteral("Customers"));
        TppDBPipeline *detail = pipelineOver(&report, QString::fromLatin1(c.table), QStringLiteral("Orders"),
                                             QString::fromLatin1(c.order));
        detail->SetMasterDataPipeline(master);
        detail->SetMasterFieldLinks(QString::fromLatin1(c.link));
        master->Open();
        detail->Open();
        EXPECT_EQ(walk(*master, *detail), c.expected);
        detail->Close();
        master->Close();
        // Closed, the table shows every row again to whoever opens it next.
        TDataSet *orders = detail->DataSet();
        orders->Open();
        EXPECT_EQ(orders->RecordCount(), 6);
        orders->Close();
    }
}

TEST_F(SqlMasterKeys, ADetailHoldsOnlyItsMastersRowsTypedAsTheWholeTable)
{
    // Far more rows than the detail may hold at once, none of them any customer's: read whole, the
    // table would not fit; read a master record at a time, it never has to.
    executeStatements(
        path,
        {QStringLiteral("INSERT INTO Orders (CustNo, Code, Big) WITH RECURSIVE s(n) AS (SELECT 1 "
                        "UNION ALL SELECT n + 1 FROM s WHERE n < 10000) SELECT 99, "
                        "hex(randomblob(500)), n FROM s")});

    TppDBPipeline *master = pipelineOver(&owner, QStringLiteral("Customers"), QStringLiteral("Customers"));
    TppDBPipeline *detail = pipelineOver(&owner, QStringLiteral("Orders"), QStringLiteral("Orders"));
    auto *orders = static_cast<TSqlTable *>(detail->DataSet());
    orders->SetMaxResultMB(1);
    detail->SetMasterDataPipeline(master);
    detail->SetMasterFieldLinks(QStringLiteral("CustNo=CustNo"));
    master->Open();
    detail->Open();
    // The first customer's orders hold small numbers only; another's does not, so Big is a large integer.
    EXPECT_EQ(orders->FieldByName(QStringLiteral("Big"))->DataType(), ftLargeint);
    master->First();
    EXPECT_EQ(orders->RecordCount(), 2);
    master->Next();
    detail->First();
    detail->Next();
    EXPECT_EQ(detail->GetFieldValue(QStringLiteral("Big")).toInt64(), 5000000000LL);

    // A connection closed between two master records is opened again for the next one.
    database->Close();
    master->First();
    EXPECT_EQ(walk(*master, *detail), (QStringList {"11 13", "10 12 15", "", ""}));

    // Whole, the table is refused: the restriction was what let the detail read it.
    detail->Close();
    master->Close();
    EXPECT_THROW(orders->Open(), Exception);
}

TEST_F(SqlMasterKeys, ADataSetsOwnMasterLinkIsAskedOfTheDatabaseToo)
{
    // As above: read whole, the table would not fit; read by its master's keys, it never has to.
    executeStatements(
        path,
        {QStringLiteral("INSERT INTO Orders (CustNo, Code, Big) WITH RECURSIVE s(n) AS (SELECT 1 "
                        "UNION ALL SELECT n + 1 FROM s WHERE n < 10000) SELECT 99, "
                        "hex(randomblob(500)), n FROM s")});
    auto *customers = new TSqlTable(&owner);
    customers->SetDatabase(database);
    customers->SetTableName(QStringLiteral("Customers"));
    auto *customerSource = new TDataSource(&owner);
    customerSource->SetDataSet(customers);
    auto *orders = new TSqlTable(&owner);
    orders->SetDatabase(database);
    orders->SetTableName(QStringLiteral("Orders"));
    orders->SetMaxResultMB(1);
    orders->SetMasterSource(customerSource);
    orders->SetMasterFields(QStringLiteral("CustNo"));
    orders->SetDetailFields(QStringLiteral("CustNo"));
    customers->Open();
    orders->Open();

    const auto ordersOfEachCustomer = [&] {
        QStringList seen;
        for (customers->First(); !customers->Eof(); customers->Next()) {
            QStringList numbers;
            for (orders->First(); !orders->Eof(); orders->Next())
                numbers.append(orders->FieldByName(QStringLiteral("OrderNo"))->AsString());
            seen.append(numbers.join(QLatin1Char(' ')));
        }
        return seen;
    };
    EXPECT_EQ(ordersOfEachCustomer(), (QStringList {"11 13", "10 12 15", "", ""}));

    // Linked by text: the database is asked by text.
    orders->Close();
    orders->SetMasterFields(QStringLiteral("Code"));
    orders->SetDetailFields(QStringLiteral("Code"));
    orders->Open();
    EXPECT_EQ(ordersOfEachCustomer(), (QStringList {"11", "10 12 15", "", ""}));

    // Another order while open: the same rows, in the new order.
    orders->SetIndexFieldNames(QStringLiteral("OrderNo"));
    customers->First();
    customers->Next();
    QStringList numbers;
    for (orders->Last(); !orders->Bof(); orders->Prior())
        numbers.append(orders->FieldByName(QStringLiteral("OrderNo"))->AsString());
    EXPECT_EQ(numbers.join(QLatin1Char(' ')), QStringLiteral("15 12 10"));

    // Without its master the set would show the whole table, which is more than it may hold.
    EXPECT_THROW(orders->SetMasterSource(nullptr), Exception);
}
