// tests/host/ItemModelPipelineTest.cpp — the pipeline over a Qt item model: fields named by the headers
// and typed by the values, rows read when it opens, models that change before, between and during
// prints, reports found by templates, and a report printed from a model reading the same as from SQLite.
#include "Host/data/ItemModelPipeline.h"
#include "Host/core/Exception.h"
#include "Host/data/DBPipeline.h"
#include "Host/data/DataModule.h"
#include "Host/data/SqlDataSet.h"
#include "Host/model/ClassRegistry.h"
#include "Host/report/Band.h"
#include "Host/report/CalcComponents.h"
#include "Host/report/Group.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"

#include "tests/support/PrintedReport.h"
#include "tests/support/QtPrinters.h"

#include <QBuffer>
#include <QSize>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace testing_support;

// A model of these rows under these headers (an empty header is left unset); QVariant() leaves a cell
// without data, as a null.
std::unique_ptr<QStandardItemModel> modelOf(const QStringList &headers, const QList<QVariantList> &rows)
{
    // The model is sized from the headers and the row count, so a row with fewer values than
    // headers leaves its trailing cells without data.
    auto model = std::make_unique<QStandardItemModel>(int(rows.size()), int(headers.size()));
    for (int column = 0; column < headers.size(); ++column) {
        // An empty header keeps the model's default section number, which the pipeline does not
        // take as a name (see AModelsDefaultSectionNumbersAreNoNames).
        if (!headers[column].isEmpty())
            model->setHorizontalHeaderItem(column, new QStandardItem(headers[column]));
    }
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows[row].size(); ++column) {
            // An invalid QVariant is skipped rather than stored, so that cell holds no data at
            // all, which is how these tests hand the pipeline a null.
            if (rows[row][column].isValid())
                model->setData(model->index(row, column), rows[row][column]);
        }
    }
    return model;
}

// Lists the field names in column order, read through FieldCount and Fields(i).
QStringList fieldNames(TppDataPipeline &pipeline)
{
    QStringList names;
    for (int i = 0; i < pipeline.FieldCount(); ++i)
        names.append(pipeline.Fields(i)->FieldName());
    return names;
}

// Every record's value of the field, as text, from First to past the last.
QStringList walk(TppDataPipeline &pipeline, const QString &fieldName)
{
    QStringList seen;
    for (pipeline.First(); !pipeline.Eof(); pipeline.Next())
        seen.append(pipeline.GetFieldAsString(fieldName));
    return seen;
}

// Blank or whitespace-only headers become Column<n> with n counted from 1. Clashes are found
// without regard to case and get a number appended. Row four: "name" clashes with "Name", and
// "name2" with the header "Name2", so it becomes "name3". The last "Name" then skips Name2 and
// Name3 and gets "Name4". In the last row, the default "Column2" clashes with the first header and
// becomes "Column22".
TEST(ItemModelPipeline, NamesFieldsByTheHeadersAndMakesThemUnique)
{
    const struct
    {
        QStringList headers;
        QStringList names;
    } cases[] = {
        {{"OrderNo", "Amount"}, {"OrderNo", "Amount"}},
        {{"", "Amount", ""}, {"Column1", "Amount", "Column3"}},
        {{" Amount ", "  "}, {"Amount", "Column2"}},
        // Names are found without regard to case, so "name" would be "Name" again; "Name2" is a header.
        {{"Name", "name", "Name2", "Name"}, {"Name", "name3", "Name2", "Name4"}},
        {{"Column2", ""}, {"Column2", "Column22"}},
    };
    for (const auto &c : cases) {
        // The model has no rows, so names come from the headers alone.
        const auto model = modelOf(c.headers, {});
        TppItemModelPipeline pipeline;
        pipeline.SetModel(model.get());
        EXPECT_EQ(fieldNames(pipeline), c.names) << c.headers.join('|').toStdString();
    }
}

