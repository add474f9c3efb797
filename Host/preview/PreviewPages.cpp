// Host/preview/PreviewPages.cpp
//
// Runs of a report for the preview and its exports, cooperative on the GUI thread: after every page the
// application handles its events (paints the first page, hears Cancel, closes the window), and a
// cancelled run unwinds out of the engine like any failed print, which cancels the device's job.
#include "Host/preview/PreviewPages.h"

#include "Host/core/Exception.h"
#include "Host/events/Communicator.h"
#include "Host/output/Device.h"
#include "Host/output/Page.h"
#include "Host/report/Engine.h"
#include "Host/report/Report.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>

using namespace ppReportEnums;

namespace {

// Ends a run the user cancelled. It is no Exception: nothing that catches the engine's errors on the
// way (a calculation reporting its own failure) may take it for one.
struct RunCancelled
{
};

// Hands each page on to the device printed to, if any, and then to whoever watches the run.
class RelayDevice : public TppDevice
{
public:
    RelayDevice(TppDevice *target, std::function<void(const TppPage &)> onPage)
        : FTarget(target), FOnPage(std::move(onPage))
    {
    }
    ~RelayDevice() override { CancelUnfinishedJob(); }

protected:
    void startJob(const QString &documentName) override
    {
        if (!FTarget)
            return;
        FTarget->SetDocumentInfo(DocumentInfo()); // the report's, for the document the target writes
        FTarget->StartJob(documentName);
    }
    void receivePage(const TppPage &page) override
    {
        if (FTarget)
            FTarget->ReceivePage(page);
        FOnPage(page);
    }
    void endJob() override
    {
        if (FTarget)
            FTarget->EndJob();
    }
    void cancelJob() override
    {
        if (FTarget)
            FTarget->Cancel();
    }

private:
    TppDevice *FTarget;
    std::function<void(const TppPage &)> FOnPage;
};

// Hears the engine start its passes and pages, also those of a first pass that sends pages nowhere.
class EngineListener : public TppCommunicator
{
public:
    explicit EngineListener(std::function<void(int eventId)> onEvent) : FOnEvent(std::move(onEvent))
    {
        AddEventToNotify(ciReportPrintStart);
        AddEventToNotify(ciReportPageStart);
    }
    void EventNotify(TppCommunicator *, int eventId, void *) override { FOnEvent(eventId); }

private:
    std::function<void(int eventId)> FOnEvent;
};

} // namespace

// What a run shares with the callbacks inside the engine, which may outlive the object that started
// it: the owner is cleared when it goes away while its events are handled.
struct TppPreviewPages::Run
{
    TppPreviewPages *owner = nullptr;
    bool cancelled = false;
    bool forPreview = true;
    bool twoPass = false;
    int passes = 0;
    int pagesStartedThisPass = 0;
    int pagesReceived = 0;
    int newestPage = 0;

    // Lets the application handle what happened meanwhile, then ends the run if it is no longer wanted.
    void yieldToEvents() const
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (cancelled || !owner)
            throw RunCancelled {};
    }
    bool counting() const { return twoPass && passes == 1; }

    // How many pages the engine can lay out again after this run stopped short. It keeps the states
    // of the pass under way, saved as each page began; a run stopped before its first pass left the
    // last run's as they were, and one stopped while counting leaves none whose page totals are known.
    int pagesReachableAfterStop(const TppReport &report) const
    {
        if (passes == 0)
            return std::numeric_limits<int>::max();
        if (twoPass && report.AbsolutePageCount() == 0)
            return 0;
        return pagesStartedThisPass;
    }
};

TppPreviewPages::TppPreviewPages(TppReport *report, QObject *parent) : QObject(parent), FReport(report)
{
    Q_ASSERT(report);
}

TppPreviewPages::~TppPreviewPages()
{
    if (FRun) {
        FRun->cancelled = true;
        FRun->owner = nullptr;
    }
}

TppPreviewPages::RunResult TppPreviewPages::Generate()
{
    return run(nullptr);
}

TppPreviewPages::RunResult TppPreviewPages::PrintTo(TppDevice &device)
{
    return run(&device);
}

void TppPreviewPages::Cancel()
{
    if (FRun)
        FRun->cancelled = true;
}

