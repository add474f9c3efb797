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
#include "Host/output/DrawCommandPool.h"
#include "Host/output/Page.h"
#include "Host/report/Band.h"
#include "Host/report/Engine_p.h"
#include "Host/report/Group.h"
#include "Host/report/Report.h"
#include "Host/report/ReportCheck.h"
#include "Host/report/ReportComponent.h"
#include "Host/report/SubReport.h"

#include <QScopeGuard>

#include <algorithm>
#include <functional>

using namespace ppBandEnums;
using namespace ppReportEnums;

namespace {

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
    // A child report prints inside its parent's documents and is never split itself.
    burstGroupIndex = nested ? -1 : static_cast<int>(groups.indexOf(report->BurstGroup()));
    filterGroupIndex = nested ? -1 : static_cast<int>(groups.indexOf(report->FilterGroup()));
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
            printErrors.TakePage(target, copyNo);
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
    target.SetAbsolutePageNo(index - state.documentFirstPageIndex + 1);
    target.SetDocumentNo(burstGroupIndex >= 0 ? state.documentNo : 0);
    target.SetDocumentName(QString());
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
            passOverFilteredValues();
            enqueueRecordStart();
            break;
        case StepKind::GroupStart:
            // A burst document begins on a page of its own, even one that would start below nothing.
            if ((step.newPageBefore && bodyHasContent)
                || (step.startsDocument && state.documentFirstPageIndex != pageIndex)) {
                step.newPageBefore = false;
                pageEnded = true;
                break;
            }
            if (groups[step.groupIndex]->KeepTogether() && bodyHasContent
                && !groupStartFits(step.groupIndex)) {
                pageEnded = true;
                break;
            }
            if (step.namesDocument)
                nameDocument();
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
        state.documentNo = 1;
        state.documentFirstPageIndex = 0;
    } else if (pageStartsWith(&Step::startsDocument)) {
        state.pageNo = 1;
        ++state.sectionIndex;
        ++state.documentNo;
        state.documentFirstPageIndex = index;
    } else if (pageStartsWith(&Step::resetsPageNo)) {
        state.pageNo = 1;
        ++state.sectionIndex;
    } else {
        ++state.pageNo;
    }
    if (!totalsKnown) {
        if (sectionPageCounts.size() <= state.sectionIndex)
            sectionPageCounts.resize(state.sectionIndex + 1);
        sectionPageCounts[state.sectionIndex] = state.pageNo;
        if (documentPageCounts.size() < state.documentNo)
            documentPageCounts.resize(state.documentNo);
        documentPageCounts[state.documentNo - 1] = index - state.documentFirstPageIndex + 1;
    }
    updateGroupPages();
}

bool TppEngine::Private::pageStartsWith(bool Step::*groupStartFlag) const
{
    // Whatever broke the previous page — this group's new value, an outer group's, or a band that
    // found no room — a value that resets page numbers (or begins a document) and begins before
    // anything else prints on the page makes this page its first.
    for (const Step &step : state.steps) {
        switch (step.kind) {
        case StepKind::GroupStart:
            if (step.*groupStartFlag)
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
    passOverFilteredValues();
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
    int firstRestarted = -1;
    for (int i = 0; i < groups.size(); ++i) {
        const Variant value = groups[i]->BreakValue();
        if (firstRestarted < 0 && state.groupOpen[i] && value == state.groupValues[i])
            continue;
        if (firstRestarted < 0)
            firstRestarted = i;
        state.groupValues[i] = value;
        // A burst document begins with the outermost group that starts again, so that the headers
        // of the groups around the burst group print in the document they begin.
        const bool namesDocument = i == firstRestarted && burstGroupIndex >= firstRestarted;
        const bool startsDocument = namesDocument && state.recordCount > 1;
        const bool newPage = (groups[i]->NewPage() && state.recordCount > 1) || startsDocument;
        Step start {StepKind::GroupStart, nullptr, i, newPage, newPage && groups[i]->ResetPageNo()};
        start.namesDocument = namesDocument;
        start.startsDocument = startsDocument;
        state.steps.append(start);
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
    const int passedOver = passOverFilteredValues();
    const bool ended = atEnd();
    int outermostBroken = ended ? 0 : static_cast<int>(groups.size());
    if (passedOver > 0)
        outermostBroken = std::min(outermostBroken, filterGroupIndex); // a value between them ends it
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
    if (outermostBroken < groups.size()) {
        for (int i = 0; i <= passedOver; ++i)
            priorRecord();
    }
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

// Passes over the records of every value of the filter group that does not print, from the current
// record on; returns how many records it passed.
int TppEngine::Private::passOverFilteredValues()
{
    if (filterGroupIndex < 0)
        return 0;
    TppGroup *group = groups[filterGroupIndex];
    int passedOver = 0;
    while (!atEnd()) {
        const Variant value = group->BreakValue();
        if (report->GroupValuePrints(value))
            break;
        do {
            nextRecord();
            ++passedOver;
        } while (!atEnd() && group->BreakValue() == value);
    }
    return passedOver;
}

void TppEngine::Private::nameDocument()
{
    if (report->OnGetDocumentName)
        page->SetDocumentName(report->OnGetDocumentName());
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
    d->nested = false;
    d->prepareRun();
    const PrintingScope printing(FReport, d->openPipelines());
    d->totalsKnown = false;
    d->documentPageCounts.clear();
    d->sectionPageCounts.clear();
    d->groupLastPageIndex.clear();
    d->printErrors.Clear();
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
    d->nested = true;
    d->prepareRun();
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

const TppPrintErrorLog &TppEngine::PrintErrors() const
{
    return d->printErrors;
}

void TppEngine::NoteErrorText(const TppComponent *component, const QString &errorText,
                              const QString &pipelineName, const QString &fieldName)
{
    d->pageErrorLog().NoteErrorText(component, errorText, pipelineName, fieldName);
}

TppPrintErrorLog &TppEngine::Private::pageErrorLog()
{
    const TppReport *pageReport = report;
    while (pageReport->ParentReport())
        pageReport = pageReport->ParentReport();
    return pageReport->Engine()->d->printErrors;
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
    return d->pageIndex - d->state.documentFirstPageIndex + 1;
}

int TppEngine::AbsolutePageCount() const
{
    return d->totalsKnown ? d->documentPageCounts.value(d->state.documentNo - 1) : 0;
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
