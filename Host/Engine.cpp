// Host/Engine.cpp
//
// Generates a report's pages. The run is a queue of steps (print a band, start or end a group, look
// at the next record, move to it) refilled one record at a time; a page takes steps from the queue
// until a band finds no room or overflows. Everything a page start depends on is kept in one RunState
// per page, so that restoring that state and the components' cache records lays the page out again.
// A subreport's child report takes the same steps inside the area its subreport has on the parent's
// page, and keeps its RunState per parent page through the subreport's cache record.
#include "Host/Engine.h"

#include "Host/Band.h"
#include "Host/DataPipeline.h"
#include "Host/Device.h"
#include "Host/DrawCommand.h"
#include "Host/Exception.h"
#include "Host/Group.h"
#include "Host/Page.h"
#include "Host/Region.h"
#include "Host/Report.h"
#include "Host/ReportComponent.h"
#include "Host/SubReport.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>

namespace {

// What the queue holds: Band prints step.band, GroupStart opens group groupIndex (and may end the
// page first), GroupEnd closes it, Lookahead steps to the next record to see which groups break,
// and Move makes the next record current and queues its start once the footers are done.
enum class StepKind { Band, GroupStart, GroupEnd, Lookahead, Move };

// Only the fields of its kind matter: band for Band steps, groupIndex for GroupStart and GroupEnd,
// newPageBefore for GroupStart.
struct Step
{
    StepKind kind;
    TppBand *band = nullptr;
    int groupIndex = -1;
    bool newPageBefore = false; // a group start that must begin on a fresh page
};

// NotStarted lets the next refill queue the title and the first record; in Records the queue
// refills itself through Lookahead and Move; in Finished nothing more is queued and the run is
// complete once the queue is empty.
enum class Phase { NotStarted, Records, Finished };

// Where the run stands at the start of a page.
struct RunState
{
    Phase phase = Phase::NotStarted;
    QList<Step> steps;
    // The pipeline's record index, or 0 then 1 for the single record of a report without a
    // pipeline; -1 before the first record.
    int recordIndex = -1;
    // Records whose start has been queued, counted from 1; a group asking for a new page breaks
    // only from the second record on.
    int recordCount = 0;
    bool bandContinuing = false; // the band of the first step overflowed onto this page
    // Break values of the record each open group started with, by group index.
    QList<Variant> groupValues;
    QList<bool> groupOpen;
    // Page index each group last started on; with the group index it is the key of
    // groupLastPageIndex.
    QList<int> groupFirstPageIndex;
    // Print counts by band, in the order of bands, written back to the bands on restoreState.
    QList<int> bandPrintCounts;
    // Page number within the current section; a group with ResetPageNo starts a new section at 1.
    int pageNo = 0;
    int sectionIndex = 0;
    bool resetPageNoPending = false;
};

// Fit: the band is done and its step leaves the queue. NoRoom: nothing printed, and the same step
// starts afresh on the next page. Overflow: part printed, and the rest continues on the next page.
enum class BandResult { Fit, NoRoom, Overflow };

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

// A run far beyond any real report means a band that never finishes.
constexpr int maxPagesPerRun = 100000;

} // namespace

struct TppEngine::Private
{
    TppEngine *engine;
    TppReport *report;

    // Snapshots of the report taken by prepareRun at the start of each run.
    QList<TppBand *> bands;
    QList<TppGroup *> groups;
    QList<TppComponent *> components;
    TppDataPipeline *pipeline = nullptr;
    // Printing as a subreport's child: inside an area of the parent's page, without page bands.
    bool nested = false;

    // The live state; pageStates[i] is its copy from the start of page i.
    RunState state;
    QList<RunState> pageStates;
    int pagesGenerated = 0;

    // Totals learnt by the first pass of a two-pass run.
    bool totalsKnown = false;
    // Page count from the first pass of a two-pass run; sectionPageCounts[s] is the last page
    // number reached in section s.
    int absolutePageCount = 0;
    QList<int> sectionPageCounts;
    QHash<QPair<int, int>, int> groupLastPageIndex; // (group, first page) -> last page

