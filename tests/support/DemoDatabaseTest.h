// tests/support/DemoDatabaseTest.h — the fixture of the tests that run the program on the demo modules:
// a folder of the test's own holding a freshly written demo database.
#pragma once
#include "Demo/DemoDatabase.h"
#include "tests/support/GuiTestApplication.h"
#include "tests/support/OutputFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testing_support {

class DemoDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureGuiTestApplication();
        ASSERT_TRUE(FDir.isValid());
        FDatabase = path("demo.db");
        vdCreateDemoDatabase(FDatabase);
    }

    // A file in the test's folder.
    QString path(const QString &name) const { return FDir.filePath(name); }
    QString path(const char *name) const { return path(QString::fromUtf8(name)); }

    static QString demoModule() { return QStringLiteral(VANDREL_DEMO_MODULE); }
    static QString demoModuleText() { return QString::fromUtf8(fileBytes(demoModule())); }

    // The demo listing with its table replaced by a query of the same rows that takes the parameters
    // :City and :MinAmount, written to the test's folder.
    QString parameterModule()
    {
        const QString table = QStringLiteral("  object Orders: TSqlTable\n"
                                             "    Database = Database\n"
                                             "    TableName = 'OrderListing'\n"
                                             "    IndexFieldNames = 'City;Customer;OrderNo'\n"
                                             "  end\n");
        QString text = demoModuleText();
        EXPECT_TRUE(text.contains(table));
        text.replace(table,
                     QStringLiteral("  object Orders: TSqlQuery\n"
                                    "    Database = Database\n"
                                    "    SQL = 'SELECT * FROM OrderListing WHERE City = :City AND Amount >= "
                                    ":MinAmount ORDER BY City, Customer, OrderNo'\n"
                                    "  end\n"));
        writeFile(path("parameters.rtm"), text.toUtf8());
        return path("parameters.rtm");
    }

    QTemporaryDir FDir;
    QString FDatabase;
};

} // namespace testing_support
