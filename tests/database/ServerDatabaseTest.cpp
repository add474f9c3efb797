// tests/database/ServerDatabaseTest.cpp — `vandrel print` reading a real PostgreSQL server: a throw-away
// cluster loaded with the demo data prints the demo listing exactly as the SQLite demo database does,
// the password reaches the server from a connection file or the environment and never shows in output,
// and a module whose query tries to change data fails with the server's refusal while the data stays.
#include "Demo/DemoDatabase.h"
#include "Host/core/Cancellation.h"
#include "Host/core/Exception.h"
#include "Host/data/SqlDataSet.h"

#include "tests/support/DemoDatabaseTest.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/PostgresServer.h"
#include "tests/support/ProgramRun.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

using namespace DataSetEnums;
using namespace testing_support;

namespace {

// The name of the database SetUp creates on the test server. The connection file, the module text
// and describeSalesDatabase all point at it.
const QString demoDatabaseName = QStringLiteral("demo");

// Each test gets a PostgreSQL server of its own, started and loaded with the demo data before the
// test body runs.
class ServerDatabaseTest : public DemoDatabaseTest
{
protected:
    void SetUp() override
    {
        DemoDatabaseTest::SetUp();
        // An empty result means the server started; otherwise the text explains why it did not,
        // and the assertion prints it.
        const QString failure = FServer.start();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        // Sent to the "postgres" database because "demo" does not exist until this statement has
        // run. An empty string means success.
        ASSERT_EQ(FServer.execute(QStringLiteral("postgres"), {QStringLiteral("CREATE DATABASE demo")}),
                  QString());
        const QString connection = QStringLiteral("ServerDatabaseTest.load");
        // The connection handle lives only inside the inner block, so it is destroyed before
        // removeDatabase. A failure is turned into a message rather than asserted inside the
        // block; this way the connection is always removed before an assertion could return from
        // SetUp.
        QString loadFailure;
        {
            QSqlDatabase db = FServer.connect(connection, demoDatabaseName);
            try {
                if (!db.isOpen())
                    throw Exception(QStringLiteral("cannot connect to the test server"));
                vdFillDemoDatabase(db);
            } catch (const Exception &error) {
                loadFailure = error.Message();
            }
        }
        QSqlDatabase::removeDatabase(connection);
        ASSERT_TRUE(loadFailure.isEmpty()) << loadFailure.toStdString();
    }

    // database as a read-only connection "Sales" to the demo data on the test server.
    void describeSalesDatabase(TSqlDatabase &database) const
    {
        // The name "Sales" appears in the timeout error message that a later test expects.
        database.SetName(QStringLiteral("Sales"));
        database.SetDriverName(QStringLiteral("PostgreSQL"));
        database.SetHostName(QStringLiteral("127.0.0.1"));
        database.SetPort(FServer.port());
        database.SetUserName(QString::fromLatin1(PostgresServer::userName));
        database.SetDatabaseName(demoDatabaseName);
        // The password goes in through connection settings rather than a direct setter.
        TSqlConnectionSettings secret;
        secret.Password = FServer.password();
        database.ApplyConnectionSettings(secret);
        // Opens the connection read-only.
        database.SetReadOnly(true);
    }