TppPreviewPages::RunResult TppPreviewPages::run(TppDevice *target)
{
    if (FRunning) {
        FErrorMessage = tr("The report is being laid out already");
        return Failed;
    }
    TppReport *const report = FReport;
    const auto run = std::make_shared<Run>();
    run->owner = this;
    run->forPreview = target == nullptr;
    run->twoPass = report->PassSetting() == psTwoPass;
    FRun = run;
    FRunning = true;
    FErrorMessage.clear();
    FExpectedPageCount = 0;
    if (run->forPreview) {
        FKept.clear();
        FBookmarks.clear();
        FPageCount = 0;
        FComplete = false;
    }
    emit RunStarted();

    // The preview shows one copy of the report, whatever number it prints.
    const int copies = report->PrinterSetup()->Copies();
    if (run->forPreview)
        report->PrinterSetup()->SetCopies(1);
    const auto restoreCopies = qScopeGuard([report, copies] { report->PrinterSetup()->SetCopies(copies); });

    EngineListener listener([run](int eventId) {
        if (eventId == ciReportPrintStart) {
            ++run->passes;
            run->pagesStartedThisPass = 0;
            return;
        }
        ++run->pagesStartedThisPass;
        if (run->counting() && run->owner)
            emit run->owner->Progress(run->pagesStartedThisPass, 0, true);
        run->yieldToEvents();
    });
    report->Engine()->AddEventNotify(&listener);
    const auto stopListening
        = qScopeGuard([report, &listener] { report->Engine()->RemoveEventNotify(&listener); });
    RelayDevice relay(target, [run](const TppPage &page) {
        ++run->pagesReceived;
        if (run->owner)
            run->owner->pageReceived(page);
        run->yieldToEvents();
    });

    RunResult result = Finished;
    QString error;
    // Pages not kept are laid out again from their page states when asked for.
    const bool keptBefore = report->KeepPageStates();
    report->SetKeepPageStates(true);
    const auto restoreKeeping = qScopeGuard([report, keptBefore] { report->SetKeepPageStates(keptBefore); });
    try {
        report->Print(&relay);
    } catch (const RunCancelled &) {
        result = Cancelled;
    } catch (const Exception &failure) {
        result = Failed;
        error = failure.Message();
    } catch (const std::exception &failure) {
        result = Failed;
        error = QString::fromLocal8Bit(failure.what());
    }
    if (!run->owner)
        return Cancelled; // the owner went away while the application handled its events

    FRun.reset();
    FRunning = false;
    FErrorMessage = error;
    FExpectedPageCount = 0;
    if (result == Finished) {
        FPageCount = report->Engine()->PagesGenerated();
        FComplete = true;
    } else if (const int reachable = run->pagesReachableAfterStop(*report); reachable < FPageCount) {
        // Pages beyond those the engine can lay out again are gone; the rest are the same pages.
        FPageCount = reachable;
        FComplete = false;
        FKept.erase(FKept.upper_bound(FPageCount), FKept.end());
        FBookmarks.removeIf([this](const Bookmark &bookmark) { return bookmark.PageNo > FPageCount; });
    }
    emit RunEnded(result);
    return result;
}

void TppPreviewPages::pageReceived(const TppPage &page)
{
    FExpectedPageCount = FReport->AbsolutePageCount();
    if (FRun->forPreview) {
        const int pageNo = page.AbsolutePageNo();
        FPageCount = pageNo;
        // Kept: the pages near the current one, and the newest, so that the last page generated so
        // far shows at once; the newest before it goes unless it is near the current page.
        if (const int previous = FRun->newestPage; previous != 0 && !nearCurrent(previous))
            FKept.erase(previous);
        FRun->newestPage = pageNo;
        auto kept = std::make_unique<TppPage>();
        kept->Assign(page);
        FKept[pageNo] = std::move(kept);
        for (const TppOutlineEntry &entry : page.OutlineEntries())
            FBookmarks.append({entry, pageNo});
        emit Progress(FRun->pagesReceived, FExpectedPageCount, false);
        emit PageGenerated(pageNo);
        return;
    }
    emit Progress(FRun->pagesReceived, FExpectedPageCount, false);
}

bool TppPreviewPages::nearCurrent(int absolutePageNo) const
{
    return std::abs(absolutePageNo - FCurrentPage) <= KeptAroundCurrent;
}

void TppPreviewPages::SetCurrentPage(int absolutePageNo)
{
    FCurrentPage = absolutePageNo;
    std::erase_if(FKept, [this](const auto &kept) { return !nearCurrent(kept.first); });
}

const TppPage *TppPreviewPages::Page(int absolutePageNo)
{
    if (absolutePageNo < 1 || absolutePageNo > FPageCount)
        return nullptr;
    if (const auto kept = FKept.find(absolutePageNo); kept != FKept.end())
        return kept->second.get();
    if (FRunning)
        return nullptr; // the report is printing: this page comes once the run has ended
    auto page = std::make_unique<TppPage>();
    FReport->RegeneratePage(absolutePageNo, *page);
    return FKept.insert_or_assign(absolutePageNo, std::move(page)).first->second.get();
}
