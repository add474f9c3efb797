// tests/host/ReportEngineTest.cpp — reports built in code over a JIT pipeline, printed to PDF and read
// back page by page with poppler: bands, page numbers, groups, stretching memos, keep-together,
// shifting, the page cache and template round trips.
#include "Host/core/Exception.h"
#include "Host/data/JITPipeline.h"
#include "Host/events/Communicator.h"
#include "Host/output/PdfDevice.h"
#include "Host/report/Band.h"
#include "Host/report/Engine.h"
#include "Host/report/Group.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Region.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"

#include "tests/support/GuiTestApplication.h"
#include "tests/support/PrintedReport.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <memory>

using namespace ppBandEnums;
using namespace ppReportEnums;
using namespace ppSystemVariableEnums;

namespace {

using namespace testing_support;

constexpr double pointsPerMM = 72 / 25.4;

QString recordName(int recordIndex)
{
    return QStringLiteral("Rec-%1").arg(recordIndex + 1, 3, 10, QLatin1Char('0'));
}

// The words "w001 w002 ..." that a memo prints, to be found again in order.
QString numberedWords(int count)
{
    QStringList words;
    for (int i = 1; i <= count; ++i)
        words.append(QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0')));
    return words.join(QLatin1Char(' '));
}

int occurrences(const QString &text, const QString &word)
{
    return static_cast<int>(text.count(QRegularExpression(QStringLiteral("\\b%1\\b").arg(word))));
}

// Words of the form w123 in the order they appear, as one line so that a failure stays readable.
QString wordsIn(const QString &text)
{
    QStringList words;
    auto matches = QRegularExpression(QStringLiteral("\\bw\\d{3,}\\b")).globalMatch(text);
    while (matches.hasNext())
        words.append(matches.next().captured());
    return words.join(QLatin1Char(' '));
}

TppLabel *addLabel(TppBand *band, const QString &caption, int topMMThou = 1 * mm)
{
    auto *label = addText<TppLabel>(band, 0, topMMThou, 120 * mm, 6 * mm);
    label->SetCaption(caption);
    return label;
}

TppSystemVariable *addPageSetDesc(TppBand *band)
{
    auto *variable = addText<TppSystemVariable>(band, 80 * mm, 1 * mm, 60 * mm, 6 * mm);
    variable->SetVarType(vtPageSetDesc);
    return variable;
}

class ReportEngineTest : public PrintedReportTest
{
protected:
    // Records named Rec-001... with a Region field from regionOf.
    TppJITPipeline *newPipeline(TComponent *owner, int records, std::function<QString(int)> regionOf = {})
    {
        auto *pipeline = new TppJITPipeline(owner);
        pipeline->SetName(QStringLiteral("Records%1").arg(owner->ComponentCount()));
        pipeline->DefineField(QStringLiteral("Name"), dtString, 20);
        pipeline->DefineField(QStringLiteral("Region"), dtString, 20);
        pipeline->SetRecordCount(records);
        supplyValues(pipeline, regionOf);
        return pipeline;
    }

    // Values are code, which templates do not keep: a pipeline read back gets them again here.
    static void supplyValues(TppJITPipeline *pipeline, std::function<QString(int)> regionOf = {})
    {
        pipeline->OnGetFieldValue = [regionOf](const QString &field, int index) -> Variant {
            if (field == QLatin1String("Region"))
                return regionOf ? Variant(regionOf(index)) : Variant(QString());
            return Variant(recordName(index));
        };
    }

    // Title, header, one static detail line per record, footer "Page N of M", summary.
    // With pipelineInReport the pipeline belongs to the report's own data module, and so to its template.
    TppReport *newListing(int records, bool pipelineInReport = false)
    {
        auto *report = new TppReport(&FOwner);
        report->SetName(QStringLiteral("Listing%1").arg(FOwner.ComponentCount()));
        report->SetPassSetting(psTwoPass);
        TppJITPipeline *pipeline = newPipeline(pipelineInReport ? report->DataModule() : &FOwner, records);
        report->SetDataPipeline(pipeline);
        addLabel(addBand<TppTitleBand>(report, 10 * mm), QStringLiteral("Listing title"));
        addLabel(addBand<TppHeaderBand>(report, 10 * mm), QStringLiteral("Listing header"));
        addDBText(addBand<TppDetailBand>(report, 8 * mm), pipeline, QStringLiteral("Name"));
        addPageSetDesc(addBand<TppFooterBand>(report, 10 * mm));
        addLabel(addBand<TppSummaryBand>(report, 10 * mm), QStringLiteral("End of listing"));
        return report;
    }
};

// ---- Bands and page numbers ---------------------------------------------------------------------

TEST_F(ReportEngineTest, ListingPrintsEveryRecordOnceWithPageNOfM)
{
    // 284.3 mm of body per page less header and footer: 31 lines of 8 mm under the title, then 33 a page.
    const PrintedPdf pdf = print(newListing(120));
    ASSERT_EQ(pdf.pageCount(), 4);

    const QString all = pdf.allText();
    for (int record = 0; record < 120; ++record)
        EXPECT_EQ(occurrences(all, recordName(record)), 1) << recordName(record).toStdString();
    for (int page = 1; page <= pdf.pageCount(); ++page) {
        const QString text = pdf.text(page);
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of 4").arg(page))) << page;
        EXPECT_TRUE(text.contains(QLatin1String("Listing header"))) << page;
        EXPECT_EQ(text.contains(QLatin1String("Listing title")), page == 1) << page;
        EXPECT_EQ(text.contains(QLatin1String("End of listing")), page == 4) << page;
    }
    EXPECT_TRUE(pdf.text(1).contains(recordName(30)));
    EXPECT_TRUE(pdf.text(2).contains(recordName(31)));
    EXPECT_TRUE(pdf.text(4).contains(recordName(119)));
}

TEST_F(ReportEngineTest, FooterPrintsAtThePageBottomBelowTheDetail)
{
    const PrintedPdf pdf = print(newListing(3));
    ASSERT_EQ(pdf.pageCount(), 1);
    const double lastDetail = pdf.wordTop(1, recordName(2));
    const double footer = pdf.wordTop(1, QStringLiteral("Page"));
    ASSERT_GT(lastDetail, 0);
    // A4 is 842 points high; the footer's 10 mm band sits above the 6.35 mm margin.
    EXPECT_GT(footer, 842 - (6.35 + 10) * 72 / 25.4 - 1);
    EXPECT_LT(lastDetail, 842.0 / 3);
}

TEST_F(ReportEngineTest, EmptyPipelinePrintsTitleAndSummaryOnOnePage)
{
    const PrintedPdf pdf = print(newListing(0));
    ASSERT_EQ(pdf.pageCount(), 1);
    EXPECT_TRUE(pdf.text(1).contains(QLatin1String("Listing title")));
    EXPECT_TRUE(pdf.text(1).contains(QLatin1String("End of listing")));
    EXPECT_TRUE(pdf.text(1).contains(QLatin1String("Page 1 of 1")));
}

// Hears the engine's events in the order they come.
class EngineListener : public TppCommunicator
{
public:
    using TppCommunicator::TppCommunicator;
    QList<int> events;
    void EventNotify(TppCommunicator *, int eventId, void *) override { events.append(eventId); }
};

TEST_F(ReportEngineTest, ListenersHearRunPagesAndRecords)
{
    TppReport *report = newListing(40);
    report->SetPassSetting(psOnePass);
    EngineListener listener;
    report->Engine()->AddEventNotify(&listener);
    print(report);
    // One run, two pages (31 lines under the title, then 9 more), 40 records.
    EXPECT_EQ(listener.events.count(ciReportPrintStart), 1);
    EXPECT_EQ(listener.events.count(ciReportPageStart), 2);
    EXPECT_EQ(listener.events.count(ciEngineTraverse), 40);
    EXPECT_EQ(listener.events.first(), ciReportPrintStart);
    EXPECT_EQ(report->Engine()->RecordCount(), 40);
    EXPECT_EQ(report->DetailBand()->PrintCount(), 40);
}

// Records the print cycle calls it receives, and the engine events it asked for.
class CycleRecorder : public TppStretchable
{
public:
    explicit CycleRecorder(TComponent *owner) : TppStretchable(owner) { AddEventToNotify(ciEngineTraverse); }
    QStringList calls;
    bool commandOnlyDraws = true;

    bool DrawCommandOnlyDraws() const override { return commandOnlyDraws; }

    void Init() override
    {
        TppStretchable::Init();
        calls.append(QStringLiteral("Init"));
        ReportEngine()->AddEventNotify(this);
    }
    void PageStart() override { calls.append(QStringLiteral("PageStart%1").arg(Report()->AbsolutePageNo())); }
    void BeforePrint() override { calls.append(QStringLiteral("BeforePrint")); }
    void CalcSpaceUsed() override
    {
        calls.append(QStringLiteral("CalcSpaceUsed"));
        SetSpaceUsed(Height());
    }
    std::unique_ptr<TppDrawCommand> CreateDrawCommand() const override
    {
        return std::make_unique<TppDrawText>();
    }
    void PropertiesToDrawCommand(TppDrawCommand *command) override
    {
        TppStretchable::PropertiesToDrawCommand(command);
        calls.append(QStringLiteral("PropertiesToDrawCommand"));
        static_cast<TppDrawText *>(command)->SetText(QStringLiteral("Printed%1").arg(Band()->PrintCount()));
    }
    void AfterPrint() override { calls.append(QStringLiteral("AfterPrint")); }
    void EventNotify(TppCommunicator *sender, int eventId, void *) override
    {
        if (sender == ReportEngine() && eventId == ciEngineTraverse)
            calls.append(QStringLiteral("Compute"));
        else
            calls.append(QStringLiteral("Event%1").arg(eventId));
    }
};

TEST_F(ReportEngineTest, ComponentsGoThroughThePrintCycleInOrder)
{
    // The pass that only counts the pages leaves out the draw commands, unless filling one in does more
    // than that: the component says so, or the application hears of each command.
    const struct
    {
        bool commandOnlyDraws;
        bool handlesCommandCreate;
        bool countingPassFillsCommands;
    } cases[] = {{true, false, false}, {false, false, true}, {true, true, true}};
    for (const auto &c : cases) {
        TppReport *report = newListing(2);
        auto *recorder = new CycleRecorder(report->DetailBand());
        recorder->SetBoundsMMThou(100 * mm, 1 * mm, 40 * mm, 6 * mm);
        recorder->commandOnlyDraws = c.commandOnlyDraws;
        int commandsCreated = 0;
        if (c.handlesCommandCreate)
            recorder->OnDrawCommandCreate = [&](QObject *, TppDrawCommand *) { ++commandsCreated; };
        const PrintedPdf pdf = print(report);
        // Each pass starts afresh; only the record traversal events it listens for reach it.
        const auto pass = [](bool fillsCommands) {
            QStringList calls {"Init", "PageStart1"};
            for (int record = 0; record < 2; ++record) {
                calls << "Compute"
                      << "BeforePrint"
                      << "CalcSpaceUsed";
                if (fillsCommands)
                    calls << "PropertiesToDrawCommand";
                calls << "AfterPrint";
            }
            return calls;
        };
        EXPECT_EQ(recorder->calls, pass(c.countingPassFillsCommands) + pass(true))
            << "only draws " << c.commandOnlyDraws << ", handled " << c.handlesCommandCreate;
        EXPECT_EQ(commandsCreated, c.handlesCommandCreate ? 4 : 0);
        // The band's print count is the number of prints before this one.
        EXPECT_TRUE(pdf.text(1).contains(QLatin1String("Printed0")));
        EXPECT_TRUE(pdf.text(1).contains(QLatin1String("Printed1")));
        delete report;
    }
}

// ---- Multi-column detail bands ------------------------------------------------------------------

class ColumnReportTest : public ReportEngineTest
{
protected:
    // A title, then a detail of cellHeight printing the record numbers "1", "2", ... in columns, and a
    // summary; no page header or footer, so that only the record numbers are numbers on the page.
    TppReport *newColumnReport(int records, int columns, TppColumnTraversalType traversal,
                               int cellHeightMMThou)
    {
        auto *report = new TppReport(&FOwner);
        auto *pipeline = new TppJITPipeline(&FOwner);
        pipeline->DefineField(QStringLiteral("Number"), dtString, 10);
        pipeline->SetRecordCount(records);
        pipeline->OnGetFieldValue
            = [](const QString &, int index) { return Variant(QString::number(index + 1)); };
        report->SetDataPipeline(pipeline);
        addLabel(addBand<TppTitleBand>(report, 10 * mm), QStringLiteral("Calendar"));
        auto *detail = addBand<TppDetailBand>(report, cellHeightMMThou);
        detail->SetColumns(columns);
        detail->SetColumnTraversal(traversal);
        addText<TppDBText>(detail, 2 * mm, 1 * mm, 15 * mm, 6 * mm)->SetDataPipeline(pipeline);
        qobject_cast<TppDBText *>(detail->Objects().first())->SetDataField(QStringLiteral("Number"));
        addLabel(addBand<TppSummaryBand>(report, 10 * mm), QStringLiteral("Summary"));
        return report;
    }

    // The printable width of A4 between the default margins, in points.
    static double printableWidthPoints() { return (210 - 2 * 6.35) * pointsPerMM; }
};

TEST_F(ColumnReportTest, SevenColumnsAcrossHoldSixWeeksRowByRow)
{
    const PrintedPdf pdf = print(newColumnReport(42, 7, ctLeftToRight, 12 * mm));
    ASSERT_EQ(pdf.pageCount(), 1);
    const QRectF first = pdf.wordBox(1, QStringLiteral("1"));
    ASSERT_FALSE(first.isNull());
    const double columnStep = printableWidthPoints() / 7;
    const double rowStep = 12 * pointsPerMM;
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 7; ++column) {
            const QString number = QString::number(row * 7 + column + 1);
            const QRectF box = pdf.wordBox(1, number);
            ASSERT_FALSE(box.isNull()) << number.toStdString();
            EXPECT_NEAR(box.left() - first.left(), column * columnStep, 0.5) << number.toStdString();
            EXPECT_NEAR(box.top() - first.top(), row * rowStep, 0.5) << number.toStdString();
        }
    }
    // The rows start below the title, and the summary below the last row.
    EXPECT_LT(pdf.wordTop(1, QStringLiteral("Calendar")), first.top());
    EXPECT_NEAR(pdf.wordTop(1, QStringLiteral("Summary")) - first.top(), 6 * rowStep, 0.5);
}

