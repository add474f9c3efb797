// tests/components/CalcFieldTest.cpp
//
// The calculated field printed and read back: results per group and over the report, running values
// that count each record once, the group-break and result events with their scripting twins, errors
// that do not stop the report and pages printed again alone. Then the coded field's translation,
// what the designer shows, and templates.
#include "Source/components/VandrelControls.h"

#include "Host/data/JITPipeline.h"
#include "Host/events/Scripting.h"
#include "Host/model/ClassRegistry.h"
#include "Host/report/Band.h"
#include "Host/report/Engine.h"
#include "Host/report/Group.h"
#include "Host/report/Region.h"
#include "Host/template/Template.h"
#include "tests/support/PrintedReport.h"
#include "tests/support/RecordEcho.h"

#include <QMetaProperty>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <memory>

using namespace TppFieldEnums;
using namespace VandrelEnums;
using namespace ppColors;
using namespace ppGraphicsEnums;
using namespace ppTextEnums;
using namespace testing_support;

namespace {

// One row fed to the JIT pipeline. The region is the group's break field. The amount is a Variant,
// so a test can give a null, text or fractional value where a number is expected.
struct Sale
{
    // A pointer to a string literal, so it outlives the pipeline's value lambda; it is turned into
    // a QString with fromLatin1 on every read.
    const char *region;
    Variant amount;
};

// North 2, 4, 9 (sum 15, average 5); South 3, 5, 1 (sum 9, smallest 1, largest 5); West 10, 20.
// Over the report: 8 sales, sum 54, average 6.75, smallest 1, largest 20.
QList<Sale> standardSales()
{
    // Regions must stay contiguous, because the group breaks whenever Region changes; every
    // per-region and running expectation below relies on this order.
    return {{"North", Variant(2)}, {"North", Variant(4)}, {"North", Variant(9)}, {"South", Variant(3)},
            {"South", Variant(5)}, {"South", Variant(1)}, {"West", Variant(10)}, {"West", Variant(20)}};
}

// The words, in order, on one printed line with any spacing between them.
::testing::AssertionResult printedLine(const QString &printed, const QStringList &words)
{
    // Each word is escaped, so characters such as '.', '(' or '#' in "6.75" or the error text
    // match literally rather than as pattern syntax.
    QStringList escaped;
    for (const QString &word : words)
        escaped.append(QRegularExpression::escape(word));
    // Without the multiline option, ^ and $ are the start and end of the whole text, so the words
    // must fill one line from its start, with only blanks after the last. For example, {"Grand",
    // "54"} matches "Grand   54\n" but not "Grand 540" or "xGrand 54".
    const QRegularExpression line(QStringLiteral("(^|\\n)") + escaped.join(QStringLiteral("[ \\t]+"))
                                  + QStringLiteral("[ \\t]*(\\n|$)"));
    if (printed.contains(line))
        return ::testing::AssertionSuccess();
    // The whole printed text goes into the failure so a mismatch can be read without printing
    // again.
    return ::testing::AssertionFailure() << "no line \"" << words.join(' ').toStdString() << "\" in\n"
                                         << printed.toStdString();
}

// A report of sales grouped by region: each sale in the detail band, "Total" and the region in the
// group footer, "Grand" in the summary. Calculations are added beside them.
class CalcFieldTest : public PrintedReportTest
{
protected:
    // Builds a new report owned by FOwner and overwrites every F pointer, so a test that builds
    // twice must destroy FOwner's components first. The detail height decides how many rows fit on
    // a page.
    TppReport *newReport(const QList<Sale> &sales, int detailHeightMMThou = 8 * mm)
    {
        FReport = new TppReport(&FOwner);
        FReport->SetName(QStringLiteral("Report"));
        FPipeline = new TppJITPipeline(FReport->DataModule());
        FPipeline->SetName(QStringLiteral("Sales"));
        FPipeline->DefineField(QStringLiteral("Region"), dtString, 20);
        FPipeline->DefineField(QStringLiteral("Amount"), dtInteger);
        // The record count fixes how many indexes OnGetFieldValue is asked for, from 0 to size -
        // 1.
        FPipeline->SetRecordCount(static_cast<int>(sales.size()));
        // The sales list is captured by value, so the callback keeps its data after the caller's
        // list is gone. Every field other than Region returns the amount.
        FPipeline->OnGetFieldValue = [sales](const QString &field, int index) -> Variant {
            if (field == QLatin1String("Region"))
                return Variant(QString::fromLatin1(sales.at(index).region));
            return sales.at(index).amount;
        };
        FReport->SetDataPipeline(FPipeline);

        // Fields are laid left to right with nextLeft, and calculations added later land further
        // right, which is the word order printedLine expects: region, amount, then results.
        FDetail = addBand<TppDetailBand>(FReport, detailHeightMMThou);
        addField(FDetail, QStringLiteral("Region"));
        addField(FDetail, QStringLiteral("Amount"));
        // The group breaks on the Region field; its footer below prints once per region, after
        // that region's last sale.
        FGroup = new TppGroup(FReport);
        FGroup->SetBreakName(QStringLiteral("Region"));
        FGroupFooter = addBand<TppGroupFooterBand>(FReport, 8 * mm);
        FGroupFooter->SetGroup(FGroup);
        addLabel(FGroupFooter, QStringLiteral("Total"));
        addField(FGroupFooter, QStringLiteral("Region"));
        FSummary = addBand<TppSummaryBand>(FReport, 8 * mm);
        addLabel(FSummary, QStringLiteral("Grand"));
        return FReport;
    }

