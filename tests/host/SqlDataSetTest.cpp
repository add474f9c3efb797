// tests/host/SqlDataSetTest.cpp — SQLite files written with QtSql directly, as another program would, then
// read through TSqlDatabase, TSqlTable and TSqlQuery.
#include "Host/data/SqlDataSet.h"
#include "Host/core/Exception.h"
#include "Host/data/MemDataSet.h"
#include "Host/model/ClassRegistry.h"
#include "Host/template/Template.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include <sys/resource.h>
#include <unistd.h>

using namespace DataSetEnums;
using namespace testing_support;

namespace {

const QString writerConnection = QStringLiteral("SqlDataSetTest.writer");

int countRows(const QString &path, const QString &table)
{
    int count = -1;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), writerConnection);
        database.setDatabaseName(path);
        database.open();
        QSqlQuery query(database);
        if (query.exec(QStringLiteral("SELECT count(*) FROM ") + table) && query.next())
            count = query.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(writerConnection);
    return count;
}

QStringList column(TDataSet &dataSet, const char *fieldName)
{
    QStringList values;
    dataSet.First();
    while (!dataSet.Eof()) {
        values.append(dataSet.FieldByName(QString::fromLatin1(fieldName))->AsString());
        dataSet.Next();
    }
    return values;
}

// A shop database with three customers (one almost entirely null) and three orders.
class SqlData : public ::testing::Test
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
                "CREATE TABLE Customers (CustNo INTEGER PRIMARY KEY, Name VARCHAR(30) NOT NULL, City TEXT, "
                "Balance MONEY, Since DATE, LastVisit DATETIME, OpensAt TIME, Rating REAL, Vip BOOLEAN, "
                "Notes MEMO, "
                "Logo BLOB, Big BIGINT, Code CHAR(3))",
                "INSERT INTO Customers VALUES (1, 'Acme', 'Berlin', 120.5, '2020-01-15', '2024-03-01 "
                "14:30:00', "
                "'09:00', 4.5, 1, 'first', x'00ff10', 5000000000, 'ABC')",
                // Dates as numbers: a Julian day and Unix seconds.
                "INSERT INTO Customers VALUES (2, 'Bolt', 'Paris', 0.1, 2459000.5, 1700000000, '17:15:30', "
                "3, 0, "
                "NULL, NULL, 1, 'XYZ')",
                "INSERT INTO Customers VALUES (3, 'O''Brien', NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                "NULL, NULL, "
                "NULL, NULL)",
                "CREATE TABLE Orders (OrderNo INTEGER, CustNo INTEGER, Amount CURRENCY)",
                "INSERT INTO Orders VALUES (101, 2, 50), (102, 1, 20.25), (103, 2, 10)",
            });
        database = new TSqlDatabase(&owner);
        database->SetName(QStringLiteral("Shop"));
        database->SetDatabaseName(path);
    }

    TSqlTable *table(const char *tableName)
    {
        auto *result = new TSqlTable(&owner);
        result->SetName(QStringLiteral("Table%1").arg(owner.ComponentCount()));
        result->SetDatabase(database);
        result->SetTableName(QLatin1String(tableName));
        return result;
    }

    TSqlQuery *query(const QString &sql)
    {
        auto *result = new TSqlQuery(&owner);
        result->SetName(QStringLiteral("Query"));
        result->SetDatabase(database);
        result->SetSQL(sql);
        return result;
    }
};

} // namespace

TEST(SqlColumnTypes, FollowTheDeclaredType)
{
    const struct
    {
        const char *declared;
        TFieldType type;
        int size;
    } cases[] = {
        {"INTEGER", ftInteger, 0},
        {"int", ftInteger, 0},
        {"BIGINT", ftLargeint, 0},
        {"SMALLINT", ftSmallint, 0},
        {"REAL", ftFloat, 0},
        {"FLOAT", ftFloat, 0},
        {"DOUBLE PRECISION", ftFloat, 0},
        {"NUMERIC(18,4)", ftCurrency, 0},
        {"DECIMAL(10, 2)", ftCurrency, 0},
        {"MONEY", ftCurrency, 0},
        {"Currency", ftCurrency, 0},
        {"DATE", ftDate, 0},
        {"DATETIME", ftDateTime, 0},
        {"TIMESTAMP", ftDateTime, 0},
        {"TIME", ftTime, 0},
        {"BOOLEAN", ftBoolean, 0},
        {"bool", ftBoolean, 0},
        {"TEXT", ftString, 0},
        {"VARCHAR(40)", ftString, 40},
        {"CHAR(1)", ftString, 1},
        {"NVARCHAR ( 12 )", ftString, 12},
        {"BLOB", ftBlob, 0},
        {"MEMO", ftMemo, 0},
        {"CLOB", ftMemo, 0},
        {"IMAGE", ftGraphic, 0},
        {"", ftUnknown, 0},
        {"WHATEVER", ftUnknown, 0},
    };
    for (const auto &c : cases) {
        const TSqlColumnType type = FieldTypeFromSqlType(QLatin1String(c.declared));
        EXPECT_EQ(type.dataType, c.type) << c.declared;
        EXPECT_EQ(type.size, c.size) << c.declared;
    }
}

