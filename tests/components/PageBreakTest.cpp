// tests/components/PageBreakTest.cpp
//
// The page break: forced and minimum-room breaks printed and read back page by page, the handler and
// the script that have the last word, the minimum height in the report's units and in templates, and
// how the page break shows in the designer.
#include "Source/components/VandrelControls.h"

#include "Host/data/JITPipeline.h"
#include "Host/events/Scripting.h"
#include "Host/report/Band.h"
#include "Host/report/Group.h"
#include "Host/report/PopupMenu.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"

#include "tests/support/GuiTestApplication.h"
#include "tests/support/PrintedReport.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace ppBandEnums;
using namespace ppUnitEnums;

namespace {

using namespace testing_support;

// Zero-padded to two digits: index 0 gives "R01", index 9 gives "R10". From index 99 on, the name
// has three digits and the pattern in recordsPerPage no longer finds it.
QString recordName(int recordIndex)
{
    return QStringLiteral("R%1").arg(recordIndex + 1, 2, 10, QLatin1Char('0'));
}

// The record names each page shows, pages separated by " | ": "R01 R02 | R03".
std::string recordsPerPage(const PrintedPdf &pdf)
{
    // \b on both sides stops the pattern from matching inside longer words or numbers. It is
    // static, so it is compiled once for every call.
    static const QRegularExpression name(QStringLiteral("\\bR\\d\\d\\b"));
    QStringList pages;
    // A page showing no record contributes an empty string, so the separators keep each page's
    // place. A first page holding only the title gives " | R01".
    for (const QString &text : pdf.pages()) {
        QStringList found;
        for (auto matches = name.globalMatch(text); matches.hasNext();)
            found.append(matches.next().captured());
        pages.append(found.join(QLatin1Char(' ')));
    }
    return pages.join(QStringLiteral(" | ")).toStdString();
}

// The record names first to last in pages of perPage, written as recordsPerPage writes them.
std::string inPagesOf(int records, int perPage)
{
    // For example, inPagesOf(14, 6) gives "R01 … R06 | R07 … R12 | R13 R14". perPage must be above
    // zero, or `first` never advances.
    QStringList pages;
    for (int first = 0; first < records; first += perPage) {
        QStringList page;
        for (int i = first; i < std::min(records, first + perPage); ++i)
            page.append(recordName(i));
        pages.append(page.join(QLatin1Char(' ')));
    }
    return pages.join(QStringLiteral(" | ")).toStdString();
}

// Reports on 100 by 100 mm paper with 10 mm margins, so 80 mm of body, and a dynamic detail band of
// 10 mm per record: without a break 8 records fit a page. The record's name prints 1 mm down the band.
class PageBreakTest : public PrintedReportTest
{
protected:
    enum class Placement {
        AfterTheRecord, // the break lies below the name, at the bottom of the band
        BeforeTheRecord, // the break lies at the top and the name shifts relative to it
        AboveTheRecord, // the break lies at the top and the name, below it, does not shift
    };