    // A calculation over Amount right of what the band holds; in the group footer it resets with the
    // group.
    TQxDBCalc *addCalc(TppBand *band, tQxCalculationTypes calcType, const QString &displayFormat = {},
                       int widthMMThou = 25 * mm)
    {
        // Placed 1 mm down at 6 mm high, so it fits the 8 mm bands newReport makes.
        auto *calc = addText<TQxDBCalc>(band, nextLeft(band), 1 * mm, widthMMThou, 6 * mm);
        calc->SetDataPipeline(FPipeline);
        calc->SetDataField(QStringLiteral("Amount"));
        calc->SetCalcType(calcType);
        calc->SetDisplayFormat(displayFormat);
        // Only the group footer gets a reset group here; a running value in the detail band has to
        // be given one by the caller, otherwise it runs over the whole report.
        if (band == FGroupFooter)
            calc->SetResetGroup(FGroup);
        return calc;
    }

    void addField(TppBand *band, const QString &field)
    {
        auto *text = addText<TQxDBText>(band, nextLeft(band), 1 * mm, 25 * mm, 6 * mm);
        text->SetDataPipeline(FPipeline);
        text->SetDataField(field);
    }

    void addLabel(TppBand *band, const QString &caption)
    {
        addText<TQxText>(band, nextLeft(band), 1 * mm, 25 * mm, 6 * mm)->SetCaption(caption);
    }

    // Right edge of the rightmost component plus a 2 mm gap, or 0 for an empty band. For example,
    // one 25 mm field at 0 gives 27 mm, and a second field there gives 54 mm.
    static int nextLeft(const TppBand *band)
    {
        int left = 0;
        for (const TppComponent *component : band->Objects())
            left = std::max(left, component->Left() + component->Width() + 2 * mm);
        return left;
    }

    QString printAll() { return print(FReport).allText(); }

    // Raw pointers into the report's tree, owned through FOwner; they are valid only until the
    // next newReport or DestroyComponents.
    TppReport *FReport = nullptr;
    TppJITPipeline *FPipeline = nullptr;
    TppDetailBand *FDetail = nullptr;
    TppGroup *FGroup = nullptr;
    TppGroupFooterBand *FGroupFooter = nullptr;
    TppSummaryBand *FSummary = nullptr;
};

} // namespace

// ---- Results -------------------------------------------------------------------------------------

TEST_F(CalcFieldTest, EachGroupPrintsItsOwnResultAndTheSummaryTheResultOverTheReport)
{
    const struct
    {
        tQxCalculationTypes calcType;
        const char *displayFormat;
        // Results in North, South, West order, matching regions below.
        const char *perRegion[3];
        const char *grand;
    } cases[] = {
        {tQxCalculationTypes::ctCount, "", {"3", "3", "2"}, "8"},
        {tQxCalculationTypes::ctSum, "", {"15", "9", "30"}, "54"},
        {tQxCalculationTypes::ctMin, "", {"2", "1", "10"}, "1"},
        {tQxCalculationTypes::ctMax, "", {"9", "5", "20"}, "20"},
        {tQxCalculationTypes::ctAverage, "", {"5", "3", "15"}, "6.75"},
        {tQxCalculationTypes::ctAverage, "0.00", {"5.00", "3.00", "15.00"}, "6.75"},
        {tQxCalculationTypes::ctSum, "#,0.00", {"15.00", "9.00", "30.00"}, "54.00"},
    };
    const char *const regions[] = {"North", "South", "West"};
    // Each case pairs a group-footer result with a summary result of the same kind; a display
    // format changes only how the digits print (15 as "15.00"), not the value.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "calc type " << int(c.calcType) << " format '" << c.displayFormat << "'");
        // Clears the previous case's report so that no component or result carries over.
        FOwner.DestroyComponents();
        newReport(standardSales());
        // The footer calculation resets per region, while the summary one has no reset group and
        // spans all eight sales.
        addCalc(FGroupFooter, c.calcType, QString::fromLatin1(c.displayFormat));
        addCalc(FSummary, c.calcType, QString::fromLatin1(c.displayFormat));

        const QString printed = printAll();
        for (int region = 0; region < 3; ++region)
            EXPECT_TRUE(printedLine(printed,
                                    {QStringLiteral("Total"), QString::fromLatin1(regions[region]),
                                     QString::fromLatin1(c.perRegion[region])}));
        EXPECT_TRUE(printedLine(printed, {QStringLiteral("Grand"), QString::fromLatin1(c.grand)}));
    }
}

