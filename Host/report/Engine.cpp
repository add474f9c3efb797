// Host/report/Engine.cpp
//
// Generates a report's pages. The run is a queue of steps (print a band, start or end a group, look
// at the next record, move to it) refilled one record at a time; a page takes steps from the queue
// until a band finds no room or overflows. Everything a page start depends on is kept in one RunState
// per page, so that restoring that state and the components' cache records lays the page out again.
// A subreport's child report takes the same steps inside the area its subreport has on the parent's
// page, and keeps its RunState per parent page through the subreport's cache record.
#include "Host/report/Engine.h"

#include "Host/core/Exception.h"
#include "Host/data/DataPipeline.h"
#include "Host/output/Device.h"
#include "Host/output/DrawCommand.h"
#include "Host/output/DrawCommandPool.h"
#include "Host/output/Page.h"
#include "Host/report/Band.h"
#include "Host/report/Group.h"
#include "Host/report/Region.h"
#include "Host/report/Report.h"
#include "Host/report/ReportCheck.h"
#include "Host/report/ReportComponent.h"
#include "Host/report/SubReport.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <functional>
#include <memory>

using namespace ppBandEnums;
using namespace ppReportEnums;

namespace {

enum class StepKind { Band, GroupStart, GroupEnd, Lookahead, Move };

struct Step
{
    StepKind kind;
    TppBand *band = nullptr;
    int groupIndex = -1;
    bool newPageBefore = false; // a group start that must begin on a fresh page
    bool resetsPageNo = false; // a group start whose page numbers count from 1 again
};

enum class Phase { NotStarted, Records, Finished };

// A component a page break sent on to the page where its band continues, and the band-relative top it
// prints at there: its designed distance below the break's top.
struct SentOnComponent
{
    TppComponent *component = nullptr;
    int topMMThou = 0;
};

// Where the run stands at the start of a page.
struct RunState
{
    Phase phase = Phase::NotStarted;
    QList<Step> steps;
    int recordIndex = -1;
    int recordCount = 0;
    bool bandContinuing = false; // the band of the first step overflowed onto this page
    QList<SentOnComponent> sentOn; // what a page break in that band sent to this page
    int continuationMinHeightMMThou = 0; // the band's designed height below that page break
    bool newPageBeforeNextPrint = false; // a page break ended its band: what prints next starts a page
    QList<Variant> groupValues;
    QList<bool> groupOpen;
    QList<int> groupFirstPageIndex;
    QList<int> bandPrintCounts;
    int completedBandPrints = 0; // in the whole run, every band
    int pageNo = 0;
    int sectionIndex = 0;
};

enum class BandResult {
    Fit,
    NoRoom,
    Overflow,
    FitThenNewPage, // the band ended with a page break: what prints next goes on the next page
};

// The rows (across) or columns (down) a multi-column detail band has filled so far on the page. It
// closes when any other band prints, and every page starts without one, so that it never needs to
// be part of a page's saved state.
struct ColumnBlock
{
    bool open = false;
    int column = 0; // where the next print goes, from 0
    int topMMThou = 0; // the page y the block (across: the current row) starts at
    int columnCursorMMThou = 0; // down: where the next print in the current column goes
    int bottomMMThou = 0; // the lowest point anything of the block reached
};

// The left edge and width of what a band prints in: the page body, or one column of a detail band.
struct Strip
{
    int leftMMThou = 0;
    int widthMMThou = 0;
};

// A band's part on the page, or a region's inside it: where it starts on the page, how wide it is
// and how high it was designed. Its components' places are measured from it.
struct ParentArea
{
    int leftMMThou = 0;
    int topMMThou = 0;
    int widthMMThou = 0;
    int designedHeightMMThou = 0;

    // The component's print rectangle for a print topMMThou into the parent (ParentWidth: the
    // parent's whole width from its left edge).
    QRect place(const TppComponent *component, int componentTopMMThou, int heightMMThou) const
    {
        if (component->ParentWidth())
            return {leftMMThou, topMMThou + componentTopMMThou, widthMMThou, heightMMThou};
        return {leftMMThou + component->Left(), topMMThou + componentTopMMThou, component->Width(),
                heightMMThou};
    }
    // ParentHeight: the component takes the parent's designed height below its top.
    int parentHeightBelow(int componentTopMMThou) const
    {
        return std::max(0, designedHeightMMThou - componentTopMMThou);
    }
};

// What a ParentHeight component prints: the parent's designed height below its top.
void applyParentHeight(TppComponent *component, const ParentArea &parent, int componentTopMMThou)
{
    if (component->ParentHeight() && component->SpaceUsed() > 0)
        component->SetSpaceUsed(parent.parentHeightBelow(componentTopMMThou));
}

// A component drawn down to its parent's bottom on the page, settled once that is known.
struct ParentStretcher
{
    TppDrawCommand *command = nullptr;
    int topMMThou = 0; // parent-relative
    bool stretchesItself = false; // its own content may reach further down than the parent's bottom
};

// StretchWithParent: its own content does not make the parent grow (unless it stretches itself);
// it is drawn down to wherever the parent ends.
bool stretchesWithParent(const TppStretchable *stretchable)
{
    return stretchable && stretchable->StretchWithParent();
}

void stretchToParentBottom(const QList<ParentStretcher> &stretchers, int parentHeightMMThou)
{
    for (const ParentStretcher &stretcher : stretchers) {
        QRect bounds = stretcher.command->BoundsMMThou();
        const int toParentBottom = std::max(0, parentHeightMMThou - stretcher.topMMThou);
        bounds.setHeight(stretcher.stretchesItself ? std::max(bounds.height(), toParentBottom)
                                                   : toParentBottom);
        stretcher.command->SetBoundsMMThou(bounds);
    }
}

// ShiftWithParent: printed last, at its designed distance from the bottom of the parent as it ended
// up. One that another component shifts relative to stays where it is designed, so that the other
// has a place to follow.
bool shiftsWithParent(const TppStretchable *stretchable, const QList<TppComponent *> &siblings)
{
    if (!stretchable || !stretchable->ShiftWithParent() || stretchable->ParentHeight())
        return false;
    for (const TppComponent *sibling : siblings) {
        const auto *other = qobject_cast<const TppStretchable *>(sibling);
        if (other && other->ShiftRelativeTo() == stretchable)
            return false;
    }
    return true;
}

// A page break: where it breaks, what lies below it in its band goes on to the next page with it.
bool breaksPage(const TppComponent *component)
{
    const auto *stretchable = qobject_cast<const TppStretchable *>(component);
    return stretchable && stretchable->BreaksPage();
}

// Whether the stretchable follows target through its ShiftRelativeTo chain.
bool shiftsBelow(const TppStretchable *stretchable, const TppComponent *target)
{
    int links = 0;
    for (const TppStretchable *link = stretchable ? stretchable->ShiftRelativeTo() : nullptr; link;
         link = link->ShiftRelativeTo()) {
        if (link == target)
            return true;
        if (++links > 10000)
            break; // a chain that loops never reaches the target
    }
    return false;
}

// While it lives the report is printing; its end closes the pipelines the print opened, last first,
// and ends the printing, on every way out.
class PrintingScope
{
public:
    PrintingScope(TppReport *report, QList<TppDataPipeline *> opened)
        : FReport(report), FOpened(std::move(opened))
    {
        FReport->SetPrinting(true);
    }
    ~PrintingScope()
    {
        FReport->SetPrinting(false);
        for (auto it = FOpened.crbegin(); it != FOpened.crend(); ++it)
            (*it)->Close();
    }
    PrintingScope(const PrintingScope &) = delete;
    PrintingScope &operator=(const PrintingScope &) = delete;

private:
    TppReport *FReport;
    QList<TppDataPipeline *> FOpened;
};

[[noreturn]] void refuseTooManyCopies(const TppReport &report)
{
    throw Exception(QStringLiteral("Report '%1' would print more than %2 pages in all its copies")
                        .arg(report.Name())
                        .arg(ppMaxPagesPerJob));
}

} // namespace