TEST(ItemModelPipeline, AModelsDefaultSectionNumbersAreNoNames)
{
    // With no header items, QStandardItemModel reports 1, 2, 3 as header display data. The
    // pipeline still names these Column1 to Column3, not "1" to "3".
    QStandardItemModel model(2, 3); // its header shows 1, 2, 3
    TppItemModelPipeline pipeline;
    pipeline.SetModel(&model);
    EXPECT_EQ(fieldNames(pipeline), QStringList({"Column1", "Column2", "Column3"}));
}

// Each column's type comes from its first non-null value. Both int and short give dtInteger.
// qlonglong gives dtLargeInt, and so does uint, since 4000000000 exceeds the int range. A float
// counts as dtDouble. Bytes become dtBLOB and are compared as bytes, not as text.
TEST(ItemModelPipeline, TypesFieldsByTheFirstValueThatIsNotNull)
{
    const QDateTime moment(QDate(2026, 12, 13), QTime(14, 5, 9, 250));
    const struct
    {
        QVariant value;
        TppDataType dataType;
        const char *printed;
    } cases[] = {
        {QVariant(true), dtBoolean, "True"},
        {QVariant(int(-7)), dtInteger, "-7"},
        {QVariant(short(12)), dtInteger, "12"},
        {QVariant(qlonglong(9007199254740993LL)), dtLargeInt, "9007199254740993"},
        {QVariant(uint(4000000000U)), dtLargeInt, "4000000000"},
        {QVariant(2.5), dtDouble, "2.5"},
        {QVariant(2.5f), dtDouble, "2.5"},
        {QVariant(QStringLiteral("Zoë")), dtString, "Zoë"},
        {QVariant(QByteArray("\x00\xff", 2)), dtBLOB, nullptr},
        {QVariant(QDate(1850, 6, 15)), dtDate, "6/15/1850"},
        {QVariant(QTime(18, 30, 15)), dtTime, "12/30/1899 6:30:15 PM"}, // a time of day is on day 0
        {QVariant(moment), dtDateTime, "12/13/2026 2:05:09 PM"},
        // Other types print as their text, or as nothing when they have none.
        {QVariant(QUrl(QStringLiteral("https://example.org/a"))), dtString, "https://example.org/a"},
        {QVariant(QSize(3, 4)), dtNotKnown, ""},
    };
    // Each column starts with the kinds of null a model gives: no data, a null of a type, an invalid date.
    const QList<QVariant> nulls
        = {QVariant(), QVariant(QMetaType::fromType<QString>()), QVariant(QDate()), QVariant(QDateTime())};
    // Builds nulls.size() + 1 = 5 rows: the four nulls in rows 0 to 3 and the tested value in row
    // 4, the last record. Column 1 never gets a value.
    for (const auto &c : cases) {
        QStandardItemModel model(int(nulls.size()) + 1, 2);
        model.setHorizontalHeaderLabels({"Value", "Empty"});
        for (int row = 0; row < nulls.size(); ++row)
            model.setData(model.index(row, 0), nulls[row]);
        model.setData(model.index(int(nulls.size()), 0), c.value);
        TppItemModelPipeline pipeline;
        pipeline.SetModel(&model);
        SCOPED_TRACE(c.value.typeName());
        EXPECT_EQ(pipeline.Fields(0)->DataType(), c.dataType);
        // A column with no value at all falls back to dtString.
        EXPECT_EQ(pipeline.Fields(1)->DataType(), dtString); // a column without a value

        // Open reads the rows and leaves the first record current. Row 0 is a null, hence the
        // isNull check that follows.
        pipeline.Open();
        EXPECT_EQ(pipeline.Fields(0)->DataType(), c.dataType); // found again from what was read
        EXPECT_TRUE(pipeline.GetFieldValue(QStringLiteral("Value")).isNull());
        pipeline.Last();
        const Variant value = pipeline.GetFieldValue(QStringLiteral("Value"));
        // A null printed text marks the BLOB case, whose value is checked as raw bytes instead.
        if (c.printed)
            EXPECT_EQ(value.toString(), QString::fromUtf8(c.printed));
        else
            EXPECT_EQ(value.toBytes(), c.value.toByteArray());
        EXPECT_TRUE(pipeline.GetFieldValue(QStringLiteral("Empty")).isNull());
    }
}