TEST_F(ColumnReportTest, ColumnsFilledDownTakeThePageHeightBeforeTheNextColumn)
{
    // 284.3 mm of body: the title's 10 mm leaves 27 cells of 10 mm on page 1, the next pages 28.
    const int columns = 3;
    const PrintedPdf pdf = print(newColumnReport(180, columns, ctTopToBottom, 10 * mm));
    ASSERT_EQ(pdf.pageCount(), 3);
    const double columnStep = printableWidthPoints() / columns;
    const double rowStep = 10 * pointsPerMM;
    const double firstLeft = pdf.wordBox(1, QStringLiteral("1")).left();
    const double firstTopOfPage1 = pdf.wordBox(1, QStringLiteral("1")).top();
    const double firstTopOfLaterPages = firstTopOfPage1 - 10 * pointsPerMM; // no title there
    int number = 1;
    for (int page = 1; page <= 3; ++page) {
        const int rowsPerColumn = page == 1 ? 27 : 28;
        const double top = page == 1 ? firstTopOfPage1 : firstTopOfLaterPages;
        for (int column = 0; column < columns; ++column) {
            for (int row = 0; row < rowsPerColumn && number <= 180; ++row, ++number) {
                const QRectF box = pdf.wordBox(page, QString::number(number));
                ASSERT_FALSE(box.isNull()) << number << " on page " << page;
                EXPECT_NEAR(box.left() - firstLeft, column * columnStep, 0.5) << number;
                EXPECT_NEAR(box.top() - top, row * rowStep, 0.5) << number;
            }
        }
    }
    // Page 3 holds 180 - 81 - 84 = 15 numbers in its first column; the summary goes below them.
    EXPECT_NEAR(pdf.wordTop(3, QStringLiteral("Summary")) - firstTopOfLaterPages, 15 * rowStep, 0.5);
}