    // A connection file for the module's database "Database" on the test server, private to its owner.
    QString writeConnectionFile(const QString &name, const QString &password) const
    {
        // Writes a [Database] section, matching the module's database named Database, that points
        // at the test server.
        QString text = QStringLiteral("# the demo data on the test server\n[Database]\ndriver = PostgreSQL\n"
                                      "host = 127.0.0.1\nport = %1\nuser = %2\ndatabase = %3\n")
                           .arg(FServer.port())
                           .arg(QString::fromLatin1(PostgresServer::userName), demoDatabaseName);
        // A null password leaves the key out entirely. An empty but non-null one would write an
        // empty password.
        if (!password.isNull())
            text += QStringLiteral("password = %1\n").arg(password);
        writeFile(path(name), text.toUtf8());
        // Restricts the file to its owner. The ConnectionFileOption test shows that a password
        // file other users can read is refused.
        QFile::setPermissions(path(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path(name);
    }

    // The program's environment without any password of the test's own surroundings.
    static QProcessEnvironment cleanEnvironment()
    {
        // Strips VANDREL_DB_PASSWORD variables and PG-prefixed variables, the latter read by
        // libpq, such as PGPASSWORD. This way a password can only reach the program through what a
        // test supplies.
        QProcessEnvironment environment = vandrelEnvironment();
        for (const QString &name : environment.keys()) {
            if (name.startsWith(QLatin1String("VANDREL_DB_PASSWORD")) || name.startsWith(QLatin1String("PG")))
                environment.remove(name);
        }
        return environment;
    }

    ProgramRun printFromServer(const QString &module, const QString &output, const QStringList &extra,
                               const QProcessEnvironment &environment) const
    {
        // Runs `print MODULE --out FILE`, followed by any extra options, with exactly the
        // environment given.
        return runVandrelIn(
            environment,
            QStringList {QStringLiteral("print"), module, QStringLiteral("--out"), path(output)} + extra);
    }

    // What the orders hold, to tell whether anything changed them.
    QString ordersDigest() const
    {
        // Summarises the orders as count, sum of amounts, and lowest to highest order number. Any
        // change to the rows shows up as a different string. If the query fails, the result is an
        // empty string.
        QString digest;
        const QString connection = QStringLiteral("ServerDatabaseTest.digest");
        {
            // Scoped so that the handle is gone before removeDatabase, as in SetUp.
            QSqlDatabase db = FServer.connect(connection, demoDatabaseName);
            QSqlQuery query(db);
            if (query.exec(
                    QStringLiteral("SELECT count(*), sum(amount), min(orderno), max(orderno) FROM orders"))
                && query.next())
                digest = QStringLiteral("%1 orders, %2 in all, %3-%4")
                             .arg(query.value(0).toString(), query.value(1).toString(),
                                  query.value(2).toString(), query.value(3).toString());
        }
        QSqlDatabase::removeDatabase(connection);
        return digest;
    }

    // How many backends of the test server sit in pg_sleep. (The statement's own text does not show:
    // the driver runs it as EXECUTE of a prepared statement.)
    int backendsSleeping() const
    {
        // Starts at -1, which stays if the query fails. waitForSleepers treats a negative count as
        // unknown and keeps polling.
        int count = -1;
        const QString connection = QStringLiteral("ServerDatabaseTest.activity");
        {
            QSqlDatabase db = FServer.connect(connection, QStringLiteral("postgres"));
            QSqlQuery query(db);
            if (query.exec(
                    QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE wait_event = 'PgSleep'"))
                && query.next())
                count = query.value(0).toInt();
        }
        QSqlDatabase::removeDatabase(connection);
        return count;
    }

    // Waits up to seconds for a backend to sit in pg_sleep (sleeping true), or for none to (false).
    bool waitForSleepers(bool sleeping, int seconds) const
    {
        QElapsedTimer clock;
        clock.start();
        // Polls every 100 ms until the count is known and matches the wanted state. For example,
        // with sleeping false and a count of 1, (1 > 0) != false holds, so it waits again. It
        // gives up after seconds × 1000 ms.
        for (int count = backendsSleeping(); count < 0 || (count > 0) != sleeping;
             count = backendsSleeping()) {
            if (clock.elapsed() > seconds * 1000)
                return false;
            QThread::msleep(100);
        }
        return true;
    }

    // The demo module reading its orders from the test server through a query.
    QString serverModule(const QString &sql) const
    {
        // Swaps the demo module's SQLite database block for the test server, and its OrderListing
        // table for a query running the given SQL. Both replacements depend on those exact texts.
        QString module = demoModuleText();
        module.replace(QStringLiteral("object Database: TSqlDatabase\n    DatabaseName = 'demo.db'\n"),
                       QStringLiteral("object Database: TSqlDatabase\n"
                                      "    DriverName = 'PostgreSQL'\n"
                                      "    DatabaseName = 'demo'\n"
                                      "    HostName = '127.0.0.1'\n"
                                      "    Port = %1\n"
                                      "    UserName = 'vandrel'\n")
                           .arg(FServer.port()));
        module.replace(
            QStringLiteral("object Orders: TSqlTable\n    Database = Database\n"
                           "    TableName = 'OrderListing'\n"),
            QStringLiteral("object Orders: TSqlQuery\n    Database = Database\n    SQL = '%1'\n").arg(sql));
        return module;
    }

    // A fresh server for each fixture instance. Everything above reads its port and password from
    // here.
    PostgresServer FServer;
};

// The same demo module printed from the SQLite file and from the server must give the same PDF
// text on every page.
TEST_F(ServerDatabaseTest, DemoListingPrintsFromPostgreSQLAsFromSQLite)
{
    const ProgramRun fromSQLite = runVandrel({QStringLiteral("print"), demoModule(), QStringLiteral("--db"),
                                              FDatabase, QStringLiteral("--out"), path("sqlite.pdf")});
    ASSERT_EQ(fromSQLite.exitCode, 0) << fromSQLite.err.toStdString();
    // Gives the password through the connection file alone, with a clean environment.
    const QString connections = writeConnectionFile(QStringLiteral("server.conn"), FServer.password());
    const ProgramRun fromServer
        = printFromServer(demoModule(), QStringLiteral("server.pdf"),
                          {QStringLiteral("--connection"), connections}, cleanEnvironment());
    ASSERT_EQ(fromServer.exitCode, 0) << fromServer.err.toStdString();
    // The password must not appear on either output stream.
    EXPECT_FALSE(fromServer.out.contains(FServer.password()));
    EXPECT_FALSE(fromServer.err.contains(FServer.password()));

    const QStringList sqlitePages = pdfPages(path("sqlite.pdf"));
    const QStringList serverPages = pdfPages(path("server.pdf"));
    // More than one page, opening with the title and ending with the total, so the comparison
    // below covers a real listing.
    ASSERT_GT(sqlitePages.size(), 1);
    EXPECT_TRUE(sqlitePages.first().contains(QStringLiteral("Orders by City")));
    EXPECT_TRUE(sqlitePages.last().contains(QStringLiteral("Grand total")));
    // Page counts must match before the page-by-page comparison, so every index below is valid on
    // both sides.
    ASSERT_EQ(serverPages.size(), sqlitePages.size());
    for (int page = 0; page < sqlitePages.size(); ++page)
        EXPECT_EQ(serverPages[page].toStdString(), sqlitePages[page].toStdString()) << "page " << page + 1;

    // What printed came from the server: a change there shows in the next print.
    ASSERT_EQ(FServer.execute(demoDatabaseName,
                              {QStringLiteral("UPDATE customers SET customer = 'Renamed On "
                                              "Server' WHERE custno = 1001")}),
              QString());
    // A second print against the changed server data should show the rename, proving the first
    // print came from the server and not from the SQLite file.
    const ProgramRun again
        = printFromServer(demoModule(), QStringLiteral("again.pdf"),
                          {QStringLiteral("--connection"), connections}, cleanEnvironment());
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(
        pdfPages(path("again.pdf")).join(QLatin1Char('\n')).contains(QStringLiteral("Renamed On Server")));
}

// The password may come from the connection file or from the environment, and the file takes
// precedence. A failing connection exits 1 without output, and neither password ever appears in
// any output.
TEST_F(ServerDatabaseTest, ThePasswordComesFromTheConnectionFileOrTheEnvironmentAndNeverShows)
{
    const QString right = FServer.password();
    const QString wrong = QStringLiteral("not-the-password-5f3a");
    const struct
    {
        const char *what;
        QString filePassword; // null: the file names none
        const char *variable; // nullptr: none set
        QString variableValue;
        bool prints;
    } cases[] = {
        {"the file's password", right, nullptr, {}, true},
        {"the database's variable as named", {}, "VANDREL_DB_PASSWORD_Database", right, true},
        {"the database's variable in capitals", {}, "VANDREL_DB_PASSWORD_DATABASE", right, true},
        {"the general variable", {}, "VANDREL_DB_PASSWORD", right, true},
        {"a wrong password in the environment", {}, "VANDREL_DB_PASSWORD", wrong, false},
        {"the file's wrong password before the environment's right one", wrong, "VANDREL_DB_PASSWORD", right,
         false},
        {"no password at all", {}, nullptr, {}, false},
    };
    // Numbers each case's files, so no case reads or checks a file another case wrote.
    int run = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString connections
            = writeConnectionFile(QStringLiteral("case%1.conn").arg(run), c.filePassword);
        QProcessEnvironment environment = cleanEnvironment();
        if (c.variable)
            environment.insert(QString::fromLatin1(c.variable), c.variableValue);
        const QString output = QStringLiteral("case%1.pdf").arg(run++);
        const ProgramRun result = printFromServer(demoModule(), output,
                                                  {QStringLiteral("--connection"), connections}, environment);
        // Both passwords are checked in every case, including the failing ones, where an error
        // message might otherwise quote them.
        for (const QString &secret : {right, wrong}) {
            EXPECT_FALSE(result.out.contains(secret));
            EXPECT_FALSE(result.err.contains(secret));
        }
        if (c.prints) {
            EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
            EXPECT_TRUE(pdfPages(path(output)).value(0).contains(QStringLiteral("Orders by City")));
        } else {
            EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
            EXPECT_TRUE(result.err.contains(QStringLiteral("Cannot connect to 'demo' on 127.0.0.1:")))
                << result.err.toStdString();
            // A failed connection leaves no PDF behind.
            EXPECT_FALSE(QFile::exists(path(output)));
        }
    }
}

// The module's orders come from a query on a server the module names itself. Any statement that
// would change data fails with the server's own refusal, and after every case, including the plain
// SELECT, the orders digest is unchanged.
TEST_F(ServerDatabaseTest, AModuleWhoseQueryChangesDataFailsAndTheDataStays)
{
    // The listing reading a query instead of its view, from a server the module itself names; the
    // password comes from the environment.
    const QString serverDatabase = QStringLiteral("object Database: TSqlDatabase\n"
                                                  "    DriverName = 'PostgreSQL'\n"
                                                  "    DatabaseName = 'demo'\n"
                                                  "    HostName = '127.0.0.1'\n"
                                                  "    Port = %1\n"
                                                  "    UserName = 'vandrel'\n")
                                       .arg(FServer.port());
    const QString table = QStringLiteral("object Orders: TSqlTable\n    Database = Database\n"
                                         "    TableName = 'OrderListing'\n");
    const struct
    {
        const char *sql;
        const char *refusal; // nullptr: the query prints
    } cases[] = {
        {"SELECT * FROM OrderListing", nullptr},
        {"DELETE FROM orders RETURNING orderno, orderdate, amount",
         "cannot execute DELETE in a read-only transaction"},
        {"UPDATE orders SET amount = 0 RETURNING orderno, orderdate, amount",
         "cannot execute UPDATE in a read-only transaction"},
        {"WITH gone AS (DELETE FROM orders RETURNING *) SELECT * FROM gone",
         "cannot execute SELECT in a read-only transaction"},
        {"INSERT INTO orders VALUES (9999, 1001, CURRENT_DATE, 1) RETURNING *",
         "cannot execute INSERT in a read-only transaction"},
        // Ends the read-only transaction, makes the next ones writable, and deletes in one of them.
        {"SELECT * FROM OrderListing; COMMIT; SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE; "
         "COMMIT; DELETE FROM orders; SELECT * FROM OrderListing",
         "is one statement with no ';'"},
        {"SELECT * FROM OrderListing FOR UPDATE", "in a read-only transaction"},
    };
    QProcessEnvironment environment = cleanEnvironment();
    environment.insert(QStringLiteral("VANDREL_DB_PASSWORD"), FServer.password());
    // The digest before any case runs; the demo data holds 200 orders.
    const QString before = ordersDigest();
    ASSERT_TRUE(before.startsWith(QStringLiteral("200 orders"))) << before.toStdString();
    int run = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        QString module = demoModuleText();
        // Confirms that both texts to be replaced are present. Otherwise replace would do nothing
        // and the case would quietly print from SQLite.
        ASSERT_TRUE(module.contains(table));
        module.replace(QStringLiteral("object Database: TSqlDatabase\n    DatabaseName = 'demo.db'\n"),
                       serverDatabase);
        module.replace(table,
                       QStringLiteral("object Orders: TSqlQuery\n    Database = Database\n    SQL = '%1'\n")
                           .arg(QString::fromUtf8(c.sql)));
        ASSERT_TRUE(module.contains(QStringLiteral("DriverName = 'PostgreSQL'")));
        // Each case writes its own module and its own output, numbered by run.
        const QString modulePath = path(QStringLiteral("query%1.rtm").arg(run));
        writeFile(modulePath, module.toUtf8());
        const QString output = QStringLiteral("query%1.pdf").arg(run++);
        const ProgramRun result = printFromServer(modulePath, output, {}, environment);
        if (!c.refusal) {
            EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
            // A customer name from the demo data on page one shows the query's rows really
            // printed.
            EXPECT_TRUE(pdfPages(path(output)).value(0).contains(QStringLiteral("Kauai Dive Shoppe")));
        } else {
            EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
            EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.refusal))) << result.err.toStdString();
            EXPECT_FALSE(QFile::exists(path(output)));
        }
        // Compared after every case, so a change made by a statement that was refused late would
        // still be caught.
        EXPECT_EQ(ordersDigest().toStdString(), before.toStdString());
    }
}