// By default the pipeline reads Qt::DisplayRole. SetRole switches it to another role, here while
// the pipeline is closed, and the next Open reads with it. Bytes that hold an image decode to a
// picture.
TEST(ItemModelPipeline, ReadsValuesOfTheRoleGivenAndPicturesFromBytes)
{
    // Encodes a 4x3 red PNG into memory through a QBuffer, so the Picture cell holds encoded
    // bytes, not a QImage.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");

    QStandardItemModel model(1, 2);
    model.setHorizontalHeaderLabels({"Name", "Picture"});
    model.setData(model.index(0, 0), QStringLiteral("Shown"));
    model.setData(model.index(0, 0), QStringLiteral("Kept"), Qt::UserRole);
    model.setData(model.index(0, 1), png);
    TppItemModelPipeline pipeline;
    pipeline.SetModel(&model);
    pipeline.Open();
    // A lowercase "name" still finds the field "Name", so lookup ignores case.
    EXPECT_EQ(pipeline.GetFieldAsString(QStringLiteral("name")), QStringLiteral("Shown"));
    const QImage read = pipeline.GetFieldAsPicture(QStringLiteral("Picture"));
    // The decoded picture keeps the 4x3 size, and pixel (2, 1) keeps the red fill.
    ASSERT_EQ(read.size(), QSize(4, 3));
    EXPECT_EQ(read.pixelColor(2, 1), QColor(Qt::red));
    pipeline.Close();

    pipeline.SetRole(Qt::UserRole);
    pipeline.Open();
    EXPECT_EQ(pipeline.GetFieldAsString(QStringLiteral("Name")), QStringLiteral("Kept"));
}

// Only top-level rows become records, so the child appended under Ann is never visited. A bookmark
// returns to the same record. RecordIndex counts from 0, so Bob is 1. An unknown field name throws
// Exception.
TEST(ItemModelPipeline, VisitsTopLevelRowsAndKeepsBookmarks)
{
    auto model = modelOf({"Name"}, {{"Ann"}, {"Bob"}, {"Cy"}});
    // The children of a tree's row are no records of their own.
    model->item(0)->appendRow(new QStandardItem(QStringLiteral("Ann's child")));
    TppItemModelPipeline pipeline;
    pipeline.SetModel(model.get());
    pipeline.Open();
    EXPECT_EQ(walk(pipeline, QStringLiteral("Name")), QStringList({"Ann", "Bob", "Cy"}));

    pipeline.First();
    pipeline.Next();
    const TppBookmark bookmark = pipeline.GetBookmark();
    pipeline.Last();
    EXPECT_EQ(pipeline.GetFieldAsString(QStringLiteral("Name")), QStringLiteral("Cy"));
    pipeline.GotoBookmark(bookmark);
    EXPECT_EQ(pipeline.GetFieldAsString(QStringLiteral("Name")), QStringLiteral("Bob"));
    EXPECT_EQ(pipeline.RecordIndex(), 1);
    EXPECT_THROW(pipeline.GetFieldValue(QStringLiteral("Missing")), Exception);
}

// An empty model still opens: the pipeline is Active and at both Bof and Eof, its fields come from
// the headers, and any value read is null.
TEST(ItemModelPipeline, AnEmptyModelOpensWithoutRecords)
{
    auto model = modelOf({"Name", "Amount"}, {});
    TppItemModelPipeline pipeline;
    pipeline.SetModel(model.get());
    pipeline.Open();
    EXPECT_TRUE(pipeline.Active());
    EXPECT_TRUE(pipeline.Bof());
    EXPECT_TRUE(pipeline.Eof());
    EXPECT_EQ(fieldNames(pipeline), QStringList({"Name", "Amount"}));
    EXPECT_TRUE(pipeline.GetFieldValue(QStringLiteral("Amount")).isNull());

    // Without a model there is nothing to open.
    TppItemModelPipeline none;
    // Opening without a model neither throws nor activates.
    none.Open();
    EXPECT_FALSE(none.Active());
}