struct TppEngine::Private
{
    TppEngine *engine;
    TppReport *report;

    QList<TppBand *> bands;
    QList<TppGroup *> groups;
    QList<TppComponent *> components;
    TppDataPipeline *pipeline = nullptr;
    // Printing as a subreport's child: inside an area of the parent's page, without page bands.
    bool nested = false;

    RunState state;
    // Per page, or only the page under way (at 0) when the run does not keep them.
    QList<RunState> pageStates;
    bool pageStatesKept = false;
    int pagesGenerated = 0;

    // Which pass runs: whether it prints, and which copy.
    bool secondPass = false;
    int copyNo = 0;

    // Totals learnt by the first pass of a two-pass run.
    bool totalsKnown = false;
    int absolutePageCount = 0;
    QList<int> sectionPageCounts;
    QHash<QPair<int, int>, int> groupLastPageIndex; // (group, first page) -> last page

    // Commands of pages already sent, to be used again, and which class each component's commands
    // are, learnt when it first made one. Both start anew with each run. A child of a subreport takes
    // from its parent's commands while it prints on the parent's pages.
    std::shared_ptr<TppDrawCommandPool> spareCommands = std::make_shared<TppDrawCommandPool>();
    QHash<const TppComponent *, const QMetaObject *> commandClasses;

    // The page being laid out.
    TppPage *page = nullptr;
    int pageIndex = 0;
    int cursor = 0;
    int bodyBottom = 0;
    int bodyLeft = 0;
    int bodyWidth = 0;
    bool bodyHasContent = false;
    bool bandAtPageTop = false;
    ColumnBlock columns;

    void prepareRun();
    QList<TppDataPipeline *> openPipelines();
    void startRunState();
    // Lays out every page once, sending them to device when given; pageBudget is how many pages the
    // job may still print.
    void runPass(TppDevice *device, int pageBudget);
    bool generatePage(TppPage &target, int index);
    void saveState(int index);
    void restoreState(int index);
    void printContinuedGroupHeaders();
    bool takeTitleStep();
    void takeSteps();
    bool takeBandStep(TppBand *band);
    void bookmarkGroupHeader(TppBand *band, int topMMThou);
    void bookmarkGroup(int groupIndex, int topMMThou);
    bool complete() const { return state.steps.isEmpty() && state.phase == Phase::Finished; }
    void startPageNumbers(int index);
    bool pageStartsResettingGroup() const;
    void updateGroupPages();
    void finishPage();

    void refill();
    void enqueueRecordStart();
    void lookahead();

    bool groupStartFits(int groupIndex) const;
    BandResult printBandStep(TppBand *band, bool continuing);
    BandResult printAcross(TppDetailBand *detail, bool continuing);
    BandResult printDown(TppDetailBand *detail, bool continuing);
    Strip bodyStrip() const { return {bodyLeft, bodyWidth}; }
    Strip columnStrip(const TppDetailBand *detail, int column) const;
    BandResult printBand(TppBand *band, bool continuing, Strip strip);
    bool onlyPageBreaksContinue(const QList<TppComponent *> &order,
                                const QList<TppStretchable *> &shifters) const;
    void endPageBreaksHere(TppBand *band, const QList<TppComponent *> &order, const ParentArea &parent,
                           int bandHeightMMThou);
    void printStaticBand(TppBand *band, Strip strip);
    TppDrawCommand *placeOnPage(TppComponent *component);
    void printRegionContents(TppRegion *region, bool staticBand, bool continuing,
                             QList<TppComponent *> &printed);
    int printShiftersAtBottom(const QList<TppStretchable *> &shifters, const ParentArea &parent,
                              int heightMMThou, int roomMMThou, QList<TppComponent *> &printed);
    QList<TppComponent *> printOrder(const TppBand *band) const;

    // The record cursor: the report's pipeline, or a single record when it has none.
    void firstRecord();
    void nextRecord();
    void priorRecord();
    bool atEnd() const;
    void restoreRecord(int recordIndex);
    int currentRecordIndex() const;

    int pageWidth() const { return report->PrinterSetup()->PageWidth(); }
    int pageHeight() const { return report->PrinterSetup()->PageHeight(); }
};

// ---- The record cursor --------------------------------------------------------------------------

void TppEngine::Private::firstRecord()
{
    if (pipeline)
        pipeline->First();
    state.recordIndex = pipeline ? pipeline->RecordIndex() : 0;
}

void TppEngine::Private::nextRecord()
{
    if (pipeline)
        pipeline->Next();
    state.recordIndex = pipeline ? pipeline->RecordIndex() : state.recordIndex + 1;
}

void TppEngine::Private::priorRecord()
{
    if (pipeline)
        pipeline->Prior();
    state.recordIndex = pipeline ? pipeline->RecordIndex() : state.recordIndex - 1;
}

bool TppEngine::Private::atEnd() const
{
    return pipeline ? pipeline->Eof() : state.recordIndex >= 1;
}

void TppEngine::Private::restoreRecord(int recordIndex)
{
    if (!pipeline || recordIndex < 0)
        return;
    pipeline->First();
    while (pipeline->RecordIndex() < recordIndex && !pipeline->Eof())
        pipeline->Next();
}

// ---- Runs ---------------------------------------------------------------------------------------

void TppEngine::Private::prepareRun()
{
    bands = report->Bands();
    groups = report->Groups();
    components = report->AllComponents();
    pipeline = report->DataPipeline();
    spareCommands = std::make_shared<TppDrawCommandPool>();
    commandClasses.clear();
}

void TppEngine::Private::startRunState()
{
    state = RunState {};
    state.groupValues.resize(groups.size());
    state.groupOpen.fill(false, groups.size());
    state.groupFirstPageIndex.fill(0, groups.size());
    state.bandPrintCounts.fill(0, bands.size());
    for (TppBand *band : std::as_const(bands)) {
        band->SetPrintCount(0);
        band->SetOverflow(false);
    }
}