TEST_F(ColumnReportTest, ColumnWidthAndPositionsPlaceTheColumns)
{
    const struct
    {
        int columnWidthMMThou;
        QStringList positionsMMThou;
        double expectedLeftsMM[3];
    } cases[] = {
        {0, {}, {0, (210 - 12.7) / 3, 2 * (210 - 12.7) / 3}},
        {40 * mm, {}, {0, 40, 80}},
        {40 * mm, {"0", "100000"}, {0, 100, 80}}, // the third column has no entry: ColumnWidth places it
    };
    for (const auto &c : cases) {
        TppReport *report = newColumnReport(3, 3, ctLeftToRight, 10 * mm);
        report->DetailBand()->SetColumnWidth(c.columnWidthMMThou);
        report->DetailBand()->SetColumnPositions(c.positionsMMThou);
        const PrintedPdf pdf = print(report);
        const double firstLeft = pdf.wordBox(1, QStringLiteral("1")).left();
        for (int column = 0; column < 3; ++column) {
            const QRectF box = pdf.wordBox(1, QString::number(column + 1));
            ASSERT_FALSE(box.isNull()) << column;
            EXPECT_NEAR(box.left() - firstLeft, c.expectedLeftsMM[column] * pointsPerMM, 0.5)
                << c.columnWidthMMThou << " column " << column;
            EXPECT_NEAR(box.top(), pdf.wordBox(1, QStringLiteral("1")).top(), 0.5) << column;
        }
        delete report;
    }
}

TEST_F(ColumnReportTest, GroupBandsCloseTheRowOfColumns)
{
    // Groups of 5 records in 7 columns: each group footer prints below its own short row, and the
    // next group starts a fresh row in column 1.
    TppReport *report = newColumnReport(10, 7, ctLeftToRight, 10 * mm);
    auto *pipeline = qobject_cast<TppJITPipeline *>(report->DataPipeline());
    pipeline->DefineField(QStringLiteral("Week"), dtString, 10);
    pipeline->OnGetFieldValue = [](const QString &field, int index) {
        return Variant(field == QLatin1String("Week") ? QStringLiteral("Week%1").arg(index / 5)
                                                      : QString::number(index + 1));
    };
    auto *group = new TppGroup(report);
    group->SetBreakName(QStringLiteral("Week"));
    auto *footer = addBand<TppGroupFooterBand>(report, 10 * mm);
    footer->SetGroup(group);
    addDBText(footer, pipeline, QStringLiteral("Week"), 150 * mm);
    const PrintedPdf pdf = print(report);
    ASSERT_EQ(pdf.pageCount(), 1);
    const QRectF one = pdf.wordBox(1, QStringLiteral("1"));
    const QRectF six = pdf.wordBox(1, QStringLiteral("6"));
    const QRectF five = pdf.wordBox(1, QStringLiteral("5"));
    EXPECT_NEAR(six.left(), one.left(), 0.5);
    EXPECT_NEAR(five.top(), one.top(), 0.5);
    // The footer of the first group sits between the two rows.
    EXPECT_NEAR(pdf.wordTop(1, QStringLiteral("Week0")) - one.top(), 10 * pointsPerMM, 0.5);
    EXPECT_NEAR(six.top() - one.top(), 20 * pointsPerMM, 0.5);
}

// ---- Groups -------------------------------------------------------------------------------------

