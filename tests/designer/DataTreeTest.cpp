// tests/designer/DataTreeTest.cpp — the data tree's pipelines and fields, and the payload a dragged
// field carries to the design surface.
#include "Host/designer/DataTree.h"
#include "Host/data/DBPipeline.h"
#include "Host/data/MemDataSet.h"
#include "Host/data/SqlDataSet.h"
#include "tests/designer/InspectorTestSupport.h"
#include "tests/support/GuiTestApplication.h"
#include "tests/support/Screenshots.h"

#include <QDataStream>
#include <QFileInfo>
#include <QIODevice>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace DataSetEnums;
using namespace designertest;
using testing_support::saveScreenshot;

namespace {

// "Pipeline: Field (Type), ..." for every row of the tree.
QStringList listing(const QTreeWidget &tree)
{
    // Builds one line per top-level row: the pipeline's text, then each child's name and type
    // columns, e.g. "Orders: OrderNo (Integer)". A row without children gives "Name: ".
    QStringList lines;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *pipeline = tree.topLevelItem(i);
        QStringList fields;
        for (int f = 0; f < pipeline->childCount(); ++f)
            fields.append(
                QStringLiteral("%1 (%2)").arg(pipeline->child(f)->text(0), pipeline->child(f)->text(1)));
        lines.append(pipeline->text(0) + QStringLiteral(": ") + fields.join(QStringLiteral(", ")));
    }
    return lines;
}

// Serializes the two names as a field drag would carry them. With extra set, a third string is
// written after them to make a payload with trailing data.
QByteArray payload(const QString &pipeline, const QString &field, bool extra = false)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // Pins the QDataStream format to the Qt 6.0 layout for the strings written here.
    stream.setVersion(QDataStream::Qt_6_0);
    stream << pipeline << field;
    if (extra)
        stream << QStringLiteral("more");
    return bytes;
}

} // namespace

TEST(DataTree, ListsThePipelinesUnderTheRootWithTheirFields)
{
    ensureGuiTestApplication();
    ListingModule data;
    // One of the report's own pipelines, one hidden from designers, and one over a closed data set
    // whose columns are known without opening it.
    auto *own = new TppJITPipeline(data.report->DataModule());
    own->SetName(QStringLiteral("Totals"));
    own->SetUserName(QStringLiteral("Report totals"));
    own->DefineField(QStringLiteral("Sum"), dtDouble);
    // A pipeline that is not visible to designers is left out of the tree.
    auto *hidden = new TppJITPipeline(data.module.get());
    hidden->SetName(QStringLiteral("Hidden"));
    hidden->SetVisible(false);
    // The memory table is never opened; its columns are known from the fields defined on it.
    auto *table = new TMemDataSet(data.module.get());
    table->AddField(QStringLiteral("CustNo"), ftInteger);
    table->AddField(QStringLiteral("Company"), ftString, 40);
    auto *source = new TDataSource(data.module.get());
    source->SetDataSet(table);
    auto *dbPipeline = new TppDBPipeline(data.module.get());
    dbPipeline->SetName(QStringLiteral("Customer"));
    dbPipeline->SetDataSource(source);

    TppDataTree tree;
    tree.SetRoot(data.module.get());
    // Hidden does not appear. The DB pipeline Customer lists the closed table's columns with their
    // types.
    EXPECT_EQ(listing(tree),
              QStringList({
                  "Customers: Name (String), Balance (Currency)",
                  "Orders: OrderNo (Integer)",
                  "Report totals: Sum (Double)",
                  "Customer: CustNo (Integer), Company (String)",
              }));
    EXPECT_FALSE(table->Active()) << "listing fields opens no data set";
    tree.resize(320, 300);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    saveScreenshot(&tree, "data-tree");

    // Reload follows what changed; a report as root shows its own pipelines only.
    data.orders->DefineField(QStringLiteral("Shipped"), dtDate);
    // Reload rebuilds the rows, so a field defined after SetRoot appears.
    tree.Reload();
    EXPECT_EQ(listing(tree)[1], "Orders: OrderNo (Integer), Shipped (Date)");
    // With the report as root, only the report's own pipelines are listed.
    tree.SetRoot(data.report);
    EXPECT_EQ(listing(tree), QStringList({"Report totals: Sum (Double)"}));
    // The pipeline is taken out of the report's data module before it is deleted by hand.
    data.report->DataModule()->RemoveComponent(own);
    delete own;
    // A null root leaves the tree with no rows.
    tree.SetRoot(nullptr);
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}

TEST(DataTree, ClosedSqlDataIsNeitherOpenedNorRun)
{
    ensureGuiTestApplication();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("orders.db"));
    TDataModule module;
    auto *database = new TSqlDatabase(&module);
    database->SetName(QStringLiteral("Database"));
    database->SetDatabaseName(path);
    // The database is allowed to create its file, so the file's absence at the end shows no
    // connection was made.
    database->SetCreateIfMissing(true);
    auto *query = new TSqlQuery(&module);
    query->SetName(QStringLiteral("Purge"));
    query->SetDatabase(database);
    // A deleting statement: running it to learn its columns would change data, so the tree must
    // not run it.
    query->SetSQL(QStringLiteral("DELETE FROM Orders RETURNING *"));
    auto *source = new TDataSource(&module);
    source->SetDataSet(query);
    auto *pipeline = new TppDBPipeline(&module);
    pipeline->SetName(QStringLiteral("Purged"));
    pipeline->SetDataSource(source);

    TppDataTree tree;
    tree.SetRoot(&module);
    // The connection follows the pipelines, with the query that reads it.
    EXPECT_EQ(listing(tree), QStringList({"Purged: (no fields known) ()", "Database: Purge (Query)"}));
    QTreeWidgetItem *none = findRow(&tree, {"Purged", "(no fields known)"});
    ASSERT_NE(none, nullptr);
    // The placeholder is no field, so it cannot be dragged.
    EXPECT_FALSE(none->flags().testFlag(Qt::ItemIsDragEnabled));
    EXPECT_FALSE(query->Active());
    EXPECT_FALSE(database->Connected());
    EXPECT_FALSE(QFileInfo::exists(path)) << "not even the database file was made";
}