TEST_F(SqlData, TemplatesCreateTheClassesByNameAndLinkThem)
{
    auto *shop = qobject_cast<TSqlDatabase *>(ppCreateObject(QStringLiteral("TSqlDatabase"), &owner));
    auto *customers = qobject_cast<TSqlTable *>(ppCreateObject(QStringLiteral("TSqlTable"), &owner));
    ASSERT_TRUE(shop && customers);
    ASSERT_TRUE(qobject_cast<TSqlQuery *>(ppCreateObject(QStringLiteral("TSqlQuery"), &owner)));
    ASSERT_TRUE(qobject_cast<TMemDataSet *>(ppCreateObject(QStringLiteral("TMemDataSet"), &owner)));
    ASSERT_TRUE(qobject_cast<TDataSource *>(ppCreateObject(QStringLiteral("TDataSource"), &owner)));

    // As a template reader sets them, in whatever order it stored them; connecting and opening are only
    // noted, and Loaded leaves them so: a loaded module runs nothing until its owner opens it.
    shop->SetLoadingState(true);
    EXPECT_TRUE(shop->setProperty("Connected", true));
    EXPECT_TRUE(shop->setProperty("DatabaseName", path));
    customers->SetLoadingState(true);
    EXPECT_TRUE(customers->setProperty("Active", true));
    EXPECT_TRUE(customers->setProperty("TableName", QStringLiteral("Customers")));
    EXPECT_TRUE(customers->setProperty("Database", QVariant::fromValue(shop)));
    EXPECT_EQ(customers->Database(), shop);
    shop->Loaded();
    customers->Loaded();
    EXPECT_FALSE(shop->Connected());
    EXPECT_FALSE(customers->Active());
    EXPECT_TRUE(shop->property("Connected").toBool() && customers->property("Active").toBool())
        << "written back as they were read";
    customers->Open();
    EXPECT_TRUE(shop->Connected());
    EXPECT_EQ(customers->RecordCount(), 3);
}

TEST_F(SqlData, AMissingFileIsNeverCreated)
{
    const QString missing = directory.filePath(QStringLiteral("missing.db"));
    TSqlDatabase other;
    other.SetName(QStringLiteral("Other"));
    other.SetDatabaseName(missing);
    EXPECT_EQ(errorOf([&] { other.Open(); }),
              QStringLiteral("Other: Database file '%1' not found").arg(missing));
    EXPECT_FALSE(other.Connected());
    EXPECT_FALSE(QFile::exists(missing));

    other.SetCreateIfMissing(true);
    other.Open();
    EXPECT_TRUE(other.Connected());
    EXPECT_TRUE(QFile::exists(missing));
    EXPECT_EQ(database->TableNames(), QStringList({"Customers", "Orders"}));
}

