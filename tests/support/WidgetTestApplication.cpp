// tests/support/WidgetTestApplication.cpp — the shared widgets application of the test programs.
#include "tests/support/WidgetTestApplication.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<QApplication> &ownApplication()
{
    static std::unique_ptr<QApplication> application;
    return application;
}

// A plain GUI application cannot be turned into a widgets one later, so the widgets one comes first.
class WidgetApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { ensureWidgetTestApplication(); }
    void TearDown() override { ownApplication().reset(); }
};

[[maybe_unused]] ::testing::Environment *const widgetEnvironment
    = ::testing::AddGlobalTestEnvironment(new WidgetApplicationEnvironment);

} // namespace

void ensureWidgetTestApplication()
{
    if (QCoreApplication::instance()) {
        ASSERT_NE(qobject_cast<QApplication *>(QCoreApplication::instance()), nullptr)
            << "a GUI application without widgets is already running";
        return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vandrel_tests";
    static char *argv[] = {name, nullptr};
    ownApplication() = std::make_unique<QApplication>(argc, argv);
}
