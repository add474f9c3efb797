// tests/host/ReportEngineTest.cpp — reports built in code over a JIT pipeline, printed to PDF and read
// back page by page with poppler: bands, page numbers, groups, stretching memos, keep-together,
// shifting, the page cache and template round trips.
#include "Host/Band.h"
#include "Host/Communicator.h"
#include "Host/Engine.h"
#include "Host/Group.h"
#include "Host/HostComponents.h"
#include "Host/JITPipeline.h"
#include "Host/PdfDevice.h"
#include "Host/Report.h"
#include "Host/Template.h"

#include "tests/support/GuiTestApplication.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <memory>

namespace {

constexpr int mm = 1000; // thousandths of a millimetre in a millimetre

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

// A PDF read back: each page's text, and where each word was printed.
class PrintedPdf
{
public:
    explicit PrintedPdf(const QString &path) : FDocument(Poppler::Document::load(path))
    {
        if (!FDocument)
            ADD_FAILURE() << "no PDF at " << path.toStdString();
    }
    int pageCount() const { return FDocument ? FDocument->numPages() : 0; }
    // Pages count from 1.
    QString text(int page) const { return FDocument->page(page - 1)->text(QRectF()); }
    QString allText() const
    {
        QString all;
        for (int page = 1; page <= pageCount(); ++page)
            all += text(page) + QLatin1Char('\n');
        return all;
    }
    // The top of the first word on the page equal to word; -1 when it is not there.
    double wordTop(int page, const QString &word) const
    {
        for (const auto &box : FDocument->page(page - 1)->textList()) {
            if (box->text() == word)
                return box->boundingBox().top();
        }
        return -1;
    }

private:
    std::unique_ptr<Poppler::Document> FDocument;
};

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

template<typename BandClass>
BandClass *addBand(TppReport *report, int heightMMThou, TppPrintHeightType printHeight = phStatic)
{
    auto *band = new BandClass(report);
    band->SetHeight(heightMMThou);
    band->SetPrintHeight(printHeight);
    return band;
}

template<typename Text>
Text *addText(TppBand *band, int leftMMThou, int topMMThou, int widthMMThou, int heightMMThou)
{
    auto *text = new Text(band);
    text->SetBoundsMMThou(leftMMThou, topMMThou, widthMMThou, heightMMThou);
    text->Font()->SetName(QStringLiteral("Arial"));
    text->Font()->SetSize(10);
    return text;
}

TppLabel *addLabel(TppBand *band, const QString &caption, int topMMThou = 1 * mm)
{
    auto *label = addText<TppLabel>(band, 0, topMMThou, 120 * mm, 6 * mm);
    label->SetCaption(caption);
    return label;
}

TppDBText *addDBText(TppBand *band, TppDataPipeline *pipeline, const QString &field, int leftMMThou = 0)
{
    auto *text = addText<TppDBText>(band, leftMMThou, 1 * mm, 60 * mm, 6 * mm);
    text->SetDataPipeline(pipeline);
    text->SetDataField(field);
    return text;
}

TppSystemVariable *addPageSetDesc(TppBand *band)
{
    auto *variable = addText<TppSystemVariable>(band, 80 * mm, 1 * mm, 60 * mm, 6 * mm);
    variable->SetVarType(vtPageSetDesc);
    return variable;
}

class ReportEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureGuiTestApplication();
        ASSERT_TRUE(FDir.isValid());
    }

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

    PrintedPdf print(TppReport *report, const QString &name = QStringLiteral("report.pdf"))
    {
        TppPdfDevice device;
        device.SetFileName(FDir.filePath(name));
        report->Print(&device);
        return PrintedPdf(device.FileName());
    }

    PrintedPdf regenerate(TppReport *report, int absolutePageNo)
    {
        TppPage page;
        report->RegeneratePage(absolutePageNo, page);
        TppPdfDevice device;
        device.SetFileName(FDir.filePath(QStringLiteral("page%1.pdf").arg(absolutePageNo)));
        device.StartJob(QStringLiteral("Regenerated"));
        device.ReceivePage(page);
        device.EndJob();
        return PrintedPdf(device.FileName());
    }

    TComponent FOwner;
    QTemporaryDir FDir;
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
    TppDrawCommand *CreateDrawCommand() const override { return new TppDrawText; }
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
    TppReport *report = newListing(2);
    auto *recorder = new CycleRecorder(report->DetailBand());
    recorder->SetBoundsMMThou(100 * mm, 1 * mm, 40 * mm, 6 * mm);
    const PrintedPdf pdf = print(report);
    // Each pass starts afresh; only the record traversal events it listens for reach it.
    const QStringList pass = {"Init",
                              "PageStart1",
                              "Compute",
                              "BeforePrint",
                              "CalcSpaceUsed",
                              "PropertiesToDrawCommand",
                              "AfterPrint",
                              "Compute",
                              "BeforePrint",
                              "CalcSpaceUsed",
                              "PropertiesToDrawCommand",
                              "AfterPrint"};
    EXPECT_EQ(recorder->calls, pass + pass);
    // The band's print count is the number of prints before this one.
    EXPECT_TRUE(pdf.text(1).contains(QLatin1String("Printed0")));
    EXPECT_TRUE(pdf.text(1).contains(QLatin1String("Printed1")));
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

} // namespace