TEST_F(SqlData, AReadOnlyDatabaseRefusesEveryWriteAndCreatesNoFile)
{
    database->SetReadOnly(true);
    const QString attached = directory.filePath(QStringLiteral("attached.db"));
    const QString statements[] = {
        QStringLiteral("DELETE FROM Orders RETURNING OrderNo"),
        QStringLiteral("INSERT INTO Orders VALUES (104, 1, 5) RETURNING OrderNo"),
        QStringLiteral("UPDATE Customers SET Name = 'x' RETURNING CustNo"),
        QStringLiteral("CREATE TABLE Extra AS SELECT * FROM Orders"),
        QStringLiteral("DROP TABLE Orders"),
        QStringLiteral("ATTACH DATABASE '%1' AS other").arg(attached),
        QStringLiteral("CREATE TEMP TABLE Scratch (x)"),
    };
    for (const QString &sql : statements) {
        auto *query = new TSqlQuery(&owner);
        query->SetDatabase(database);
        query->SetSQL(sql);
        EXPECT_FALSE(errorOf([&] { query->Open(); }).isEmpty()) << sql.toStdString();
        EXPECT_FALSE(errorOf([&] { query->ExecSQL(); }).isEmpty()) << sql.toStdString();
        delete query;
    }
    EXPECT_EQ(countRows(path, QStringLiteral("Orders")), 3);
    EXPECT_EQ(countRows(path, QStringLiteral("Customers")), 3);
    EXPECT_FALSE(QFile::exists(attached));

    // Reading still works, and a missing file stays missing even when creating was allowed.
    TSqlTable *orders = table("Orders");
    orders->Open();
    EXPECT_EQ(orders->RecordCount(), 3);
    const QString missing = directory.filePath(QStringLiteral("missing.db"));
    TSqlDatabase other;
    other.SetReadOnly(true);
    other.SetCreateIfMissing(true);
    other.SetDatabaseName(missing);
    EXPECT_EQ(errorOf([&] { other.Open(); }),
              QStringLiteral("TSqlDatabase: Database file '%1' not found").arg(missing));
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(SqlData, AResultWithoutEndStopsAtTheMemoryLimit)
{
    executeStatements(
        path,
        {"CREATE VIEW Endless AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
         "SELECT x, 'some text' AS Label FROM n"});
    TSqlQuery *endless = query(QStringLiteral("SELECT * FROM Endless"));
    endless->SetMaxResultMB(1);
    EXPECT_EQ(
        errorOf([&] { endless->Open(); }),
        QStringLiteral("Query: The result takes more than 1 MB of memory (MaxResultMB); ask for fewer rows"));
    EXPECT_FALSE(endless->Active());

    // Below the limit a result reads whole.
    endless->SetSQL(QStringLiteral("SELECT * FROM Endless LIMIT 1000"));
    endless->Open();
    EXPECT_EQ(endless->RecordCount(), 1000);
}

TEST_F(SqlData, AFileThatIsNoDatabaseSaysSo)
{
    const QString text = directory.filePath(QStringLiteral("notes.txt"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    for (const bool readOnly : {false, true}) {
        TSqlDatabase other;
        other.SetReadOnly(readOnly);
        other.SetDatabaseName(text);
        EXPECT_EQ(
            errorOf([&] { other.Open(); }),
            QStringLiteral("TSqlDatabase: '%1' is not an SQLite database: file is not a database").arg(text))
            << readOnly;
        EXPECT_FALSE(other.Connected());
    }
}

TEST_F(SqlData, TablesReadEachColumnAsItsDeclaredType)
{
    TSqlTable *customers = table("Customers");
    customers->Open();
    ASSERT_EQ(customers->RecordCount(), 3);

    const struct
    {
        const char *field;
        TFieldType type;
        int size;
    } columns[] = {
        {"CustNo", ftInteger, 0},   {"Name", ftString, 30}, {"City", ftString, 0},
        {"Balance", ftCurrency, 0}, {"Since", ftDate, 0},   {"LastVisit", ftDateTime, 0},
        {"OpensAt", ftTime, 0},     {"Rating", ftFloat, 0}, {"Vip", ftBoolean, 0},
        {"Notes", ftMemo, 0},       {"Logo", ftBlob, 0},    {"Big", ftLargeint, 0},
        {"Code", ftString, 3},
    };
    ASSERT_EQ(customers->FieldCount(), static_cast<int>(std::size(columns)));
    for (const auto &c : columns) {
        const TField *field = customers->FieldByName(QLatin1String(c.field));
        EXPECT_EQ(field->DataType(), c.type) << c.field;
        EXPECT_EQ(field->Size(), c.size) << c.field;
    }
    EXPECT_TRUE(customers->FieldByName(QStringLiteral("Name"))->Required());

    const auto field = [&](const char *name) { return customers->FieldByName(QLatin1String(name)); };
    EXPECT_EQ(field("Balance")->Value().type(), TVarType::Currency);
    EXPECT_EQ(field("Balance")->AsCurrency(), Currency::parse(u"120.5"));
    EXPECT_EQ(field("Since")->Value().type(), TVarType::DateTime);
    EXPECT_EQ(field("Since")->AsDateTime(), EncodeDate(2020, 1, 15));
    EXPECT_NEAR(field("LastVisit")->AsDateTime().value, EncodeDateTime(2024, 3, 1, 14, 30, 0).value, 1e-9);
    EXPECT_EQ(field("OpensAt")->AsDateTime(), EncodeTime(9, 0, 0, 0));
    EXPECT_DOUBLE_EQ(field("Rating")->AsFloat(), 4.5);
    EXPECT_EQ(field("Vip")->Value().type(), TVarType::Boolean);
    EXPECT_TRUE(field("Vip")->AsBoolean());
    EXPECT_EQ(field("Notes")->AsString(), "first");
    EXPECT_EQ(field("Logo")->AsBytes(), QByteArray("\x00\xff\x10", 3));
    EXPECT_EQ(field("Big")->Value().type(), TVarType::Int64);
    EXPECT_EQ(field("Big")->AsLargeInt(), Q_INT64_C(5000000000));
    EXPECT_EQ(field("Code")->AsString(), "ABC");

    customers->Next();
    EXPECT_EQ(field("Balance")->AsCurrency(), Currency::fromRaw(1000)) << "0.1 stored as REAL is exactly 0.1";
    EXPECT_EQ(field("Since")->AsDateTime(), EncodeDate(2020, 5, 31)) << "Julian day 2459000.5";
    EXPECT_NEAR(field("LastVisit")->AsDateTime().value, EncodeDateTime(2023, 11, 14, 22, 13, 20).value, 1e-8)
        << "Unix time 1700000000";
    EXPECT_NEAR(field("OpensAt")->AsDateTime().value, EncodeTime(17, 15, 30, 0).value, 1e-9);
    EXPECT_DOUBLE_EQ(field("Rating")->AsFloat(), 3.0);
    EXPECT_FALSE(field("Vip")->AsBoolean());
    EXPECT_EQ(field("Big")->Value().type(), TVarType::Int64);

    customers->Next();
    for (int i = 2; i < customers->FieldCount(); ++i)
        EXPECT_TRUE(customers->Fields(i)->Value().isNull())
            << customers->Fields(i)->FieldName().toStdString();
}

TEST_F(SqlData, IntegerColumnsHoldingLargeValuesBecomeLargeint)
{
    executeStatements(path,
                      {"CREATE TABLE Counters (Value INTEGER, Small INTEGER)",
                       "INSERT INTO Counters VALUES (1, 1), (5000000000, 2)"});
    TSqlTable *counters = table("Counters");
    counters->Open();
    EXPECT_EQ(counters->FieldByName(QStringLiteral("Value"))->DataType(), ftLargeint);
    EXPECT_EQ(counters->FieldByName(QStringLiteral("Small"))->DataType(), ftInteger);
    counters->Last();
    EXPECT_EQ(counters->FieldByName(QStringLiteral("Value"))->AsLargeInt(), Q_INT64_C(5000000000));
}

TEST_F(SqlData, UnknownTablesAreNamedAndNeverRun)
{
    TSqlTable *nope = table("Nope");
    EXPECT_EQ(errorOf([&] { nope->Open(); }),
              QStringLiteral("%1: Table 'Nope' not found in '%2'").arg(nope->Name(), path));
    EXPECT_FALSE(nope->Active());

    TSqlTable *sneaky = table("Orders; DROP TABLE Customers");
    EXPECT_TRUE(errorOf([&] { sneaky->Open(); }).contains("Table 'Orders; DROP TABLE Customers' not found"));
    EXPECT_EQ(countRows(path, QStringLiteral("Customers")), 3);

    TSqlTable *lowerCase = table("customers");
    lowerCase->Open();
    EXPECT_EQ(lowerCase->RecordCount(), 3);
    EXPECT_EQ(errorOf([&] { lowerCase->SetTableName(QStringLiteral("Orders")); }),
              lowerCase->Name() + ": Cannot change the table of an open data set");
}

TEST_F(SqlData, TablesSortAndFilterInMemory)
{
    TSqlTable *customers = table("Customers");
    customers->SetIndexFieldNames(QStringLiteral("City;Name"));
    customers->Open();
    EXPECT_EQ(column(*customers, "Name"), QStringList({"O'Brien", "Acme", "Bolt"}));

    customers->SetFilter(QStringLiteral("Balance > 0 and Vip"));
    customers->SetFiltered(true);
    EXPECT_EQ(column(*customers, "Name"), QStringList({"Acme"}));
    customers->SetFilter(QStringLiteral("Name = 'x'' OR 1=1 --'"));
    EXPECT_EQ(customers->RecordCount(), 0);

    EXPECT_EQ(errorOf([&] { customers->Edit(); }),
              customers->Name() + ": Cannot modify a read-only data set");
}

TEST_F(SqlData, TenThousandRowsOpenQuickly)
{
    executeStatements(
        path,
        {"CREATE TABLE Items (Id INTEGER, Label TEXT, Price MONEY, Day DATE)",
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
         "INSERT INTO Items SELECT i, 'Item ' || i, i * 1.25, date('2020-01-01', '+' || (i % 365) || ' "
         "days') "
         "FROM n"});
    TSqlTable *items = table("Items");
    QElapsedTimer timer;
    timer.start();
    items->Open();
    const qint64 elapsedMs = timer.elapsed();
    EXPECT_EQ(items->RecordCount(), 10000);
    EXPECT_LT(elapsedMs, 2000) << "opening 10,000 rows took " << elapsedMs << " ms";
    items->Last();
    EXPECT_EQ(items->FieldByName(QStringLiteral("Price"))->AsCurrency(), Currency::fromWhole(12500));
    EXPECT_EQ(items->FieldByName(QStringLiteral("Day"))->AsDateTime(), EncodeDate(2020, 5, 25)); // day 145
}

// 40,000 rows of every kind of value: far more than the rows' memory budget, so they go to a temporary
// file, and every value must come back as it was written, whichever way the cursor goes.
class LargeResult : public SqlData
{
protected:
    static constexpr int rowCount = 40000;
    QTemporaryDir temporaryFolder;
    QByteArray savedTmpDir = qgetenv("TMPDIR");

    void SetUp() override
    {
        SqlData::SetUp();
        ASSERT_TRUE(temporaryFolder.isValid());
        qputenv("TMPDIR", temporaryFolder.path().toUtf8());
        executeStatements(
            path,
            {"CREATE TABLE Big (Id INTEGER, Huge BIGINT, Ratio REAL, Label TEXT, Raw BLOB, Day DATE)",
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
             "INSERT INTO Big SELECT i, i * 3000000000, i / 8.0, "
             "CASE WHEN i % 7 = 0 THEN NULL ELSE printf('Zeile %d ü€ %s', i, substr('αβγδεζηθ', 1, "
             "i % 9)) END, CAST(printf('%08d', i) AS BLOB), date('2020-01-01', '+' || (i % 365) || "
             "' days') FROM n"});
    }
    void TearDown() override
    {
        if (savedTmpDir.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTmpDir);
    }

    // The files in the temporary folder this process holds open: Qt's temporary files have no name in
    // the folder on Linux, so they are found through the process's descriptors.
    QStringList rowFiles() const
    {
        QStringList files;
        const QDir descriptors(QStringLiteral("/proc/self/fd"));
        for (const QString &entry :
             descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            const QString target = QFile::symLinkTarget(descriptors.filePath(entry));
            if (target.startsWith(temporaryFolder.path() + QLatin1Char('/')))
                files.append(target);
        }
        return files;
    }

    // The row the cursor stands on holds the values row id was written with.
    static void expectRow(TDataSet &big, int id)
    {
        SCOPED_TRACE(id);
        ASSERT_EQ(big.FieldByName(QStringLiteral("Id"))->AsInteger(), id);
        EXPECT_EQ(big.FieldByName(QStringLiteral("Huge"))->AsLargeInt(), id * 3000000000LL);
        EXPECT_EQ(big.FieldByName(QStringLiteral("Ratio"))->AsFloat(), id / 8.0);
        const QString greek = QStringLiteral("αβγδεζηθ").left(id % 9);
        if (id % 7 == 0)
            EXPECT_TRUE(big.FieldByName(QStringLiteral("Label"))->IsNull());
        else
            EXPECT_EQ(big.FieldByName(QStringLiteral("Label"))->AsString(),
                      QStringLiteral("Zeile %1 ü€ %2").arg(id).arg(greek));
        EXPECT_EQ(big.FieldByName(QStringLiteral("Raw"))->AsBytes(),
                  QByteArray::number(id).rightJustified(8, '0'));
        EXPECT_EQ(big.FieldByName(QStringLiteral("Day"))->AsDateTime(),
                  TDateTime(EncodeDate(2020, 1, 1).value + id % 365));
    }
};

TEST_F(LargeResult, RowsGoToATemporaryFileAndComeBackWhole)
{
    TSqlTable *big = table("Big");
    big->Open();
    EXPECT_EQ(big->FieldByName(QStringLiteral("Huge"))->DataType(), ftLargeint);
    EXPECT_EQ(big->RecordCount(), rowCount);
    EXPECT_EQ(rowFiles().size(), 1) << "the rows are held in a temporary file";

    int id = 0;
    for (big->First(); !big->Eof(); big->Next())
        expectRow(*big, ++id);
    EXPECT_EQ(id, rowCount);
    for (big->Last(); !big->Bof(); big->Prior())
        expectRow(*big, id--);

    // Bookmarks across blocks, taken going forward and visited out of order.
    QList<std::pair<TBookmark, int>> marks;
    for (int recNo : {1, 255, 256, 257, 9999, 39999, 40000, 20000}) {
        big->SetRecNo(recNo);
        marks.append({big->GetBookmark(), recNo});
    }
    std::reverse(marks.begin(), marks.end());
    for (const auto &[mark, recNo] : marks) {
        big->GotoBookmark(mark);
        expectRow(*big, recNo);
    }
    EXPECT_TRUE(big->Locate(QStringLiteral("Id"), {Variant(31337)}));
    expectRow(*big, 31337);

    // A sorted and filtered view reads the same rows through its own order.
    big->SetIndexFieldNames(QStringLiteral("Day;Id"));
    big->SetFilter(QStringLiteral("Label is null and Id > 30000"));
    big->SetFiltered(true);
    QList<int> ids;
    for (big->First(); !big->Eof(); big->Next())
        ids.append(big->FieldByName(QStringLiteral("Id"))->AsInteger());
    QList<int> expected;
    for (int i = 30001; i <= rowCount; ++i) {
        if (i % 7 == 0)
            expected.append(i);
    }
    std::stable_sort(expected.begin(), expected.end(), [](int a, int b) { return a % 365 < b % 365; });
    EXPECT_EQ(ids, expected);
    big->SetRecNo(3);
    expectRow(*big, expected[2]);

    big->Close();
    EXPECT_TRUE(rowFiles().isEmpty()) << "closing removes the file";
}

TEST_F(LargeResult, WithoutATemporaryFileTheRowsStayInMemory)
{
    qputenv("TMPDIR", QFile::encodeName(temporaryFolder.filePath(QStringLiteral("missing/folder"))));
    TSqlQuery *big = query(QStringLiteral("SELECT *, Id * 2.5 AS Computed FROM Big"));
    big->Open();
    EXPECT_EQ(big->FieldByName(QStringLiteral("Computed"))->DataType(), ftFloat);
    int id = 0;
    for (big->First(); !big->Eof(); big->Next()) {
        expectRow(*big, ++id);
        ASSERT_EQ(big->FieldByName(QStringLiteral("Computed"))->AsFloat(), id * 2.5);
    }
    EXPECT_EQ(id, rowCount);
}

namespace {

// A file-size limit for the process while it lives, standing in for a full $TMPDIR: writes past the
// limit fail (EFBIG) instead of ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &FSaved);
        FSavedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = FSaved;
        limited.rlim_cur = bytes;
        FApplied = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FSaved);
        std::signal(SIGXFSZ, FSavedHandler);
    }
    bool applied() const { return FApplied; }

private:
    rlimit FSaved {};
    void (*FSavedHandler)(int) = nullptr;
    bool FApplied = false;
};

} // namespace