    // The page being laid out.
    TppPage *page = nullptr;
    int pageIndex = 0;
    // Page y, in thousandths of a millimetre, where the next band starts.
    int cursor = 0;
    // Lowest y a body band may reach: above the bottom margin and the footer's height.
    int bodyBottom = 0;
    int bodyLeft = 0;
    int bodyWidth = 0;
    // Whether a body band has printed on the page; on an empty page a too-tall band prints anyway
    // instead of waiting for the next page.
    bool bodyHasContent = false;
    // Whether the band being printed began on an empty body, as BandAtPageTop reports.
    bool bandAtPageTop = false;
    ColumnBlock columns;

    void prepareRun();
    QList<TppDataPipeline *> openPipelines();
    void startRunState();
    void runPass(TppDevice *device);
    bool generatePage(TppPage &target, int index);
    void saveState(int index);
    void restoreState(int index);
    void printContinuedGroupHeaders();
    void takeSteps();
    // The run is over when nothing is queued and no more can be: refill only queues while the
    // phase is NotStarted.
    bool complete() const { return state.steps.isEmpty() && state.phase == Phase::Finished; }
    void startPageNumbers(int index);
    void updateGroupPages();
    void finishPage();

    void refill();
    void enqueueRecordStart();
    void lookahead();

    bool groupStartFits(int groupIndex) const;
    BandResult printBandStep(TppBand *band, bool continuing);
    BandResult printAcross(TppDetailBand *detail, bool continuing);
    BandResult printDown(TppDetailBand *detail, bool continuing);
    int columnLeft(const TppDetailBand *detail, int column) const;
    BandResult printBand(TppBand *band, bool continuing, int bandLeftMMThou);
    void printStaticBand(TppBand *band, int bandLeftMMThou);
    void placeOnPage(TppComponent *component);
    void printRegionContents(TppRegion *region, bool staticBand, QList<TppComponent *> &printed);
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
    // Without a pipeline, index 0 stands for the one record and index 1 for the end.
    if (pipeline)
        pipeline->First();
    // The pipeline's own index is read back rather than counted, so the state matches where the
    // pipeline really is.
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
    // Without a pipeline: firstRecord gives 0 (not at end), one nextRecord gives 1 (at end), so
    // exactly one record prints.
    return pipeline ? pipeline->Eof() : state.recordIndex >= 1;
}

// Moves the pipeline back to a saved record by walking forward from the first, stopping at Eof;
// without a pipeline state.recordIndex alone is the cursor.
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
    // Taken again on every run, so bands, groups and components changed between runs are seen.
    bands = report->Bands();
    groups = report->Groups();
    components = report->AllComponents();
    pipeline = report->DataPipeline();
}

void TppEngine::Private::startRunState()
{
    // Every list is sized to the groups or bands of this run, so indexes into them stay valid;
    // groupValues starts as default Variants.
    state = RunState {};
    state.groupValues.resize(groups.size());
    state.groupOpen.fill(false, groups.size());
    state.groupFirstPageIndex.fill(0, groups.size());
    state.bandPrintCounts.fill(0, bands.size());
    // The bands' own counters and overflow flags start over too, since components may read them
    // while printing.
    for (TppBand *band : std::as_const(bands)) {
        band->SetPrintCount(0);
        band->SetOverflow(false);
    }
}

QList<TppDataPipeline *> TppEngine::Private::openPipelines()
{
    // The report's pipeline, then those of its subreports' children (masters before their details).
    QList<TppDataPipeline *> pipelines {pipeline};
    // Depth first: each child's pipeline is appended before those of its own subreports, so
    // masters come before their details.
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
    // Only pipelines that were not already active are opened, each once and skipping null, and
    // only those are returned for the caller to close.
    QList<TppDataPipeline *> opened;
    for (TppDataPipeline *candidate : std::as_const(pipelines)) {
        if (candidate && !candidate->Active() && !opened.contains(candidate)) {
            candidate->Open();
            opened.append(candidate);
        }
    }
    return opened;
}

void TppEngine::Private::runPass(TppDevice *device)
{
    // Caches are cleared and components initialised on every pass, so a second pass starts exactly
    // as the first did.
    startRunState();
    pageStates.clear();
    for (TppComponent *component : std::as_const(components)) {
        component->ClearCache();
        component->Init();
    }
    engine->SendEventNotify(ciReportPrintStart);

    int index = 0;
    bool more = true;
    // At least one page is generated, even for a report with no records.
    while (more) {
        if (index >= maxPagesPerRun)
            throw Exception(QStringLiteral("Report '%1' does not end").arg(report->Name()));
        TppPage target;
        more = generatePage(target, index);
        // The device is null in the first pass of a two-pass run: pages are laid out only to learn
        // the totals.
        if (device)
            device->ReceivePage(target);
        ++index;
    }
    pagesGenerated = index;
}

