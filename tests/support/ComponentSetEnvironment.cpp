// tests/support/ComponentSetEnvironment.cpp — starts the component set for the suites that test it, as a
// program that links the set starts it.
#include "Host/script/ScriptLanguage.h"
#include "Source/VandrelRT.h"

#include <gtest/gtest.h>

namespace {

class ComponentSetEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        VandrelRTStartUnits();
        raStartScripting();
    }
    void TearDown() override
    {
        raEndScripting();
        VandrelRTEndUnits();
    }
};

[[maybe_unused]] ::testing::Environment *const componentSetEnvironment
    = ::testing::AddGlobalTestEnvironment(new ComponentSetEnvironment);

} // namespace