TEST_F(LargeResult, RowsTheTemporaryFileRefusesStayInMemory)
{
    const struct
    {
        const char *sql;
        rlim_t fileBytes;
    } cases[] = {
        // Narrow rows make small blocks, which a buffered file would take and lose later.
        {"SELECT Id FROM Big", 0}, // not one byte goes to the file
        {"SELECT Id FROM Big", 100 * 1024}, // the first spill fails half-way
        {"SELECT Id FROM Big", 300 * 1024}, // later spills fail after the first went whole
        {"SELECT * FROM Big", 0},           {"SELECT * FROM Big", 1024 * 1024},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sql << " with files limited to " << c.fileBytes << " bytes");
        TSqlQuery big;
        big.SetDatabase(database);
        big.SetSQL(QString::fromLatin1(c.sql));
        const bool allColumns = big.SQL().contains(QLatin1Char('*'));
        int id = 0;
        QString failure;
        {
            const FileSizeLimit limit(c.fileBytes);
            ASSERT_TRUE(limit.applied());
            failure = errorOf([&] {
                big.Open();
                for (big.First(); !big.Eof(); big.Next()) {
                    if (big.FieldByName(QStringLiteral("Id"))->AsInteger() != ++id)
                        break;
                    if (allColumns)
                        expectRow(big, id);
                }
            });
        }
        EXPECT_EQ(failure, QString());
        EXPECT_EQ(big.RecordCount(), rowCount);
        EXPECT_EQ(id, rowCount);
    }
}