QList<TppDataPipeline *> TppEngine::Private::openPipelines()
{
    // The report's pipeline, then those of its subreports' children (masters before their details).
    QList<TppDataPipeline *> pipelines {pipeline};
    std::function<void(const TppReport *)> addChildPipelines = [&](const TppReport *parent) {
        for (TppComponent *component : parent->AllComponents()) {
            auto *subReport = qobject_cast<TppSubReport *>(component);
            if (!subReport || !subReport->ChildReport())
                continue;
            pipelines.append(subReport->ChildReport()->DataPipeline());
            addChildPipelines(subReport->ChildReport());
        }
    };
    addChildPipelines(report);
    // Then every pipeline a component reads: a value is read from the current record, and only an
    // open pipeline has one.
    std::function<void(const TppReport *)> addPipelinesRead = [&](const TppReport *parent) {
        for (TppComponent *component : parent->AllComponents()) {
            component->AddPipelinesRead(pipelines);
            if (auto *subReport = qobject_cast<TppSubReport *>(component);
                subReport && subReport->ChildReport())
                addPipelinesRead(subReport->ChildReport());
        }
    };
    addPipelinesRead(report);
    QList<TppDataPipeline *> opened;
    for (TppDataPipeline *candidate : std::as_const(pipelines)) {
        if (candidate && !candidate->Active() && !opened.contains(candidate)) {
            candidate->Open();
            opened.append(candidate);
        }
    }
    return opened;
}

void TppEngine::Private::runPass(TppDevice *device, int pageBudget)
{
    startRunState();
    pageStates.clear();
    pageStatesKept = report->KeepPageStates();
    for (TppComponent *component : std::as_const(components)) {
        component->ClearCache();
        component->Init();
    }
    engine->SendEventNotify(ciReportPrintStart);

    int index = 0;
    bool more = true;
    while (more) {
        if (index >= pageBudget) {
            if (pageBudget == ppMaxPagesPerJob)
                throw Exception(QStringLiteral("Report '%1' does not end").arg(report->Name()));
            refuseTooManyCopies(*report);
        }
        TppPage target;
        target.SetCountingOnly(!device); // without a device no one will ever see the page
        more = generatePage(target, index);
        if (device) {
            device->ReceivePage(target);
            spareCommands->TakeBack(target); // the device keeps copies of what it keeps
        }
        ++index;
    }
    pagesGenerated = index;
}

void TppEngine::Private::saveState(int index)
{
    // A run that keeps no page states writes every page's over the last one's, in the engine and in
    // each component's cache, so that nothing grows with the pages.
    const int slot = pageStatesKept ? index : 0;
    if (pageStates.size() <= slot)
        pageStates.resize(slot + 1);
    pageStates[slot] = state;
    for (TppComponent *component : std::as_const(components))
        component->SaveToCache(slot);
}

void TppEngine::Private::restoreState(int index)
{
    state = pageStates.value(index);
    restoreRecord(state.recordIndex);
    for (int i = 0; i < bands.size(); ++i) {
        bands[i]->SetPrintCount(state.bandPrintCounts.value(i));
        bands[i]->SetOverflow(false);
    }
    if (state.bandContinuing && !state.steps.isEmpty() && state.steps.front().band)
        state.steps.front().band->SetOverflow(true);
    for (TppComponent *component : std::as_const(components))
        component->RestoreFromCache(index);
}

bool TppEngine::Private::generatePage(TppPage &target, int index)
{
    // What the page starts from is kept first, before anything on the page changes it.
    saveState(index);

    page = &target;
    pageIndex = index;
    const TppPrinterSetup *setup = report->PrinterSetup();
    target.SetPaperSize(setup->PaperWidth(), setup->PaperHeight());
    target.SetOrientation(setup->Orientation());
    target.SetMargins(setup->MarginLeft(), setup->MarginTop(), setup->MarginRight(), setup->MarginBottom());
    startPageNumbers(index);
    target.SetPageNo(state.pageNo);
    target.SetAbsolutePageNo(index + 1);
    target.ClearOutlineEntries();

    TppFooterBand *footer = report->FooterBand();
    cursor = setup->MarginTop();
    bodyBottom = pageHeight() - setup->MarginBottom() - (footer && footer->Visible() ? footer->Height() : 0);
    bodyLeft = setup->MarginLeft();
    bodyWidth = pageWidth() - setup->MarginLeft() - setup->MarginRight();
    bodyHasContent = false;
    columns = ColumnBlock {};

    engine->SendEventNotify(ciReportPageStart);
    for (TppComponent *component : std::as_const(components))
        component->PageStart();
    const bool pageGoesOn = index == 0 && report->TitleBeforeHeader() ? takeTitleStep() : true;
    if (TppHeaderBand *header = report->HeaderBand(); header && header->Visible())
        printStaticBand(header, bodyStrip());
    printContinuedGroupHeaders();
    if (pageGoesOn)
        takeSteps();
    finishPage();
    page = nullptr;
    return !complete();
}

void TppEngine::Private::printContinuedGroupHeaders()
{
    // Headers of groups that continue from an earlier page, outermost first.
    for (int i = 0; i < groups.size(); ++i) {
        TppGroupHeaderBand *groupHeader = groups[i]->HeaderBand();
        if (state.groupOpen[i] && groups[i]->ReprintOnSubsequentPage() && groupHeader
            && groupHeader->Visible())
            printStaticBand(groupHeader, bodyStrip());
    }
}

bool TppEngine::Private::takeTitleStep()
{
    refill();
    TppTitleBand *title = report->TitleBand();
    if (!title || state.steps.isEmpty() || state.steps.front().band != title)
        return true;
    return !takeBandStep(title);
}

// Prints the band of the first step; true when the page ends with it (no room, or it continues on
// the next page).
bool TppEngine::Private::takeBandStep(TppBand *band)
{
    report->SetBandCount(state.completedBandPrints + 1);
    const bool continuing = state.bandContinuing;
    const int bandTop = cursor;
    const BandResult result = printBandStep(band, continuing);
    if (result != BandResult::NoRoom && !continuing)
        bookmarkGroupHeader(band, bandTop);
    if (result == BandResult::NoRoom || result == BandResult::Overflow) {
        state.bandContinuing = result == BandResult::Overflow;
        return true;
    }
    state.steps.removeFirst();
    state.bandContinuing = false;
    ++state.completedBandPrints;
    const int bandIndex = bands.indexOf(band);
    band->SetPrintCount(++state.bandPrintCounts[bandIndex]);
    // The page ends only when something else is about to print: a break after the last record leaves
    // no page behind that would hold nothing but the page's header and footer.
    if (result == BandResult::FitThenNewPage)
        state.newPageBeforeNextPrint = true;
    return false;
}