// QSqlQueryModel fetches rows in batches, so rowCount is under 1000 right after setQuery. The
// pipeline must still read all 1000 rows on Open.
TEST(ItemModelPipeline, ReadsTheRowsALazyModelHasNotFetchedYet)
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lazy"));
    {
        database.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(database.open());
        QSqlQuery query(database);
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE Numbers (N INTEGER)")));
        // All 1000 inserts commit together in one transaction.
        database.transaction();
        query.prepare(QStringLiteral("INSERT INTO Numbers VALUES (?)"));
        for (int n = 1; n <= 1000; ++n) {
            query.addBindValue(n);
            ASSERT_TRUE(query.exec());
        }
        database.commit();

        QSqlQueryModel model;
        model.setQuery(QStringLiteral("SELECT N FROM Numbers ORDER BY N"), database);
        ASSERT_LT(model.rowCount(), 1000); // fetched a few hundred at a time
        TppItemModelPipeline pipeline;
        pipeline.SetModel(&model);
        pipeline.Open();
        const QStringList numbers = walk(pipeline, QStringLiteral("N"));
        ASSERT_EQ(numbers.size(), 1000);
        EXPECT_EQ(numbers.last(), QStringLiteral("1000"));
    }
    // Drops this last handle, so no QSqlDatabase copy refers to "lazy" when it is removed.
    database = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("lazy"));
}

// While closed, the fields track the model's columns and headers. A column's type is settled from
// the values present at Open: Amount is set to 12.5 only after the header appears, yet it opens as
// dtDouble. Fields are replaced when the columns change, but Fields(0) for an unchanged column
// stays the same object across SetModel, a row append and Open.
TEST(ItemModelPipeline, FieldsFollowTheModelWhileClosedAndRowsAreReadWhenOpening)
{
    auto model = modelOf({"Name"}, {{"Ann"}});
    TppItemModelPipeline pipeline;
    pipeline.SetModel(model.get());
    EXPECT_EQ(fieldNames(pipeline), QStringList({"Name"}));

    model->appendRow(new QStandardItem(QStringLiteral("Bob")));
    // Setting a header item past the last column widens QStandardItemModel, which adds the Amount
    // field.
    model->setHorizontalHeaderItem(1, new QStandardItem(QStringLiteral("Amount")));
    EXPECT_EQ(fieldNames(pipeline), QStringList({"Name", "Amount"}));
    model->setData(model->index(0, 1), 12.5); // the first value of the column types it when opening
    pipeline.Open();
    EXPECT_EQ(pipeline.Fields(1)->DataType(), dtDouble);
    EXPECT_EQ(walk(pipeline, QStringLiteral("Name")), QStringList({"Ann", "Bob"}));
    EXPECT_EQ(walk(pipeline, QStringLiteral("Amount")), QStringList({"12.5", ""}));
    pipeline.Close();

    // A reset that brings other columns brings other fields; the same columns keep the same objects.
    model->clear();
    model->setHorizontalHeaderLabels({"City"});
    model->appendRow(new QStandardItem(QStringLiteral("Oslo")));
    EXPECT_EQ(fieldNames(pipeline), QStringList({"City"}));
    auto again = modelOf({"Name"}, {{"Cy"}});
    pipeline.SetModel(again.get());
    EXPECT_EQ(fieldNames(pipeline), QStringList({"Name"}));
    pipeline.SetModel(model.get());
    pipeline.SetModel(again.get());
    const TppField *name = pipeline.Fields(0);
    again->appendRow(new QStandardItem(QStringLiteral("Dee")));
    pipeline.Open();
    EXPECT_EQ(pipeline.Fields(0), name);
    EXPECT_EQ(walk(pipeline, QStringLiteral("Name")), QStringList({"Cy", "Dee"}));
}