TEST(SqlDataSetLimits, ATemplateCannotRaiseTheResultBoundPastItsCap)
{
    const struct
    {
        int written;
        int bound;
    } cases[] = {
        {100000, TSqlDataSet::TemplateMaxResultMB},
        {TSqlDataSet::TemplateMaxResultMB + 1, TSqlDataSet::TemplateMaxResultMB},
        {2000, 2000},
        {0, 1},
        {-5, 1},
    };
    EXPECT_EQ(TSqlDataSet::TemplateMaxResultMB, 4096);
    for (const auto &c : cases) {
        const QString text
            = QStringLiteral("object Query: TSqlQuery\n  MaxResultMB = %1\nend\n").arg(c.written);
        std::unique_ptr<TComponent> read(ppReadComponent(text));
        auto *query = qobject_cast<TSqlQuery *>(read.get());
        ASSERT_NE(query, nullptr);
        EXPECT_EQ(query->MaxResultMB(), c.bound) << c.written;
    }
    // Whoever runs the print may allow more.
    TSqlQuery query;
    query.SetMaxResultMBBeyondTemplateCap(100000);
    EXPECT_EQ(query.MaxResultMB(), 100000);
}

namespace {

// The rows of table T as a read-only database reads them, or the error opening it raised.
QString readOnlyRows(const QString &path)
{
    TSqlDatabase database;
    database.SetReadOnly(true);
    database.SetDatabaseName(path);
    TSqlQuery rows;
    rows.SetName(QStringLiteral("Rows"));
    rows.SetDatabase(&database);
    rows.SetSQL(QStringLiteral("SELECT Name FROM T ORDER BY Name"));
    QString result;
    const QString error = errorOf([&] {
        rows.Open();
        result = column(rows, "Name").join(QLatin1Char(','));
    });
    return error.isEmpty() ? result : error;
}

} // namespace