// No server is needed to refuse a connection file before anything connects.
TEST(ConnectionFileOption, AFileThatCannotBeUsedStopsThePrintWithAClearError)
{
    // Every case here fails before connecting: a missing file name exits 2, and the other failures
    // exit 1.
    QTemporaryDir dir;
    const QString withPassword = dir.filePath(QStringLiteral("shared.conn"));
    writeFile(withPassword, "[Database]\ndriver = PostgreSQL\npassword = hunter2\n");
    // ReadOther makes this file, which holds a password, readable by other users.
    QFile::setPermissions(withPassword,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    const QString misspelt = dir.filePath(QStringLiteral("misspelt.conn"));
    writeFile(misspelt, "[Database]\npasword = hunter2\n");
    const QString absent = dir.filePath(QStringLiteral("absent.conn"));
    const struct
    {
        QString file;
        int exitCode;
        QString error;
    } cases[] = {
        {QString(), 2, QStringLiteral("--connection needs a file name")},
        {absent, 1, QStringLiteral("Cannot read the connection file '%1'").arg(absent)},
        {withPassword, 1,
         QStringLiteral(
             "The connection file '%1' holds a password and other users can read it; make it private "
             "first (chmod 600 '%1')")
             .arg(withPassword)},
        {misspelt, 1,
         QStringLiteral(
             "%1:2: Unknown key 'pasword'; the keys are driver, host, port, user, password and database")
             .arg(misspelt)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString output = dir.filePath(QStringLiteral("out.pdf"));
        const ProgramRun result
            = runVandrel({QStringLiteral("print"), QStringLiteral(VANDREL_DEMO_MODULE),
                          QStringLiteral("--connection"), c.file, QStringLiteral("--out"), output});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(c.error)) << result.err.toStdString();
        // The password in the test files never appears in the error output.
        EXPECT_FALSE(result.err.contains(QStringLiteral("hunter2")));
        EXPECT_FALSE(QFile::exists(output));
    }
}

// Data sets on the server: column types and sizes, named parameters beside :: casts, and recovery
// after a statement fails.
TEST_F(ServerDatabaseTest, DataSetsReadServerTypesBindParametersAndSurviveAFailedStatement)
{
    TSqlDatabase database;
    describeSalesDatabase(database);
    database.Open();
    // The server folds unquoted names to lower case, so the view is listed as "orderlisting".
    EXPECT_TRUE(database.TableNames().contains(QStringLiteral("orderlisting")));

    // Every statement fails alike once one has failed in a server's transaction, unless it starts anew.
    TSqlQuery broken;
    broken.SetDatabase(&database);
    broken.SetSQL(QStringLiteral("SELECT * FROM no_such_table"));
    EXPECT_TRUE(errorOf([&] { broken.Open(); }).contains(QStringLiteral("no_such_table")));

    TSqlTable listing;
    listing.SetDatabase(&database);
    listing.SetTableName(QStringLiteral("OrderListing")); // the server folded it to orderlisting
    // This Open succeeds right after the failed query on the same database, showing that the data
    // set starts anew after a failure.
    listing.Open();
    // All 200 demo orders.
    EXPECT_EQ(listing.RecordCount(), 200);
    const struct
    {
        const char *field;
        TFieldType type;
        int size;
    } columns[] = {
        {"OrderNo", ftInteger, 0}, {"OrderDate", ftDate, 0},  {"Customer", ftString, 40},
        {"City", ftString, 30},    {"Amount", ftCurrency, 0},
    };
    for (const auto &c : columns) {
        const TField *field = listing.FindField(QString::fromUtf8(c.field));
        ASSERT_NE(field, nullptr) << c.field;
        EXPECT_EQ(field->DataType(), c.type) << c.field;
        EXPECT_EQ(field->Size(), c.size) << c.field;
    }

    // Parameters bind by name beside casts, which share the colon; a boolean binds as one.
    TSqlQuery query;
    query.SetDatabase(&database);
    query.SetSQL(
        QStringLiteral("SELECT orderno, orderdate::text AS day, (amount > 500) AS large FROM orders "
                       "WHERE orderdate >= :from::date AND (amount > 500) = :large AND custno = :customer "
                       "ORDER BY orderno"));
    // Three parameters. The ::date cast right after :from and the ::text cast are not counted as
    // parameters.
    ASSERT_EQ(query.ParamCount(), 3);
    query.ParamByName(QStringLiteral("from")).SetValue(Variant(QStringLiteral("2026-06-01")));
    query.ParamByName(QStringLiteral("large")).SetValue(Variant(true));
    query.ParamByName(QStringLiteral("customer")).SetValue(Variant(1003));
    query.Open();
    ASSERT_GT(query.RecordCount(), 0);
    EXPECT_EQ(query.FieldByName(QStringLiteral("large"))->DataType(), ftBoolean);
    for (query.First(); !query.Eof(); query.Next()) {
        // Dates cast to ISO text compare in date order, so a string comparison checks the lower
        // bound.
        EXPECT_GE(query.FieldByName(QStringLiteral("day"))->AsString(), QStringLiteral("2026-06-01"));
        EXPECT_TRUE(query.FieldByName(QStringLiteral("large"))->Value().toBool());
    }
}

// A long pg_sleep ends either at the database's statement timeout or when a cancel is requested
// from another thread. The server stops running it in both cases, and the same connection then
// works again.
TEST_F(ServerDatabaseTest, AStatementEndsAtItsTimeoutOrWhenTheRunIsAskedToStop)
{
    const struct
    {
        const char *what;
        int timeoutSeconds;
        int stopAfterMs; // -1: nobody asks to stop
        const char *error;
    } cases[] = {
        {"the statement timeout", 1, -1,
         "The server stopped the statement after the statement timeout of 1 s; raise StatementTimeout of "
         "Sales (print --timeout SECONDS) if it needs longer"},
        {"a request to stop", TSqlDatabase::DefaultStatementTimeout, 500, "Interrupted"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TSqlDatabase database;
        describeSalesDatabase(database);
        database.SetStatementTimeout(c.timeoutSeconds);
        TSqlQuery sleeper;
        sleeper.SetName(QStringLiteral("Sleeper"));
        sleeper.SetDatabase(&database);
        sleeper.SetSQL(QStringLiteral("SELECT pg_sleep(20) AS pause"));

        std::thread stopper;
        if (c.stopAfterMs >= 0)
            stopper = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(c.stopAfterMs));
                ppRequestCancel();
            });
        // errorOf runs Open and returns the message of the exception it throws.
        const QString error = errorOf([&] { sleeper.Open(); });
        // Joined before the cancel request is cleared, so a late request cannot land after the
        // clear and stop the next statement.
        if (stopper.joinable())
            stopper.join();
        // Cleared so that the reuse below, and later cases, are not interrupted.
        ppClearCancelRequest();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
        // No backend still in pg_sleep means the server ended the statement itself; the client did
        // not merely stop waiting for it.
        EXPECT_TRUE(waitForSleepers(false, 5)) << "the server still runs it";

        // The connection stays usable.
        sleeper.SetSQL(QStringLiteral("SELECT count(*) AS n FROM orders"));
        sleeper.Open();
        EXPECT_EQ(sleeper.FieldByName(QStringLiteral("n"))->AsInteger(), 200);
    }
}

