// tests/designer/DataEditsTest.cpp — connections, data sets, sources and pipelines added and removed
// on designs without a window, checked by the template text they leave.
#include "Host/designer/DataEdits.h"
#include "Host/data/DBPipeline.h"
#include "Host/data/DataSet.h"
#include "Host/data/SqlDataSet.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"
#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

#include <memory>

using namespace testing_support;

namespace {

// Takes ownership of the design read from template text, so it is deleted at the end of each test.
std::unique_ptr<TComponent> readDesign(const char *text)
{
    return std::unique_ptr<TComponent>(ppReadComponent(QString::fromUtf8(text)));
}

// A module with no data yet; a label already holds the name CustomersSource.
const char EmptyModule[] = R"(object Module1: TDataModule
  object Report1: TppReport
    object Detail: TppDetailBand
      object CustomersSource: TppLabel
        Caption = 'Taken'
      end
    end
  end
end
)";

// Finds the first report anywhere under the root; the tests' module holds exactly one.
TppReport *reportIn(TComponent *root)
{
    return root->findChild<TppReport *>();
}

// Builds a table choice with only the table name set and adds the data set with its source and
// pipeline to the design.
TppDataChain addTable(TSqlDatabase *database, const char *table, TComponent *root)
{
    TppDataSetChoice choice;
    choice.tableName = QString::fromUtf8(table);
    return ppAddDataSet(database, choice, root);
}

} // namespace

TEST(DataEdits, ATableComesWithItsSourceAndPipelineAndTheReportPrintsIt)
{
    const auto design = readDesign(EmptyModule);
    TSqlDatabase *database = ppAddConnection(design.get());
    database->SetDatabaseName(QStringLiteral("shop.db"));
    addTable(database, "Orders", design.get());

    // Read back from the template text: the three are linked by name, and the report prints them.
    const std::unique_ptr<TComponent> reread(ppReadComponent(ppWriteComponent(design.get())));
    auto *pipeline = reread->findChild<TppDBPipeline *>(QStringLiteral("OrdersPipeline"));
    ASSERT_NE(pipeline, nullptr);
    ASSERT_NE(pipeline->DataSource(), nullptr);
    EXPECT_EQ(pipeline->DataSource()->Name(), QStringLiteral("OrdersSource"));
    auto *table = qobject_cast<TSqlTable *>(pipeline->DataSource()->DataSet());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Name(), QStringLiteral("Orders"));
    EXPECT_EQ(table->TableName(), QStringLiteral("Orders"));
    ASSERT_NE(table->Database(), nullptr);
    EXPECT_EQ(table->Database()->Name(), QStringLiteral("Database"));
    // The only report had no pipeline, so the first data set's pipeline became its pipeline.
    EXPECT_EQ(reportIn(reread.get())->DataPipeline(), pipeline);
}

TEST(DataEdits, ASecondDataSetLeavesTheReportsPipelineAlone)
{
    const auto design = readDesign(EmptyModule);
    TSqlDatabase *database = ppAddConnection(design.get());
    const TppDataChain first = addTable(database, "Orders", design.get());
    TppDataSetChoice query;
    query.isQuery = true;
    query.sql = QStringLiteral("SELECT * FROM Customers");
    const TppDataChain second = ppAddDataSet(database, query, design.get());
    // A query has no table name, so its chain is based on the name Query.
    EXPECT_EQ(second.pipeline->Name(), QStringLiteral("QueryPipeline"));
    // The report already had a pipeline, so a later data set does not replace it.
    EXPECT_EQ(reportIn(design.get())->DataPipeline(), first.pipeline);
}

// Cases run in order on one design, so each name depends on what the earlier cases added.
TEST(DataEdits, NamesAreIdentifiersNoComponentOfTheDesignHas)
{
    const auto design = readDesign(EmptyModule);
    TSqlDatabase *database = ppAddConnection(design.get());
    // The first connection took Database, so the second gets the next free name, with 2 appended.
    EXPECT_EQ(ppAddConnection(design.get())->Name(), QStringLiteral("Database2"));
    const struct
    {
        const char *table;
        const char *dataSet;
    } cases[] = {
        {"Customers", "Customers2"}, // CustomersSource is a label's name
        {"Orders", "Orders"},        {"Orders", "Orders2"}, {"Order Items", "OrderItems"},
        {"2024-sales", "sales"},     {"\"", "Table"},
    };
    for (const auto &c : cases) {
        const TppDataChain chain = addTable(database, c.table, design.get());
        EXPECT_EQ(chain.dataSet->Name(), QLatin1String(c.dataSet)) << c.table;
        EXPECT_EQ(chain.source->Name(), QLatin1String(c.dataSet) + QStringLiteral("Source")) << c.table;
        EXPECT_EQ(chain.pipeline->Name(), QLatin1String(c.dataSet) + QStringLiteral("Pipeline")) << c.table;
    }
}