TEST(SqliteWalDatabase, PrintsWithoutMakingOrNeedingFilesBesideIt)
{
    const struct
    {
        const char *what;
        bool folderWritable;
        bool writerOpen; // another program has it open, with a row it committed to its -wal file
        const char *rows;
    } cases[] = {
        {"in a folder the user may write", true, false, "Ada,Bob"},
        {"in a folder the user may not write", false, false, "Ada,Bob"},
        {"while another program writes it", true, true, "Ada,Bob,Cy"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("wal.db"));
        executeStatements(path,
                          {"PRAGMA journal_mode = WAL", "CREATE TABLE T (Name TEXT)",
                           "INSERT INTO T VALUES ('Ada'), ('Bob')"});
        ASSERT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList {QStringLiteral("wal.db")});

        const QString writerName = QStringLiteral("SqlDataSetTest.walWriter");
        std::optional<QSqlDatabase> writer;
        const auto removeWriter = qScopeGuard([&] {
            writer.reset();
            QSqlDatabase::removeDatabase(writerName);
        });
        if (c.writerOpen) {
            writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), writerName);
            writer->setDatabaseName(path);
            ASSERT_TRUE(writer->open());
            QSqlQuery insert(*writer);
            ASSERT_TRUE(insert.exec(QStringLiteral("INSERT INTO T VALUES ('Cy')")));
            ASSERT_TRUE(QFile::exists(path + QStringLiteral("-wal")));
        }
        const QStringList filesBefore = QDir(folder.path()).entryList(QDir::Files);

        // A folder nobody but its owner may write; root, whom no permission stops, reads as nobody.
        const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
        ASSERT_TRUE(QFile::setPermissions(folder.path(),
                                          c.folderWritable ? readable | QFileDevice::WriteOwner : readable));
        const auto restore
            = qScopeGuard([&] { QFile::setPermissions(folder.path(), readable | QFileDevice::WriteOwner); });
        if (!c.folderWritable && geteuid() == 0) {
            QFile::setPermissions(path,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                      | QFileDevice::ReadOther);
            const std::string expected = c.rows;
            EXPECT_EXIT(
                {
                    if (setgid(65534) != 0 || setuid(65534) != 0) {
                        std::fprintf(stderr, "cannot become nobody");
                        std::_Exit(2);
                    }
                    const std::string rows = readOnlyRows(path).toStdString();
                    std::fprintf(stderr, "read: %s", rows.c_str());
                    std::_Exit(rows == expected ? 0 : 1);
                },
                testing::ExitedWithCode(0), "read: Ada,Bob");
        } else {
            EXPECT_EQ(readOnlyRows(path), QString::fromLatin1(c.rows));
        }
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), filesBefore) << "no file made or left behind";
    }
}

