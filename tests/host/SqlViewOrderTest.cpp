// tests/host/SqlViewOrderTest.cpp — an SQL data set's sorted view in the order the in-memory view sorts:
// rows the database orders (a table's ORDER BY), rows sorted after reading (a query's), and the view's
// own sort of the same rows compared record by record, with nulls, mixed case, accented text, text
// beyond the Basic Multilingual Plane, mixed storage types and equal keys.
#include "Host/data/SqlDataSet.h"
#include "tests/support/ErrorOf.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const QString writerConnection = QStringLiteral("SqlViewOrderTest.writer");

void execute(const QString &path, const std::function<void(QSqlQuery &)> &statements)
{
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), writerConnection);
        database.setDatabaseName(path);
        ASSERT_TRUE(database.open()) << database.lastError().text().toStdString();
        QSqlQuery query(database);
        database.transaction();
        statements(query);
        database.commit();
    }
    QSqlDatabase::removeDatabase(writerConnection);
}

void run(QSqlQuery &query, const QString &statement)
{
    EXPECT_TRUE(query.exec(statement))
        << statement.toStdString() << ": " << query.lastError().text().toStdString();
}

QList<int> ids(TDataSet &dataSet)
{
    QList<int> result;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        result.append(dataSet.FieldByName(QStringLiteral("Id"))->AsInteger());
    return result;
}

// Rows stored in neither Id order nor any key's order (the rowid is the order of insertion), holding
// what sorts differently in SQLite and in the view: text past U+FFFF (after U+E000..U+FFFF by code
// point, before them by UTF-16 unit), numbers and text in one column, dates stored as text and as
// numbers, and repeated keys whose rows must keep their stored order.
class SqlViewOrder : public ::testing::Test
{
protected:
    QTemporaryDir directory;
    QString path = directory.filePath(QStringLiteral("order.db"));
    TComponent owner;
    TSqlDatabase *database = new TSqlDatabase(&owner);

    void SetUp() override
    {
        ASSERT_TRUE(directory.isValid());
        execute(path, [](QSqlQuery &query) {
            run(query,
                "CREATE TABLE Items (Id INTEGER, Name VARCHAR(30), Amount MONEY, Placed DATE, Mixed, "
                "Flag BOOLEAN)");
            const QString rows[] = {
                "7, 'apple', 2.5, '2024-03-31', 10, 1",
                "3, 'Apple', NULL, 45000, 'ten', 0",
                "9, NULL, 2.5, NULL, 2.5, NULL",
                "1, 'école', -1, '2024-03-31 10:00:00', x'41', 1",
                "4, 'Ecole', 100, '2023-01-01', NULL, 0",
                "8, 'éclair', 2.5, 45000.25, 'Ten', 1",
                "2, 'zèbre', 0, '2024-03-31', 9, 0",
                "6, 'APPLE', 2.50, '2024-02-29', '9', NULL",
                "5, 'apple', -1, NULL, 10, 1",
                "10, '\U0001D11E clef', 100, '2024-01-01', '\U0001D11E', 0",
                "11, '\uE000private', NULL, '2023-12-31', '', 1",
                "12, '\uFF5E tilde', 0, '2024-03-31', '\uFF5E', 0",
                "13, '', 2.5, '', 'apple', NULL",
                "14, 'Ecole', 100, '2023-01-01', NULL, 0",
            };
            for (const QString &row : rows)
                run(query, QStringLiteral("INSERT INTO Items VALUES (%1)").arg(row));
        });
        database->SetName(QStringLiteral("Shop"));
        database->SetDatabaseName(path);
    }

    TSqlTable *table(const QString &indexFieldNames)
    {
        auto *items = new TSqlTable(&owner);
        items->SetName(QStringLiteral("Items%1").arg(owner.ComponentCount()));
        items->SetDatabase(database);
        items->SetTableName(QStringLiteral("Items"));
        items->SetIndexFieldNames(indexFieldNames);
        return items;
    }

    TSqlQuery *query(const QString &sql, const QString &indexFieldNames)
    {
        auto *items = new TSqlQuery(&owner);
        items->SetName(QStringLiteral("ItemsQuery%1").arg(owner.ComponentCount()));
        items->SetDatabase(database);
        items->SetSQL(sql);
        items->SetIndexFieldNames(indexFieldNames);
        return items;
    }

    // The order the view itself sorts into: the rows opened as stored, then sorted by the view.
    QList<int> viewSorted(const QString &indexFieldNames)
    {
        std::unique_ptr<TSqlTable> items(table(QString()));
        items->Open();
        items->SetIndexFieldNames(indexFieldNames);
        return ids(*items);
    }
};

} // namespace

TEST_F(SqlViewOrder, TablesAndQueriesSortAsTheViewDoes)
{
    const char *orders[]
        = {"Name",  "Name;Amount", "Amount;Name", "Amount",           "Placed",     "Placed;Id",
           "Mixed", "mixed;NAME",  "Flag",        "Flag;Amount;Name", " Name ; Id "};
    for (const char *order : orders) {
        const QString names = QLatin1String(order);
        const QList<int> expected = viewSorted(names);
        ASSERT_EQ(expected.size(), 14) << order;

        std::unique_ptr<TSqlTable> ordered(table(names));
        ordered->Open();
        EXPECT_EQ(ids(*ordered), expected) << "table ordered by " << order;

        std::unique_ptr<TSqlQuery> sorted(query(QStringLiteral("SELECT * FROM Items"), names));
        sorted->Open();
        EXPECT_EQ(ids(*sorted), expected) << "query sorted by " << order;
    }
}