TEST_F(ReportEngineTest, GroupsStartNewPagesResetPageNumbersAndCloseWithTheirLastRecord)
{
    // Regions A (10 records), B (15), C (5); 30 mm details fit 8 to a page under the group header.
    auto *report = new TppReport(&FOwner);
    report->SetPassSetting(psTwoPass);
    TppJITPipeline *pipeline = newPipeline(&FOwner, 30, [](int index) {
        return QString(index < 10 ? "A" : index < 25 ? "B" : "C");
    });
    report->SetDataPipeline(pipeline);
    addLabel(addBand<TppHeaderBand>(report, 10 * mm), QStringLiteral("Regions"));
    addDBText(addBand<TppDetailBand>(report, 30 * mm), pipeline, QStringLiteral("Name"));
    addPageSetDesc(addBand<TppFooterBand>(report, 10 * mm));
    auto *group = new TppGroup(report);
    group->SetBreakName(QStringLiteral("Region"));
    group->SetNewPage(true);
    group->SetResetPageNo(true);
    auto *groupHeader = addBand<TppGroupHeaderBand>(report, 10 * mm);
    groupHeader->SetGroup(group);
    addLabel(groupHeader, QStringLiteral("Region"));
    addDBText(groupHeader, pipeline, QStringLiteral("Region"), 40 * mm);
    auto *groupFooter = addBand<TppGroupFooterBand>(report, 10 * mm);
    groupFooter->SetGroup(group);
    addLabel(groupFooter, QStringLiteral("Last"));
    addDBText(groupFooter, pipeline, QStringLiteral("Name"), 40 * mm);
    EngineListener groupEnds;
    group->AddEventNotify(&groupEnds);

    const PrintedPdf pdf = print(report);
    ASSERT_EQ(pdf.pageCount(), 5);
    const struct
    {
        int page;
        const char *pageNOfM;
        const char *firstRecord;
        const char *groupEnd; // the footer's last record, or nullptr where the group goes on
    } pages[] = {
        {1, "Page 1 of 2", "Rec-001", nullptr},   {2, "Page 2 of 2", "Rec-009", "Rec-010"},
        {3, "Page 1 of 2", "Rec-011", nullptr},   {4, "Page 2 of 2", "Rec-019", "Rec-025"},
        {5, "Page 1 of 1", "Rec-026", "Rec-030"},
    };
    for (const auto &c : pages) {
        const QString text = pdf.text(c.page);
        EXPECT_TRUE(text.contains(QLatin1String(c.pageNOfM))) << c.page << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.firstRecord))) << c.page;
        EXPECT_EQ(text.contains(QLatin1String("Last")), c.groupEnd != nullptr) << c.page;
        if (c.groupEnd) {
            EXPECT_GE(occurrences(text, QLatin1String(c.groupEnd)), 2) << c.page; // detail and footer
        }
    }
    // Each of the two passes ends the three groups.
    EXPECT_EQ(groupEnds.events, QList<int>(6, ciGroupEnd));
}

TEST_F(ReportEngineTest, GroupHeadersKeepTogetherWithTheirFirstDetailAndReprintOnLaterPages)
{
    // Page 1 holds the title, the first group header and 29 details, leaving 12.3 mm: room for the
    // next header but not for its first detail as well.
    const struct
    {
        int recordsInA;
        bool keepTogether;
        bool reprint;
        bool breakOnComponent; // the value of a text showing the region instead of the field itself
        int pageOfHeaderB; // 0: there is no group B
        bool headerAOnPage2;
    } cases[] = {
        {29, false, false, false, 1, false}, {29, true, false, false, 2, false},
        {29, true, false, true, 2, false},   {40, false, true, false, 0, true},
        {40, false, false, false, 0, false},
    };
    for (const auto &c : cases) {
        auto *report = new TppReport(&FOwner);
        report->SetPassSetting(psTwoPass);
        const int recordsInA = c.recordsInA;
        TppJITPipeline *pipeline = newPipeline(&FOwner, 40, [recordsInA](int index) {
            return QString(index < recordsInA ? "RegionA" : "RegionB");
        });
        report->SetDataPipeline(pipeline);
        addLabel(addBand<TppTitleBand>(report, 10 * mm), QStringLiteral("Title"));
        addLabel(addBand<TppHeaderBand>(report, 10 * mm), QStringLiteral("Header"));
        auto *detail = addBand<TppDetailBand>(report, 8 * mm);
        addDBText(detail, pipeline, QStringLiteral("Name"));
        addPageSetDesc(addBand<TppFooterBand>(report, 10 * mm));
        auto *group = new TppGroup(report);
        if (c.breakOnComponent) {
            TppDBText *region = addDBText(detail, pipeline, QStringLiteral("Region"), 100 * mm);
            region->SetVisible(false);
            group->SetBreakComponent(region);
        } else {
            group->SetBreakName(QStringLiteral("Region"));
        }
        group->SetKeepTogether(c.keepTogether);
        group->SetReprintOnSubsequentPage(c.reprint);
        auto *groupHeader = addBand<TppGroupHeaderBand>(report, 10 * mm);
        groupHeader->SetGroup(group);
        addDBText(groupHeader, pipeline, QStringLiteral("Region"));

        const PrintedPdf pdf = print(report);
        ASSERT_EQ(pdf.pageCount(), 2) << c.recordsInA << c.keepTogether << c.reprint;
        const QString all = pdf.allText();
        for (int record = 0; record < 40; ++record)
            EXPECT_EQ(occurrences(all, recordName(record)), 1) << recordName(record).toStdString();
        for (int page = 1; page <= 2; ++page)
            EXPECT_EQ(pdf.text(page).contains(QLatin1String("RegionB")), page == c.pageOfHeaderB) << page;
        EXPECT_EQ(pdf.text(2).contains(QLatin1String("RegionA")), c.headerAOnPage2);
        EXPECT_TRUE(pdf.text(2).contains(recordName(c.recordsInA == 29 ? 29 : 33)));
        delete report;
    }
}

// ---- Stretching memos ---------------------------------------------------------------------------

class MemoReportTest : public ReportEngineTest
{
protected:
    // fillerRecords static 8 mm lines, then a summary holding a memo of the given words below its label.
    TppReport *newMemoReport(int fillerRecords, int memoWords, bool keepTogether)
    {
        TppReport *report = newListing(fillerRecords);
        report->SummaryBand()->SetPrintHeight(phDynamic);
        FMemo = addText<TppMemo>(report->SummaryBand(), 0, 8 * mm, 150 * mm, 10 * mm);
        FMemo->SetLines({numberedWords(memoWords)});
        FMemo->SetKeepTogether(keepTogether);
        return report;
    }
    TppMemo *FMemo = nullptr;
};

TEST_F(MemoReportTest, LongMemoContinuesOverPagesWithEveryWordOnceInOrder)
{
    const PrintedPdf pdf = print(newMemoReport(5, 3000, false));
    ASSERT_GE(pdf.pageCount(), 3);
    EXPECT_EQ(wordsIn(pdf.allText()), numberedWords(3000));
    for (int page = 1; page <= pdf.pageCount(); ++page) {
        EXPECT_FALSE(wordsIn(pdf.text(page)).isEmpty()) << page;
        EXPECT_TRUE(pdf.text(page).contains(QStringLiteral("Page %1 of %2").arg(page).arg(pdf.pageCount())));
    }
}

