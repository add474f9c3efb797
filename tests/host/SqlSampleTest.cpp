// tests/host/SqlSampleTest.cpp — the tables and sample rows a designer shows, read on a connection of
// their own: the design's database component stays as the template has it.
#include "Host/data/SqlSample.h"
#include "Host/data/SqlDataSet.h"
#include "tests/support/ErrorOf.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Both helpers use this one connection name. Each removes it after its handles go out of scope, so
// the next addDatabase under the name starts a fresh connection.
const QString writerConnection = QStringLiteral("SqlSampleTest.writer");

// Runs each statement in order on its own SQLite connection to path. A failed open or statement
// stops this helper through ASSERT_TRUE, which returns from this function only, so the calling
// test goes on with the failure recorded.
void execute(const QString &path, const QStringList &statements)
{
    {
        // The inner block destroys the database and query handles before removeDatabase, because
        // Qt expects no handle to still use a connection when it is removed.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), writerConnection);
        database.setDatabaseName(path);
        ASSERT_TRUE(database.open()) << database.lastError().text().toStdString();
        QSqlQuery query(database);
        for (const QString &statement : statements)
            ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
    }
    QSqlDatabase::removeDatabase(writerConnection);
}

// Counts a table's rows on a connection separate from the code under test, so a test can show that
// no statement reached the file. It returns -1 when the open or the query fails, for example once
// the table is gone.
int rowCount(const QString &path, const QString &table)
{
    int count = -1;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), writerConnection);
        database.setDatabaseName(path);
        database.open();
        QSqlQuery query(database);
        if (query.exec(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)) && query.next())
            count = query.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(writerConnection);
    return count;
}

// A design's database naming shop.db relatively, as a design kept beside its database does.
class SqlSample : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    // This line uses folder, which is declared above it and so is constructed first; if the two
    // members were swapped, filePath would be called on an unconstructed directory.
    QString path = folder.filePath(QStringLiteral("shop.db"));
    TSqlDatabase design;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The fixture data covers these cases: Bolt has a null City, one table's name holds a
        // space and double quotes (doubled inside the SQL literal), and a view filters Customers.
        execute(path,
                {"CREATE TABLE Customers (CustNo INTEGER, Name TEXT, City TEXT)",
                 "INSERT INTO Customers VALUES (1, 'Acme', 'Berlin'), (2, 'Bolt', NULL), "
                 "(3, 'Crane', 'Oslo')",
                 "CREATE TABLE \"Order \"\"Items\"\"\" (Line INTEGER)",
                 "INSERT INTO \"Order \"\"Items\"\"\" VALUES (7)",
                 "CREATE VIEW BerlinCustomers AS SELECT * FROM Customers WHERE City = 'Berlin'"});
        design.SetName(QStringLiteral("Database"));
        // The name stays relative, and each test passes folder.path() alongside the design so that
        // shop.db is looked for in the temporary folder.
        design.SetDatabaseName(QStringLiteral("shop.db"));
    }
};

TEST_F(SqlSample, ListsTablesAndViewsSortedWithoutConnectingTheDesignsDatabase)
{
    // The view is listed with the tables, and the quoted table comes back as its plain name, Order
    // "Items", sorted between the others.
    EXPECT_EQ(ppSqlTableNames(design, folder.path(), {}),
              (QStringList {"BerlinCustomers", "Customers", "Order \"Items\""}));
    // Connected is stored: opening the design's own component would change its template.
    EXPECT_FALSE(design.Connected());
    // StoredConnected is false as well as Connected, so listing the tables has not changed what
    // the design would save.
    EXPECT_FALSE(design.StoredConnected());
    EXPECT_EQ(design.DatabaseName(), QStringLiteral("shop.db"));
}

TEST_F(SqlSample, ATableGivesItsColumnsAndAtMostTheRowsAsked)
{
    // Asks for 2 rows of the 3 stored, so the limit and not the table's end decides the count.
    const TppSqlSample sample = ppSampleTable(design, folder.path(), {}, QStringLiteral("Customers"), 2);
    EXPECT_EQ(sample.columns, (QStringList {"CustNo", "Name", "City"}));
    ASSERT_EQ(sample.rows.size(), 2);
    EXPECT_EQ(sample.rows[0], (QVariantList {"1", "Acme", "Berlin"}));
    EXPECT_EQ(sample.rows[1].at(1), QVariant(QStringLiteral("Bolt")));
    // Bolt's City is null, so it must be an invalid QVariant, not an empty string.
    EXPECT_FALSE(sample.rows[1].at(2).isValid()) << "a null stays apart from an empty text";
    EXPECT_FALSE(design.StoredConnected());
}