TEST(DataEdits, AnEmptyChoiceIsRefusedAndAddsNothing)
{
    const auto design = readDesign(EmptyModule);
    TSqlDatabase *database = ppAddConnection(design.get());
    const QString before = ppWriteComponent(design.get());
    TppDataSetChoice query;
    query.isQuery = true;
    // errorOf yields the error text; non-empty means refused. The three refused inputs are a query
    // without SQL, a blank table name and no database.
    EXPECT_FALSE(errorOf([&] { ppAddDataSet(database, query, design.get()); }).isEmpty());
    EXPECT_FALSE(errorOf([&] { addTable(database, " ", design.get()); }).isEmpty());
    EXPECT_FALSE(errorOf([&] { addTable(nullptr, "Orders", design.get()); }).isEmpty());
    // The template text is compared to what it was before, so a refused choice may leave nothing
    // behind.
    EXPECT_EQ(ppWriteComponent(design.get()), before);
}

TEST(DataEdits, DeletingTakesWhatServesItAndClearsEveryReference)
{
    const auto design = readDesign(EmptyModule);
    TSqlDatabase *shop = ppAddConnection(design.get());
    TSqlDatabase *other = ppAddConnection(design.get());
    const TppDataChain orders = addTable(shop, "Orders", design.get());
    const TppDataChain kept = addTable(other, "Stock", design.get());
    auto *text = new TppDBText(design->findChild<TComponent *>(QStringLiteral("Detail")));
    text->SetName(QStringLiteral("Amount"));
    text->SetDataPipeline(orders.pipeline);
    text->SetDataField(QStringLiteral("Amount"));
    // The Stock pipeline refers to the Orders pipeline as its master, so deleting the connection
    // has to clear a reference from a chain it keeps.
    kept.pipeline->SetMasterDataPipeline(orders.pipeline);

    ppRemoveDataComponent(shop, design.get());

    const QString after = ppWriteComponent(design.get());
    // The colon in "object Database:" keeps the check from matching the kept connection,
    // Database2.
    for (const char *gone : {"object Database:", "Orders", "OrdersSource", "OrdersPipeline"})
        EXPECT_FALSE(after.contains(QLatin1String(gone))) << gone << "\n" << after.toStdString();
    EXPECT_EQ(reportIn(design.get())->DataPipeline(), nullptr);
    EXPECT_EQ(text->DataPipeline(), nullptr);
    EXPECT_EQ(kept.pipeline->MasterDataPipeline(), nullptr);
    // The other connection's chain is whole, and the design reads back.
    EXPECT_EQ(kept.pipeline->DataSource(), kept.source);
    EXPECT_EQ(kept.source->DataSet(), kept.dataSet);
    EXPECT_EQ(kept.dataSet->Database(), other);
    // The text left behind must still read back into a design.
    EXPECT_NE(std::unique_ptr<TComponent>(ppReadComponent(after)), nullptr);
}

TEST(DataEdits, DeletingAPipelineLeavesItsSourceAndDataSet)
{
    const auto design = readDesign(EmptyModule);
    const TppDataChain orders = addTable(ppAddConnection(design.get()), "Orders", design.get());
    // For a pipeline, only the pipeline itself is listed as removed; its source and data set stay.
    EXPECT_EQ(ppComponentsRemovedWith(orders.pipeline, design.get()), QList<TComponent *> {orders.pipeline});
    ppRemoveDataComponent(orders.pipeline, design.get());
    EXPECT_EQ(design->findChild<TppDBPipeline *>(), nullptr);
    EXPECT_EQ(orders.source->DataSet(), orders.dataSet);
    EXPECT_EQ(reportIn(design.get())->DataPipeline(), nullptr);
}

TEST(DataEdits, EditingPointsATableOrAQueryElsewhereInPlace)
{
    const auto design = readDesign(EmptyModule);
    TSqlDatabase *database = ppAddConnection(design.get());
    const TppDataChain orders = addTable(database, "Orders", design.get());
    TppDataSetChoice choice;
    choice.tableName = QStringLiteral("Customers");
    ppApplyDataSetChoice(orders.dataSet, choice);
    EXPECT_EQ(qobject_cast<TSqlTable *>(orders.dataSet)->TableName(), QStringLiteral("Customers"));
    // The data set's name stays Orders even though it now reads Customers.
    EXPECT_EQ(orders.dataSet->Name(), QStringLiteral("Orders")) << "references go by name: it keeps it";

    // The choice is reset so the earlier table name does not carry into the query.
    choice = {};
    choice.isQuery = true;
    choice.sql = QStringLiteral("SELECT 1 AS One");
    const TppDataChain query = ppAddDataSet(database, choice, design.get());
    choice.sql = QStringLiteral("SELECT 2 AS Two");
    ppApplyDataSetChoice(query.dataSet, choice);
    EXPECT_EQ(qobject_cast<TSqlQuery *>(query.dataSet)->SQL(), QStringLiteral("SELECT 2 AS Two"));
}