TEST(DataTree, DraggedFieldCarriesItsPipelineAndFieldNames)
{
    ensureGuiTestApplication();
    ListingModule data;
    // The alias is what the tree shows; the drag must still carry the field's real name.
    data.customers->FieldByName(QStringLiteral("Balance"))->SetFieldAlias(QStringLiteral("Amount owed"));
    TppDataTree tree;
    tree.SetRoot(data.module.get());
    tree.resize(300, 400);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));

    // The user sees the alias; the drag names the field.
    QTreeWidgetItem *balance = findRow(&tree, {"Customers", "Amount owed"});
    ASSERT_NE(balance, nullptr);
    clickCell(&tree, balance, 0);
    ASSERT_EQ(tree.currentItem(), balance);
    // The selected indexes are what a drag of this row would hand to the model's mimeData.
    const QModelIndexList dragged = tree.selectionModel()->selectedIndexes();
    ASSERT_FALSE(dragged.isEmpty());
    std::unique_ptr<QMimeData> mime(tree.model()->mimeData(dragged));
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasFormat(ppDataFieldMimeType));
    // The plain-text form joins pipeline and field with a dot.
    EXPECT_EQ(mime->text(), "Customers.Balance");
    QString pipelineName;
    QString fieldName;
    ASSERT_TRUE(ppDataFieldFromMime(mime.get(), pipelineName, fieldName));
    EXPECT_EQ(pipelineName, "Customers");
    EXPECT_EQ(fieldName, "Balance");
    EXPECT_TRUE(balance->flags().testFlag(Qt::ItemIsDragEnabled));
    // A drop that moved the field would take it out of the tree.
    EXPECT_EQ(tree.model()->supportedDragActions(), Qt::CopyAction);

    // A pipeline is no field: nothing to drag.
    QTreeWidgetItem *customers = findRow(&tree, {"Customers"});
    EXPECT_FALSE(customers->flags().testFlag(Qt::ItemIsDragEnabled));
    clickCell(&tree, customers, 0);
    std::unique_ptr<QMimeData> none(tree.model()->mimeData(tree.selectionModel()->selectedIndexes()));
    // Selecting a pipeline row gives no mime data at all.
    EXPECT_EQ(none, nullptr);
}

TEST(DataTree, FieldPayloadRoundTripsAndAnythingElseIsRefused)
{
    // Names with a space, a non-ASCII letter and a dot all round-trip, so the payload does not
    // split names on the dot.
    for (const char *field : {"Name", "Unit Price", "Ümlaut.Field"}) {
        std::unique_ptr<QMimeData> mime(ppDataFieldMime(QStringLiteral("Orders"), QString::fromUtf8(field)));
        QString pipelineName;
        QString fieldName;
        ASSERT_TRUE(ppDataFieldFromMime(mime.get(), pipelineName, fieldName)) << field;
        EXPECT_EQ(pipelineName, "Orders");
        EXPECT_EQ(fieldName, QString::fromUtf8(field));
    }

    // Wraps raw bytes in mime data under the field format, to test payloads the tree never makes.
    const auto withData = [](const QByteArray &bytes) {
        auto mime = std::make_unique<QMimeData>();
        mime->setData(ppDataFieldMimeType, bytes);
        return mime;
    };
    std::unique_ptr<QMimeData> textOnly = std::make_unique<QMimeData>();
    textOnly->setText(QStringLiteral("Orders.Name"));
    // Each refused case comes with the reason shown when it fails. The cut-short payload is the
    // first 10 bytes of a valid one. The pipeline case "1Orders" is refused for starting with a
    // digit.
    const struct
    {
        const char *why;
        std::unique_ptr<QMimeData> mime;
    } refused[] = {
        {"plain text only", std::move(textOnly)},
        {"empty payload", withData({})},
        {"garbage", withData(QByteArray("\xff\xff\xff\xff garbage"))},
        {"cut short", withData(payload("Orders", "Name").left(10))},
        {"trailing data", withData(payload("Orders", "Name", true))},
        {"no field", withData(payload("Orders", ""))},
        {"pipeline no name", withData(payload("1Orders", "Name"))},
        {"pipeline empty", withData(payload("", "Name"))},
    };
    for (const auto &r : refused) {
        // The outputs start as "stale", to check that a refused payload clears them.
        QString pipelineName = QStringLiteral("stale");
        QString fieldName = QStringLiteral("stale");
        EXPECT_FALSE(ppDataFieldFromMime(r.mime.get(), pipelineName, fieldName)) << r.why;
        EXPECT_TRUE(pipelineName.isEmpty() && fieldName.isEmpty()) << r.why;
    }
    QString pipelineName;
    QString fieldName;
    // A null mime pointer is refused as well.
    EXPECT_FALSE(ppDataFieldFromMime(nullptr, pipelineName, fieldName));
}