// A group's bookmark points at its header where it begins; a header that finds no room begins, and is
// bookmarked, on the next page.
void TppEngine::Private::bookmarkGroupHeader(TppBand *band, int topMMThou)
{
    const auto *header = qobject_cast<TppGroupHeaderBand *>(band);
    if (!header)
        return;
    const int groupIndex = static_cast<int>(groups.indexOf(header->Group()));
    if (groupIndex >= 0)
        bookmarkGroup(groupIndex, topMMThou);
}

void TppEngine::Private::bookmarkGroup(int groupIndex, int topMMThou)
{
    // A child report's groups are no part of the parent's document outline.
    if (nested || !groups[groupIndex]->OutlineEnabled())
        return;
    // Nested under the bookmarks of the groups around it, however many of those have none.
    int level = 0;
    for (int i = 0; i < groupIndex; ++i)
        level += groups[i]->OutlineEnabled() ? 1 : 0;
    page->AddOutlineEntry({state.groupValues[groupIndex].toString(), level, bodyLeft, topMMThou});
}

namespace {

// Whether the step puts something on the page (or, starting a group, counts the group's pages from it).
bool startsPrinting(const Step &step)
{
    return step.kind == StepKind::GroupStart || (step.kind == StepKind::Band && step.band->Visible());
}

} // namespace

void TppEngine::Private::takeSteps()
{
    bool pageEnded = false;
    while (!pageEnded) {
        if (state.steps.isEmpty())
            refill();
        if (state.steps.isEmpty())
            break; // the report is complete
        Step &step = state.steps.front();
        if (state.newPageBeforeNextPrint && startsPrinting(step)) {
            state.newPageBeforeNextPrint = false;
            pageEnded = true;
            continue;
        }
        switch (step.kind) {
        case StepKind::Lookahead:
            lookahead();
            break;
        case StepKind::Move:
            state.steps.removeFirst();
            nextRecord();
            enqueueRecordStart();
            break;
        case StepKind::GroupStart:
            if (step.newPageBefore && bodyHasContent) {
                step.newPageBefore = false;
                pageEnded = true;
                break;
            }
            if (groups[step.groupIndex]->KeepTogether() && bodyHasContent
                && !groupStartFits(step.groupIndex)) {
                pageEnded = true;
                break;
            }
            state.groupOpen[step.groupIndex] = true;
            state.groupFirstPageIndex[step.groupIndex] = pageIndex;
            if (!groups[step.groupIndex]->HeaderBand())
                bookmarkGroup(step.groupIndex, cursor); // else where the header prints
            state.steps.removeFirst();
            updateGroupPages();
            break;
        case StepKind::GroupEnd: {
            const int groupIndex = step.groupIndex;
            state.steps.removeFirst();
            state.groupOpen[groupIndex] = false;
            groupLastPageIndex.insert({groupIndex, state.groupFirstPageIndex[groupIndex]}, pageIndex);
            groups[groupIndex]->SendEventNotify(ciGroupEnd);
            break;
        }
        case StepKind::Band:
            pageEnded = takeBandStep(step.band);
            break;
        }
    }
}

void TppEngine::Private::startPageNumbers(int index)
{
    if (index == 0) {
        state.pageNo = 1;
        state.sectionIndex = 0;
    } else if (pageStartsResettingGroup()) {
        state.pageNo = 1;
        ++state.sectionIndex;
    } else {
        ++state.pageNo;
    }
    if (!totalsKnown) {
        if (sectionPageCounts.size() <= state.sectionIndex)
            sectionPageCounts.resize(state.sectionIndex + 1);
        sectionPageCounts[state.sectionIndex] = state.pageNo;
    }
    updateGroupPages();
}

bool TppEngine::Private::pageStartsResettingGroup() const
{
    // Whatever broke the previous page — this group's new value, an outer group's, or a band that
    // found no room — a value that resets page numbers and begins before anything else prints on the
    // page makes this page its first.
    for (const Step &step : state.steps) {
        switch (step.kind) {
        case StepKind::GroupStart:
            if (step.resetsPageNo)
                return true;
            continue;
        case StepKind::GroupEnd:
            continue;
        case StepKind::Band:
            if (!step.band->Visible())
                continue;
            return false;
        case StepKind::Lookahead:
        case StepKind::Move:
            return false;
        }
    }
    return false;
}

void TppEngine::Private::updateGroupPages()
{
    for (int i = 0; i < groups.size(); ++i) {
        const int first = state.groupFirstPageIndex[i];
        const int last = totalsKnown ? groupLastPageIndex.value({i, first}, -1) : -1;
        groups[i]->SetGroupPages(pageIndex - first + 1, last < 0 ? 0 : last - first + 1);
    }
}

void TppEngine::Private::finishPage()
{
    TppFooterBand *footer = report->FooterBand();
    if (!footer || !footer->Visible())
        return;
    cursor = pageHeight() - report->PrinterSetup()->MarginBottom() - footer->Height();
    printStaticBand(footer, bodyStrip());
}

// ---- The queue of steps -------------------------------------------------------------------------

void TppEngine::Private::refill()
{
    if (state.phase != Phase::NotStarted)
        return;
    state.phase = Phase::Records;
    if (TppTitleBand *title = report->TitleBand())
        state.steps.append({StepKind::Band, title});
    firstRecord();
    if (atEnd() && nested) {
        // A master record without detail records prints nothing of the child, not even its title.
        state.steps.clear();
        state.phase = Phase::Finished;
        return;
    }
    if (atEnd()) {
        // No records: only the title and the summary print.
        if (TppSummaryBand *summary = report->SummaryBand())
            state.steps.append({StepKind::Band, summary});
        state.phase = Phase::Finished;
        return;
    }
    enqueueRecordStart();
}

void TppEngine::Private::enqueueRecordStart()
{
    ++state.recordCount;
    engine->SendEventNotify(ciEngineTraverse);
    // A group that starts again restarts every group inside it.
    bool restart = false;
    for (int i = 0; i < groups.size(); ++i) {
        const Variant value = groups[i]->BreakValue();
        if (!restart && state.groupOpen[i] && value == state.groupValues[i])
            continue;
        restart = true;
        state.groupValues[i] = value;
        const bool newPage = groups[i]->NewPage() && state.recordCount > 1;
        state.steps.append({StepKind::GroupStart, nullptr, i, newPage, newPage && groups[i]->ResetPageNo()});
        if (TppGroupHeaderBand *header = groups[i]->HeaderBand())
            state.steps.append({StepKind::Band, header});
    }
    if (TppDetailBand *detail = report->DetailBand())
        state.steps.append({StepKind::Band, detail});
    state.steps.append({StepKind::Lookahead});
}