TEST_F(MemoReportTest, KeepTogetherSendsAMemoThatDoesNotFitToTheNextPage)
{
    // 29 lines of detail leave room for a few memo lines on page 1.
    const struct
    {
        bool keepTogether;
        int firstWordPage;
    } cases[] = {{false, 1}, {true, 2}};
    for (const auto &c : cases) {
        const PrintedPdf pdf = print(newMemoReport(29, 150, c.keepTogether));
        ASSERT_EQ(pdf.pageCount(), 2) << c.keepTogether;
        EXPECT_EQ(wordsIn(pdf.allText()), numberedWords(150)) << c.keepTogether;
        EXPECT_EQ(pdf.wordTop(c.firstWordPage, QStringLiteral("w001")) >= 0, true) << c.keepTogether;
        EXPECT_EQ(wordsIn(pdf.text(1)).isEmpty(), c.keepTogether);
    }
}

TEST_F(MemoReportTest, ShiftedLabelPrintsBelowTheStretchedMemo)
{
    const struct
    {
        int memoWords;
        int expectedPage;
    } cases[] = {{5, 1}, {200, 1}, {3000, 0 /* the last page */}};
    for (const auto &c : cases) {
        TppReport *report = newMemoReport(2, c.memoWords, false);
        TppLabel *below = addLabel(report->SummaryBand(), QStringLiteral("BelowMemo"), 22 * mm);
        below->SetShiftRelativeTo(FMemo);
        const PrintedPdf pdf = print(report);
        const int page = c.expectedPage ? c.expectedPage : pdf.pageCount();
        const QString lastWord = QStringLiteral("w%1").arg(c.memoWords, 3, 10, QLatin1Char('0'));
        ASSERT_GE(pdf.wordTop(page, lastWord), 0) << c.memoWords;
        EXPECT_GT(pdf.wordTop(page, QStringLiteral("BelowMemo")), pdf.wordTop(page, lastWord)) << c.memoWords;
        EXPECT_EQ(occurrences(pdf.allText(), QStringLiteral("BelowMemo")), 1) << c.memoWords;
        delete report;
    }
}

TEST_F(MemoReportTest, LabelBelowAMemoThatGoesOnOverPagesKeepsItsPlaceUnlessItShifts)
{
    // Only a page break sends what lies below it to the next page; a label lower in the band than the
    // top of a stretching memo (here beside it) keeps its designed place on the memo's first page.
    TppReport *report = newMemoReport(2, 3000, false);
    addText<TppLabel>(report->SummaryBand(), 152 * mm, 22 * mm, 40 * mm, 6 * mm)
        ->SetCaption(QStringLiteral("BesideMemo"));
    const PrintedPdf pdf = print(report);
    ASSERT_GE(pdf.pageCount(), 3);
    EXPECT_EQ(occurrences(pdf.allText(), QStringLiteral("BesideMemo")), 1);
    const double endTop = pdf.wordTop(1, QStringLiteral("End"));
    ASSERT_GE(endTop, 0);
    EXPECT_NEAR(pdf.wordTop(1, QStringLiteral("BesideMemo")) - endTop, 21 * 72 / 25.4, 1.0);
    delete report;
}

// ---- Regions ------------------------------------------------------------------------------------

TEST_F(MemoReportTest, RegionShiftsBelowTheMemoCarryingItsComponents)
{
    // The region's label ends up exactly where a band label with the same total gap below the memo
    // does (region 4 mm below the memo, label 3 mm into the region; the twin 7 mm below the memo).
    const int memoWordCounts[] = {5, 200};
    for (const int memoWords : memoWordCounts) {
        TppReport *report = newMemoReport(2, memoWords, false);
        TppBand *summary = report->SummaryBand();
        auto *region = new TppRegion(summary);
        region->SetName(QStringLiteral("rgnBox"));
        region->SetBoundsMMThou(20 * mm, 22 * mm, 100 * mm, 15 * mm);
        region->SetShiftRelativeTo(FMemo);
        TppLabel *boxed = addText<TppLabel>(summary, 5 * mm, 3 * mm, 60 * mm, 6 * mm);
        boxed->SetCaption(QStringLiteral("Boxed"));
        boxed->SetRegion(region);
        TppLabel *twin = addText<TppLabel>(summary, 0, 25 * mm, 60 * mm, 6 * mm);
        twin->SetCaption(QStringLiteral("Twin"));
        twin->SetShiftRelativeTo(FMemo);

        const PrintedPdf pdf = print(report);
        ASSERT_EQ(pdf.pageCount(), 1) << memoWords;
        const QRectF boxedBox = pdf.wordBox(1, QStringLiteral("Boxed"));
        const QRectF twinBox = pdf.wordBox(1, QStringLiteral("Twin"));
        ASSERT_FALSE(boxedBox.isNull()) << memoWords;
        ASSERT_FALSE(twinBox.isNull()) << memoWords;
        EXPECT_NEAR(boxedBox.top(), twinBox.top(), 0.5) << memoWords;
        EXPECT_NEAR(boxedBox.left() - twinBox.left(), 25 * pointsPerMM, 0.5) << memoWords;
        const QString lastWord = QStringLiteral("w%1").arg(memoWords, 3, 10, QLatin1Char('0'));
        EXPECT_GT(boxedBox.top(), pdf.wordTop(1, lastWord) + 7 * pointsPerMM) << memoWords;
        EXPECT_EQ(occurrences(pdf.allText(), QStringLiteral("Boxed")), 1) << memoWords;
        delete report;
    }
}

TEST_F(ReportEngineTest, RegionPlacesItsComponentsFromItsOwnCorner)
{
    // The header is static; the label lies 5 mm right of and 2 mm below the region's corner.
    const struct
    {
        int regionLeftMM;
        int regionTopMM;
        bool regionVisible;
    } cases[] = {{20, 1, true}, {90, 3, true}, {90, 3, false}};
    for (const auto &c : cases) {
        TppReport *report = newListing(1);
        report->SetTitleBeforeHeader(false); // the header's "Listing" is then the first on the page
        TppBand *header = report->HeaderBand();
        header->SetHeight(20 * mm);
        auto *region = new TppRegion(header);
        region->SetBoundsMMThou(c.regionLeftMM * mm, c.regionTopMM * mm, 60 * mm, 12 * mm);
        region->SetVisible(c.regionVisible);
        TppLabel *boxed = addText<TppLabel>(header, 5 * mm, 2 * mm, 40 * mm, 6 * mm);
        boxed->SetCaption(QStringLiteral("Boxed"));
        boxed->SetRegion(region);

        const PrintedPdf pdf = print(report);
        const QRectF boxedBox = pdf.wordBox(1, QStringLiteral("Boxed"));
        if (!c.regionVisible) {
            EXPECT_TRUE(boxedBox.isNull()) << "a hidden region hides what lies in it";
            delete report;
            continue;
        }
        // "Listing header" lies at the band's corner plus 1 mm down.
        const QRectF headerBox = pdf.wordBox(1, QStringLiteral("Listing"));
        ASSERT_FALSE(boxedBox.isNull()) << c.regionLeftMM;
        EXPECT_NEAR(boxedBox.left() - headerBox.left(), (c.regionLeftMM + 5) * pointsPerMM, 0.5)
            << c.regionLeftMM;
        EXPECT_NEAR(boxedBox.top() - headerBox.top(), (c.regionTopMM + 2 - 1) * pointsPerMM, 0.5)
            << c.regionLeftMM;
        delete report;
    }
}