    // The report works in millimetres, so SetMinHeight takes millimetres here. Each call replaces
    // FPipeline and FBreak; earlier ones stay owned by FOwner until the fixture ends. With a title
    // height of zero, no title band is added.
    TppReport *newReport(int records, Placement placement, int titleHeightMMThou = 0)
    {
        auto *report = new TppReport(&FOwner);
        report->SetUnits(utMillimeters);
        TppPrinterSetup *setup = report->PrinterSetup();
        setup->SetPaperWidth(100 * mm);
        setup->SetPaperHeight(100 * mm);
        setup->SetMarginLeft(10 * mm);
        setup->SetMarginTop(10 * mm);
        setup->SetMarginRight(10 * mm);
        setup->SetMarginBottom(10 * mm);

        FPipeline = new TppJITPipeline(&FOwner);
        FPipeline->DefineField(QStringLiteral("Name"), dtString, 10);
        FPipeline->SetRecordCount(records);
        // The field value is the record name for the given zero-based index, whatever field is
        // asked for.
        FPipeline->OnGetFieldValue = [](const QString &, int index) { return Variant(recordName(index)); };
        report->SetDataPipeline(FPipeline);

        if (titleHeightMMThou > 0) {
            auto *title
                = addText<TppLabel>(addBand<TppTitleBand>(report, titleHeightMMThou), 0, 0, 60 * mm, 6 * mm);
            title->SetCaption(QStringLiteral("Title"));
        }
        // A dynamic detail band prints once per record.
        auto *detail = addBand<TppDetailBand>(report, 10 * mm, phDynamic);
        TppDBText *name = addDBText(detail, FPipeline, QStringLiteral("Name"));
        FBreak = new TQxPageBreak(detail);
        if (placement == Placement::AfterTheRecord) {
            // A 1 mm break across the band's last millimetre, below the record's name.
            FBreak->SetBoundsMMThou(0, 9 * mm, 80 * mm, 1 * mm);
        } else {
            FBreak->SetBoundsMMThou(0, 0, 80 * mm, 1 * mm);
            if (placement == Placement::BeforeTheRecord)
                name->SetShiftRelativeTo(FBreak);
        }
        return report;
    }

    // Zero-based: 0 means R01.
    int currentRecord() const { return FPipeline->CurrentRecord(); }