// A print process running a 30-second query must end with the server's statement stopped. That
// holds for a timeout from --timeout, for a timeout from the module's own setting, and for SIGINT
// or SIGTERM.
TEST_F(ServerDatabaseTest, APrintStopsTheServersStatementAtItsTimeoutOrWhenInterrupted)
{
    const QString sleep = QStringLiteral("pg_sleep(30)");
    const QString module = path(QStringLiteral("sleeper.rtm"));
    // The cross join with pg_sleep makes the query wait before returning any row.
    const QString moduleText = serverModule(QStringLiteral("SELECT o.* FROM OrderListing o, %1").arg(sleep));
    writeFile(module, moduleText.toUtf8());
    // The same module with a timeout of its own, which a print without --timeout keeps.
    const QString ownTimeout = path(QStringLiteral("sleeper-own-timeout.rtm"));
    // Inserts StatementTimeout = 1 just after the UserName line. That line comes from
    // serverModule's text, so a change there must be carried over here.
    writeFile(ownTimeout,
              QString(moduleText)
                  .replace(QStringLiteral("    UserName = 'vandrel'\n"),
                           QStringLiteral("    UserName = 'vandrel'\n    StatementTimeout = 1\n"))
                  .toUtf8());
    QProcessEnvironment environment = cleanEnvironment();
    environment.insert(QStringLiteral("VANDREL_DB_PASSWORD"), FServer.password());
    const struct
    {
        const char *what;
        QString module;
        QStringList options;
        int signalNumber; // 0: none sent
    } cases[] = {
        {"--timeout", module, {QStringLiteral("--timeout"), QStringLiteral("1")}, 0},
        {"the module's StatementTimeout", ownTimeout, {}, 0},
        {"Ctrl-C", module, {}, SIGINT},
        {"SIGTERM", module, {}, SIGTERM},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VANDREL_PROGRAM),
                      QStringList {QStringLiteral("print"), c.module, QStringLiteral("--out"),
                                   path(QStringLiteral("sleeper.pdf"))}
                          + c.options);
        if (c.signalNumber) {
            // The signal is sent only once the server shows a sleeping backend, so it lands while
            // the statement runs and not during start-up.
            ASSERT_TRUE(waitForSleepers(true, 60)) << "the print never ran its statement";
            ::kill(pid_t(process.processId()), c.signalNumber);
        }
        // Waits up to 60 s for the program to end and collects its exit code and output.
        const ProgramRun result = finishRun(process, 60000);
        if (c.signalNumber) {
            EXPECT_EQ(result.exitCode, -2) << "ended by its signal: " << result.err.toStdString();
        } else {
            // Both timeout cases exit 1 and name the 1 s statement timeout.
            EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
            EXPECT_TRUE(result.err.contains(QStringLiteral("statement timeout of 1 s")))
                << result.err.toStdString();
        }
        // Whichever way the print ended, the server must no longer be sleeping for it.
        EXPECT_TRUE(waitForSleepers(false, 5)) << "the server still runs the statement";
        // An interrupted or timed-out print leaves no PDF.
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("sleeper.pdf"))));
    }
}

} // namespace