void TppEngine::Private::saveState(int index)
{
    // Components keep their own cache under the same index, so state and caches together describe
    // the page start.
    if (pageStates.size() <= index)
        pageStates.resize(index + 1);
    pageStates[index] = state;
    for (TppComponent *component : std::as_const(components))
        component->SaveToCache(index);
}

void TppEngine::Private::restoreState(int index)
{
    // Callers check the index first; a missing entry would give a default RunState.
    state = pageStates.value(index);
    restoreRecord(state.recordIndex);
    // Every overflow flag is cleared, then only the band of the front step is set again when it
    // continues onto this page.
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
    // Page numbers are settled before the header prints, so its components read this page's
    // numbers.
    startPageNumbers(index);
    target.SetPageNo(state.pageNo);
    target.SetAbsolutePageNo(index + 1);

    TppFooterBand *footer = report->FooterBand();
    cursor = setup->MarginTop();
    // Example: height 279400, bottom margin 12700 and a visible footer of 6350 give a bodyBottom
    // of 260350.
    bodyBottom = pageHeight() - setup->MarginBottom() - (footer && footer->Visible() ? footer->Height() : 0);
    bodyLeft = setup->MarginLeft();
    bodyWidth = pageWidth() - setup->MarginLeft() - setup->MarginRight();
    bodyHasContent = false;
    // Column blocks never carry over from another page.
    columns = ColumnBlock {};

    engine->SendEventNotify(ciReportPageStart);
    for (TppComponent *component : std::as_const(components))
        component->PageStart();
    if (TppHeaderBand *header = report->HeaderBand(); header && header->Visible())
        printStaticBand(header, bodyLeft);
    // After the page header and before any step, so continued group headers sit at the top of the
    // body.
    printContinuedGroupHeaders();
    takeSteps();
    // Returns true while more pages remain.
    finishPage();
    page = nullptr;
    return !complete();
}

// Runs at each page start (and on nested continuations); a group opened on this page is not open
// yet, so its header is not doubled.
void TppEngine::Private::printContinuedGroupHeaders()
{
    // Headers of groups that continue from an earlier page, outermost first.
    for (int i = 0; i < groups.size(); ++i) {
        TppGroupHeaderBand *groupHeader = groups[i]->HeaderBand();
        // Printed as static bands, which leave bodyHasContent unchanged, so the page still counts
        // as empty for the first body band.
        if (state.groupOpen[i] && groups[i]->ReprintOnSubsequentPage() && groupHeader
            && groupHeader->Visible())
            printStaticBand(groupHeader, bodyLeft);
    }
}

// The front step is only referenced until it is done; a step that ends the page stays at the
// front, is saved with the next page's state and is taken again there.
void TppEngine::Private::takeSteps()
{
    bool pageEnded = false;
    while (!pageEnded) {
        if (state.steps.isEmpty())
            refill();
        // In the Records phase a Lookahead or Move is always queued, so an empty queue after
        // refill means the run is finished.
        if (state.steps.isEmpty())
            break; // the report is complete
        Step &step = state.steps.front();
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
            // The flag is cleared so the step does not break again on the fresh page; on a page
            // with no body yet no break is needed.
            if (step.newPageBefore && bodyHasContent) {
                step.newPageBefore = false;
                state.resetPageNoPending = groups[step.groupIndex]->ResetPageNo();
                pageEnded = true;
                break;
            }
            // A kept-together group that will not fit begins on the next page, unless the page is
            // empty, where waiting gains nothing.
            if (groups[step.groupIndex]->KeepTogether() && bodyHasContent
                && !groupStartFits(step.groupIndex)) {
                pageEnded = true;
                break;
            }
            state.groupOpen[step.groupIndex] = true;
            state.groupFirstPageIndex[step.groupIndex] = pageIndex;
            state.steps.removeFirst();
            // The group's page numbers count from this page before its header prints.
            updateGroupPages();
            break;
        case StepKind::GroupEnd: {
            const int groupIndex = step.groupIndex;
            state.steps.removeFirst();
            state.groupOpen[groupIndex] = false;
            // Keyed by (group, first page), so a later pass can find the last page of each
            // occurrence of the group.
            groupLastPageIndex.insert({groupIndex, state.groupFirstPageIndex[groupIndex]}, pageIndex);
            groups[groupIndex]->SendEventNotify(ciGroupEnd);
            break;
        }
        case StepKind::Band: {
            TppBand *band = step.band;
            // bandContinuing belongs to the front step only and is cleared once it fits.
            const BandResult result = printBandStep(band, state.bandContinuing);
            if (result == BandResult::Fit) {
                state.steps.removeFirst();
                state.bandContinuing = false;
                const int bandIndex = bands.indexOf(band);
                band->SetPrintCount(++state.bandPrintCounts[bandIndex]);
            } else {
                // After NoRoom the band starts anew on the next page; after Overflow it continues.
                state.bandContinuing = result == BandResult::Overflow;
                pageEnded = true;
            }
            break;
        }
        }
    }
}

