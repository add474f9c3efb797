// tests/support/GuiTestApplication.cpp — the shared application of the test programs.
#include "tests/support/GuiTestApplication.h"

#include "Host/report/HostUnits.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<QApplication> &ownApplication()
{
    static std::unique_ptr<QApplication> application;
    return application;
}

// One application for every test, with widgets, made before the first test: an application without
// widgets could not become one with them later in the same program.
// The host is started for every test, as a program starts it.
class GuiApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ensureGuiTestApplication();
        ppHostStartUnits();
    }
    void TearDown() override
    {
        ppHostEndUnits();
        ownApplication().reset();
    }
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
    ownApplication() = std::make_unique<QApplication>(argc, argv);
}

// Leaks the suites cannot act on, read by the leak checker at exit: fontconfig keeps the font patterns it
// matched for the life of the process once windows have laid out text in many fonts.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}