void TppEngine::Private::lookahead()
{
    state.steps.removeFirst();
    nextRecord();
    const bool ended = atEnd();
    int outermostBroken = ended ? 0 : static_cast<int>(groups.size());
    for (int i = 0; i < outermostBroken; ++i) {
        if (!(groups[i]->BreakValue() == state.groupValues[i])) {
            outermostBroken = i;
            break;
        }
    }
    if (!ended && outermostBroken == groups.size()) {
        enqueueRecordStart();
        return;
    }
    // Footers print while the group's last record is current, innermost first.
    if (outermostBroken < groups.size())
        priorRecord();
    for (int i = static_cast<int>(groups.size()) - 1; i >= outermostBroken; --i) {
        if (TppGroupFooterBand *footer = groups[i]->FooterBand())
            state.steps.append({StepKind::Band, footer});
        state.steps.append({StepKind::GroupEnd, nullptr, i});
    }
    if (!ended) {
        state.steps.append({StepKind::Move});
        return;
    }
    if (TppSummaryBand *summary = report->SummaryBand())
        state.steps.append({StepKind::Band, summary});
    state.phase = Phase::Finished;
}

// ---- Bands --------------------------------------------------------------------------------------

bool TppEngine::Private::groupStartFits(int groupIndex) const
{
    // A kept-together group needs room for its header and its first detail at their designed heights.
    int needed = 0;
    if (const TppGroupHeaderBand *header = groups[groupIndex]->HeaderBand(); header && header->Visible())
        needed += header->Height();
    if (const TppDetailBand *detail = report->DetailBand(); detail && detail->Visible())
        needed += detail->Height();
    return needed <= bodyBottom - cursor;
}

BandResult TppEngine::Private::printBandStep(TppBand *band, bool continuing)
{
    auto *detail = qobject_cast<TppDetailBand *>(band);
    if (detail && detail->Columns() > 1 && detail->Visible())
        return detail->ColumnTraversal() == ctTopToBottom ? printDown(detail, continuing)
                                                          : printAcross(detail, continuing);
    // Any other band starts below everything the columns printed.
    columns.open = false;
    return printBand(band, continuing, bodyStrip());
}

Strip TppEngine::Private::columnStrip(const TppDetailBand *detail, int column) const
{
    return {bodyLeft + detail->ColumnLeftMMThou(column, bodyWidth), detail->ColumnWidthMMThou(bodyWidth)};
}

BandResult TppEngine::Private::printAcross(TppDetailBand *detail, bool continuing)
{
    if (!columns.open)
        columns = ColumnBlock {true, 0, cursor, cursor, cursor};
    for (;;) {
        cursor = columns.topMMThou;
        const BandResult result = printBand(detail, continuing, columnStrip(detail, columns.column));
        if (result == BandResult::NoRoom) {
            cursor = columns.bottomMMThou;
            return result; // the cell starts the next page's first row
        }
        columns.bottomMMThou = std::max(columns.bottomMMThou, cursor);
        cursor = columns.bottomMMThou;
        if (result == BandResult::FitThenNewPage) {
            columns.open = false;
            return result; // a page break ends the page, not only the row
        }
        const bool lastColumn = columns.column + 1 == detail->Columns();
        if (result == BandResult::Overflow && lastColumn)
            return result; // the rest starts the next page's first row
        // After the last column the next print starts a new row, below the row's tallest cell; a cell
        // that overflowed goes on in the next column of its row.
        ++columns.column;
        if (lastColumn)
            columns.open = false;
        if (result == BandResult::Fit)
            return result;
        continuing = true;
    }
}

BandResult TppEngine::Private::printDown(TppDetailBand *detail, bool continuing)
{
    if (!columns.open)
        columns = ColumnBlock {true, 0, cursor, cursor, cursor};
    for (;;) {
        cursor = columns.columnCursorMMThou;
        const BandResult result = printBand(detail, continuing, columnStrip(detail, columns.column));
        if (result == BandResult::Fit || result == BandResult::FitThenNewPage) {
            columns.columnCursorMMThou = cursor;
            columns.bottomMMThou = std::max(columns.bottomMMThou, cursor);
            cursor = columns.bottomMMThou;
            if (result == BandResult::FitThenNewPage)
                columns.open = false; // a page break ends the page, not only the column
            return result;
        }
        if (result == BandResult::Overflow)
            columns.bottomMMThou = std::max(columns.bottomMMThou, cursor);
        if (columns.column + 1 >= detail->Columns()) {
            cursor = columns.bottomMMThou;
            return result; // the last column is full: the page ends
        }
        // The next column takes what did not fit, from the top of the block: a band that overflowed
        // goes on there, one that found no room starts there.
        ++columns.column;
        columns.columnCursorMMThou = columns.topMMThou;
        continuing = continuing || result == BandResult::Overflow;
    }
}

TppDrawCommand *TppEngine::Private::placeOnPage(TppComponent *component)
{
    // A page that only counts is laid out like any other but never drawn: its commands are built only
    // where building them does more than fill them in, for the component or for an application that
    // hears of each one.
    if (page->CountingOnly() && component->DrawCommandOnlyDraws() && !component->OnDrawCommandCreate)
        return nullptr;
    // Owned until the page takes it: a component or handler that raises on the way frees it. A
    // component's commands are all of one class, so one from an earlier page serves as well as new.
    std::unique_ptr<TppDrawCommand> command = spareCommands->Take(commandClasses.value(component));
    if (!command) {
        command = component->CreateDrawCommand();
        if (!command)
            return nullptr;
        commandClasses.insert(component, command->metaObject());
    }
    component->PropertiesToDrawCommand(command.get());
    component->DoDrawCommandCreate(command.get()); // the application may still change what is drawn
    return page->AddDrawCommand(command.release());
}

QList<TppComponent *> TppEngine::Private::printOrder(const TppBand *band) const
{
    // A component shifting relative to another is laid out after it. Page breaks are laid out as early
    // as that allows, so that whether they break is known before anything below them prints.
    const QList<TppComponent *> objects = band->Objects();
    QList<TppComponent *> order;
    QSet<TppComponent *> visited;
    std::function<void(TppComponent *)> visit = [&](TppComponent *component) {
        if (visited.contains(component))
            return;
        visited.insert(component);
        if (auto *stretchable = qobject_cast<TppStretchable *>(component)) {
            if (TppStretchable *target = stretchable->ShiftRelativeTo(); target && objects.contains(target))
                visit(target);
        }
        order.append(component);
    };
    for (TppComponent *component : objects) {
        if (breaksPage(component))
            visit(component);
    }
    for (TppComponent *component : objects)
        visit(component);
    return order;
}

namespace {

// A component in a region of its own band prints with that region, not on its own.
bool placedByRegion(const TppComponent *component)
{
    const TppRegion *region = component->Region();
    return region && region->Band() == component->Band();
}

} // namespace