// Example: pages 0 to 2 get numbers 1, 2, 3 in section 0; if a group with ResetPageNo ended page
// 2, page 3 gets number 1 in section 1.
void TppEngine::Private::startPageNumbers(int index)
{
    if (index == 0) {
        state.pageNo = 1;
        state.sectionIndex = 0;
    } else if (state.resetPageNoPending) {
        state.pageNo = 1;
        ++state.sectionIndex;
    } else {
        ++state.pageNo;
    }
    state.resetPageNoPending = false;
    // Written only while totals are unknown; within a section the number grows, so the last write
    // is the section's page count.
    if (!totalsKnown) {
        if (sectionPageCounts.size() <= state.sectionIndex)
            sectionPageCounts.resize(state.sectionIndex + 1);
        sectionPageCounts[state.sectionIndex] = state.pageNo;
    }
    updateGroupPages();
}

// For a group first printed on page 4 whose last page was 6, page 5 gives (2, 3); the total is 0
// until a first pass has learnt it.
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
    // The footer sits at a fixed place at the bottom of the page, in the space bodyBottom kept
    // free, wherever the body ended.
    cursor = pageHeight() - report->PrinterSetup()->MarginBottom() - footer->Height();
    printStaticBand(footer, bodyLeft);
}

// ---- The queue of steps -------------------------------------------------------------------------

void TppEngine::Private::refill()
{
    // Only the first call of a run queues anything; later calls leave the queue empty.
    if (state.phase != Phase::NotStarted)
        return;
    state.phase = Phase::Records;
    // Queued even when invisible: printBand then returns Fit without printing.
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
    // The first record is current here, as enqueueRecordStart expects.
    enqueueRecordStart();
}

// Called with the new record current: queues group starts (with their headers) for groups that are
// not open or whose break value changed, then the detail band, then a Lookahead.
void TppEngine::Private::enqueueRecordStart()
{
    ++state.recordCount;
    engine->SendEventNotify(ciEngineTraverse);
    // A group that starts again restarts every group inside it.
    bool restart = false;
    for (int i = 0; i < groups.size(); ++i) {
        const Variant value = groups[i]->BreakValue();
        // Example: groups Country and City, and a record whose city changes: Country is open and
        // equal, so it is skipped; City differs, so it and every group after it restart.
        if (!restart && state.groupOpen[i] && value == state.groupValues[i])
            continue;
        restart = true;
        state.groupValues[i] = value;
        // recordCount is already 1 for the first record, so a NewPage group never breaks before
        // the very first page's content.
        state.steps.append({StepKind::GroupStart, nullptr, i, groups[i]->NewPage() && state.recordCount > 1});
        if (TppGroupHeaderBand *header = groups[i]->HeaderBand())
            state.steps.append({StepKind::Band, header});
    }
    if (TppDetailBand *detail = report->DetailBand())
        state.steps.append({StepKind::Band, detail});
    state.steps.append({StepKind::Lookahead});
}

