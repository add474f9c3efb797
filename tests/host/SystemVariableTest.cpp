// tests/host/SystemVariableTest.cpp — a system variable prints the print's date and time in its display
// format, as a date field does, and in ISO form without one.
#include "Host/core/FormatSettings.h"
#include "Host/report/Band.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "tests/support/GuiTestApplication.h"

#include <gtest/gtest.h>

using namespace ppSystemVariableEnums;

namespace {

TEST(SystemVariable, DatesAndTimesFollowTheDisplayFormat)
{
    ensureGuiTestApplication();
    TppReport report;
    auto *detail = new TppDetailBand(&report);
    auto *variable = new TppSystemVariable(detail);
    report.SetPrintDateTime(QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9)));
    const struct
    {
        TppVarType type;
        const char *format;
        const char *printed;
    } cases[] = {
        {vtDate, "mmmm d, yyyy", "December 13, 2026"},
        {vtDate, "", "2026-12-13"},
        {vtTime, "hh:nn:ss", "14:05:09"},
        {vtTime, "", "14:05"},
        {vtPrintDateTime, "d mmm yyyy h:nn am/pm", "13 Dec 2026 2:05 pm"},
        {vtPrintDateTime, "", "2026-12-13 14:05"},
    };
    for (const auto &c : cases) {
        variable->SetVarType(c.type);
        variable->SetDisplayFormat(QLatin1String(c.format));
        EXPECT_EQ(variable->GetText(), QLatin1String(c.printed)) << int(c.type) << " " << c.format;
    }
}

} // namespace