void TppEngine::Private::printRegionContents(TppRegion *region, bool staticBand, bool continuing,
                                             QList<TppComponent *> &printed)
{
    // The region is a small band of its own inside the band: on a dynamic band what it holds stretches
    // down to the bottom of the page's room, the region grows with it, and what does not fit continues
    // in the region's place on the next page. On a static band it is cut off at the bottom.
    const QRect area = region->PrintRectMMThou();
    const ParentArea parent {area.left(), area.top(), area.width(), region->Height()};
    const QList<TppComponent *> members = region->Objects();
    int contentBottom = 0; // region-relative
    bool overflow = false;
    QList<ParentStretcher> stretchers;
    QList<TppStretchable *> shifters;
    for (TppComponent *member : members) {
        if (!member->MayPrint())
            continue;
        auto *stretchable = qobject_cast<TppStretchable *>(member);
        if (continuing
            && (!stretchable
                || (stretchable->PrintDone() && !stretchable->ReprintOnOverflow()
                    && !stretchable->Reprint())))
            continue;
        if (!staticBand && shiftsWithParent(stretchable, members)) {
            shifters.append(stretchable);
            continue;
        }
        const int top = continuing ? 0 : member->Top();
        const int heightLeft = area.height() - top;
        if (!staticBand && heightLeft <= 0) {
            overflow = overflow || stretchable != nullptr; // below the page's room: it waits for the next
            continue;
        }
        int rectHeight = member->ParentHeight() ? parent.parentHeightBelow(top) : member->Height();
        if (!staticBand)
            rectHeight
                = stretchable && !member->ParentHeight() ? heightLeft : std::min(rectHeight, heightLeft);
        member->SetPrintRectMMThou(parent.place(member, top, rectHeight));
        member->BeforePrint();
        member->CalcSpaceUsed();
        applyParentHeight(member, parent, top);
        if (stretchable) {
            if (staticBand)
                stretchable->SetOverflow(false);
            if (stretchable->Overflow())
                overflow = true;
            else
                stretchable->SetPrintDone(true);
        }
        if (member->SpaceUsed() > 0) {
            TppDrawCommand *command = placeOnPage(member);
            if (stretchesWithParent(stretchable) && command)
                stretchers.append({command, top, stretchable->Stretch()});
            if (!stretchesWithParent(stretchable) || stretchable->Stretch())
                contentBottom = std::max(contentBottom, top + member->SpaceUsed());
        }
        printed.append(member);
    }
    // On the page it began on the region keeps at least its designed height; a continuation takes what
    // its content needs.
    int height = continuing ? contentBottom : std::max(region->SpaceUsed(), contentBottom);
    if (!overflow)
        height = printShiftersAtBottom(shifters, parent, height, area.height(), printed);
    stretchToParentBottom(stretchers, staticBand ? std::max(height, region->Height()) : height);
    region->SetSpaceUsed(height);
    region->SetOverflow(overflow);
}

int TppEngine::Private::printShiftersAtBottom(const QList<TppStretchable *> &shifters,
                                              const ParentArea &parent, int heightMMThou, int roomMMThou,
                                              QList<TppComponent *> &printed)
{
    // Each keeps the distance from the parent's bottom it was designed with (never above the parent's
    // top); the parent grows when one does not fit otherwise.
    int height = heightMMThou;
    for (TppStretchable *shifter : shifters) {
        const int distanceFromBottom = parent.designedHeightMMThou - shifter->Top();
        const int top = std::max(0, heightMMThou - distanceFromBottom);
        const int rectHeight = std::max(0, std::min(shifter->Height(), roomMMThou - top));
        shifter->SetPrintRectMMThou(parent.place(shifter, top, rectHeight));
        shifter->BeforePrint();
        shifter->CalcSpaceUsed();
        shifter->SetOverflow(false); // the part of the parent that holds it is its last
        shifter->SetPrintDone(true);
        if (shifter->SpaceUsed() > 0) {
            placeOnPage(shifter);
            height = std::max(height, top + shifter->SpaceUsed());
        }
        printed.append(shifter);
    }
    return height;
}

void TppEngine::Private::printStaticBand(TppBand *band, Strip strip)
{
    const ParentArea parent {strip.leftMMThou, cursor, strip.widthMMThou, band->Height()};
    bandAtPageTop = !bodyHasContent;
    QList<TppComponent *> printed;
    QList<ParentStretcher> stretchers;
    for (TppComponent *component : band->Objects()) {
        if (!component->MayPrint() || placedByRegion(component))
            continue;
        const int top = component->Top();
        component->SetPrintRectMMThou(parent.place(
            component, top, component->ParentHeight() ? parent.parentHeightBelow(top) : component->Height()));
        component->BeforePrint();
        component->CalcSpaceUsed();
        applyParentHeight(component, parent, top);
        // A static band never splits: what did not fit is cut off here.
        auto *stretchable = qobject_cast<TppStretchable *>(component);
        if (stretchable)
            stretchable->SetOverflow(false);
        if (auto *region = qobject_cast<TppRegion *>(component))
            printRegionContents(region, true, false, printed);
        if (component->SpaceUsed() > 0) {
            TppDrawCommand *command = placeOnPage(component);
            if (stretchesWithParent(stretchable) && command)
                stretchers.append({command, top, stretchable->Stretch()});
        }
        printed.append(component);
    }
    stretchToParentBottom(stretchers, band->Height());
    for (TppComponent *component : std::as_const(printed))
        component->AfterPrint();
    cursor += band->Height();
}