void TppEngine::Private::lookahead()
{
    // Moves to the next record only to compare break values; when nothing breaks, that record
    // simply becomes the current one.
    state.steps.removeFirst();
    nextRecord();
    const bool ended = atEnd();
    // At the end of the records every group counts as broken, so all of them close.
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
    // Innermost first, each footer followed by its GroupEnd, down to the outermost group that
    // broke.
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
    // Designed heights only: how far the header and detail would stretch is not known before they
    // print.
    if (const TppGroupHeaderBand *header = groups[groupIndex]->HeaderBand(); header && header->Visible())
        needed += header->Height();
    if (const TppDetailBand *detail = report->DetailBand(); detail && detail->Visible())
        needed += detail->Height();
    return needed <= bodyBottom - cursor;
}

BandResult TppEngine::Private::printBandStep(TppBand *band, bool continuing)
{
    auto *detail = qobject_cast<TppDetailBand *>(band);
    // A multi-column detail band goes to the column paths; every other band, or a one-column
    // detail, prints at the body's full width.
    if (detail && detail->Columns() > 1 && detail->Visible())
        return detail->ColumnTraversal() == ctTopToBottom ? printDown(detail, continuing)
                                                          : printAcross(detail, continuing);
    // Any other band starts below everything the columns printed.
    columns.open = false;
    return printBand(band, continuing, bodyLeft);
}

int TppEngine::Private::columnLeft(const TppDetailBand *detail, int column) const
{
    // The column's offset comes from the detail band, given the width of the body it prints in.
    return bodyLeft + detail->ColumnLeftMMThou(column, bodyWidth);
}

// Each print goes at the row's top in the next column; the cursor then sits at the row's lowest
// point. Example: three columns from y 100, cells 10, 20, 15 high: bottoms 110, 120, 120, and the
// next row starts at 120.
BandResult TppEngine::Private::printAcross(TppDetailBand *detail, bool continuing)
{
    if (!columns.open)
        columns = ColumnBlock {true, 0, cursor, cursor, cursor};
    cursor = columns.topMMThou;
    const BandResult result = printBand(detail, continuing, columnLeft(detail, columns.column));
    // The row so far is kept; the cursor ends at its bottom so the page ends below it.
    if (result == BandResult::NoRoom) {
        cursor = columns.bottomMMThou;
        return result; // the cell starts the next page's first row
    }
    columns.bottomMMThou = std::max(columns.bottomMMThou, cursor);
    cursor = columns.bottomMMThou;
    // After the last column the next print starts a new row, below the row's tallest cell.
    if (++columns.column == detail->Columns())
        columns.open = false;
    return result;
}

// Fills the current column downwards; when it is full the same record is tried at the top of the
// next column, and only a full last column ends the page.
BandResult TppEngine::Private::printDown(TppDetailBand *detail, bool continuing)
{
    if (!columns.open)
        columns = ColumnBlock {true, 0, cursor, cursor, cursor};
    for (;;) {
        cursor = columns.columnCursorMMThou;
        const BandResult result = printBand(detail, continuing, columnLeft(detail, columns.column));
        if (result != BandResult::NoRoom) {
            // The column's own cursor moves on, while the page cursor sits below the lowest point
            // of all columns for any other band.
            columns.columnCursorMMThou = cursor;
            columns.bottomMMThou = std::max(columns.bottomMMThou, cursor);
            cursor = columns.bottomMMThou;
            return result;
        }
        if (columns.column + 1 >= detail->Columns()) {
            cursor = columns.bottomMMThou;
            return result; // the last column is full: the page ends
        }
        ++columns.column;
        columns.columnCursorMMThou = columns.topMMThou;
    }
}

void TppEngine::Private::placeOnPage(TppComponent *component)
{
    // A component may have nothing to draw, in which case nothing is added to the page.
    TppDrawCommand *command = component->CreateDrawCommand();
    if (!command)
        return;
    component->PropertiesToDrawCommand(command);
    page->AddDrawCommand(command);
}

// Depth first over the band's components: a shift target is placed before what shifts relative to
// it; visited stops repeats and loops, and targets outside the band are ignored.
QList<TppComponent *> TppEngine::Private::printOrder(const TppBand *band) const
{
    // A component shifting relative to another is laid out after it.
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
    for (TppComponent *component : objects)
        visit(component);
    return order;
}

namespace {

// A component in a region of its own band prints with that region, not on its own.
bool placedByRegion(const TppComponent *component)
{
    // Only a region on the same band counts: a component whose region belongs to another band
    // prints on its own.
    const TppRegion *region = component->Region();
    return region && region->Band() == component->Band();
}

} // namespace

