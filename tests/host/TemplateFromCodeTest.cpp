// tests/host/TemplateFromCodeTest.cpp — a module built in code (as examples/print-orders builds one) and
// printed is saved as a designer would save it: every object named as the designer names what it
// places, and nothing of the run (the connection and table the program opened, the copy of the database
// a print read, read-only): the saved text is read back, and printed again from the file.
#include "Host/data/DBPipeline.h"
#include "Host/data/DataModule.h"
#include "Host/data/SqlDataSet.h"
#include "Host/template/Template.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/PrintedReport.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <memory>

using namespace testing_support;

namespace {

void createOrdersDatabase(const QString &path)
{
    executeStatements(
        path,
        {QStringLiteral("CREATE TABLE Orders (OrderNo INTEGER, Customer VARCHAR(40))"),
         QStringLiteral("INSERT INTO Orders VALUES (1001, 'Kauai Dive Shoppe'), (1002, 'Unisco')")});
}

class TemplateFromCodeTest : public PrintedReportTest
{
};

TEST_F(TemplateFromCodeTest, ASavedModuleHoldsWhatADesignerWouldSave)
{
    const QString ordersPath = FDir.filePath(QStringLiteral("orders.db"));
    createOrdersDatabase(ordersPath);
    ASSERT_TRUE(QFile::copy(ordersPath, FDir.filePath(QStringLiteral("run.db"))));

    // A module of database → table → data source → pipeline → report; only the pipeline is named, and
    // the program opens the connection and the table itself.
    TDataModule module;
    auto *database = new TSqlDatabase(&module);
    database->SetDatabaseName(ordersPath);
    database->SetConnected(true);
    auto *orders = new TSqlTable(&module);
    orders->SetDatabase(database);
    orders->SetTableName(QStringLiteral("Orders"));
    orders->Open();
    auto *source = new TDataSource(&module);
    source->SetDataSet(orders);
    auto *pipeline = new TppDBPipeline(&module);
    pipeline->SetName(QStringLiteral("Orders"));
    pipeline->SetDataSource(source);
    auto *report = new TppReport(&module);
    report->SetDataPipeline(pipeline);
    auto *detail = addBand<TppDetailBand>(report, 8 * mm);
    auto *first = addText<TppLabel>(detail, 0, 1 * mm, 30 * mm, 6 * mm);
    first->SetCaption(QStringLiteral("Order for"));
    addDBText(detail, pipeline, QStringLiteral("Customer"), 40 * mm);
    auto *second = addText<TppLabel>(detail, 120 * mm, 1 * mm, 30 * mm, 6 * mm);
    second->SetCaption(QStringLiteral("thank you"));
    // A print that reads another copy of the database, read-only, as `vandrel print --db` does.
    ppOpenDatabasesForReading(&module, FDir.path(), FDir.filePath(QStringLiteral("run.db")));
    EXPECT_TRUE(print(report, QStringLiteral("from-code.pdf")).allText().contains(QLatin1String("Unisco")));

    const QString saved = FDir.filePath(QStringLiteral("orders.rtm"));
    ppSaveComponentToFile(&module, saved);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());

    // Every object has a name of its own, the designer's kind; references go by them.
    static const QRegularExpression objectLine(QStringLiteral(R"(^\s*object (\w*): (\w+)$)"),
                                               QRegularExpression::MultilineOption);
    QSet<QString> names;
    for (auto lines = objectLine.globalMatch(text); lines.hasNext();) {
        const QRegularExpressionMatch line = lines.next();
        EXPECT_FALSE(line.captured(1).isEmpty())
            << "a " << line.captured(2).toStdString() << " without a name";
        EXPECT_FALSE(names.contains(line.captured(1).toLower())) << line.captured(1).toStdString();
        names.insert(line.captured(1).toLower());
    }
    EXPECT_EQ(names.size(), 10) << text.toStdString(); // the module, 4 data objects, report, band, 3 texts
    for (const char *expected :
         {"object DataModule1: TDataModule", "object SqlDatabase1: TSqlDatabase",
          "object SqlTable1: TSqlTable", "object DataSource1: TDataSource", "object Orders: TppDBPipeline",
          "object Report1: TppReport", "object DetailBand1: TppDetailBand", "object Label1: TppLabel",
          "object DBText1: TppDBText", "object Label2: TppLabel", "Database = SqlDatabase1",
          "DataSet = SqlTable1", "DataSource = DataSource1"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    EXPECT_EQ(first->Name(), QStringLiteral("Label1")) << "the objects carry the names they were saved with";
    EXPECT_EQ(second->Name(), QStringLiteral("Label2"));

    // The author's database, not the run's state.
    EXPECT_TRUE(text.contains(QStringLiteral("DatabaseName = '%1'").arg(ordersPath))) << text.toStdString();
    for (const char *runState : {"Connected", "Active", "ReadOnly", "run.db"})
        EXPECT_FALSE(text.contains(QLatin1String(runState))) << runState << "\n" << text.toStdString();

    // The template prints the same orders again.
    const std::unique_ptr<TComponent> loaded(ppLoadComponentFromFile(saved));
    ppOpenDatabasesForReading(loaded.get(), FDir.path());
    auto *again = qobject_cast<TppReport *>(findOwned(loaded.get(), QStringLiteral("Report1")));
    ASSERT_NE(again, nullptr);
    const QString printed = print(again, QStringLiteral("from-template.pdf")).allText();
    for (const char *expected : {"Order for", "Kauai Dive Shoppe", "Unisco", "thank you"})
        EXPECT_TRUE(printed.contains(QLatin1String(expected))) << expected << "\n" << printed.toStdString();
}

// What a template or the designer says about the connection stays in a template written after a run.
TEST_F(TemplateFromCodeTest, ATemplatesOwnConnectedAndDatabaseSurviveARun)
{
    const QString ordersPath = FDir.filePath(QStringLiteral("orders.db"));
    createOrdersDatabase(ordersPath);
    ASSERT_TRUE(QFile::copy(ordersPath, FDir.filePath(QStringLiteral("run.db"))));
    const QString stored = QStringLiteral("object Module: TDataModule\n"
                                          "  object Database: TSqlDatabase\n"
                                          "    DatabaseName = 'orders.db'\n"
                                          "    Connected = True\n"
                                          "  end\n"
                                          "end\n");
    const std::unique_ptr<TComponent> module(ppReadComponent(stored));
    ppOpenDatabasesForReading(module.get(), FDir.path(), FDir.filePath(QStringLiteral("run.db")));
    auto *database = module->findChild<TSqlDatabase *>();
    ASSERT_TRUE(database->Connected());
    EXPECT_TRUE(database->ReadOnly());
    EXPECT_EQ(ppWriteComponent(module.get()), stored);

    // A setting the program makes itself is the author's again.
    database->SetDatabaseName(ordersPath);
    EXPECT_TRUE(
        ppWriteComponent(module.get()).contains(QStringLiteral("DatabaseName = '%1'").arg(ordersPath)));
}

} // namespace
