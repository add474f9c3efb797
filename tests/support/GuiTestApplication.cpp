// tests/support/GuiTestApplication.cpp — the shared GUI application of the test programs.
#include "tests/support/GuiTestApplication.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<QGuiApplication> &ownApplication()
{
    static std::unique_ptr<QGuiApplication> application;
    return application;
}

class GuiApplicationEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { ownApplication().reset(); }
};

[[maybe_unused]] ::testing::Environment *const guiEnvironment
    = ::testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment);

} // namespace

void ensureGuiTestApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vandrel_tests";
    static char *argv[] = {name, nullptr};
    ownApplication() = std::make_unique<QGuiApplication>(argc, argv);
}