// Open keeps its own copy of the rows it read. Removing rows, editing cells or inserting a column
// afterwards changes neither the fields nor the values the pipeline walks. Once the model is
// destroyed, Model() reports nullptr, yet Next still reaches Cy with Amount 3.0.
TEST(ItemModelPipeline, AModelChangedOrFreedWhileOpenLeavesTheRowsReadWhenItOpened)
{
    auto model = modelOf({"Name", "Amount"}, {{"Ann", 1}, {"Bob", 2}, {"Cy", 3}});
    TppItemModelPipeline pipeline;
    pipeline.SetModel(model.get());
    pipeline.Open();
    pipeline.First();
    pipeline.Next();

    model->removeRows(0, 2);
    model->setData(model->index(0, 0), QStringLiteral("Changed"));
    model->insertColumn(0);
    EXPECT_EQ(fieldNames(pipeline), QStringList({"Name", "Amount"}));
    EXPECT_EQ(pipeline.GetFieldAsString(QStringLiteral("Name")), QStringLiteral("Bob"));
    model->clear();
    model.reset();
    EXPECT_EQ(pipeline.Model(), nullptr);
    pipeline.Next();
    EXPECT_EQ(pipeline.GetFieldAsString(QStringLiteral("Name")), QStringLiteral("Cy"));
    EXPECT_EQ(pipeline.GetFieldAsDouble(QStringLiteral("Amount")), 3.0);
    pipeline.Close();

    // Without its model the pipeline keeps its fields and opens no more.
    pipeline.Open();
    EXPECT_FALSE(pipeline.Active());
    EXPECT_EQ(fieldNames(pipeline), QStringList({"Name", "Amount"}));
}

// ---- Printing ----------------------------------------------------------------------------------------

const QStringList orderColumns = {"Region", "OrderNo", "Customer", "Amount", "OrderDate"};
// The rows come sorted by Region and then OrderNo, matching the SQLite query's ORDER BY, so each
// region forms one run for the group break. One Customer, one Amount and one OrderDate are null.
// The dates include 1899-12-31 and the leap day 2000-02-29. Totals: North is 120.5 + 80.25 =
// 200.75, South is 1999.99 + 0.5 = 2000.49, West is 42.00, and all three make 2243.24.
const QList<QVariantList> orderRows = {
    {"North", 1001, "Ann", 120.5, QDate(2026, 3, 1)},
    {"North", 1002, QVariant(), 80.25, QDate(1899, 12, 31)},
    {"North", 1003, "Cy", QVariant(), QDate(2026, 3, 3)},
    {"South", 1004, "Dee", 1999.99, QVariant()},
    {"South", 1005, "Eve", 0.5, QDate(2026, 12, 13)},
    {"West", 1006, "Fay", 42.0, QDate(2000, 2, 29)},
};

// Builds one orders report over any pipeline, so a model and a SQLite table can be printed by the
// same layout and their pages compared.
class ItemModelReportTest : public PrintedReportTest
{
protected:
    // Orders by region: each order with its amount and date, a total per region and in all.
    TppReport *ordersReport(TppDataPipeline *pipeline)
    {
        // The report and the components made below are owned by FOwner from PrintedReportTest.
        auto *report = new TppReport(&FOwner);
        report->SetDataPipeline(pipeline);
        auto *title = addBand<TppTitleBand>(report, 10 * mm);
        addText<TppLabel>(title, 0, 1 * mm, 80 * mm, 6 * mm)->SetCaption(QStringLiteral("Orders by region"));

        // The group breaks whenever Region changes. The header and footer bands are tied to it, so
        // each region prints its name before its orders and its total after them.
        auto *group = new TppGroup(report);
        group->SetBreakName(QStringLiteral("Region"));
        auto *header = addBand<TppGroupHeaderBand>(report, 8 * mm);
        header->SetGroup(group);
        addDBText(header, pipeline, QStringLiteral("Region"));

        auto *detail = addBand<TppDetailBand>(report, 8 * mm);
        addDBText(detail, pipeline, QStringLiteral("OrderNo"), 0)->SetWidth(20 * mm);
        addDBText(detail, pipeline, QStringLiteral("Customer"), 25 * mm)->SetWidth(30 * mm);
        addDBText(detail, pipeline, QStringLiteral("Amount"), 60 * mm)
            ->SetDisplayFormat(QStringLiteral("#,0.00"));
        addDBText(detail, pipeline, QStringLiteral("OrderDate"), 125 * mm)
            ->SetDisplayFormat(QStringLiteral("mmmm d, yyyy"));

        auto *footer = addBand<TppGroupFooterBand>(report, 8 * mm);
        footer->SetGroup(group);
        addTotal(footer, pipeline)->SetResetGroup(group);
        auto *summary = addBand<TppSummaryBand>(report, 8 * mm);
        addText<TppLabel>(summary, 0, 1 * mm, 40 * mm, 6 * mm)->SetCaption(QStringLiteral("All regions"));
        addTotal(summary, pipeline);
        return report;
    }