TEST_F(SqlViewOrder, TextSortsByUtf16UnitCaseFirstNullsFirstEqualKeysAsStored)
{
    std::unique_ptr<TSqlTable> items(table(QStringLiteral("Name")));
    items->Open();
    // 4 and 14, and 7 and 5, have equal names: stored order. '' is text, not null. The clef (a surrogate
    // pair) comes before U+E000 and U+FF5E, as UTF-16 orders it though SQLite orders it after them.
    EXPECT_EQ(ids(*items), QList<int>({9, 13, 6, 3, 4, 14, 7, 5, 2, 8, 1, 10, 11, 12}));
}

TEST_F(SqlViewOrder, SortedViewsFilterBookmarkAndReorder)
{
    std::unique_ptr<TSqlTable> items(table(QStringLiteral("Amount;Name")));
    items->SetFilter(QStringLiteral("Amount >= 0"));
    items->SetFiltered(true);
    items->Open();
    const QList<int> filtered = ids(*items);
    EXPECT_EQ(filtered, QList<int>({2, 12, 9, 13, 6, 7, 8, 4, 14, 10}));

    items->SetRecNo(4);
    const TBookmark mark = items->GetBookmark();
    items->SetFiltered(false);
    items->GotoBookmark(mark);
    EXPECT_EQ(items->FieldByName(QStringLiteral("Id"))->AsInteger(), 13);

    // Another order while open is the view's own sort over the stored rows.
    items->SetIndexFieldNames(QStringLiteral("Id"));
    EXPECT_EQ(ids(*items), QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    items->Close();
    items->Open();
    EXPECT_EQ(ids(*items), QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

TEST_F(SqlViewOrder, OrderNamesOnlyTheTablesColumns)
{
    // A name from a template never reaches the statement unless it is one of the table's columns.
    const struct
    {
        const char *names;
        const char *unknown;
    } refused[] = {{"Name;Nope", "Nope"},
                   {"Name\" DESC; DROP TABLE Items; --", "Name\" DESC"},
                   {"rowid", "rowid"},
                   {"Id;1", "1"}};
    for (const auto &c : refused) {
        std::unique_ptr<TSqlTable> items(table(QString::fromUtf8(c.names)));
        EXPECT_EQ(errorOf([&] { items->Open(); }),
                  items->Name() + QStringLiteral(": Field '%1' not found").arg(c.unknown))
            << c.names;
        EXPECT_FALSE(items->Active());
    }
    std::unique_ptr<TSqlTable> items(table(QStringLiteral("Id")));
    items->Open();
    EXPECT_EQ(items->RecordCount(), 14) << "the table is still there";
}

TEST_F(SqlViewOrder, ViewsAndTablesWithoutRowidSortAsTheViewDoes)
{
    execute(path, [](QSqlQuery &query) {
        run(query, "CREATE VIEW ItemsView AS SELECT * FROM Items WHERE Id <> 3");
        run(query, "CREATE TABLE Keyed (Id INTEGER PRIMARY KEY, Name TEXT) WITHOUT ROWID");
        run(query, "INSERT INTO Keyed SELECT Id, Name FROM Items");
    });
    for (const char *source : {"ItemsView", "Keyed"}) {
        std::unique_ptr<TSqlTable> view(table(QStringLiteral("Name")));
        view->SetTableName(QLatin1String(source));
        view->Open();
        std::unique_ptr<TSqlTable> unsorted(table(QString()));
        unsorted->SetTableName(QLatin1String(source));
        unsorted->Open();
        unsorted->SetIndexFieldNames(QStringLiteral("Name"));
        EXPECT_EQ(ids(*view), ids(*unsorted)) << source;
        EXPECT_EQ(view->RecordCount(), source == QLatin1String("Keyed") ? 14 : 13) << source;
    }
}

// Enough rows for several runs sorted apart and merged: keys repeat across runs, so rows of equal keys
// from different runs must still come out in their stored order.
TEST_F(SqlViewOrder, LargeResultsSortInRunsAndMergeStably)
{
    constexpr int rowCount = 20000;
    execute(path, [](QSqlQuery &query) {
        run(query, "CREATE TABLE Big (Id INTEGER, City TEXT, Amount REAL)");
        query.prepare(QStringLiteral("INSERT INTO Big VALUES (?, ?, ?)"));
        for (int i = 0; i < rowCount; ++i) {
            // Ids scrambled against the rowid; cities repeat, a few are null; amounts repeat too.
            query.addBindValue((i * 7919) % rowCount);
            query.addBindValue(i % 97 == 0 ? QVariant() : QVariant(QStringLiteral("City %1").arg(i % 53)));
            query.addBindValue(double(i % 11));
            ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
        }
    });
    for (const char *order : {"City", "Amount;City"}) {
        std::unique_ptr<TSqlTable> unsorted(table(QString()));
        unsorted->SetTableName(QStringLiteral("Big"));
        unsorted->Open();
        unsorted->SetIndexFieldNames(QLatin1String(order));
        const QList<int> expected = ids(*unsorted);
        ASSERT_EQ(expected.size(), rowCount);

        std::unique_ptr<TSqlQuery> merged(query(QStringLiteral("SELECT * FROM Big"), QLatin1String(order)));
        merged->Open();
        EXPECT_EQ(ids(*merged), expected) << "query sorted by " << order;

        std::unique_ptr<TSqlTable> ordered(table(QLatin1String(order)));
        ordered->SetTableName(QStringLiteral("Big"));
        ordered->Open();
        EXPECT_EQ(ids(*ordered), expected) << "table ordered by " << order;
    }
}