TEST_F(CalcFieldTest, RunningValuesTakeEachRecordOnceHoweverOftenItIsAnnounced)
{
    newReport(standardSales());
    // In the detail band, the sum reset by the group gives a running total within each region, and
    // the count with no reset numbers the records across the report.
    TQxDBCalc *groupSum = addCalc(FDetail, tQxCalculationTypes::ctSum);
    groupSum->SetResetGroup(FGroup);
    addCalc(FDetail, tQxCalculationTypes::ctCount); // over the whole report
    // The echo listener stays attached for the whole print; the expected rows still step by
    // exactly one record each.
    RecordEcho echo;
    FReport->Engine()->AddEventNotify(&echo);

    const QString printed = printAll();
    FReport->Engine()->RemoveEventNotify(&echo);
    // Columns: region, amount, running group sum, running report count. At the first South row the
    // sum starts again at 3, while the count goes on to 4.
    const char *const rows[][4] = {
        {"North", "2", "2", "1"},  {"North", "4", "6", "2"},  {"North", "9", "15", "3"},
        {"South", "3", "3", "4"},  {"South", "5", "8", "5"},  {"South", "1", "9", "6"},
        {"West", "10", "10", "7"}, {"West", "20", "30", "8"},
    };
    for (const auto &row : rows)
        EXPECT_TRUE(printedLine(printed,
                                {QString::fromLatin1(row[0]), QString::fromLatin1(row[1]),
                                 QString::fromLatin1(row[2]), QString::fromLatin1(row[3])}));
}

TEST_F(CalcFieldTest, MissingValuesNeitherBlankASumNorLowerAMinimum)
{
    QList<Sale> sales = standardSales();
    // North becomes 2, null, 9.
    sales[1].amount = Variant::Null(); // North 2, -, 9
    newReport(sales);
    addCalc(FGroupFooter, tQxCalculationTypes::ctSum);
    addCalc(FGroupFooter, tQxCalculationTypes::ctMin);
    addCalc(FGroupFooter, tQxCalculationTypes::ctAverage);
    addCalc(FGroupFooter, tQxCalculationTypes::ctCount);

    // Sum 2 + 9 = 11, and the minimum stays 2 rather than a null read as 0. The average 11 / 2 =
    // 5.5 leaves the null out of the divisor, but the count of 3 still includes its record.
    EXPECT_TRUE(printedLine(printAll(),
                            {QStringLiteral("Total"), QStringLiteral("North"), QStringLiteral("11"),
                             QStringLiteral("2"), QStringLiteral("5.5"), QStringLiteral("3")}));
}

// ---- Events --------------------------------------------------------------------------------------

TEST_F(CalcFieldTest, GroupBreakIsAnnouncedAtEveryResetToHandlerAndScript)
{
    newReport(standardSales());
    TQxDBCalc *groupTotal = addCalc(FGroupFooter, tQxCalculationTypes::ctSum);
    TQxDBCalc *grandTotal = addCalc(FSummary, tQxCalculationTypes::ctSum);
    int groupBreaks = 0;
    int scriptedGroupBreaks = 0;
    int grandBreaks = 0;
    QStringList valuesAtBreak;
    // The plain handler checks that the calculation itself is the sender.
    groupTotal->OnGroupBreak = [&](QObject *sender) {
        ++groupBreaks;
        EXPECT_EQ(sender, groupTotal);
    };
    raBindEventHandler(groupTotal, QStringLiteral("OnGroupBreak"), [&](TComponent *, TraParamList &params) {
        ++scriptedGroupBreaks;
        EXPECT_EQ(params.Count(), 0);
        valuesAtBreak.append(FPipeline->GetFieldValue(QStringLiteral("Region")).toString());
    });
    // The summary total has no reset group, so its only break is at the start of the run.
    grandTotal->OnGroupBreak = [&](QObject *) { ++grandBreaks; };

    const QString printed = printAll();
    // The first record of the run and the first of each later group start the group total again.
    EXPECT_EQ(groupBreaks, 3);
    EXPECT_EQ(scriptedGroupBreaks, 3);
    EXPECT_EQ(valuesAtBreak, (QStringList {"North", "South", "West"}));
    EXPECT_EQ(grandBreaks, 1);
    EXPECT_TRUE(printedLine(printed, {QStringLiteral("Grand"), QStringLiteral("54")}));
}