    TppJITPipeline *FPipeline = nullptr;
    TQxPageBreak *FBreak = nullptr;
};

// ---- Breaking the page --------------------------------------------------------------------------

TEST_F(PageBreakTest, ForcedBreakAfterEachRecordPutsEveryRecordOnItsOwnPage)
{
    TppReport *report = newReport(3, Placement::AfterTheRecord);
    FBreak->SetForcePageBreak(true);

    // No empty page follows the last record, even though the break after it is forced.
    EXPECT_EQ(recordsPerPage(print(report)), "R01 | R02 | R03");
}

TEST_F(PageBreakTest, WhatShiftsRelativeToAForcedBreakStartsTheNextPage)
{
    TppReport *report = newReport(3, Placement::BeforeTheRecord, 10 * mm);
    FBreak->SetForcePageBreak(true);

    const PrintedPdf pdf = print(report);
    // The break sits above each name, so the first page holds only the title and each record opens
    // a new page.
    EXPECT_EQ(recordsPerPage(pdf), " | R01 | R02 | R03");
    EXPECT_TRUE(pdf.text(1).contains(QLatin1String("Title")));
    // Each record continues the band at the top of its page's body.
    for (int page = 2; page <= 4; ++page)
        EXPECT_NEAR(pdf.wordTop(page, recordName(page - 2)), (10 + 1) * 72 / 25.4, 3.0) << "page " << page;
}

TEST_F(PageBreakTest, BreaksWhenLessThanTheMinimumIsLeftBelowIt)
{
    // The break is decided on each record's pass: with 30 mm the sixth record still finds 30 mm below
    // it, the seventh only 20 mm; with 45 mm the fifth finds 40 mm. The name below the break goes to
    // the next page with it whether or not it shifts relative to it.
    const struct
    {
        float minLeftOnPageMM;
        int recordsPerPage;
    } cases[] = {{30, 6}, {45, 4}, {0, 8}};
    for (const Placement placement : {Placement::BeforeTheRecord, Placement::AboveTheRecord}) {
        for (const auto &c : cases) {
            TppReport *report = newReport(14, placement);
            // Only positive minimums are set, because zero or less switches the break off and
            // hides it.
            if (c.minLeftOnPageMM > 0)
                FBreak->SetMinHeight(c.minLeftOnPageMM);
            // 14 records: 30 mm gives 6 per page, 45 mm gives 4, and no minimum gives the 8 that
            // fit 80 mm at 10 mm each.
            EXPECT_EQ(recordsPerPage(print(report)), inPagesOf(14, c.recordsPerPage))
                << "MinLeftOnPage " << c.minLeftOnPageMM
                << " mm, name shifting: " << (placement == Placement::BeforeTheRecord);
        }
    }
}

TEST_F(PageBreakTest, WhatLiesBelowAForcedBreakPrintsOnTheNextPageAsFarBelowTheBreak)
{
    // A 20 mm band: the name at 1 mm, the break at 4 mm, a three-line memo 7 mm below the break and a
    // label that shifts relative to the memo.
    TppReport *report = newReport(2, Placement::AfterTheRecord);
    TppBand *detail = FBreak->Band();
    // The band grows to 20 mm, leaving 16 mm below the break at 4 mm.
    detail->SetHeight(20 * mm);
    FBreak->SetBoundsMMThou(0, 4 * mm, 80 * mm, 1 * mm);
    FBreak->SetForcePageBreak(true);
    auto *below = addText<TppMemo>(detail, 0, 11 * mm, 60 * mm, 5 * mm);
    below->SetLines({QStringLiteral("Below"), QStringLiteral("Second"), QStringLiteral("Third")});
    auto *chained = addText<TppLabel>(detail, 0, 17 * mm, 60 * mm, 5 * mm);
    chained->SetCaption(QStringLiteral("Chained"));
    chained->SetShiftRelativeTo(below);

    const PrintedPdf pdf = print(report);
    // Three pages: R01's upper part, then R01's lower part with R02, then R02's lower part.
    ASSERT_EQ(pdf.pageCount(), 3);
    EXPECT_EQ(recordsPerPage(pdf), "R01 | R02 | ");
    constexpr double pointsPerMM = 72 / 25.4;
    // The first record's name prints at the top of the body plus 1 mm.
    EXPECT_NEAR(pdf.wordTop(1, QStringLiteral("R01")), (10 + 1) * pointsPerMM, 3.0);
    for (const char *word : {"Below", "Second", "Third", "Chained"})
        EXPECT_EQ(pdf.wordTop(1, QLatin1String(word)), -1)
            << word << " printed in the room the break claimed";
    for (int page = 2; page <= 3; ++page) {
        // Each record's lower part opens the page after its break, 7 mm down the body.
        EXPECT_NEAR(pdf.wordTop(page, QStringLiteral("Below")), (10 + 7) * pointsPerMM, 3.0) << page;
        EXPECT_GT(pdf.wordTop(page, QStringLiteral("Chained")), pdf.wordTop(page, QStringLiteral("Third")))
            << page;
        // The chained label prints once per page.
        EXPECT_EQ(pdf.text(page).count(QLatin1String("Chained")), 1) << page;
    }
    // The second record follows the first one's lower part, which keeps the 16 mm the band has below
    // the break at least.
    EXPECT_GT(pdf.wordTop(2, QStringLiteral("R02")), pdf.wordTop(2, QStringLiteral("Chained")));
    // R02 starts after the 16 mm lower part of R01, so its name lies more than 26 mm down the
    // paper.
    EXPECT_GT(pdf.wordTop(2, QStringLiteral("R02")), (10 + 16) * pointsPerMM);

    // Pages generated again from the cache, out of order, are the same.
    for (const int page : {3, 1, 2})
        EXPECT_EQ(regenerate(report, page).text(1), pdf.text(page)) << "page " << page;
}

TEST_F(PageBreakTest, ABreakOnTheLastRecordLeavesTheNextPageToWhatPrintsNext)
{
    // Records R01 and R02 are in group A, R03 and R04 in group B.
    const struct
    {
        const char *what;
        int records;
        bool groupStartsNewPage;
        bool summary;
        const char *expectedPages;
    } cases[] = {
        {"a group that starts a new page starts only one", 4, true, false, "R01 | R02 | R03 | R04"},
        {"the summary starts the page after the break", 2, false, true, "R01 | R02 | "},
    };
    for (const auto &c : cases) {
        TppReport *report = newReport(c.records, Placement::AfterTheRecord);
        FBreak->SetForcePageBreak(true);
        if (c.groupStartsNewPage) {
            // A second field, Part, groups the records. The handler is replaced so that it answers
            // both fields: indexes 0 and 1 are in group A, the rest in group B.
            FPipeline->DefineField(QStringLiteral("Part"), dtString, 1);
            FPipeline->OnGetFieldValue = [](const QString &field, int index) {
                if (field == QLatin1String("Part"))
                    return Variant(index < 2 ? QStringLiteral("A") : QStringLiteral("B"));
                return Variant(recordName(index));
            };
            // The group breaks on Part and starts a new page. Together with the forced break after
            // R02, this still gives one page change, not an empty page.
            auto *group = new TppGroup(report);
            group->SetBreakName(QStringLiteral("Part"));
            group->SetNewPage(true);
        }
        if (c.summary) {
            auto *summary
                = addText<TppLabel>(addBand<TppSummaryBand>(report, 10 * mm), 0, 0, 60 * mm, 6 * mm);
            summary->SetCaption(QStringLiteral("Summary"));
        }
        const PrintedPdf pdf = print(report);
        EXPECT_EQ(recordsPerPage(pdf), c.expectedPages) << c.what;
        // The last page carries the summary only in the case that adds one.
        EXPECT_EQ(pdf.text(pdf.pageCount()).contains(QLatin1String("Summary")), c.summary) << c.what;
    }
}

TEST_F(PageBreakTest, AMinimumTallerThanThePageEndsAfterOneBreakPerRecord)
{
    TppReport *report = newReport(3, Placement::BeforeTheRecord);
    // 500 mm exceeds the 80 mm body, so no record ever finds enough room. Each record still breaks
    // only once, instead of repeating without end: the first page is empty, then one record per
    // page.
    FBreak->SetMinHeight(500);

    const PrintedPdf pdf = print(report);
    EXPECT_EQ(recordsPerPage(pdf), " | R01 | R02 | R03") << "each record breaks once";
    EXPECT_EQ(pdf.pageCount(), 4);
}

TEST_F(PageBreakTest, HandlerAndScriptHaveTheLastWordInThatOrder)
{
    using Rule = std::function<void(int record, bool &doPageBreak)>;
    const struct
    {
        const char *what;
        bool force;
        Rule method;
        Rule script;
        const char *expectedPages;
    } cases[] = {
        {"a handler that clears the decision suppresses forced breaks", true,
         [](int record, bool &doPageBreak) { doPageBreak = doPageBreak && record == 1; }, nullptr,
         "R01 R02 | R03 R04 R05"},
        {"a script that sets it breaks regardless of the room left", false, nullptr,
         [](int record, bool &doPageBreak) { doPageBreak = doPageBreak || record == 2; },
         "R01 R02 R03 | R04 R05"},
        {"the script runs after the handler and overrules it", false,
         [](int record, bool &doPageBreak) { doPageBreak = record == 0; },
         [](int, bool &doPageBreak) { doPageBreak = false; }, "R01 R02 R03 R04 R05"},
    };
    for (const auto &c : cases) {
        TppReport *report = newReport(5, Placement::AfterTheRecord);
        FBreak->SetForcePageBreak(c.force);
        if (c.method) {
            // The handler must report the break itself as its sender. It captures the rule by
            // value.
            FBreak->DecidePageBreak = [this, rule = c.method](QObject *sender, bool &doPageBreak) {
                EXPECT_EQ(sender, FBreak);
                rule(currentRecord(), doPageBreak);
            };
        }
        if (c.script) {
            // The script sees the decision as the DoPageBreak parameter. The copy is changed and
            // written back, since changes to the local alone would not reach the break.
            raBindEventHandler(FBreak, QStringLiteral("DecidePageBreak"),
                               [this, rule = c.script](TComponent *, TraParamList &params) {
                                   bool doPageBreak
                                       = params.GetParamValue<bool>(QStringLiteral("DoPageBreak"));
                                   rule(currentRecord(), doPageBreak);
                                   params.SetParamValue<bool>(QStringLiteral("DoPageBreak"), doPageBreak);
                               });
        }
        // Case 2 breaks after R03 (record 2), with no minimum set. Case 3's handler asks for a
        // break after R01, but the script, which runs later, clears it.
        EXPECT_EQ(recordsPerPage(print(report)), c.expectedPages) << c.what;
    }
}

TEST_F(PageBreakTest, PagesGeneratedAgainFromTheCacheMatchThePrintedOnes)
{
    TppReport *report = newReport(3, Placement::BeforeTheRecord, 10 * mm);
    FBreak->SetForcePageBreak(true);
    const PrintedPdf printed = print(report);
    ASSERT_EQ(printed.pageCount(), 4);
    // The first page holds only the title, so its expected text is empty.
    const QStringList expected
        = {QString(), QStringLiteral("R01"), QStringLiteral("R02"), QStringLiteral("R03")};
    // Out of order, so that no page can lean on the state the page before it left.
    for (const int page : {3, 1, 4, 2})
        EXPECT_EQ(recordsPerPage(regenerate(report, page)), expected.at(page - 1).toStdString())
            << "page " << page;
}

// ---- MinLeftOnPage ------------------------------------------------------------------------------

TEST_F(PageBreakTest, MinLeftOnPageIsShownInTheReportsUnits)
{
    const struct
    {
        TppUnitType units;
        float value;
        int expectedMMThou;
    } cases[] = {
        {utMillimeters, 30, 30000},  {utInches, 1.5f, 38100},       {utPoints, 72, 25400},
        {utScreenPixels, 96, 25400}, {utMMThousandths, 1234, 1234},
    };
    for (const auto &c : cases) {
        TppReport *report = newReport(1, Placement::AfterTheRecord);
        report->SetUnits(c.units);
        FBreak->SetMinHeight(c.value);
        EXPECT_EQ(FBreak->MinHeightMMThou(), c.expectedMMThou) << "unit " << c.units;
        // GetMinHeight converts back to the current unit, giving the value that was set.
        EXPECT_FLOAT_EQ(FBreak->GetMinHeight(), c.value) << "unit " << c.units;
    }

    // Another unit shows the same physical height.
    TppReport *report = newReport(1, Placement::AfterTheRecord);
    FBreak->SetMinHeight(30);
    report->SetUnits(utInches);
    // The stored 30000 thousandths shown in inches is 30 / 25.4 ≈ 1.1811.
    EXPECT_FLOAT_EQ(FBreak->GetMinHeight(), 1.1811f);
    EXPECT_EQ(FBreak->MinHeightMMThou(), 30000);
}

TEST_F(PageBreakTest, NoMinimumSwitchesThePageBreakOff)
{
    for (const float value : {0.0f, -5.0f}) {
        newReport(1, Placement::AfterTheRecord);
        // Set to 20 before connecting, so only the later calls are counted and the final set is a
        // real change.
        FBreak->SetMinHeight(20);
        int announcements = 0;
        QObject::connect(FBreak, &TppComponent::PropertyChanged, [&announcements] { ++announcements; });
        FBreak->SetMinHeight(20);
        EXPECT_EQ(announcements, 0) << "the same height changes nothing";

        FBreak->SetMinHeight(value);
        // A zero or negative minimum stores 0 and hides the break.
        EXPECT_EQ(FBreak->MinHeightMMThou(), 0) << value;
        EXPECT_FALSE(FBreak->Visible()) << value;
        EXPECT_GT(announcements, 0) << value;
    }
}

TEST_F(PageBreakTest, TemplatesHoldMinLeftOnPageInThousandthsOfAMillimetre)
{
    auto *report = new TppReport(&FOwner);
    report->SetName(QStringLiteral("Report"));
    report->SetUnits(utMillimeters);
    auto *detail = addBand<TppDetailBand>(report, 10 * mm, phDynamic);
    detail->SetName(QStringLiteral("Detail"));
    auto *minimum = new TQxPageBreak(detail);
    minimum->SetName(QStringLiteral("MinBreak"));
    minimum->SetMinHeight(30); // millimetres
    auto *forced = new TQxPageBreak(detail);
    forced->SetName(QStringLiteral("ForcedBreak"));
    forced->SetForcePageBreak(true);

    const QString text = ppWriteComponent(report);
    // 30 mm is written as 30000 thousandths of a millimetre, whatever unit the report shows.
    EXPECT_TRUE(text.contains(QLatin1String("MinLeftOnPage = 30000"))) << text.toStdString();
    // Both ForcePageBreak and MinLeftOnPage are always written, including false and zero values.
    // The properties in the list below are written only when changed.
    EXPECT_TRUE(text.contains(QLatin1String("ForcePageBreak = False"))) << "always stored";
    EXPECT_TRUE(text.contains(QLatin1String("ForcePageBreak = True")));
    EXPECT_TRUE(text.contains(QLatin1String("MinLeftOnPage = 0"))) << "always stored";
    for (const char *defaulted : {"Stretch = ", "Visible = ", "ShiftWithParent = "})
        EXPECT_FALSE(text.contains(QLatin1String(defaulted))) << defaulted;
    EXPECT_FLOAT_EQ(minimum->GetMinHeight(), 30.0f) << "writing leaves the unit shown alone";

    // Read into a report that shows inches: the height is the same 30 mm.
    QString inInches = text;
    inInches.replace(QLatin1String("Units = 1"), QLatin1String("Units = 0"));
    // Stops the test if the Units line was not found, since the replace would then change nothing.
    ASSERT_NE(inInches, text) << text.toStdString();
    TComponent owner;
    TComponent *read = ppReadComponent(inInches, &owner);
    auto *readMin = qobject_cast<TQxPageBreak *>(findOwned(read, QStringLiteral("MinBreak")));
    auto *readForced = qobject_cast<TQxPageBreak *>(findOwned(read, QStringLiteral("ForcedBreak")));
    ASSERT_TRUE(readMin && readForced);
    EXPECT_EQ(readMin->MinHeightMMThou(), 30000);
    EXPECT_FLOAT_EQ(readMin->GetMinHeight(), 1.1811f);
    EXPECT_FALSE(readMin->ForcePageBreak());
    EXPECT_TRUE(readMin->Visible());
    EXPECT_TRUE(readForced->ForcePageBreak());
    EXPECT_EQ(readForced->MinHeightMMThou(), 0);
    // A zero minimum read from a template leaves the forced break visible, unlike SetMinHeight(0).
    EXPECT_TRUE(readForced->Visible()) << "reading a zero minimum does not hide a forced break";
}

// ---- Designer -----------------------------------------------------------------------------------

TEST_F(PageBreakTest, DesignerShowsAHatchedBarInTheColourOfItsState)
{
    ensureGuiTestApplication();
    const QColor silver(0xC0, 0xC0, 0xC0);
    const struct
    {
        bool forced;
        bool visible;
        bool redHatch;
        bool silverHatch;
        const char *what;
    } cases[] = {
        {true, true, true, false, "forced: red"},
        {false, true, false, true, "by minimum: silver"},
        {true, false, false, false, "invisible: white"},
    };
    for (const auto &c : cases) {
        TQxPageBreak pageBreak;
        pageBreak.SetUserName(QStringLiteral("PB"));
        pageBreak.SetForcePageBreak(c.forced);
        pageBreak.SetVisible(c.visible);
        const int width = pageBreak.spWidth();
        const int height = pageBreak.spHeight();
        // 16 pixels is the default design height.
        ASSERT_EQ(height, 16);

        QImage canvas(width, height, QImage::Format_RGB32);
        // A black canvas shows every pixel the painting touches, white included.
        canvas.fill(Qt::black);
        {
            QPainter painter(&canvas);
            pageBreak.PaintDesignControl(painter);
        }
        // The hatching inside the bar, away from the frame and the name in the middle.
        int red = 0;
        int silverPixels = 0;
        // Samples the left quarter, two pixels inside the edges, away from the frame and the name.
        for (int y = 2; y < height - 2; ++y) {
            for (int x = 2; x < width / 4; ++x) {
                const QColor colour = canvas.pixelColor(x, y);
                red += colour == QColor(Qt::red) ? 1 : 0;
                silverPixels += colour == silver ? 1 : 0;
            }
        }
        EXPECT_EQ(red > 0, c.redHatch) << c.what;
        EXPECT_EQ(silverPixels > 0, c.silverHatch) << c.what;
        // The frame is red only when the break is forced and visible; otherwise it is silver.
        const QColor frame = c.visible && c.forced ? QColor(Qt::red) : silver;
        QList<QColor> topRow;
        for (int x = 0; x < width; ++x)
            topRow.append(canvas.pixelColor(x, 0));
        EXPECT_TRUE(topRow.contains(frame)) << c.what << ": the dotted frame";

        // The name: silver on white in the middle of the bar.
        QList<QColor> middle;
        for (int x = width / 2 - 4; x <= width / 2 + 4; ++x)
            for (int y = 4; y < height - 4; ++y)
                middle.append(canvas.pixelColor(x, y));
        EXPECT_TRUE(middle.contains(QColor(Qt::white))) << c.what;
        EXPECT_FALSE(middle.contains(QColor(Qt::red))) << c.what;
        EXPECT_TRUE(std::any_of(middle.begin(), middle.end(),
                                [](QColor colour) {
                                    // Grey text is any pixel with equal red, green and blue of at
                                    // least 0xC0, other than white.
                                    return colour != QColor(Qt::white) && colour.red() == colour.green()
                                        && colour.green() == colour.blue() && colour.red() >= 0xC0;
                                }))
            << c.what << ": grey text";
    }
}

TEST_F(PageBreakTest, PopupMenuHidesStretchAndReprintOnOverflow)
{
    TComponent owner;
    auto *pageBreak = new TQxPageBreak(&owner);
    TppPopupMenu *menu = nullptr;
    // The menu comes back through the reference argument.
    pageBreak->CreatePopupMenu(&owner, menu);
    ASSERT_NE(menu, nullptr);
    // Called before inspecting the menu, so the items reflect the page break's state.
    pageBreak->PopupMenuClick(menu);

    for (const char *hidden : {"Stretch", "ReprintOnOverflow"}) {
        TppMenuItem *item = menu->ItemByName(QLatin1String(hidden));
        ASSERT_NE(item, nullptr) << hidden;
        EXPECT_FALSE(item->Visible()) << hidden;
        EXPECT_FALSE(menu->Click(QLatin1String(hidden))) << hidden << " cannot be clicked";
    }
    // Stretch stays true, its default, because its hidden item cannot be clicked.
    EXPECT_TRUE(pageBreak->Stretch());
    ASSERT_NE(menu->ItemByName(QStringLiteral("Visible")), nullptr);
    EXPECT_TRUE(menu->ItemByName(QStringLiteral("Visible"))->Visible());
}

TEST_F(PageBreakTest, NewPageBreakSpansItsBandBehindTheOthers)
{
    TComponent owner;
    auto *band = new TppDetailBand(&owner);
    auto *text = new TppLabel(band);
    auto *pageBreak = new TQxPageBreak(band);
    // Although created after the label, the page break is placed first in the band's object list.
    EXPECT_EQ(band->Objects().first(), pageBreak) << "sent to the back";
    EXPECT_EQ(band->Objects().last(), text);
    EXPECT_TRUE(pageBreak->ParentWidth());
    EXPECT_TRUE(pageBreak->Stretch());
    EXPECT_FALSE(pageBreak->Transparent());
    EXPECT_EQ(pageBreak->spHeight(), 16);
    EXPECT_FALSE(pageBreak->ForcePageBreak());
    EXPECT_EQ(pageBreak->MinHeightMMThou(), 0);
}

} // namespace
