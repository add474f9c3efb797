// tests/host/CalcComponentTest.cpp — running calculations printed in group footers and the summary,
// read back from the PDF: each group's result, the grand result, errors that do not stop the report,
// and a page printed again alone.
#include "Host/data/JITPipeline.h"
#include "Host/model/ClassRegistry.h"
#include "Host/output/PdfDevice.h"
#include "Host/report/Band.h"
#include "Host/report/CalcComponents.h"
#include "Host/report/Engine.h"
#include "Host/report/Group.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"

#include "tests/support/GuiTestApplication.h"
#include "tests/support/PrintedReport.h"
#include "tests/support/RecordEcho.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <algorithm>
#include <memory>

using namespace ppReportEnums;
using namespace ppSystemVariableEnums;

namespace {

using namespace testing_support;

// Three regions of ten records each; the amount of record i is i + 1, so North sums 1..10 = 55, South
// 11..20 = 155, West 21..30 = 255, and all of them 465.
const char *const regions[] = {"North", "South", "West"};
// Record index i belongs to region i / recordsPerRegion, so index 13 gives 13 / 10 = 1, South, and
// the 30 records come in region order.
constexpr int recordsPerRegion = 10;
constexpr int recordCount = 3 * recordsPerRegion;

// The words of a printed line, found in order with any spacing between them.
bool hasLine(const QString &text, const QStringList &words)
{
    // Each word is escaped so characters such as ':' or '.' match literally, then joined by \s+;
    // {"Total", "North", "55"} becomes Total\s+North\s+55, searched anywhere in the text.
    QStringList escaped;
    for (const QString &word : words)
        escaped.append(QRegularExpression::escape(word));
    return text.contains(QRegularExpression(escaped.join(QStringLiteral("\\s+"))));
}

// newReport must run before addCalc, addLabel or addDBText, since they use FReport, FPipeline,
// FGroup and FGroupFooter; FOwner, from PrintedReportTest, owns the report.
class CalcComponentTest : public PrintedReportTest
{
protected:
    // Region and Amount for every record; Amount of the records in badRecords is text.
    TppReport *newReport(QList<int> badRecords = {})
    {
        FReport = new TppReport(&FOwner);
        FReport->SetName(QStringLiteral("Report"));
        // Two passes; one test checks that the page footer's vtPageSetDesc reads "Page N of N" on
        // the last page.
        FReport->SetPassSetting(psTwoPass);
        // The pipeline travels with the report's templates; its values come from code.
        FPipeline = new TppJITPipeline(FReport->DataModule());
        FPipeline->SetName(QStringLiteral("Records"));
        FPipeline->DefineField(QStringLiteral("Region"), dtString, 20);
        FPipeline->DefineField(QStringLiteral("Amount"), dtVariant);
        FPipeline->SetRecordCount(recordCount);
        // badRecords is captured by value, so the list is still there when the pipeline asks for
        // values after newReport has returned; index 13 in {13} yields the text "n/a" where 14
        // would be.
        FPipeline->OnGetFieldValue = [badRecords](const QString &field, int index) -> Variant {
            if (field == QLatin1String("Region"))
                return Variant(QString::fromLatin1(regions[index / recordsPerRegion]));
            if (badRecords.contains(index))
                return Variant(QStringLiteral("n/a"));
            return Variant(static_cast<qint32>(index + 1));
        };
        FReport->SetDataPipeline(FPipeline);

        auto *detail = addBand<TppDetailBand>(10 * mm); // 30 of them need two pages
        addDBText(detail, QStringLiteral("Region"), 0);
        addDBText(detail, QStringLiteral("Amount"), 60 * mm);
        auto *footer = addBand<TppFooterBand>(10 * mm);
        auto *pageNo = addText<TppSystemVariable>(footer, 120 * mm);
        pageNo->SetVarType(vtPageSetDesc);

        // The group breaks on Region, and the records arrive sorted by region, so there are
        // exactly three groups of ten.
        FGroup = new TppGroup(FReport);
        FGroup->SetBreakName(QStringLiteral("Region"));
        auto *groupFooter = addBand<TppGroupFooterBand>(10 * mm);
        groupFooter->SetGroup(FGroup);
        addLabel(groupFooter, QStringLiteral("Total"), 0);
        addDBText(groupFooter, QStringLiteral("Region"), 20 * mm);
        // Kept so addCalc can tell a group footer calculation from a summary one.
        FGroupFooter = groupFooter;
        FSummary = addBand<TppSummaryBand>(10 * mm);
        addLabel(FSummary, QStringLiteral("Grand"), 0);
        return FReport;
    }