TEST_F(SqlSample, TableNamesReachSqlOnlyQuoted)
{
    // A name with quotes in it is read as the one table it names.
    const TppSqlSample odd = ppSampleTable(design, folder.path(), {}, QStringLiteral("Order \"Items\""), 5);
    ASSERT_EQ(odd.rows.size(), 1);
    EXPECT_EQ(odd.rows[0].at(0), QVariant(QStringLiteral("7")));
    // A name that is SQL is no table, and nothing of it runs.
    for (const char *name : {"Customers; DROP TABLE Customers", "Customers WHERE 0", "\"Customers\" --"}) {
        const QString error
            = errorOf([&] { ppSampleTable(design, folder.path(), {}, QLatin1String(name), 5); });
        EXPECT_TRUE(error.contains(QStringLiteral("not found"))) << name << ": " << error.toStdString();
    }
    // A count of 3, read on a separate connection, shows that neither the DROP nor any other part
    // ran.
    EXPECT_EQ(rowCount(path, QStringLiteral("Customers")), 3);
}

TEST_F(SqlSample, AQueryGivesItsColumnsAndRows)
{
    // The limit of 10 is above the 2 matching rows, so both rows come back.
    const TppSqlSample sample = ppSampleQuery(design, folder.path(), {},
                                              QStringLiteral("SELECT Name, City FROM Customers "
                                                             "WHERE City IS NOT NULL ORDER BY Name"),
                                              10);
    EXPECT_EQ(sample.columns, (QStringList {"Name", "City"}));
    ASSERT_EQ(sample.rows.size(), 2);
    EXPECT_EQ(sample.rows[1], (QVariantList {"Crane", "Oslo"}));
}

TEST_F(SqlSample, FailuresSayTheDatabasesReason)
{
    // Each case pairs SQL with text the error must contain. The empty SQL expects the host's own
    // message rather than one from SQLite.
    const struct
    {
        const char *sql;
        const char *reason;
    } cases[] = {
        {"SELECT Nonsense FROM Customers", "no such column"},
        {"SELECT * FROM Nowhere", "no such table"},
        {"", "No SQL given"},
    };
    for (const auto &c : cases) {
        const QString error
            = errorOf([&] { ppSampleQuery(design, folder.path(), {}, QLatin1String(c.sql), 5); });
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.sql << ": " << error.toStdString();
    }
}

TEST_F(SqlSample, AQueryCannotChangeTheDatabase)
{
    // The RETURNING form yields rows like a SELECT but still deletes, so it must be refused too.
    for (const char *sql :
         {"DELETE FROM Customers", "DROP TABLE Customers", "DELETE FROM Customers RETURNING CustNo"}) {
        EXPECT_FALSE(
            errorOf([&] { ppSampleQuery(design, folder.path(), {}, QLatin1String(sql), 5); }).isEmpty())
            << sql;
    }
    EXPECT_EQ(rowCount(path, QStringLiteral("Customers")), 3);
}

TEST_F(SqlSample, AMissingFileIsNamedAndNeverCreated)
{
    // Only the file name changes, to one that does not exist in the folder.
    design.SetDatabaseName(QStringLiteral("missing.db"));
    const QString error = errorOf([&] { ppSqlTableNames(design, folder.path(), {}); });
    EXPECT_TRUE(error.contains(QStringLiteral("not found"))) << error.toStdString();
    // SQLite creates a missing file on open by default, so this checks that the file was not
    // opened for writing.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("missing.db"))));
}

} // namespace

namespace {

// Makes a query owned by owner on database, named from the owner's component count at that moment
// so successive queries get different names.
TSqlQuery *queryOn(TSqlDatabase &database, TComponent &owner, const char *sql)
{
    auto *query = new TSqlQuery(&owner);
    query->SetName(QStringLiteral("Query%1").arg(owner.ComponentCount()));
    query->SetDatabase(&database);
    query->SetSQL(QLatin1String(sql));
    return query;
}

TEST_F(SqlSample, AClosedQuerysColumnsAreDescribedWithoutRunningIt)
{
    TComponent owner;
    // The :City parameter is never bound, so describing the columns must not need to run the
    // statement. The AS aliases set two of the names.
    const TSqlQuery *query = queryOn(design, owner,
                                     "SELECT CustNo AS Number, Name, upper(City) AS Place "
                                     "FROM Customers WHERE City = :City");
    const QList<TSqlColumn> columns = ppDescribeQueryColumns(*query, folder.path());
    QStringList names;
    for (const TSqlColumn &column : columns)
        names.append(column.name);
    EXPECT_EQ(names, (QStringList {"Number", "Name", "Place"}));
    // The aliased first column still reports CustNo's declared type.
    EXPECT_EQ(columns.first().declaredType, QStringLiteral("INTEGER"));
    EXPECT_FALSE(design.StoredConnected());
    EXPECT_FALSE(query->Active());

    // A statement that would change data is refused, and nothing of it runs.
    const TSqlQuery *purge = queryOn(design, owner, "DELETE FROM Customers RETURNING CustNo");
    EXPECT_TRUE(errorOf([&] {
                    ppDescribeQueryColumns(*purge, folder.path());
                }).contains(QStringLiteral("changes data")));
    // The DELETE was refused before it ran, as the unchanged count of 3 shows.
    EXPECT_EQ(rowCount(path, QStringLiteral("Customers")), 3);
    const TSqlQuery *broken = queryOn(design, owner, "SELECT Nonsense FROM Customers");
    EXPECT_TRUE(errorOf([&] {
                    ppDescribeQueryColumns(*broken, folder.path());
                }).contains(QStringLiteral("no such column")));
}

} // namespace