TEST_F(ReportEngineTest, RegionMembershipStaysWithinOneBandAndDoesNotNest)
{
    TppReport *report = newListing(1);
    auto *region = new TppRegion(report->DetailBand());
    auto *otherRegion = new TppRegion(report->DetailBand());
    auto *headerLabel = new TppLabel(report->HeaderBand());
    EXPECT_THROW(headerLabel->SetRegion(region), Exception);
    EXPECT_THROW(otherRegion->SetRegion(region), Exception);
    auto *label = new TppLabel(report->DetailBand());
    label->SetRegion(region);
    EXPECT_EQ(region->Objects(), QList<TppComponent *>({label}));
    delete region; // its components stay on the band, placed by the band again
    EXPECT_EQ(label->Region(), nullptr);
}

// ---- Shift targets and descriptions -------------------------------------------------------------

TEST_F(ReportEngineTest, ShiftTargetsAreStretchablesOfTheBandOutsideRegionsWithoutCycles)
{
    TppReport *report = newListing(1);
    TppBand *detail = report->DetailBand();
    auto *subject = new TppLabel(detail);
    auto *memo = new TppMemo(detail);
    auto *follower = new TppLabel(detail);
    follower->SetShiftRelativeTo(subject);
    auto *chained = new TppLabel(detail);
    chained->SetShiftRelativeTo(follower);
    auto *region = new TppRegion(detail);
    auto *inRegion = new TppMemo(detail);
    inRegion->SetRegion(region);
    auto *shape = new TppShape(detail);
    auto *elsewhere = new TppMemo(report->SummaryBand());
    auto *loose = new TppMemo(&FOwner);

    const struct
    {
        const char *what;
        TppComponent *component;
        TppComponent *candidate;
        bool valid;
    } cases[] = {
        {"a memo of the band", subject, memo, true},
        {"a region of the band", subject, region, true},
        {"itself", subject, subject, false},
        {"not stretchable", subject, shape, false},
        {"in a region", subject, inRegion, false},
        {"on another band", subject, elsewhere, false},
        {"on no band", loose, memo, false},
        {"shifting below it", subject, follower, false},
        {"shifting below it through another", subject, chained, false},
        {"what it shifts below through another", chained, subject, true},
        {"no candidate", subject, nullptr, false},
        {"no component", nullptr, memo, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ppIsValidStretchable(c.component, c.candidate), c.valid) << c.what;
}

TEST_F(ReportEngineTest, DescriptionNamesTheComponentAndWhatItShows)
{
    TppReport *report = newListing(1);
    TppBand *detail = report->DetailBand();
    TppDataPipeline *pipeline = report->DataPipeline();
    auto *label = new TppLabel(detail);
    label->SetName(QStringLiteral("lblTotal"));
    label->SetCaption(QStringLiteral("Total: all"));
    auto *bound = new TppDBText(detail);
    bound->SetName(QStringLiteral("dbName"));
    bound->SetUserName(QStringLiteral("Customer name"));
    bound->SetDataPipeline(pipeline);
    bound->SetDataField(QStringLiteral("Name"));
    auto *fieldOnly = new TppDBText(detail);
    fieldOnly->SetName(QStringLiteral("dbLoose"));
    fieldOnly->SetDataField(QStringLiteral("Name"));
    auto *memo = new TppMemo(detail);
    memo->SetName(QStringLiteral("memNote"));
    memo->SetLines({QStringLiteral("first"), QStringLiteral("second")});
    const struct
    {
        TppComponent *component;
        const char *expected;
    } cases[] = {
        {label, "lblTotal: Total: all"},
        {bound, "Customer name: Name"}, // the data field, not the value it prints
        {fieldOnly, "dbLoose: "}, // a field without a pipeline shows nothing
        {memo, "memNote: first\nsecond"}, // no caption: the text
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.component->GetDescription(), QString::fromUtf8(c.expected)) << c.expected;
}

// ---- The page cache -----------------------------------------------------------------------------

TEST_F(MemoReportTest, RegeneratedPagesMatchTheFirstGeneration)
{
    TppReport *report = newMemoReport(50, 3000, false);
    const PrintedPdf pdf = print(report);
    ASSERT_GE(pdf.pageCount(), 3);
    // Backwards, so that no page can lean on the state the one before it left.
    for (int page = pdf.pageCount(); page >= 1; --page)
        EXPECT_EQ(regenerate(report, page).text(1), pdf.text(page)) << page;
}

// ---- Templates ----------------------------------------------------------------------------------

TEST_F(ReportEngineTest, ReportReadFromItsTemplatePrintsTheSame)
{
    TppReport *original = newListing(45, true);
    auto *shape = new TppShape(original->HeaderBand());
    shape->SetBoundsMMThou(150 * mm, 1 * mm, 20 * mm, 8 * mm);
    auto *line = new TppLine(original->FooterBand());
    line->SetBoundsMMThou(0, 0, 190 * mm, 1 * mm);
    const QString text = ppWriteComponent(original);
    const PrintedPdf before = print(original, QStringLiteral("before.pdf"));

    // Read beside the original, under the name it is written with, once the original is gone.
    delete original;
    std::unique_ptr<TComponent> copy(ppReadComponent(text, &FOwner));
    auto *report = qobject_cast<TppReport *>(copy.get());
    ASSERT_NE(report, nullptr) << text.toStdString();
    auto *pipeline = qobject_cast<TppJITPipeline *>(report->DataPipeline());
    ASSERT_NE(pipeline, nullptr) << text.toStdString();
    supplyValues(pipeline);
    EXPECT_EQ(report->PassSetting(), psTwoPass);
    ASSERT_NE(report->DetailBand(), nullptr);
    EXPECT_EQ(ppWriteComponent(report), text);
    const PrintedPdf after = print(report, QStringLiteral("after.pdf"));
    ASSERT_EQ(after.pageCount(), before.pageCount());
    for (int page = 1; page <= before.pageCount(); ++page)
        EXPECT_EQ(after.text(page), before.text(page)) << page;
}

TEST_F(ReportEngineTest, ColumnsAndRegionsSurviveTheTemplate)
{
    auto *original = new TppReport(&FOwner);
    original->SetName(QStringLiteral("Calendar"));
    auto *detail = addBand<TppDetailBand>(original, 12 * mm);
    detail->SetName(QStringLiteral("Days"));
    detail->SetColumns(7);
    detail->SetColumnWidth(27 * mm);
    detail->SetColumnPositions({QStringLiteral("0"), QStringLiteral("30000")});
    detail->SetColumnTraversal(ctTopToBottom);
    auto *region = new TppRegion(detail);
    region->SetName(QStringLiteral("rgnDay"));
    TppLabel *label = addLabel(detail, QStringLiteral("Day"));
    label->SetName(QStringLiteral("lblDay"));
    label->SetRegion(region);
    const QString text = ppWriteComponent(original);
    delete original;

    std::unique_ptr<TComponent> copy(ppReadComponent(text, &FOwner));
    auto *report = qobject_cast<TppReport *>(copy.get());
    ASSERT_NE(report, nullptr) << text.toStdString();
    TppDetailBand *days = report->DetailBand();
    ASSERT_NE(days, nullptr) << text.toStdString();
    EXPECT_EQ(days->Columns(), 7);
    EXPECT_EQ(days->ColumnWidth(), 27 * mm);
    EXPECT_EQ(days->ColumnPositions(), QStringList({"0", "30000"}));
    EXPECT_EQ(days->ColumnTraversal(), ctTopToBottom);
    const QList<TppComponent *> objects = days->Objects();
    ASSERT_EQ(objects.size(), 2) << text.toStdString();
    EXPECT_EQ(objects.at(1)->Region(), objects.at(0));
    EXPECT_EQ(ppWriteComponent(report), text);
}

// ---- Title and page header ----------------------------------------------------------------------

TEST_F(ReportEngineTest, TitlePrintsAboveThePageHeaderOnThePageItStartsUnlessToldOtherwise)
{
    const double marginTopPoints = 6.35 * pointsPerMM;
    for (const bool titleFirst : {true, false}) {
        TppReport *report = newListing(40);
        report->SetTitleBeforeHeader(titleFirst);
        const PrintedPdf pdf = print(report);
        ASSERT_EQ(pdf.pageCount(), 2) << titleFirst;
        const double titleTop = pdf.wordTop(1, QStringLiteral("title"));
        const double headerTop = pdf.wordTop(1, QStringLiteral("header"));
        ASSERT_GE(titleTop, 0) << titleFirst;
        ASSERT_GE(headerTop, 0) << titleFirst;
        // Each band is 10 mm high with its label 1 mm down.
        const double upper = marginTopPoints + 1 * pointsPerMM;
        EXPECT_NEAR(titleFirst ? titleTop : headerTop, upper, 1.0) << titleFirst;
        EXPECT_NEAR(titleFirst ? headerTop : titleTop, upper + 10 * pointsPerMM, 1.0) << titleFirst;
        // The first record comes below both, and later pages start with the header alone.
        EXPECT_NEAR(pdf.wordTop(1, recordName(0)) - std::max(titleTop, headerTop), 10 * pointsPerMM, 1.0);
        EXPECT_NEAR(pdf.wordTop(2, QStringLiteral("header")), upper, 1.0) << titleFirst;
        EXPECT_EQ(regenerate(report, 1).text(1), pdf.text(1)) << titleFirst;
        delete report;
    }
}

// ---- Page numbers of groups ---------------------------------------------------------------------

TEST_F(ReportEngineTest, PageNumbersRestartWithEveryGroupValueThatBeginsAPageWhateverBrokeIt)
{
    // Towns within regions; both groups start new pages, only the town's restart page numbers, and
    // only the town has a header. Town T3 begins region B: the region's break puts it at the top of
    // a fresh page, where its own break has nothing left to do, and its pages must still count from 1.
    // 30 mm details fit 8 to a page under the town header.
    const auto townOf = [](int index) {
        return QString(index < 10 ? "T1" : index < 15 ? "T2" : index < 20 ? "T3" : "T4");
    };
    auto *report = new TppReport(&FOwner);
    report->SetPassSetting(psTwoPass);
    TppJITPipeline *pipeline
        = newPipeline(&FOwner, 30, [](int index) { return QString(index < 15 ? "A" : "B"); });
    pipeline->DefineField(QStringLiteral("Town"), dtString, 20);
    pipeline->OnGetFieldValue = [townOf](const QString &field, int index) -> Variant {
        if (field == QLatin1String("Region"))
            return Variant(QString(index < 15 ? "A" : "B"));
        if (field == QLatin1String("Town"))
            return Variant(townOf(index));
        return Variant(recordName(index));
    };
    report->SetDataPipeline(pipeline);
    addLabel(addBand<TppHeaderBand>(report, 10 * mm), QStringLiteral("Towns"));
    addDBText(addBand<TppDetailBand>(report, 30 * mm), pipeline, QStringLiteral("Name"));
    addPageSetDesc(addBand<TppFooterBand>(report, 10 * mm));
    auto *regionGroup = new TppGroup(report);
    regionGroup->SetBreakName(QStringLiteral("Region"));
    regionGroup->SetNewPage(true);
    auto *townGroup = new TppGroup(report);
    townGroup->SetBreakName(QStringLiteral("Town"));
    townGroup->SetNewPage(true);
    townGroup->SetResetPageNo(true);
    auto *townHeader = addBand<TppGroupHeaderBand>(report, 10 * mm);
    townHeader->SetGroup(townGroup);
    addDBText(townHeader, pipeline, QStringLiteral("Town"));

    const PrintedPdf pdf = print(report);
    const struct
    {
        const char *townHeader; // nullptr where the town goes on from the page before
        const char *pageNOfM;
    } pages[] = {{"T1", "Page 1 of 2"}, {nullptr, "Page 2 of 2"}, {"T2", "Page 1 of 1"},
                 {"T3", "Page 1 of 1"}, {"T4", "Page 1 of 2"},    {nullptr, "Page 2 of 2"}};
    ASSERT_EQ(pdf.pageCount(), 6);
    for (int page = 1; page <= 6; ++page) {
        const QString text = pdf.text(page);
        const auto &expected = pages[page - 1];
        EXPECT_TRUE(text.contains(QLatin1String(expected.pageNOfM))) << page << " " << text.toStdString();
        if (expected.townHeader)
            EXPECT_TRUE(text.contains(QLatin1String(expected.townHeader))) << page;
        else
            EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\bT\\d\\b")))) << page;
    }
    // Pages laid out again alone number the same.
    for (int page = 6; page >= 1; --page)
        EXPECT_EQ(regenerate(report, page).text(1), pdf.text(page)) << page;
}

// ---- Stretching across columns ------------------------------------------------------------------

namespace {

// Where each word w001... of a text was printed: page, column (from 0) and top.
struct WordPlace
{
    int page = 0;
    int column = 0;
    double top = 0;
};

QHash<QString, WordPlace> placesOfNumberedWords(const PrintedPdf &pdf, double firstColumnLeft,
                                                double columnStepPoints)
{
    QHash<QString, WordPlace> places;
    const QRegularExpression numbered(QStringLiteral("^w\\d{3,}$"));
    for (int page = 1; page <= pdf.pageCount(); ++page) {
        for (const auto &[word, box] : pdf.words(page)) {
            if (!numbered.match(word).hasMatch())
                continue;
            const int column = static_cast<int>((box.left() - firstColumnLeft) / columnStepPoints + 0.25);
            if (places.contains(word))
                ADD_FAILURE() << word.toStdString() << " printed twice";
            places.insert(word, {page, column, box.top()});
        }
    }
    return places;
}

} // namespace

TEST_F(ColumnReportTest, TextThatOverflowsAColumnGoesOnInTheNextColumnThenOnTheNextPage)
{
    // Record 1 holds a long text in a word-wrapping, stretching field of a dynamic three-column detail;
    // records 2 to 4 a short one. Down: the text fills column 1, goes on in column 2 (and beyond);
    // across: the same, with the records after it taking the next cells of the row.
    const struct
    {
        TppColumnTraversalType traversal;
        int words;
        int expectedPages;
    } cases[] = {
        {ctTopToBottom, 600, 1},
        {ctLeftToRight, 600, 2}, // record 3 starts a row below the long text: on page 2
        {ctTopToBottom, 1500, 2}, // beyond the last column: the rest starts page 2 in column 1
        {ctLeftToRight, 1500, 2},
    };
    for (const auto &c : cases) {
        auto *report = new TppReport(&FOwner);
        auto *pipeline = new TppJITPipeline(&FOwner);
        pipeline->DefineField(QStringLiteral("Text"), dtString, 10);
        pipeline->SetRecordCount(4);
        const int words = c.words;
        pipeline->OnGetFieldValue = [words](const QString &, int index) {
            return Variant(index == 0 ? numberedWords(words) : QStringLiteral("Rec%1").arg(index + 1));
        };
        report->SetDataPipeline(pipeline);
        auto *detail = addBand<TppDetailBand>(report, 10 * mm, phDynamic);
        detail->SetColumns(3);
        detail->SetColumnTraversal(c.traversal);
        auto *text = addText<TppDBText>(detail, 0, 0, 60 * mm, 10 * mm);
        text->SetDataPipeline(pipeline);
        text->SetDataField(QStringLiteral("Text"));
        text->SetWordWrap(true);
        text->SetStretch(true);

        const PrintedPdf pdf = print(report);
        const std::string label
            = (c.traversal == ctTopToBottom ? "down " : "across ") + std::to_string(c.words);
        ASSERT_EQ(pdf.pageCount(), c.expectedPages) << label;
        const double columnStep = printableWidthPoints() / 3;
        const double firstLeft = pdf.wordBox(1, QStringLiteral("w001")).left();
        const QHash<QString, WordPlace> places = placesOfNumberedWords(pdf, firstLeft, columnStep);
        ASSERT_EQ(places.size(), c.words) << label;
        // Word by word the text moves down a column, then to the top of the next column, then to the
        // first column of the next page; never back.
        WordPlace previous {1, 0, -1};
        QSet<QPair<int, int>> columnsUsed;
        for (int i = 1; i <= c.words; ++i) {
            const QString word = QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0'));
            const WordPlace place = places.value(word);
            columnsUsed.insert({place.page, place.column});
            const bool sameColumn = place.page == previous.page && place.column == previous.column;
            const bool nextColumn = place.page == previous.page && place.column == previous.column + 1;
            const bool nextPage
                = place.page == previous.page + 1 && place.column == 0 && previous.column == 2;
            if (sameColumn)
                ASSERT_GE(place.top, previous.top - 0.5) << label << " " << word.toStdString();
            else
                ASSERT_TRUE(nextColumn || nextPage) << label << " " << word.toStdString() << " page "
                                                    << place.page << " column " << place.column;
            previous = place;
        }
        EXPECT_TRUE(columnsUsed.contains({1, 1})) << label;
        EXPECT_EQ(columnsUsed.contains({2, 0}), c.words == 1500) << label;
        // The record after the long text follows where it ended: below it (down) or beside it (across).
        const int lastPage = previous.page;
        const QRectF rec2 = pdf.wordBox(lastPage, QStringLiteral("Rec2"));
        ASSERT_FALSE(rec2.isNull()) << label;
        if (c.traversal == ctTopToBottom) {
            EXPECT_NEAR(rec2.left(), firstLeft + previous.column * columnStep, 1.0) << label;
            EXPECT_GT(rec2.top(), previous.top) << label;
        } else {
            EXPECT_NEAR(rec2.left(), firstLeft + (previous.column + 1) * columnStep, 1.0) << label;
        }
        delete report;
    }
}

// ---- Regions that stretch -----------------------------------------------------------------------

TEST_F(MemoReportTest, RegionGrowsWithItsMemoAndContinuesOnTheNextPages)
{
    // The memo lies 2 mm into a region 8 mm below the summary's label; a label shifted relative to the
    // region prints below the region's end, on the last page.
    const int memoWordCounts[] = {200, 3000};
    for (const int memoWords : memoWordCounts) {
        TppReport *report = newListing(5);
        TppBand *summary = report->SummaryBand();
        summary->SetPrintHeight(phDynamic);
        auto *region = new TppRegion(summary);
        region->SetBoundsMMThou(20 * mm, 8 * mm, 160 * mm, 12 * mm);
        auto *memo = addText<TppMemo>(summary, 5 * mm, 2 * mm, 150 * mm, 8 * mm);
        memo->SetLines({numberedWords(memoWords)});
        memo->SetRegion(region);
        TppLabel *after = addLabel(summary, QStringLiteral("AfterRegion"), 22 * mm);
        after->SetShiftRelativeTo(region);

        const PrintedPdf pdf = print(report);
        ASSERT_GE(pdf.pageCount(), memoWords == 3000 ? 3 : 1) << memoWords;
        EXPECT_EQ(wordsIn(pdf.allText()), numberedWords(memoWords)) << memoWords;
        const double memoLeft = pdf.wordBox(1, QStringLiteral("Listing")).left() + 25 * pointsPerMM;
        for (int page = 1; page <= pdf.pageCount(); ++page) {
            const QString firstWord = wordsIn(pdf.text(page)).section(QLatin1Char(' '), 0, 0);
            ASSERT_FALSE(firstWord.isEmpty()) << memoWords << " page " << page;
            EXPECT_NEAR(pdf.wordBox(page, firstWord).left(), memoLeft, 1.0) << memoWords << " " << page;
            EXPECT_TRUE(
                pdf.text(page).contains(QStringLiteral("Page %1 of %2").arg(page).arg(pdf.pageCount())));
        }
        const int last = pdf.pageCount();
        const QString lastWord = QStringLiteral("w%1").arg(memoWords, 3, 10, QLatin1Char('0'));
        EXPECT_GT(pdf.wordTop(last, QStringLiteral("AfterRegion")), pdf.wordTop(last, lastWord)) << memoWords;
        EXPECT_EQ(occurrences(pdf.allText(), QStringLiteral("AfterRegion")), 1) << memoWords;
        for (int page = last; page >= 1; --page)
            EXPECT_EQ(regenerate(report, page).text(1), pdf.text(page)) << memoWords << " " << page;
        delete report;
    }
}

} // namespace