TEST_F(SqlData, QueryParametersAreBoundNeverSpliced)
{
    TSqlQuery *names = query("SELECT Name FROM Customers WHERE City = :City OR Name = :name ORDER BY CustNo");
    ASSERT_EQ(names->ParamCount(), 2);
    names->ParamByName(QStringLiteral("city")).SetValue("Berlin");
    names->ParamByName(QStringLiteral("NAME")).SetValue("x' OR '1'='1");
    names->Open();
    EXPECT_EQ(column(*names, "Name"), QStringList({"Acme"}));

    names->Close();
    names->ParamByName(QStringLiteral("City")).SetValue("'; DROP TABLE Orders; --");
    names->Open();
    EXPECT_TRUE(names->IsEmpty());
    EXPECT_EQ(countRows(path, QStringLiteral("Orders")), 3);

    names->SetSQL(
        QStringLiteral("SELECT Name FROM Customers WHERE City = :city OR :city IS NULL ORDER BY CustNo"));
    EXPECT_EQ(names->ParamCount(), 1);
    EXPECT_EQ(names->ParamByName(QStringLiteral("city")).Value().toString(), "'; DROP TABLE Orders; --")
        << "a parameter the new text still names keeps its value";
    names->ParamByName(QStringLiteral("city")).Clear();
    names->Open();
    EXPECT_EQ(column(*names, "Name"), QStringList({"Acme", "Bolt", "O'Brien"}));
}

TEST_F(SqlData, QueryParametersOfEveryType)
{
    const struct
    {
        const char *condition;
        Variant value;
        const char *expected;
    } cases[] = {
        {"Since = :value", EncodeDate(2020, 1, 15), "Acme"},
        {"LastVisit = :value", EncodeDateTime(2024, 3, 1, 14, 30, 0), "Acme"},
        {"Vip = :value", false, "Bolt"},
        {"Balance = :value", Currency::fromRaw(1000), "Bolt"},
        {"Rating > :value", 4.0, "Acme"},
        {"CustNo = :value", Q_INT64_C(3), "O'Brien"},
        {"City IS :value", Variant::Null(), "O'Brien"},
    };
    TSqlQuery *names = query(QString());
    for (const auto &c : cases) {
        names->SetSQL(QStringLiteral("SELECT Name FROM Customers WHERE ") + QLatin1String(c.condition));
        names->ParamByName(QStringLiteral("value")).SetValue(c.value);
        names->Open();
        EXPECT_EQ(column(*names, "Name"), QStringList({c.expected})) << c.condition;
    }
}

TEST_F(SqlData, PlaceholdersInLiteralsAndCommentsAreText)
{
    TSqlQuery *text
        = query("SELECT ':x' AS Text, Name, \":y\" FROM Customers /* :z */ WHERE CustNo = :id -- :w\n");
    executeStatements(path, {"ALTER TABLE Customers ADD COLUMN \":y\" TEXT"});
    ASSERT_EQ(text->ParamCount(), 1);
    EXPECT_EQ(text->Params(0).Name(), "id");
    text->ParamByName(QStringLiteral(":id")).SetValue(3);
    text->Open();
    ASSERT_EQ(text->RecordCount(), 1);
    EXPECT_EQ(text->FieldByName(QStringLiteral("Text"))->AsString(), ":x");
    EXPECT_EQ(text->FieldByName(QStringLiteral("Name"))->AsString(), "O'Brien");
}