BandResult TppEngine::Private::printBand(TppBand *band, bool continuing, Strip strip)
{
    if (!band->Visible())
        return BandResult::Fit;
    const int available = bodyBottom - cursor;
    if (!continuing && band->Height() > available && bodyHasContent)
        return BandResult::NoRoom;
    if (band->PrintHeight() == phStatic) {
        printStaticBand(band, strip);
        bodyHasContent = true;
        return BandResult::Fit;
    }

    const QList<TppComponent *> order = printOrder(band);
    if (!continuing) {
        for (TppComponent *component : order) {
            if (auto *stretchable = qobject_cast<TppStretchable *>(component)) {
                stretchable->SetPrintDone(false);
                stretchable->SetOverflow(false);
            }
        }
        state.sentOn.clear();
        state.continuationMinHeightMMThou = 0;
    }
    // What a page break sent on prints here once, at its distance below the break; the list fills again
    // with what a break on this pass sends on.
    QHash<TppComponent *, int> sentOnTops;
    for (const SentOnComponent &sent : std::as_const(state.sentOn))
        sentOnTops.insert(sent.component, sent.topMMThou);
    state.sentOn.clear();
    const int continuationMinHeight = continuing ? state.continuationMinHeightMMThou : 0;
    state.continuationMinHeightMMThou = 0;
    // On a continuation only what has more to print, asks to be printed again, or was sent on prints.
    const auto printsOnThisPass = [&](TppComponent *component, const TppStretchable *stretchable) {
        return !continuing || sentOnTops.contains(component)
            || (stretchable
                && (!stretchable->PrintDone() || stretchable->ReprintOnOverflow() || stretchable->Reprint()));
    };
    band->SetOverflow(continuing);
    bandAtPageTop = !bodyHasContent;

    const ParentArea parent {strip.leftMMThou, cursor, strip.widthMMThou, band->Height()};
    QHash<TppComponent *, int> bottomOnPage; // band-relative bottoms of what printed here
    QList<TppComponent *> printed;
    QList<ParentStretcher> stretchers;
    QList<TppStretchable *> shifters;
    QSet<TppComponent *> sendingOn; // what a page break on this pass sends to the next page
    int bandBottom = 0;
    bool pending = false;
    bool progress = false;
    for (int index = 0; index < order.size(); ++index) {
        TppComponent *component = order[index];
        if (!component->MayPrint() || placedByRegion(component) || sendingOn.contains(component))
            continue;
        auto *stretchable = qobject_cast<TppStretchable *>(component);
        if (!printsOnThisPass(component, stretchable))
            continue;
        if (shiftsWithParent(stretchable, order)) {
            shifters.append(stretchable);
            continue;
        }
        const bool wasSentOn = sentOnTops.contains(component);
        int top = wasSentOn ? sentOnTops.value(component) : continuing ? 0 : component->Top();
        // Sent on, but still not printed here: it goes on waiting for the next page.
        const auto keepSentOn = [&] {
            if (wasSentOn)
                state.sentOn.append({component, top});
        };
        if (TppStretchable *target = stretchable ? stretchable->ShiftRelativeTo() : nullptr;
            target && target->Visible() && order.contains(target) && !placedByRegion(target)) {
            if (target->Overflow() || !target->PrintDone()) {
                pending = true; // it goes below the target, once the target has ended
                keepSentOn();
                continue;
            }
            const int gap = std::max(0, component->Top() - (target->Top() + target->Height()));
            if (bottomOnPage.contains(target))
                top = bottomOnPage.value(target) + gap;
        }
        const int heightLeft = available - top;
        if (heightLeft <= 0) {
            pending = pending || stretchable != nullptr || wasSentOn;
            keepSentOn();
            continue;
        }
        int rectHeight = stretchable ? heightLeft : std::min(component->Height(), heightLeft);
        if (component->ParentHeight())
            rectHeight = std::min(parent.parentHeightBelow(top), heightLeft);
        component->SetPrintRectMMThou(parent.place(component, top, rectHeight));
        component->BeforePrint();
        component->CalcSpaceUsed();
        applyParentHeight(component, parent, top);
        if (auto *region = qobject_cast<TppRegion *>(component))
            printRegionContents(region, false, continuing && !wasSentOn, printed);
        if (stretchable) {
            if (stretchable->Overflow())
                pending = true;
            else
                stretchable->SetPrintDone(true);
        }
        if (stretchable && stretchable->BreaksPage() && stretchable->Overflow()) {
            // A page break claimed the rest of the page: what is still to print at or below its top
            // goes on to the next page with it, as far below the break as it was designed, instead of
            // printing in the claimed room. What follows the break through ShiftRelativeTo goes there
            // anyway. Only page breaks do this: a component placed below a stretching memo keeps its
            // place unless it is told to shift relative to the memo.
            for (int later = index + 1; later < order.size(); ++later) {
                TppComponent *candidate = order[later];
                auto *candidateStretchable = qobject_cast<TppStretchable *>(candidate);
                if (!candidate->Visible() || placedByRegion(candidate) || sendingOn.contains(candidate)
                    || candidate->Top() < component->Top()
                    || !printsOnThisPass(candidate, candidateStretchable)
                    || shiftsWithParent(candidateStretchable, order)
                    || shiftsBelow(candidateStretchable, component))
                    continue;
                sendingOn.insert(candidate);
                state.sentOn.append({candidate, candidate->Top() - component->Top()});
            }
            // The band keeps its designed height below the break where it goes on.
            state.continuationMinHeightMMThou
                = std::max(state.continuationMinHeightMMThou, std::max(0, band->Height() - component->Top()));
        }
        const int space = component->SpaceUsed();
        if (space > 0) {
            TppDrawCommand *command = placeOnPage(component);
            progress = true;
            bottomOnPage.insert(component, top + space);
            if (stretchesWithParent(stretchable) && command)
                stretchers.append({command, top, stretchable->Stretch()});
            if (!stretchesWithParent(stretchable) || stretchable->Stretch())
                bandBottom = std::max(bandBottom, top + space);
        } else {
            // Printed nothing here (a suppressed value): what shifts relative to it moves up to its top.
            bottomOnPage.insert(component, top);
        }
        printed.append(component);
    }

    // What follows the band's final height on this page goes in last: components kept at the band's
    // bottom (only on the page the band ends), then those drawn down to it.
    int height = continuing ? std::max(bandBottom, std::min(continuationMinHeight, available))
                            : std::max(band->Height(), bandBottom);
    if (!pending)
        height = printShiftersAtBottom(shifters, parent, height, available, printed);
    stretchToParentBottom(stretchers, height);
    for (TppComponent *component : std::as_const(printed))
        component->AfterPrint();

    cursor += height;
    if (pending && !progress && bandAtPageTop)
        throw Exception(QStringLiteral("Band '%1' does not fit on a page").arg(band->Name()));
    // A continuation that printed and took nothing leaves the page as it found it, so that it does not
    // count as the page's content (a group starting on a new page does not skip another).
    if (!continuing || progress || pending || height > 0)
        bodyHasContent = true;
    if (pending && onlyPageBreaksContinue(order, shifters)) {
        // The band ends with its page break: nothing of it would print on the next page, so the break's
        // continuation is settled here and the next page starts with whatever prints next, if anything
        // does.
        endPageBreaksHere(band, order, parent, height);
        band->SetOverflow(false);
        return BandResult::FitThenNewPage;
    }
    band->SetOverflow(pending);
    return pending ? BandResult::Overflow : BandResult::Fit;
}

bool TppEngine::Private::onlyPageBreaksContinue(const QList<TppComponent *> &order,
                                                const QList<TppStretchable *> &shifters) const
{
    if (!state.sentOn.isEmpty() || !shifters.isEmpty())
        return false;
    for (const TppComponent *component : order) {
        const auto *stretchable = qobject_cast<const TppStretchable *>(component);
        if (!stretchable || !component->Visible() || placedByRegion(component))
            continue;
        const bool continues
            = !stretchable->PrintDone() || stretchable->ReprintOnOverflow() || stretchable->Reprint();
        if (continues && !(stretchable->BreaksPage() && stretchable->Overflow()))
            return false;
    }
    return true;
}

void TppEngine::Private::endPageBreaksHere(TppBand *band, const QList<TppComponent *> &order,
                                           const ParentArea &parent, int bandHeightMMThou)
{
    // Each break goes through the pass that continues it, as it would at the top of the next page, so
    // that it knows its break is done (a forced break breaks again on the band's next print); with no
    // room left it prints nothing.
    band->SetOverflow(true);
    for (TppComponent *component : order) {
        auto *stretchable = qobject_cast<TppStretchable *>(component);
        if (!stretchable || !stretchable->Visible() || placedByRegion(stretchable)
            || !stretchable->BreaksPage() || !stretchable->Overflow())
            continue;
        stretchable->SetPrintRectMMThou(parent.place(stretchable, bandHeightMMThou, 0));
        stretchable->BeforePrint();
        stretchable->CalcSpaceUsed();
        stretchable->SetOverflow(false);
        stretchable->SetPrintDone(true);
        stretchable->AfterPrint();
    }
}