TEST_F(CalcFieldTest, HandlerAndScriptChangeWhatPrintsButNotTheRunningValue)
{
    newReport(standardSales());
    TQxDBCalc *total = addCalc(FGroupFooter, tQxCalculationTypes::ctSum);
    addCalc(FSummary, tQxCalculationTypes::ctSum);
    // The handler multiplies the result by 10 and the script adds 1: North 15 → 150 → 151, South 9
    // → 91, West 30 → 301. The summary has neither, so it stays 54, which shows the group's
    // running value was not changed.
    total->OnCalc = [](QObject *, Variant &value) { value = Variant(value.toInt32() * 10); };
    // theValue is passed by reference, which is what lets SetParamValue change what prints.
    raBindEventHandler(total, QStringLiteral("OnCalc"), [](TComponent *, TraParamList &params) {
        const Variant value = params.GetParamValue<Variant>(QStringLiteral("theValue"));
        params.SetParamValue(QStringLiteral("theValue"), Variant(value.toInt32() + 1));
    });

    const QString printed = printAll();
    // The handler runs first, then the script; each result starts again from the plain running value.
    EXPECT_TRUE(
        printedLine(printed, {QStringLiteral("Total"), QStringLiteral("North"), QStringLiteral("151")}));
    EXPECT_TRUE(
        printedLine(printed, {QStringLiteral("Total"), QStringLiteral("South"), QStringLiteral("91")}));
    EXPECT_TRUE(
        printedLine(printed, {QStringLiteral("Total"), QStringLiteral("West"), QStringLiteral("301")}));
    EXPECT_TRUE(printedLine(printed, {QStringLiteral("Grand"), QStringLiteral("54")}));
}

// ---- Errors --------------------------------------------------------------------------------------

TEST_F(CalcFieldTest, AValueThatCannotBeAddedPrintsAnErrorUntilTheGroupEndsAndTheReportGoesOn)
{
    QList<Sale> sales = standardSales();
    // South becomes 3, "abc", 1.
    sales[4].amount = Variant(QStringLiteral("abc")); // South 3, abc, 1
    newReport(sales);
    // 110 mm wide so the whole error text fits on the line instead of being cut short.
    TQxDBCalc *running = addCalc(FDetail, tQxCalculationTypes::ctSum, {}, 110 * mm);
    running->SetResetGroup(FGroup);
    // The count does not add values, so South's footer still counts 3 records beside the sum's
    // error.
    addCalc(FGroupFooter, tQxCalculationTypes::ctCount);
    const QList<TQxDBCalc *> sums = {running, addCalc(FGroupFooter, tQxCalculationTypes::ctSum, {}, 110 * mm),
                                     addCalc(FSummary, tQxCalculationTypes::ctSum, {}, 110 * mm)};
    for (TQxDBCalc *sum : sums)
        sum->Font()->SetSize(7); // room for the whole error text

    const QString printed = printAll();
    const QString error
        = QStringLiteral("ERROR: Could not convert variant of type (String) into type (Double)");
    EXPECT_TRUE(printedLine(printed, {QStringLiteral("North"), QStringLiteral("9"), QStringLiteral("15")}));
    // South's running sum is 3 before the bad value arrives; from that row to the end of the
    // group, the sum prints the error.
    EXPECT_TRUE(printedLine(printed, {QStringLiteral("South"), QStringLiteral("3"), QStringLiteral("3")}));
    EXPECT_TRUE(printedLine(printed, {QStringLiteral("South"), QStringLiteral("abc"), error}));
    EXPECT_TRUE(printedLine(printed, {QStringLiteral("South"), QStringLiteral("1"), error}));
    EXPECT_TRUE(
        printedLine(printed, {QStringLiteral("Total"), QStringLiteral("South"), QStringLiteral("3"), error}));
    // The next group starts clean; the summary's total took the bad value too.
    EXPECT_TRUE(printedLine(printed, {QStringLiteral("West"), QStringLiteral("20"), QStringLiteral("30")}));
    // After the reset, West sums normally: 10 + 20 = 30 over 2 records.
    EXPECT_TRUE(printedLine(
        printed,
        {QStringLiteral("Total"), QStringLiteral("West"), QStringLiteral("2"), QStringLiteral("30")}));
    // The summary total never resets, so the error stays with it to the end of the report.
    EXPECT_TRUE(printedLine(printed, {QStringLiteral("Grand"), error}));
}

// ---- Pages printed again -------------------------------------------------------------------------