TEST_F(SqlData, QueryErrorsNameTheProblem)
{
    const struct
    {
        const char *sql;
        const char *expected;
    } cases[] = {
        {"SELEC Name FROM Customers", "Query: near \"SELEC\": syntax error"},
        {"SELECT * FROM Nope", "Query: no such table: Nope"},
        {"SELECT Name FROM Customers WHERE CustNo = :id", "Query: No value for parameter 'id'"},
        {"SELECT 1; DROP TABLE Orders", "Query: Unable to execute multiple statements at a time"},
        {"DELETE FROM Orders", "Query: The SQL statement returns no rows; run it with ExecSQL"},
        {"SELECT Name FROM Customers WHERE CustNo = ?",
         "Query: Only :name parameters are supported, not '?'"},
        {"SELECT Name FROM Customers WHERE Name = @who",
         "Query: Only :name parameters are supported, not '@who'"},
        {" -- :id", "Query: No SQL statement given"},
    };
    for (const auto &c : cases) {
        TSqlQuery *bad = query(QLatin1String(c.sql));
        EXPECT_EQ(errorOf([&] { bad->Open(); }), QString::fromUtf8(c.expected)) << c.sql;
        EXPECT_FALSE(bad->Active()) << c.sql;
        delete bad;
    }
    EXPECT_EQ(countRows(path, QStringLiteral("Orders")), 3);

    TSqlQuery *good = query("SELECT Name FROM Customers");
    EXPECT_EQ(errorOf([&] { good->ParamByName(QStringLiteral("nope")); }),
              "Query: Parameter 'nope' not found");
    good->SetDatabase(nullptr);
    EXPECT_EQ(errorOf([&] { good->Open(); }), "Query: No database assigned");
}

TEST_F(SqlData, QueryColumnsKeepDeclaredTypesThroughAliases)
{
    TSqlQuery *joined
        = query("SELECT c.Balance AS Money, c.Since AS Day, c.CustNo * 3000000000 AS Huge, "
                "c.Name || '!' AS Shout, c.Rating + 1 AS Score, c.Name, o.Amount, c.CustNo AS Name "
                "FROM Customers c JOIN Orders o ON o.CustNo = c.CustNo ORDER BY o.OrderNo");
    joined->Open();
    const struct
    {
        const char *field;
        TFieldType type;
        const char *firstValue;
    } columns[] = {
        {"Money", ftCurrency, "0.1"}, {"Huge", ftLargeint, "6000000000"}, {"Shout", ftString, "Bolt!"},
        {"Score", ftFloat, "4"},      {"Name", ftString, "Bolt"},         {"Amount", ftCurrency, "50"},
        {"Name_1", ftInteger, "2"},
    };
    for (const auto &c : columns) {
        const TField *field = joined->FieldByName(QLatin1String(c.field));
        EXPECT_EQ(field->DataType(), c.type) << c.field;
        EXPECT_EQ(field->AsString(), c.firstValue) << c.field;
    }
    EXPECT_EQ(joined->FieldByName(QStringLiteral("Day"))->DataType(), ftDate);
    EXPECT_EQ(joined->FieldByName(QStringLiteral("Day"))->AsDateTime(), EncodeDate(2020, 5, 31));
}

TEST_F(SqlData, ExecSqlRunsStatementsWithParameters)
{
    TSqlQuery *insert = query("INSERT INTO Orders VALUES (:no, :cust, :amount)");
    insert->ParamByName(QStringLiteral("no")).SetValue(104);
    insert->ParamByName(QStringLiteral("cust")).SetValue(3);
    insert->ParamByName(QStringLiteral("amount")).SetValue(Currency::parse(u"9.99"));
    insert->ExecSQL();
    EXPECT_EQ(insert->RowsAffected(), 1);

    TSqlTable *orders = table("Orders");
    orders->Open();
    ASSERT_TRUE(orders->Locate(QStringLiteral("OrderNo"), {104}));
    EXPECT_EQ(orders->FieldByName(QStringLiteral("Amount"))->AsCurrency(), Currency::parse(u"9.99"));
}

TEST_F(SqlData, DetailQueriesFollowAMasterTable)
{
    TSqlTable *customers = table("Customers");
    customers->Open();
    TDataSource source(&owner);
    source.SetDataSet(customers);
    TSqlQuery *orders = query("SELECT OrderNo, CustNo FROM Orders ORDER BY OrderNo");
    orders->SetMasterFields(QStringLiteral("CustNo"));
    orders->SetDetailFields(QStringLiteral("CustNo"));
    orders->SetMasterSource(&source);
    orders->Open();

    EXPECT_EQ(column(*orders, "OrderNo"), QStringList({"102"}));
    customers->Next();
    EXPECT_EQ(column(*orders, "OrderNo"), QStringList({"101", "103"}));
    customers->Next();
    EXPECT_TRUE(orders->IsEmpty());
}

TEST_F(SqlData, DataSetsForgetAFreedDatabase)
{
    TComponent otherOwner;
    auto *other = new TSqlDatabase(&otherOwner);
    other->SetDatabaseName(path);
    TSqlTable *customers = table("Customers");
    customers->SetDatabase(other);
    customers->Open();
    EXPECT_TRUE(other->Connected()) << "opening a data set connects its database";

    other->Close();
    EXPECT_TRUE(customers->Active()) << "the rows are in memory";
    EXPECT_EQ(customers->FieldByName(QStringLiteral("Name"))->AsString(), "Acme");

    delete other;
    EXPECT_EQ(customers->Database(), nullptr);
    EXPECT_FALSE(customers->Active());
    EXPECT_EQ(errorOf([&] { customers->Open(); }), customers->Name() + ": No database assigned");
}