// ---- Shift targets ------------------------------------------------------------------------------

bool ppIsValidStretchable(const TppComponent *component, const TppComponent *candidate)
{
    const auto *stretchable = qobject_cast<const TppStretchable *>(candidate);
    if (!component || !stretchable || stretchable == component || stretchable->Region())
        return false;
    if (!component->Band() || stretchable->Band() != component->Band())
        return false;
    for (const TppStretchable *link = stretchable; link; link = link->ShiftRelativeTo()) {
        if (link == component)
            return false;
    }
    return true;
}

// ---- TppEngine ----------------------------------------------------------------------------------

TppEngine::TppEngine(TppReport *report)
    : TppCommunicator(nullptr), FReport(report), d(std::make_unique<Private>())
{
    d->engine = this;
    d->report = report;
}

TppEngine::~TppEngine() = default;

void TppEngine::Print(TppDevice *device)
{
    ppCheckReportCanPrint(*FReport);
    d->prepareRun();
    d->nested = false;
    const PrintingScope printing(FReport, d->openPipelines());
    d->totalsKnown = false;
    d->absolutePageCount = 0;
    d->sectionPageCounts.clear();
    d->groupLastPageIndex.clear();
    // A job that does not end is cancelled, whatever raised; Cancel does nothing after EndJob.
    const auto cancelUnfinished = qScopeGuard([device] {
        if (device)
            device->Cancel();
    });
    const auto endOfOutput = qScopeGuard([this] { d->secondPass = false; });
    d->secondPass = false;
    d->copyNo = 0;
    if (FReport->PassSetting() == psTwoPass) {
        d->runPass(nullptr, ppMaxPagesPerJob);
        d->absolutePageCount = d->pagesGenerated;
        d->totalsKnown = true;
        // Known now, so refused before a page is sent.
        if (qint64(d->pagesGenerated) * FReport->PrinterSetup()->Copies() > ppMaxPagesPerJob)
            refuseTooManyCopies(*FReport);
    }
    if (device)
        device->StartJob(FReport->PrinterSetup()->DocumentName());
    int pagesPrinted = 0;
    d->secondPass = true;
    for (int copy = 0; copy < FReport->PrinterSetup()->Copies(); ++copy) {
        d->copyNo = copy + 1;
        d->runPass(device, ppMaxPagesPerJob - pagesPrinted);
        pagesPrinted += d->pagesGenerated;
    }
    if (device)
        device->EndJob();
}

void TppEngine::RegeneratePage(int pageIndex, TppPage &page)
{
    if (!d->pageStatesKept && pageIndex >= 0 && pageIndex < d->pagesGenerated)
        throw Exception(QStringLiteral("Page %1 cannot be laid out again: the report was printed without "
                                       "keeping its page states (KeepPageStates)")
                            .arg(pageIndex + 1));
    if (pageIndex < 0 || pageIndex >= d->pageStates.size())
        throw Exception(QStringLiteral("Page %1 was not generated").arg(pageIndex + 1));
    const PrintingScope printing(FReport, d->openPipelines());
    d->restoreState(pageIndex);
    d->generatePage(page, pageIndex);
}

void TppEngine::ForgetLastRun()
{
    d->pageStates.clear();
    d->pagesGenerated = 0;
    d->bands.clear();
    d->groups.clear();
    d->components.clear();
    d->pipeline = nullptr;
    d->state = RunState {};
}

// ---- Printing as a subreport's child -------------------------------------------------------------

void TppEngine::StartNestedRun()
{
    d->prepareRun();
    d->nested = true;
    d->pageStates.clear();
    d->pageStatesKept = d->report->KeepPageStates();
    d->startRunState();
    d->state.phase = Phase::Finished; // nothing prints before the first StartNestedPrint
    for (TppComponent *component : std::as_const(d->components)) {
        component->ClearCache();
        component->Init();
    }
    SendEventNotify(ciReportPrintStart);
}

void TppEngine::StartNestedPrint()
{
    d->startRunState();
    // A total in the child's summary is the current master record's, not a running one over them all.
    for (TppComponent *component : std::as_const(d->components))
        component->Clear();
}

void TppEngine::NestedPageStart()
{
    SendEventNotify(ciReportPageStart);
    for (TppComponent *component : std::as_const(d->components))
        component->PageStart();
}

TppEngine::NestedResult TppEngine::PrintNested(TppPage &page, const QRect &areaMMThou, bool continuing,
                                               bool atPageTop, const TppEngine *pageEngine)
{
    if (pageEngine && pageEngine != this)
        d->spareCommands = pageEngine->d->spareCommands;
    d->page = &page;
    d->cursor = areaMMThou.top();
    d->bodyBottom = areaMMThou.top() + areaMMThou.height();
    d->bodyLeft = areaMMThou.left();
    d->bodyWidth = areaMMThou.width();
    // At the top of the page nothing is gained by waiting: what does not fit is split or cut here.
    d->bodyHasContent = !atPageTop;
    d->columns = ColumnBlock {};
    // The pipeline is put back on the record this print stopped at: since then it may have been sent
    // to its first record (its master moved as the parent's page was laid out again), or it may count
    // its records differently (a child that ignores its master's links while it prints).
    if (continuing)
        d->restoreRecord(d->state.recordIndex);
    if (continuing)
        d->printContinuedGroupHeaders();
    d->takeSteps();
    d->page = nullptr;
    return {d->cursor - areaMMThou.top(), d->complete()};
}

void TppEngine::SaveNestedState(int pageIndex)
{
    d->saveState(pageIndex);
}

void TppEngine::RestoreNestedState(int pageIndex)
{
    d->restoreState(pageIndex);
}

bool TppEngine::SecondPass() const
{
    return d->secondPass;
}

int TppEngine::CopyNo() const
{
    return d->copyNo;
}

int TppEngine::AbsolutePageNo() const
{
    return d->pageIndex + 1;
}

int TppEngine::AbsolutePageCount() const
{
    return d->totalsKnown ? d->absolutePageCount : 0;
}

int TppEngine::PageNo() const
{
    return d->state.pageNo;
}

int TppEngine::PageCount() const
{
    return d->totalsKnown ? d->sectionPageCounts.value(d->state.sectionIndex) : 0;
}

int TppEngine::RecordCount() const
{
    return d->state.recordCount;
}

int TppEngine::PagesGenerated() const
{
    return d->pagesGenerated;
}

bool TppEngine::BandAtPageTop() const
{
    return d->bandAtPageTop;
}

TppPage *TppEngine::CurrentPage() const
{
    return d->page;
}