// Members are placed relative to the region's print rectangle. In a dynamic band, a member's
// rectangle is cut at the region's bottom: with area height 20000 and a member at top 15000, at
// most 5000 is left.
void TppEngine::Private::printRegionContents(TppRegion *region, bool staticBand,
                                             QList<TppComponent *> &printed)
{
    const QRect area = region->PrintRectMMThou();
    int contentBottom = 0; // region-relative
    for (TppComponent *member : region->Objects()) {
        if (!member->Visible())
            continue;
        auto *stretchable = qobject_cast<TppStretchable *>(member);
        const int heightLeft = area.height() - member->Top();
        if (!staticBand && heightLeft <= 0)
            continue; // below the room the page has left: cut off
        // Stretchable members of a dynamic band get all the height left, to use what they need.
        const int rectHeight = staticBand || !stretchable ? member->Height() : heightLeft;
        member->SetPrintRectMMThou(QRect(area.left() + member->Left(), area.top() + member->Top(),
                                         member->Width(),
                                         staticBand ? rectHeight : std::min(rectHeight, heightLeft)));
        member->BeforePrint();
        member->CalcSpaceUsed();
        // What lies in a region prints once per band print: nothing of it continues on the next page.
        if (stretchable) {
            stretchable->SetOverflow(false);
            stretchable->SetPrintDone(true);
        }
        if (member->SpaceUsed() > 0) {
            placeOnPage(member);
            contentBottom = std::max(contentBottom, member->Top() + member->SpaceUsed());
        }
        printed.append(member);
    }
    // The region's space grows to cover its lowest printed member, never shrinks.
    region->SetSpaceUsed(std::max(region->SpaceUsed(), contentBottom));
}

// The band takes its designed height whatever its components used; callers mark the body as having
// content where it counts.
void TppEngine::Private::printStaticBand(TppBand *band, int bandLeftMMThou)
{
    const int left = bandLeftMMThou;
    // Read by components through BandAtPageTop while they print.
    bandAtPageTop = !bodyHasContent;
    QList<TppComponent *> printed;
    for (TppComponent *component : band->Objects()) {
        if (!component->Visible() || placedByRegion(component))
            continue;
        component->SetPrintRectMMThou(QRect(left + component->Left(), cursor + component->Top(),
                                            component->Width(), component->Height()));
        component->BeforePrint();
        component->CalcSpaceUsed();
        // A static band never splits: what did not fit is cut off here.
        if (auto *stretchable = qobject_cast<TppStretchable *>(component))
            stretchable->SetOverflow(false);
        if (auto *region = qobject_cast<TppRegion *>(component))
            printRegionContents(region, true, printed);
        if (component->SpaceUsed() > 0)
            placeOnPage(component);
        printed.append(component);
    }
    // AfterPrint comes only once everything of the band, region members included, has been placed.
    for (TppComponent *component : std::as_const(printed))
        component->AfterPrint();
    cursor += band->Height();
}

