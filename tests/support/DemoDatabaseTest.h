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

    QTemporaryDir FDir;
    QString FDatabase;
};

} // namespace testing_support