    // A calculation over Amount in the group footer (reset by the group) or the summary (never reset),
    // placed right of the ones already there.
    TppDBCalc *addCalc(TppBand *band, TppCalcType calcType, const QString &displayFormat = {},
                       int widthMMThou = 28 * mm)
    {
        // Each new calculation starts 2 mm right of the rightmost edge already in the band; in the
        // group footer the Region text spans 20 to 48 mm, so the first calculation goes at 50 mm,
        // and in the summary the 28 mm "Grand" label puts it at 30 mm.
        int left = 0;
        for (const TppComponent *component : band->Objects())
            left = std::max(left, component->Left() + component->Width() + 2 * mm);
        auto *calc = addText<TppDBCalc>(band, left);
        // Replaces the 28 mm width addText gives; the error tests widen the box so the whole
        // message prints.
        calc->SetWidth(widthMMThou);
        calc->SetDataPipeline(FPipeline);
        calc->SetDataField(QStringLiteral("Amount"));
        calc->SetCalcType(calcType);
        calc->SetDisplayFormat(displayFormat);
        // Only group footer calculations restart at each region; summary ones accumulate over all
        // 30 records.
        if (band == FGroupFooter)
            calc->SetResetGroup(FGroup);
        return calc;
    }

    // The text of each printed page.
    QStringList print(const QString &name = QStringLiteral("report.pdf"))
    {
        return PrintedReportTest::print(FReport, name).pages();
    }

    template<typename BandClass> BandClass *addBand(int heightMMThou)
    {
        return testing_support::addBand<BandClass>(FReport, heightMMThou);
    }

    template<typename Text> Text *addText(TppBand *band, int leftMMThou)
    {
        // Every text shares a 1 mm top, a 28 mm width and a 6 mm height unless widened later.
        return testing_support::addText<Text>(band, leftMMThou, 1 * mm, 28 * mm, 6 * mm);
    }

    void addLabel(TppBand *band, const QString &caption, int leftMMThou)
    {
        addText<TppLabel>(band, leftMMThou)->SetCaption(caption);
    }

    void addDBText(TppBand *band, const QString &field, int leftMMThou)
    {
        auto *text = addText<TppDBText>(band, leftMMThou);
        text->SetDataPipeline(FPipeline);
        text->SetDataField(field);
    }