BandResult TppEngine::Private::printBand(TppBand *band, bool continuing, int bandLeftMMThou)
{
    if (!band->Visible())
        return BandResult::Fit;
    const int available = bodyBottom - cursor;
    // A band taller than the room left still prints when it continues or the page is empty: a
    // dynamic band then splits, a static one is cut.
    if (!continuing && band->Height() > available && bodyHasContent)
        return BandResult::NoRoom;
    if (band->PrintHeight() == phStatic) {
        printStaticBand(band, bandLeftMMThou);
        bodyHasContent = true;
        return BandResult::Fit;
    }

    const QList<TppComponent *> order = printOrder(band);
    // A fresh print starts every stretchable from its beginning; a continuation keeps where each
    // stopped.
    if (!continuing) {
        for (TppComponent *component : order) {
            if (auto *stretchable = qobject_cast<TppStretchable *>(component)) {
                stretchable->SetPrintDone(false);
                stretchable->SetOverflow(false);
            }
        }
    }
    band->SetOverflow(continuing);
    bandAtPageTop = !bodyHasContent;

    const int left = bandLeftMMThou;
    QHash<TppComponent *, int> bottomOnPage; // band-relative bottoms of what printed here
    QList<TppComponent *> printed;
    int bandBottom = 0;
    bool pending = false;
    bool progress = false;
    for (TppComponent *component : order) {
        if (!component->Visible() || placedByRegion(component))
            continue;
        auto *stretchable = qobject_cast<TppStretchable *>(component);
        // On a continuation only what has more to print (or asks to be printed again) prints.
        if (continuing
            && (!stretchable
                || (stretchable->PrintDone() && !stretchable->ReprintOnOverflow()
                    && !stretchable->Reprint())))
            continue;
        // What continues starts at the top of the band's space on the new page.
        int top = continuing ? 0 : component->Top();
        if (TppStretchable *target = stretchable ? stretchable->ShiftRelativeTo() : nullptr;
            target && target->Visible() && order.contains(target) && !placedByRegion(target)) {
            // The target has more to print, so this component waits; pending makes the band
            // overflow and print it on a later page.
            if (target->Overflow() || !target->PrintDone()) {
                pending = true; // it goes below the target, once the target has ended
                continue;
            }
            // The designed gap is kept: target top 1000, height 2000 and component top 3500 give a
            // gap of 500; if the target reached 4200 here, the component starts at 4700.
            const int gap = std::max(0, component->Top() - (target->Top() + target->Height()));
            // A target that printed on an earlier page leaves the designed top (or 0 when
            // continuing) in place.
            if (bottomOnPage.contains(target))
                top = bottomOnPage.value(target) + gap;
        }
        const int heightLeft = available - top;
        // No room left: a stretchable that could not start makes the band continue on the next
        // page.
        if (heightLeft <= 0) {
            pending = pending || stretchable != nullptr;
            continue;
        }
        // A stretchable gets all the height left and reports in CalcSpaceUsed how much it took and
        // whether it overflowed.
        const int rectHeight = stretchable ? heightLeft : std::min(component->Height(), heightLeft);
        component->SetPrintRectMMThou(
            QRect(left + component->Left(), cursor + top, component->Width(), rectHeight));
        component->BeforePrint();
        component->CalcSpaceUsed();
        if (auto *region = qobject_cast<TppRegion *>(component))
            printRegionContents(region, false, printed);
        if (stretchable) {
            if (stretchable->Overflow())
                pending = true;
            else
                stretchable->SetPrintDone(true);
        }
        const int space = component->SpaceUsed();
        if (space > 0) {
            placeOnPage(component);
            progress = true;
            bottomOnPage.insert(component, top + space);
            bandBottom = std::max(bandBottom, top + space);
        }
        printed.append(component);
    }
    for (TppComponent *component : std::as_const(printed))
        component->AfterPrint();

    // A continuation takes only what it printed; a fresh print takes at least its designed height.
    cursor += continuing ? bandBottom : std::max(band->Height(), bandBottom);
    // Overflowing without printing anything on an empty page would repeat on every page, so the
    // run stops.
    if (pending && !progress && bandAtPageTop)
        throw Exception(QStringLiteral("Band '%1' does not fit on a page").arg(band->Name()));
    bodyHasContent = true;
    band->SetOverflow(pending);
    return pending ? BandResult::Overflow : BandResult::Fit;
}

// ---- Shift targets ------------------------------------------------------------------------------

bool ppIsValidStretchable(const TppComponent *component, const TppComponent *candidate)
{
    // Whether candidate may be component's shift target: a stretchable other than itself, outside
    // any region, on the same band, and not shifting (through its chain) relative to component.
    const auto *stretchable = qobject_cast<const TppStretchable *>(candidate);
    if (!component || !stretchable || stretchable == component || stretchable->Region())
        return false;
    if (!component->Band() || stretchable->Band() != component->Band())
        return false;
    // Example: with A already shifting relative to B, making A B's target walks A then B, reaches
    // B and is refused.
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
    d->prepareRun();
    d->nested = false;
    // Closed in reverse order of opening, details before masters, after a normal end and after a
    // failure alike.
    const QList<TppDataPipeline *> opened = d->openPipelines();
    const auto closeOpened = [&] {
        for (auto it = opened.crbegin(); it != opened.crend(); ++it)
            (*it)->Close();
    };
    // Totals from an earlier Print are forgotten, so a one-pass run reports 0 totals.
    d->totalsKnown = false;
    d->absolutePageCount = 0;
    d->sectionPageCounts.clear();
    d->groupLastPageIndex.clear();
    FReport->SetPrinting(true);
    try {
        // The first pass has no device: it only counts pages and records the last page of each
        // group, which the printing pass then reports.
        if (FReport->PassSetting() == psTwoPass) {
            d->runPass(nullptr);
            d->absolutePageCount = d->pagesGenerated;
            d->totalsKnown = true;
        }
        if (device)
            device->StartJob(FReport->PrinterSetup()->DocumentName());
        // Each copy is a full pass, its pages laid out again from the first record.
        for (int copy = 0; copy < FReport->PrinterSetup()->Copies(); ++copy)
            d->runPass(device);
        if (device)
            device->EndJob();
    } catch (...) {
        if (device)
            device->Cancel();
        FReport->SetPrinting(false);
        closeOpened();
        throw;
    }
    FReport->SetPrinting(false);
    closeOpened();
}