    // The printed totals, such as 200.75 for North, show that this calc adds up the Amount field.
    TppDBCalc *addTotal(TppBand *band, TppDataPipeline *pipeline)
    {
        auto *total = addText<TppDBCalc>(band, 60 * mm, 1 * mm, 60 * mm, 6 * mm);
        total->SetDataPipeline(pipeline);
        total->SetDataField(QStringLiteral("Amount"));
        total->SetDisplayFormat(QStringLiteral("#,0.00"));
        return total;
    }

    // The same orders in an SQLite table, read through a query, a data source and a database pipeline.
    TppDBPipeline *sqlitePipeline()
    {
        // The table is written to a file in FDir, because the report's own TSqlDatabase reopens it
        // by path through a separate connection.
        const QString path = FDir.filePath(QStringLiteral("orders.db"));
        {
            QSqlDatabase writer
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("orders"));
            writer.setDatabaseName(path);
            EXPECT_TRUE(writer.open());
            QSqlQuery query(writer);
            EXPECT_TRUE(query.exec(QStringLiteral("CREATE TABLE Orders (Region VARCHAR(10), OrderNo INTEGER, "
                                                  "Customer VARCHAR(20), Amount DOUBLE, OrderDate DATE)")));
            query.prepare(QStringLiteral("INSERT INTO Orders VALUES (?, ?, ?, ?, ?)"));
            for (const QVariantList &row : orderRows) {
                for (const QVariant &value : row)
                    query.addBindValue(
                        value.typeId() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate) : value);
                EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("orders"));

        auto *database = new TSqlDatabase(&FOwner);
        database->SetDatabaseName(path);
        auto *orders = new TSqlQuery(&FOwner);
        orders->SetDatabase(database);
        orders->SetSQL(QStringLiteral("SELECT * FROM Orders ORDER BY Region, OrderNo"));
        auto *source = new TDataSource(&FOwner);
        source->SetDataSet(orders);
        auto *pipeline = new TppDBPipeline(&FOwner);
        pipeline->SetDataSource(source);
        return pipeline;
    }

    // Google Test builds a new fixture for each test, so every test starts from a fresh copy of
    // the six order rows.
    std::unique_ptr<QStandardItemModel> FModel = modelOf(orderColumns, orderRows);
};