    TppReport *FReport = nullptr;
    TppJITPipeline *FPipeline = nullptr;
    TppGroup *FGroup = nullptr;
    TppBand *FGroupFooter = nullptr;
    TppBand *FSummary = nullptr;
};

TEST_F(CalcComponentTest, GroupFootersShowEachGroupsResultAndTheSummaryTheGrandResult)
{
    const struct
    {
        TppCalcType calcType;
        const char *displayFormat;
        const char *perRegion[3];
        const char *grand;
    } cases[] = {
        {ppCalcEnums::ctSum, "", {"55", "155", "255"}, "465"},
        {ppCalcEnums::ctCount, "", {"10", "10", "10"}, "30"},
        {ppCalcEnums::ctMin, "", {"1", "11", "21"}, "1"},
        {ppCalcEnums::ctMax, "", {"10", "20", "30"}, "30"},
        {ppCalcEnums::ctAverage, "0.00", {"5.50", "15.50", "25.50"}, "15.50"},
        {ppCalcEnums::ctSum, "#,0.00", {"55.00", "155.00", "255.00"}, "465.00"},
    };
    for (const auto &c : cases) {
        // Average uses 0.00 because 55 / 10 = 5.5 and 465 / 30 = 15.5 print as 5.50 and 15.50.
        SCOPED_TRACE(testing::Message() << "calc type " << c.calcType << " format " << c.displayFormat);
        // Clears the previous case's report and pipeline from FOwner before building a fresh one.
        FOwner.DestroyComponents();
        newReport();
        addCalc(FGroupFooter, c.calcType, QString::fromLatin1(c.displayFormat));
        addCalc(FSummary, c.calcType, QString::fromLatin1(c.displayFormat));
        // Pages are joined because the groups run over a page break and a region's footer may be
        // on either page.
        const QString all = print().join(QLatin1Char('\n'));
        for (int region = 0; region < 3; ++region)
            EXPECT_TRUE(hasLine(all,
                                {QStringLiteral("Total"), QString::fromLatin1(regions[region]),
                                 QString::fromLatin1(c.perRegion[region])}))
                << regions[region] << "\n"
                << all.toStdString();
        EXPECT_TRUE(hasLine(all, {QStringLiteral("Grand"), QString::fromLatin1(c.grand)}))
            << all.toStdString();
    }
}

TEST_F(CalcComponentTest, EveryRecordCountsOnceWhateverThePassesAndCopies)
{
    newReport();
    addCalc(FGroupFooter, ppCalcEnums::ctCount);
    addCalc(FSummary, ppCalcEnums::ctCount);
    addCalc(FSummary, ppCalcEnums::ctSum);
    // Each copy must restart its counts; a count carried over would print 20 or 60 in the second
    // copy.
    FReport->PrinterSetup()->SetCopies(2);
    const QStringList pages = print();
    // Two identical copies give an even page count.
    ASSERT_EQ(pages.size() % 2, 0);
    const QString all = pages.join(QLatin1Char('\n'));
    // Both copies, each with its own three groups of ten and one grand count of thirty.
    EXPECT_EQ(all.count(QRegularExpression(QStringLiteral("Total\\s+\\w+\\s+10\\b"))), 6)
        << all.toStdString();
    // The summary's count and sum sit left to right in the order added, so each copy's grand line
    // reads 30 then 465.
    EXPECT_EQ(all.count(QRegularExpression(QStringLiteral("Grand\\s+30\\s+465\\b"))), 2) << all.toStdString();
}

TEST_F(CalcComponentTest, ARecordAnnouncedTwiceCountsOnce)
{
    newReport();
    addCalc(FGroupFooter, ppCalcEnums::ctCount);
    addCalc(FGroupFooter, ppCalcEnums::ctSum);
    RecordEcho echo;
    // With the RecordEcho notified by the engine, the totals must still be exactly 10 records and
    // their sum per region.
    FReport->Engine()->AddEventNotify(&echo);
    const QString all = print().join(QLatin1Char('\n'));
    EXPECT_TRUE(hasLine(
        all, {QStringLiteral("Total"), QStringLiteral("North"), QStringLiteral("10"), QStringLiteral("55")}))
        << all.toStdString();
    EXPECT_TRUE(hasLine(
        all, {QStringLiteral("Total"), QStringLiteral("West"), QStringLiteral("10"), QStringLiteral("255")}))
        << all.toStdString();
    // Unregistered before echo, a local, is destroyed at the end of the test.
    FReport->Engine()->RemoveEventNotify(&echo);
}

TEST_F(CalcComponentTest, AValueThatIsNoNumberPrintsAnErrorUntilTheGroupEndsAndTheReportGoesOn)
{
    // Record 13 is the fourth of South (indexes 10 to 19).
    newReport({13}); // the fourth record of South
    addCalc(FGroupFooter, ppCalcEnums::ctSum, {}, 140 * mm);
    addCalc(FSummary, ppCalcEnums::ctSum, {}, 160 * mm);
    const QStringList pages = print();
    ASSERT_FALSE(pages.isEmpty());
    const QString all = pages.join(QLatin1Char('\n'));
    const QString error = QStringLiteral("ERROR: Field 'Amount' holds 'n/a', which is not a number");
    EXPECT_TRUE(hasLine(all, {QStringLiteral("Total"), QStringLiteral("North"), QStringLiteral("55")}));
    // Only the prefix is matched here; the full message is counted below.
    EXPECT_TRUE(hasLine(all, {QStringLiteral("Total"), QStringLiteral("South"), QStringLiteral("ERROR:")}));
    EXPECT_TRUE(hasLine(all, {QStringLiteral("Total"), QStringLiteral("West"), QStringLiteral("255")}));
    // Two errors: South's footer, and the summary, which is never reset and so keeps the error;
    // North and West, reset by the group, still print 55 and 255.
    EXPECT_EQ(all.count(error), 2) << all.toStdString(); // South's total and the grand total
    // The report ran to its end: the last page's footer still shows its own number as the total.
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Page %1 of %1").arg(pages.size())));
}

TEST_F(CalcComponentTest, AnUnreadableDisplayFormatPrintsAnErrorInsteadOfTheValue)
{
    newReport();
    addCalc(FGroupFooter, ppCalcEnums::ctSum, QStringLiteral("0;0;0;0"), 140 * mm);
    const QString all = print().join(QLatin1Char('\n'));
    // Three matches, one per region footer; no summary calculation is added here.
    EXPECT_EQ(all.count(QStringLiteral("ERROR: Invalid display format '0;0;0;0'")), 3) << all.toStdString();
}

TEST_F(CalcComponentTest, APagePrintedAgainAloneShowsTheSameTotals)
{
    newReport();
    addCalc(FGroupFooter, ppCalcEnums::ctSum);
    addCalc(FGroupFooter, ppCalcEnums::ctCount);
    addCalc(FSummary, ppCalcEnums::ctSum);
    const QStringList pages = print();
    ASSERT_GE(pages.size(), 2); // the groups continue over a page break

    // Each page is produced alone, from last to first, so no page follows the one before it;
    // matching the full print means the totals running over the page break are restored for that
    // page.
    for (int pageNo = pages.size(); pageNo >= 1; --pageNo) {
        const QStringList again = regenerate(FReport, pageNo).pages();
        ASSERT_EQ(again.size(), 1);
        EXPECT_EQ(again.first(), pages.at(pageNo - 1)) << pageNo;
    }
}

TEST_F(CalcComponentTest, TemplatesKeepTheCalculationAndItsResetGroup)
{
    newReport();
    TppDBCalc *calc = addCalc(FGroupFooter, ppCalcEnums::ctMax, QStringLiteral("0.0"));
    calc->SetName(QStringLiteral("RegionMax"));
    FGroup->SetName(QStringLiteral("RegionGroup"));
    // The report is written as text, in which each named component appears as "object Name:
    // Class".
    const QString text = ppWriteComponent(FReport);
    EXPECT_TRUE(text.contains(QLatin1String("object RegionMax: TppDBCalc"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("CalcType = ctMax"))) << text.toStdString();

    // copy owns what was read back and frees it at the end of the test.
    std::unique_ptr<TComponent> copy(ppReadComponent(text));
    auto *readBack = copy->findChild<TppDBCalc *>(QStringLiteral("RegionMax"));
    ASSERT_NE(readBack, nullptr);
    EXPECT_EQ(readBack->CalcType(), ppCalcEnums::ctMax);
    EXPECT_EQ(readBack->DisplayFormat(), QStringLiteral("0.0"));
    ASSERT_NE(readBack->DataPipeline(), nullptr);
    // The read-back calculation points to the copy's own pipeline of the same name, read from the
    // report's templates, not to the original one.
    EXPECT_NE(readBack->DataPipeline(), FPipeline);
    EXPECT_EQ(readBack->DataPipeline()->Name(), QStringLiteral("Records"));
    ASSERT_NE(readBack->ResetGroup(), nullptr);
    EXPECT_EQ(readBack->ResetGroup()->Name(), QStringLiteral("RegionGroup"));
    // Likewise the reset group is the copy's own group found by name, not FGroup.
    EXPECT_NE(readBack->ResetGroup(), FGroup);
    // TppDBCalc is registered by class name, which reading a template by class name depends on.
    EXPECT_NE(ppFindClass(QStringLiteral("TppDBCalc")), nullptr);
}

} // namespace