// Lays out one page of the last pass again from its saved state; generatePage saves that state
// back unchanged.
void TppEngine::RegeneratePage(int pageIndex, TppPage &page)
{
    if (pageIndex < 0 || pageIndex >= d->pageStates.size())
        throw Exception(QStringLiteral("Page %1 was not generated").arg(pageIndex + 1));
    const QList<TppDataPipeline *> opened = d->openPipelines();
    FReport->SetPrinting(true);
    const auto finish = [&] {
        FReport->SetPrinting(false);
        for (auto it = opened.crbegin(); it != opened.crend(); ++it)
            (*it)->Close();
    };
    try {
        d->restoreState(pageIndex);
        d->generatePage(page, pageIndex);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

// ---- Printing as a subreport's child -------------------------------------------------------------

void TppEngine::StartNestedRun()
{
    d->prepareRun();
    d->nested = true;
    d->pageStates.clear();
    d->startRunState();
    // With the phase Finished and the queue empty, PrintNested takes no steps and reports
    // completion.
    d->state.phase = Phase::Finished; // nothing prints before the first StartNestedPrint
    for (TppComponent *component : std::as_const(d->components)) {
        component->ClearCache();
        component->Init();
    }
    SendEventNotify(ciReportPrintStart);
}

void TppEngine::StartNestedPrint()
{
    // Called for each master record: the child starts over from its first record while its saved
    // page states stay.
    d->startRunState();
}

void TppEngine::NestedPageStart()
{
    SendEventNotify(ciReportPageStart);
    for (TppComponent *component : std::as_const(d->components))
        component->PageStart();
}

// Lays the child out in areaMMThou of the parent's page and returns the height it used and whether
// the child is complete.
TppEngine::NestedResult TppEngine::PrintNested(TppPage &page, const QRect &areaMMThou, bool continuing,
                                               bool atPageTop)
{
    d->page = &page;
    d->cursor = areaMMThou.top();
    d->bodyBottom = areaMMThou.top() + areaMMThou.height();
    d->bodyLeft = areaMMThou.left();
    d->bodyWidth = areaMMThou.width();
    // At the top of the page nothing is gained by waiting: what does not fit is split or cut here.
    d->bodyHasContent = !atPageTop;
    d->columns = ColumnBlock {};
    // Group headers reprint only when the child goes on from an earlier parent page.
    if (continuing)
        d->printContinuedGroupHeaders();
    d->takeSteps();
    d->page = nullptr;
    return {d->cursor - areaMMThou.top(), d->complete()};
}

void TppEngine::SaveNestedState(int pageIndex)
{
    // Indexed by the parent's page index, through the subreport's cache record.
    d->saveState(pageIndex);
}

void TppEngine::RestoreNestedState(int pageIndex)
{
    d->restoreState(pageIndex);
}

int TppEngine::AbsolutePageNo() const
{
    // From the index of the page being laid out.
    return d->pageIndex + 1;
}

int TppEngine::AbsolutePageCount() const
{
    // 0 until a first pass has counted the pages.
    return d->totalsKnown ? d->absolutePageCount : 0;
}

int TppEngine::PageNo() const
{
    return d->state.pageNo;
}

int TppEngine::PageCount() const
{
    // Pages of the current section, or 0 without totals.
    return d->totalsKnown ? d->sectionPageCounts.value(d->state.sectionIndex) : 0;
}

int TppEngine::RecordCount() const
{
    // Counts each record whose start was queued.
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
    // Null outside page layout.
    return d->page;
}