// The model and the SQLite table hold the same rows and go through the same report, so their pages
// must match exactly. The checked strings cover the display formats and the per-region and overall
// totals worked out above orderRows.
TEST_F(ItemModelReportTest, PrintsTheSameReportAsTheSameRowsFromSQLite)
{
    auto *fromModel = new TppItemModelPipeline(&FOwner);
    fromModel->SetModel(FModel.get());
    const QStringList modelPages = print(ordersReport(fromModel), QStringLiteral("model.pdf")).pages();
    const QStringList sqlPages = print(ordersReport(sqlitePipeline()), QStringLiteral("sqlite.pdf")).pages();

    EXPECT_EQ(modelPages, sqlPages);
    const QString text = modelPages.join('\n');
    for (const char *shown : {"Orders by region", "North", "March 1, 2026", "December 31, 1899",
                              "February 29, 2000", "1,999.99", "200.75", "2,000.49", "2,243.24"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
}

// One report object is printed three times. Each print reopens the pipeline, which reads the
// model's rows as they are at that moment.
TEST_F(ItemModelReportTest, ASecondPrintShowsTheModelAsItIsThen)
{
    auto *pipeline = new TppItemModelPipeline(&FOwner);
    pipeline->SetModel(FModel.get());
    TppReport *report = ordersReport(pipeline);
    EXPECT_TRUE(print(report, QStringLiteral("first.pdf")).allText().contains(QStringLiteral("2,243.24")));

    FModel->clear();
    FModel->setHorizontalHeaderLabels(orderColumns);
    FModel->appendRow({new QStandardItem(QStringLiteral("East")), new QStandardItem(QStringLiteral("2001")),
                       new QStandardItem(QStringLiteral("Gus")), new QStandardItem(), new QStandardItem()});
    FModel->setData(FModel->index(0, 3), 7.0);
    const QString second = print(report, QStringLiteral("second.pdf")).allText();
    EXPECT_TRUE(second.contains(QStringLiteral("East"))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("7.00"))) << second.toStdString();
    EXPECT_FALSE(second.contains(QStringLiteral("North"))) << second.toStdString();

    // With no rows left, the report still prints its title band, but no records from before.
    FModel->removeRows(0, FModel->rowCount());
    const QString empty = print(report, QStringLiteral("empty.pdf")).allText();
    EXPECT_TRUE(empty.contains(QStringLiteral("Orders by region"))) << empty.toStdString();
    EXPECT_FALSE(empty.contains(QStringLiteral("East"))) << empty.toStdString();
}

// A template names pipelines that no template component defines. "Orders" is found on the
// application's data module, and "AppData.Orders" is the same pipeline qualified by the module
// name.
TEST_F(ItemModelReportTest, ATemplateFindsTheApplicationsPipelineByName)
{
    TDataModule application;
    application.SetName(QStringLiteral("AppData"));
    auto *pipeline = new TppItemModelPipeline(&application);
    pipeline->SetName(QStringLiteral("Orders"));
    pipeline->SetModel(FModel.get());

    const QString text = QStringLiteral("object Report: TppReport\n"
                                        "  DataPipeline = Orders\n"
                                        "  object Detail: TppDetailBand\n"
                                        "    Height = 8000\n"
                                        "    object Customer: TppDBText\n"
                                        "      Width = 60000\n"
                                        "      Height = 6000\n"
                                        "      DataPipeline = AppData.Orders\n"
                                        "      DataField = 'Customer'\n"
                                        "    end\n"
                                        "  end\n"
                                        "end\n");
    std::unique_ptr<TComponent> read(ppReadComponent(text));
    auto *report = qobject_cast<TppReport *>(read.get());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->DataPipeline(), pipeline);
    const QString printed = print(report).allText();
    // Bob is not listed because order 1002 has a null Customer.
    for (const char *customer : {"Ann", "Cy", "Dee", "Eve", "Fay"})
        EXPECT_TRUE(printed.contains(QLatin1String(customer))) << customer << printed.toStdString();

    // A name no template component and no data module has is still an error.
    EXPECT_THROW(
        ppReadComponent(QString(text).replace(QStringLiteral("= Orders"), QStringLiteral("= Sales"))),
        Exception);
}

// The class is found by name, and a non-default Role set on a pipeline is still there after the
// pipeline is written to template text and read back.
TEST(ItemModelPipelineClass, IsRegisteredAndItsRoleSurvivesATemplate)
{
    ASSERT_NE(ppFindClass(QStringLiteral("TppItemModelPipeline")), nullptr);
    TComponent owner;
    auto *pipeline = new TppItemModelPipeline(&owner);
    pipeline->SetName(QStringLiteral("Orders"));
    pipeline->SetRole(Qt::UserRole + 1);
    std::unique_ptr<TComponent> read(ppReadComponent(ppWriteComponent(pipeline)));
    auto *copy = qobject_cast<TppItemModelPipeline *>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Role(), Qt::UserRole + 1);
}

} // namespace