TEST_F(CalcFieldTest, APagePrintedAgainAloneEqualsItsFirstPrinting)
{
    // Three regions of 20 sales each, continuing over page breaks.
    QList<Sale> sales;
    const char *const regions[] = {"North", "South", "West"};
    for (int i = 0; i < 60; ++i)
        sales.append({regions[i / 20], Variant((i * 7) % 13 + 1)});
    // 10 mm rows make 60 sales run over several pages, so groups and running values cross page
    // breaks.
    newReport(sales, 10 * mm);
    // Running values within a group and over the report, plus footer and summary results, all
    // depend on records printed on earlier pages.
    addCalc(FDetail, tQxCalculationTypes::ctSum)->SetResetGroup(FGroup);
    addCalc(FDetail, tQxCalculationTypes::ctCount);
    addCalc(FGroupFooter, tQxCalculationTypes::ctAverage, QStringLiteral("0.00"));
    addCalc(FGroupFooter, tQxCalculationTypes::ctMax);
    addCalc(FSummary, tQxCalculationTypes::ctSum);

    const QStringList pages = print(FReport).pages();
    // At least three pages, so at least one page has both a page before it and a page after it.
    ASSERT_GE(pages.size(), 3);
    ASSERT_TRUE(pages.last().contains(QStringLiteral("Grand")));
    // Last page first, so that no page can lean on the one printed just before it.
    for (int pageNo = static_cast<int>(pages.size()); pageNo >= 1; --pageNo) {
        // Each page printed again on its own must come out as a single page with the same text as
        // the first printing.
        const QStringList again = regenerate(FReport, pageNo).pages();
        ASSERT_EQ(again.size(), 1);
        EXPECT_EQ(again.first().toStdString(), pages.at(pageNo - 1).toStdString()) << "page " << pageNo;
    }
}

// ---- Designer ------------------------------------------------------------------------------------

TEST_F(CalcFieldTest, TheDesignerShowsTheKindOfCalculationBeforeTheFieldAlias)
{
    newReport(standardSales());
    // The alias, not the field name, is what the designer text should show.
    FPipeline->FieldByName(QStringLiteral("Amount"))->SetFieldAlias(QStringLiteral("Amount due"));
    FReport->SetDesigning(true);
    const struct
    {
        tQxCalculationTypes calcType;
        const char *shown;
    } cases[] = {
        {tQxCalculationTypes::ctCount, "#Amount due"},   {tQxCalculationTypes::ctSum, "+Amount due"},
        {tQxCalculationTypes::ctMin, "<Amount due"},     {tQxCalculationTypes::ctMax, ">Amount due"},
        {tQxCalculationTypes::ctAverage, "/Amount due"},
    };
    // One calculation is reused, and only its type changes between cases, so the leading mark
    // alone follows the type.
    TQxDBCalc *calc = addCalc(FSummary, tQxCalculationTypes::ctSum);
    for (const auto &c : cases) {
        calc->SetCalcType(c.calcType);
        EXPECT_EQ(calc->GetText(), QString::fromLatin1(c.shown));
    }
}

TEST_F(CalcFieldTest, MovedOntoAGroupBandInTheDesignerItResetsWithThatGroup)
{
    newReport(standardSales());
    auto *groupHeader = addBand<TppGroupHeaderBand>(FReport, 8 * mm);
    groupHeader->SetGroup(FGroup);
    TQxDBCalc *calc = addCalc(FSummary, tQxCalculationTypes::ctSum);

    // Outside the designer, moving the calculation onto a group footer leaves its reset group
    // unset.
    calc->SetBand(FGroupFooter); // not in the designer: the reset group is left alone
    EXPECT_EQ(calc->Band(), FGroupFooter);
    EXPECT_EQ(calc->ResetGroup(), nullptr);

    // In design mode, a group header or footer band sets that band's group as the reset group, and
    // moving to the detail band clears it.
    FReport->SetDesigning(true);
    calc->SetBand(groupHeader);
    EXPECT_EQ(calc->Band(), groupHeader);
    EXPECT_EQ(calc->ResetGroup(), FGroup);
    calc->SetBand(FDetail);
    EXPECT_EQ(calc->ResetGroup(), nullptr);
    calc->SetBand(FGroupFooter);
    EXPECT_EQ(calc->ResetGroup(), FGroup);
}

TEST(CalcFieldScripting, OnlyTheCalculationsDescriptionKnowsItsEvents)
{
    // The scripting description registered for the calculation class, looked up by its meta
    // object.
    const TraRTTI *calcDescription = raGetRTTI(&TQxDBCalc::staticMetaObject);
    ASSERT_NE(calcDescription, nullptr);
    TraPropRec record;
    // The ids and parameter flags are pinned exactly as the scripting side records them.
    ASSERT_TRUE(calcDescription->GetPropRec(QStringLiteral("OnCalc"), record));
    EXPECT_EQ(record.EventId, 250);
    EXPECT_TRUE(record.HasParams);
    // Found by the lowercase name, so this lookup is expected not to depend on case.
    const TraParamList params = calcDescription->GetParams(QStringLiteral("oncalc"));
    // A single by-reference Variant named theValue, matching what the OnCalc script test reads and
    // writes.
    ASSERT_EQ(params.Count(), 1);
    EXPECT_EQ(params.Params(0).Name, QStringLiteral("theValue"));
    EXPECT_EQ(params.Params(0).DataType, daVariant);
    EXPECT_TRUE(params.Params(0).ByReference);
    ASSERT_TRUE(calcDescription->GetPropRec(QStringLiteral("OnGroupBreak"), record));
    EXPECT_EQ(record.EventId, 251);
    EXPECT_FALSE(record.HasParams);
    // Inherited from every component's description.
    ASSERT_TRUE(calcDescription->GetPropRec(QStringLiteral("OnFormat"), record));
    EXPECT_EQ(record.EventId, 252);

    // A plain data text's description has no OnCalc, so the event belongs to the calculation's
    // description only.
    const TraRTTI *textDescription = raGetRTTI(&TQxDBText::staticMetaObject);
    ASSERT_NE(textDescription, nullptr);
    EXPECT_FALSE(textDescription->GetPropRec(QStringLiteral("OnCalc"), record));
}

