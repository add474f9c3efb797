// tests/host/DataModuleTemplateTest.cpp — a data module over SQLite, written as a template and read back,
// serves the same master and detail records through its pipelines.
#include "Host/core/Exception.h"
#include "Host/data/DBPipeline.h"
#include "Host/data/DataModule.h"
#include "Host/data/DataSet.h"
#include "Host/data/SqlDataSet.h"
#include "Host/template/Template.h"
#include "tests/support/QtPrinters.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The connection's QSqlDatabase and QSqlQuery live in the inner block so they are destroyed before
// removeDatabase, which expects no open handles.
void createOrdersDatabase(const QString &path)
{
    const QString connection = QStringLiteral("fixture");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        // An ASSERT in a void helper returns from the helper only; the calling test goes on.
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE Customer (CustNo INTEGER, Company VARCHAR(40), Since DATE)"));
        ASSERT_TRUE(q.exec("CREATE TABLE Orders (OrderNo INTEGER, CustNo INTEGER, Amount MONEY)"));
        // Customer 3 has a NULL Since date, which later shows up as an empty date in the walk.
        ASSERT_TRUE(q.exec("INSERT INTO Customer VALUES (1, 'Kauai Dive Shoppe', '1998-04-01'),"
                           " (2, 'Unisco', '2001-11-30'), (3, 'Sight Diver', NULL)"));
        // Customer 1 has orders 1001, 1003 and 1005, customer 2 has 1002, and customer 3 has 1004.
        ASSERT_TRUE(q.exec("INSERT INTO Orders VALUES (1001, 1, 12.5), (1002, 2, 99.99), (1003, 1, 0.1),"
                           " (1004, 3, 1500), (1005, 1, 7)"));
    }
    QSqlDatabase::removeDatabase(connection);
}

// Builds: Database → Customer table → source → pipeline, and Orders table → source → pipeline linked to
// the customer pipeline on CustNo.
std::unique_ptr<TDataModule> buildModule(const QString &path)
{
    // Every component is owned by the module and named, since templates and FindComponent both
    // refer to components by name.
    auto module = std::make_unique<TDataModule>();
    module->SetName(QStringLiteral("OrdersModule"));
    // Names the component and returns the same pointer with its own type, so each construction and
    // naming fits on one line.
    const auto named = [&](auto *component, const char *name) {
        component->SetName(QString::fromLatin1(name));
        return component;
    };
    auto *database = named(new TSqlDatabase(module.get()), "Database");
    database->SetDatabaseName(path);
    auto *customers = named(new TSqlTable(module.get()), "CustomerTable");
    customers->SetDatabase(database);
    customers->SetTableName(QStringLiteral("Customer"));
    // The customers come back in CustNo order, so the walk visits 1, 2, 3.
    customers->SetIndexFieldNames(QStringLiteral("CustNo"));
    auto *customerSource = named(new TDataSource(module.get()), "CustomerSource");
    customerSource->SetDataSet(customers);
    auto *orders = named(new TSqlTable(module.get()), "OrderTable");
    orders->SetDatabase(database);
    orders->SetTableName(QStringLiteral("Orders"));
    orders->SetIndexFieldNames(QStringLiteral("OrderNo"));
    auto *orderSource = named(new TDataSource(module.get()), "OrderSource");
    orderSource->SetDataSet(orders);

    auto *customerPipeline = named(new TppDBPipeline(module.get()), "Customer");
    customerPipeline->SetDataSource(customerSource);
    auto *orderPipeline = named(new TppDBPipeline(module.get()), "Orders");
    orderPipeline->SetDataSource(orderSource);
    // The orders pipeline follows the customer pipeline. "CustNo=CustNo" pairs the detail field
    // with the master field, so moving the master limits the detail to that customer.
    orderPipeline->SetMasterDataPipeline(customerPipeline);
    orderPipeline->SetMasterFieldLinks(QStringLiteral("CustNo=CustNo"));
    return module;
}

// Every customer with its orders, as the report engine would walk them.
QStringList walk(TDataModule &module)
{
    // If either pipeline is missing after loading, the walk returns a one-line marker, so the
    // comparison fails instead of dereferencing null.
    auto *customers = qobject_cast<TppDataPipeline *>(module.FindComponent(QStringLiteral("Customer")));
    auto *orders = qobject_cast<TppDataPipeline *>(module.FindComponent(QStringLiteral("Orders")));
    if (!customers || !orders)
        return {QStringLiteral("pipelines missing")};
    QStringList lines;
    // Both pipelines are opened before the loop; the detail's First is called again for each
    // customer.
    customers->Open();
    orders->Open();
    for (customers->First(); !customers->Eof(); customers->Next()) {
        lines.append(customers->GetFieldAsString(QStringLiteral("Company")) + QStringLiteral(" since ")
                     + customers->GetFieldValue(QStringLiteral("Since")).toString());
        // Because of the master link, this inner loop sees only the current customer's orders.
        for (orders->First(); !orders->Eof(); orders->Next())
            lines.append(QStringLiteral("  %1: %2")
                             .arg(orders->GetFieldAsString(QStringLiteral("OrderNo")),
                                  orders->GetFieldValue(QStringLiteral("Amount")).toString()));
    }
    orders->Close();
    customers->Close();
    return lines;
}

// A module built in code is walked, saved as a template file and loaded back on its own; the copy
// must walk the same records and write the same text.
TEST(DataModuleTemplate, ReadBackModuleWalksTheSameMasterAndDetailRecords)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("orders.db"));
    createOrdersDatabase(path);

    std::unique_ptr<TDataModule> original = buildModule(path);
    const QStringList expected = walk(*original);
    // The date strings come from GetFieldValue(...).toString(), e.g. "4/1/1998", and the NULL
    // Since gives an empty string after "since ".
    EXPECT_EQ(
        expected,
        (QStringList {"Kauai Dive Shoppe since 4/1/1998", "  1001: 12.5", "  1003: 0.1", "  1005: 7",
                      "Unisco since 11/30/2001", "  1002: 99.99", "Sight Diver since ", "  1004: 1500"}));

    const QString templatePath = dir.filePath(QStringLiteral("orders.dm"));
    // Saved both to the file and to a string, so the reload can be compared with the writer's own
    // output.
    ppSaveComponentToFile(original.get(), templatePath);
    const QString text = ppWriteComponent(original.get());
    // Freeing the original first means the loaded copy cannot depend on any of its components.
    original.reset(); // the copy must stand on its own

    std::unique_ptr<TComponent> copy(ppLoadComponentFromFile(templatePath));
    auto *module = qobject_cast<TDataModule *>(copy.get());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(walk(*module), expected);
    // Writing the loaded module must give the same text as the original, so nothing is lost or
    // added by reading.
    EXPECT_EQ(ppWriteComponent(module), text);
}

// Building the module does not touch the database file. Opening the pipeline does, and it must
// raise an Exception naming the missing file.
TEST(DataModuleTemplate, MissingDatabaseFileFailsWhenOpened)
{
    QTemporaryDir dir;
    std::unique_ptr<TDataModule> module = buildModule(dir.filePath(QStringLiteral("absent.db")));
    auto *customers = qobject_cast<TppDataPipeline *>(module->FindComponent(QStringLiteral("Customer")));
    try {
        customers->Open();
        FAIL() << "opened a database that does not exist";
    } catch (const Exception &error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("absent.db"))) << error.Message().toStdString();
    }
    // Opening must not create the file as a side effect.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("absent.db")))); // nothing created by accident
}

} // namespace
