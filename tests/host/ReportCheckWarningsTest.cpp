// tests/host/ReportCheckWarningsTest.cpp — what the report check warns of before a print: a page count
// in a report of one pass, and components outside the printable area, each named.
#include "Host/report/Band.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "Host/report/ReportCheck.h"

#include <gtest/gtest.h>

using namespace ppBandEnums;
using namespace ppReportEnums;
using namespace ppSystemVariableEnums;

namespace {

constexpr int mm = 1000;

// A one-pass report on paper 210 mm wide with 10 mm margins (190 mm to print on), a fixed detail band
// 20 mm high holding one label at a place each case sets.
struct OneLabelReport
{
    TppReport report;
    TppDetailBand *detail = new TppDetailBand(&report);
    TppLabel *label = new TppLabel(detail);

    OneLabelReport()
    {
        report.SetName(QStringLiteral("Letters"));
        report.SetPassSetting(psOnePass);
        TppPrinterSetup *setup = report.PrinterSetup();
        setup->SetPaperWidth(210 * mm);
        setup->SetMarginLeft(10 * mm);
        setup->SetMarginRight(10 * mm);
        detail->SetName(QStringLiteral("Detail"));
        detail->SetHeight(20 * mm);
        detail->SetPrintHeight(phStatic);
        label->SetName(QStringLiteral("Total"));
    }
};

TEST(ReportCheckWarnings, NameAComponentOutsideThePrintableArea)
{
    const struct
    {
        int left, top, width, height;
        const char *expected; // part of the one warning; nullptr for none
    } cases[] = {
        {0, 0, 190 * mm, 20 * mm, nullptr}, // fills the area exactly
        {150 * mm, 2 * mm, 50 * mm, 5 * mm, "past the right margin"},
        {10 * mm, 18 * mm, 30 * mm, 5 * mm, "below the 20 mm height of band 'Detail'"},
        {-2 * mm, 0, 30 * mm, 5 * mm, "negative place"},
        {10 * mm, -1 * mm, 30 * mm, 5 * mm, "negative place"},
    };
    for (const auto &c : cases) {
        OneLabelReport fixture;
        fixture.label->SetBoundsMMThou(c.left, c.top, c.width, c.height);
        const QStringList warnings = ppReportCheckWarnings(fixture.report);
        const std::string where
            = QStringLiteral("%1,%2 %3x%4").arg(c.left).arg(c.top).arg(c.width).arg(c.height).toStdString();
        if (!c.expected) {
            EXPECT_TRUE(warnings.isEmpty()) << where << ": " << warnings.join(QLatin1Char('|')).toStdString();
            continue;
        }
        ASSERT_EQ(warnings.size(), 1) << where;
        EXPECT_TRUE(warnings.first().startsWith(QLatin1String("Component 'Total' ")))
            << warnings.first().toStdString();
        EXPECT_TRUE(warnings.first().contains(QLatin1String(c.expected))) << warnings.first().toStdString();
    }

    // A band that stretches takes what lies below its height along.
    OneLabelReport stretching;
    stretching.detail->SetPrintHeight(phDynamic);
    stretching.label->SetBoundsMMThou(10 * mm, 18 * mm, 30 * mm, 5 * mm);
    EXPECT_TRUE(ppReportCheckWarnings(stretching.report).isEmpty());
}

TEST(ReportCheckWarnings, NameAPageCountInAReportOfOnePass)
{
    const struct
    {
        TppVarType varType;
        TppPassSettingType passes;
        bool warned;
    } cases[] = {
        {vtPageSetDesc, psOnePass, true}, {vtPageCount, psOnePass, true}, {vtPageSetDesc, psTwoPass, false},
        {vtPageNoDesc, psOnePass, false}, {vtPageNo, psOnePass, false},
    };
    for (const auto &c : cases) {
        OneLabelReport fixture;
        fixture.label->SetBoundsMMThou(0, 0, 30 * mm, 5 * mm);
        auto *variable = new TppSystemVariable(fixture.detail);
        variable->SetName(QStringLiteral("PageOfPages"));
        variable->SetBoundsMMThou(100 * mm, 0, 40 * mm, 5 * mm);
        variable->SetVarType(c.varType);
        fixture.report.SetPassSetting(c.passes);
        const QStringList warnings = ppReportCheckWarnings(fixture.report);
        ASSERT_EQ(warnings.size(), c.warned ? 1 : 0) << int(c.varType) << " " << int(c.passes);
        if (c.warned) {
            EXPECT_TRUE(
                warnings.first().startsWith(QLatin1String("Component 'PageOfPages' prints the page count")))
                << warnings.first().toStdString();
        }
    }
}

} // namespace