// ---- Coded field ---------------------------------------------------------------------------------

using CodedFieldTest = CalcFieldTest;

// Columns: codes A, B, C from base 1; the same from base 0; no codes. For 4 from base 1, (4 - 1) %
// 3 = 0 gives A; from base 0, 4 % 3 = 1 gives B. 2.9 becomes 2, giving B and C. Null prints as 0
// does.
TEST_F(CodedFieldTest, PrintsTheCodeOfEachNumberCountingFromItsBase)
{
    // Each row: the value, then what prints with codes A, B, C from 1, from 0, and without codes.
    const struct
    {
        Variant value;
        const char *printed[3];
    } rows[] = {
        {Variant(1), {"A", "B", "1"}},
        {Variant(3), {"C", "A", "3"}},
        {Variant(4), {"A", "B", "4"}}, // past the end of the list: round again
        {Variant(7), {"A", "B", "7"}},
        {Variant(0), {"0", "A", "0"}}, // below the base: the number itself
        {Variant(-4), {"-4", "-4", "-4"}},
        {Variant::Null(), {"0", "A", "0"}},
        {Variant(2.9), {"B", "C", "2.9"}}, // truncated toward zero
        {Variant(QStringLiteral("2")), {"2", "2", "2"}}, // text is never translated
    };
    const QStringList codes {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    const struct
    {
        int baseValue;
        QStringList codeValues;
    } columns[] = {{1, codes}, {0, codes}, {1, {}}};

    // All rows share one region, so they form one group, and each row's position matches its table
    // entry.
    QList<Sale> sales;
    for (const auto &row : rows)
        sales.append({"Codes", row.value});
    newReport(sales, 7 * mm);
    for (const auto &column : columns) {
        // Each coded field is placed right of the region and amount fields, so its code is among
        // the last three words on the line.
        auto *coded = addText<TQxCodedField>(FDetail, nextLeft(FDetail), 1 * mm, 20 * mm, 5 * mm);
        coded->SetDataPipeline(FPipeline);
        coded->SetDataField(QStringLiteral("Amount"));
        coded->SetBaseValue(column.baseValue);
        coded->SetCodeValues(column.codeValues);
    }

    // The last three words of each row are the coded fields' (the amount column before them prints
    // the value as a data text does).
    QList<QStringList> printedRows;
    // Only page 1 is read. Lines starting with "Codes" that have at least four words are detail
    // rows; the "Total" footer line is left out.
    for (const QString &line : print(FReport).text(1).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList words = line.simplified().split(QLatin1Char(' '));
        if (words.first() == QLatin1String("Codes") && words.size() >= 4)
            printedRows.append(words.mid(words.size() - 3));
    }
    // All nine rows must print on page 1, or the row-by-row comparison below would shift.
    ASSERT_EQ(printedRows.size(), static_cast<qsizetype>(std::size(rows)));
    for (int i = 0; i < printedRows.size(); ++i)
        EXPECT_EQ(printedRows.at(i),
                  (QStringList {rows[i].printed[0], rows[i].printed[1], rows[i].printed[2]}))
            << "row " << i << ": " << rows[i].value.toString().toStdString();
}

// ---- Templates -----------------------------------------------------------------------------------

namespace {

// Sets properties the way a template reader does: no rule between layout switches fires.
class LoadingScope
{
public:
    // Holds the component in its loading state for the scope's lifetime and leaves it on
    // destruction, so each property is set as read, without rules between properties changing the
    // others.
    explicit LoadingScope(TComponent *component) : FComponent(component)
    {
        FComponent->SetLoadingState(true);
    }
    ~LoadingScope() { FComponent->SetLoadingState(false); }

private:
    TComponent *FComponent;
};

// True for properties holding a QObject pointer, such as pipeline, group or font, which are
// compared by name or contents rather than by address.
bool isObjectPointer(const QMetaProperty &property)
{
    return property.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

// A value, other than a new component's, for every property either class stores; references by name.
struct OffDefaultValues
{
    TppDataPipeline *pipeline;
    TppGroup *group;
    TppRegion *region;
    TppStretchable *anchor;

    // Returns an invalid QVariant for an unlisted name, which the template test reports as a
    // failure, so every new stored property needs an entry here.
    QVariant valueFor(const QByteArray &name) const
    {
        // Each value is chosen to differ from a new component's default; the template test checks
        // that against a fresh instance.
        static const QHash<QByteArray, QVariant> plain {
            {"UserName", QStringLiteral("Result")},
            {"Left", 1500},
            {"Top", 2500},
            {"Width", 41000},
            {"Height", 7000},
            {"Visible", false},
            {"Tag", 7},
            {"Stretch", true},
            {"KeepTogether", true},
            {"ReprintOnOverflow", true},
            {"StretchWithParent", true},
            {"ShiftWithParent", true},
            {"Color", static_cast<int>(clYellow)},
            {"ParentWidth", true},
            {"ParentHeight", true},
            {"ReprintOnSubsequent", true},
            {"SuppressRepeatedValues", true},
            {"AlternateTransparent", true},
            {"ZeroBehavior", QVariant::fromValue(zbSuppress)},
            {"Transparent", false},
            {"WordWrap", true},
            {"MergeEnabled", true},
            {"TabStops", QStringList {QStringLiteral("2540"), QStringLiteral("6350")}},
            {"ShowMergeFields", false},
            {"Autosize", true},
            {"Alignment", QVariant::fromValue(taRightJustify)},
            {"TextAlignment", QVariant::fromValue(taCentered)},
            {"ForceJustifyLastLine", true},
            {"Leading", 4233},
            {"DataField", QStringLiteral("Amount")},
            {"DisplayFormat", QStringLiteral("#,0.00 'each'")},
            {"CalcType", QVariant::fromValue(tQxCalculationTypes::ctAverage)},
            {"CodeValues", QStringList {QStringLiteral("Open"), QStringLiteral("Closed 'late'")}},
            {"BaseValue", 0},
        };
        // References are returned as typed pointers to the components the test named, so they are
        // written to the template by name.
        if (name == "DataPipeline")
            return QVariant::fromValue(pipeline);
        if (name == "ResetGroup")
            return QVariant::fromValue(group);
        if (name == "Region")
            return QVariant::fromValue(region);
        if (name == "ShiftRelativeTo")
            return QVariant::fromValue(anchor);
        return plain.value(name);
    }
};

// Whether a property reads the same on both: references by name, fonts by what they hold.
bool sameValue(const QMetaProperty &property, const QObject *left, const QObject *right)
{
    const QVariant a = property.read(left);
    const QVariant b = property.read(right);
    // Plain values are compared as QVariants.
    if (!isObjectPointer(property))
        return a == b;
    const QObject *objectA = qvariant_cast<QObject *>(a);
    const QObject *objectB = qvariant_cast<QObject *>(b);
    // Fonts are compared by what they hold, since a read-back copy has its own font object.
    if (const auto *fontA = qobject_cast<const TFont *>(objectA)) {
        const auto *fontB = qobject_cast<const TFont *>(objectB);
        return fontB && *fontA == *fontB;
    }
    // Other references are compared by object name, with a null reference counting as an empty
    // name.
    return (objectA ? objectA->objectName() : QString()) == (objectB ? objectB->objectName() : QString());
}

} // namespace

TEST_F(CalcFieldTest, EveryPublishedPropertyComesBackFromATemplate)
{
    newReport(standardSales());
    // Named so that references to them can be written and resolved by name.
    FGroup->SetName(QStringLiteral("RegionGroup"));
    FSummary->SetName(QStringLiteral("Summary"));
    auto *region = new TppRegion(FSummary);
    region->SetName(QStringLiteral("Box"));
    auto *anchor = addText<TQxText>(FSummary, 0, 0, 10 * mm, 5 * mm);
    anchor->SetName(QStringLiteral("Anchor"));
    const OffDefaultValues values {FPipeline, FGroup, region, anchor};

    QList<TQxCustomText *> originals;
    for (const QMetaObject *cls : {&TQxDBCalc::staticMetaObject, &TQxCodedField::staticMetaObject}) {
        TComponent *band = FSummary;
        // Each component is created in the summary band through its invokable constructor;
        // newInstance returns null if there is none, which the assert catches.
        auto *original = qobject_cast<TQxCustomText *>(cls->newInstance(Q_ARG(TComponent *, band)));
        ASSERT_NE(original, nullptr) << cls->className();
        // The class name minus its first three characters, "TQxDBCalc" → "DBCalc"; that name is
        // how findChild finds the copy.
        original->SetName(QString::fromLatin1(cls->className()).mid(3));
        // An unowned default instance, kept only to tell whether each written value really differs
        // from its default.
        const std::unique_ptr<QObject> fresh(cls->newInstance(Q_ARG(TComponent *, nullptr)));
        {
            LoadingScope loading(original);
            // The font is changed through its own setters, so the round trip compares a font that
            // is not the default one.
            original->Font()->SetName(QStringLiteral("Courier New"));
            original->Font()->SetSize(13);
            original->Font()->SetStyle(fsBold);
            // Starts after QObject's own properties. Properties that are not stored or not
            // writable are skipped, and so is QxVersion, which a component writes itself.
            for (int i = QObject::staticMetaObject.propertyCount(); i < cls->propertyCount(); ++i) {
                const QMetaProperty property = cls->property(i);
                if (!property.isStored() || !property.isWritable()
                    || property.name() == QByteArray("QxVersion"))
                    continue;
                const QVariant value = values.valueFor(property.name());
                ASSERT_TRUE(value.isValid()) << "no value for " << cls->className() << "." << property.name();
                ASSERT_TRUE(property.write(original, value)) << cls->className() << "." << property.name();
                // A value equal to the default could not show whether it was written and read or
                // just defaulted.
                EXPECT_FALSE(sameValue(property, original, fresh.get()))
                    << cls->className() << "." << property.name() << " kept its default";
            }
        }
        originals.append(original);
    }

    const QString text = ppWriteComponent(FReport);
    // The read-back copy of the whole report is owned here and deleted at the end of the test.
    const std::unique_ptr<TComponent> copy(ppReadComponent(text));
    for (const TQxCustomText *original : originals) {
        const auto *copied = copy->findChild<TQxCustomText *>(original->Name());
        ASSERT_NE(copied, nullptr) << original->Name().toStdString() << "\n" << text.toStdString();
        ASSERT_EQ(copied->metaObject(), original->metaObject());
        const QMetaObject *cls = original->metaObject();
        for (int i = QObject::staticMetaObject.propertyCount(); i < cls->propertyCount(); ++i) {
            const QMetaProperty property = cls->property(i);
            // Every stored property is compared, including the font and QxVersion.
            if (!property.isStored())
                continue;
            EXPECT_TRUE(sameValue(property, original, copied))
                << original->Name().toStdString() << "." << property.name() << "\n"
                << text.toStdString();
        }
    }
}

TEST_F(CalcFieldTest, ANewComponentWritesOnlyItsVersionAndLeading)
{
    for (const QMetaObject *cls : {&TQxDBCalc::staticMetaObject, &TQxCodedField::staticMetaObject}) {
        const std::unique_ptr<QObject> component(cls->newInstance(Q_ARG(TComponent *, nullptr)));
        ASSERT_NE(qobject_cast<TComponent *>(component.get()), nullptr) << cls->className();
        // The exact text expected from a new component: a default property is left out, while
        // QxVersion and Leading = 0 are always written.
        EXPECT_EQ(
            ppWriteComponent(qobject_cast<TComponent *>(component.get())),
            QStringLiteral("object %1\n  QxVersion = '1.3'\n  Leading = 0\nend\n").arg(cls->className()));
        // The class must be registered under its own name for a template reader to create it.
        EXPECT_NE(ppFindClass(QString::fromLatin1(cls->className())), nullptr);
    }
}

// Templates keep a calculation by its key name, which is the host calculation's short name too (ctSum)
// while the ordinals differ: a name read must give the component set's value of that name, and
// writing must give the name back. The default (ctSum) is left out when written, as every default is.
TEST(CalcFieldTemplate, CalculationTypesAreReadAndWrittenByTheirKeyNames)
{
    const struct
    {
        const char *key;
        tQxCalculationTypes calcType;
    } cases[] = {
        {"ctCount", tQxCalculationTypes::ctCount},     {"ctSum", tQxCalculationTypes::ctSum},
        {"ctMin", tQxCalculationTypes::ctMin},         {"ctMax", tQxCalculationTypes::ctMax},
        {"ctAverage", tQxCalculationTypes::ctAverage},
    };
    for (const auto &c : cases) {
        // One property line in template text form, used both as reader input and as the text
        // expected in the writer's output.
        const QString line = QStringLiteral("  CalcType = %1\n").arg(QLatin1String(c.key));
        const std::unique_ptr<TComponent> read(
            ppReadComponent(QStringLiteral("object Total: TQxDBCalc\n") + line + QStringLiteral("end\n")));
        const auto *calc = qobject_cast<TQxDBCalc *>(read.get());
        ASSERT_NE(calc, nullptr) << c.key;
        EXPECT_EQ(calc->CalcType(), c.calcType) << c.key;

        TQxDBCalc written;
        written.SetCalcType(c.calcType);
        // Only a type other than the ctSum default should appear in what is written.
        EXPECT_EQ(ppWriteComponent(&written).contains(line), c.calcType != tQxCalculationTypes::ctSum)
            << c.key;
    }
}
