// Host/preview/PreviewPages.h
#pragma once
#include "Host/output/Page.h"

#include <QList>
#include <QObject>
#include <QString>

#include <map>
#include <memory>

class TppDevice;
class TppPage;
class TppReport;

// The pages of a report as a preview shows them. A run lays the report out on the GUI thread and lets
// the application handle its events after every page, so the first page shows while the rest is still
// being generated and Cancel is heard; the report's objects are never touched from another thread.
// Not every page is kept: only those near the current page, any other one is laid out again alone
// (TppReport::RegeneratePage) when it is asked for.
//
// While a run is under way the report is printing: only the pages kept can be shown, and a page asked
// for that is not kept comes once the run has ended. The report must outlive this object.
class TppPreviewPages : public QObject
{
    Q_OBJECT

public:
    // How a run ended: with every page, cancelled, or failed.
    enum RunResult { Finished, Cancelled, Failed };
    Q_ENUM(RunResult)

    // A bookmark of a generated page, and the page it is on.
    struct Bookmark
    {
        // The bookmark as its page carries it.
        TppOutlineEntry Entry;
        // The page it is on, from 1 over the whole run.
        int PageNo = 0;
    };

    // The pages kept on either side of the current one.
    static constexpr int KeptAroundCurrent = 2;

    // The pages of report, which must outlive this object; no page exists until Generate.
    explicit TppPreviewPages(TppReport *report, QObject *parent = nullptr);
    // Cancels a run under way; it ends once the events being handled return to it.
    ~TppPreviewPages() override;

    // The report the pages are laid out from.
    TppReport *Report() const { return FReport; }

    // Lays the report out for the preview, keeping the pages near the current one. Returns once the
    // run has ended: every page generated, cancelled, or failed (ErrorMessage says why).
    RunResult Generate();
    // Prints the report to device (an export, the printer) with the same progress and Cancel. A run that
    // does not finish leaves the preview's earlier pages unreachable beyond where it stopped: generate
    // them again.
    RunResult PrintTo(TppDevice &device);
    // Ends the run under way after the page being laid out.
    void Cancel();

    // Whether a run is under way.
    bool Running() const { return FRunning; }
    // Why the last run failed; empty unless it did.
    QString ErrorMessage() const { return FErrorMessage; }
    // The pages that can be shown: all of them once a run has finished, those generated so far while
    // one is under way or after it was cancelled.
    int PageCount() const { return FPageCount; }
    // Whether the last run generated every page.
    bool Complete() const { return FComplete; }
    // The number of pages a run under way will give, once known (the second pass of a two-pass report);
    // 0 until then.
    int ExpectedPageCount() const { return FExpectedPageCount; }

    // The page the preview shows; the pages near it are the ones kept.
    int CurrentPage() const { return FCurrentPage; }
    void SetCurrentPage(int absolutePageNo);
    // Page absolutePageNo (from 1), kept or laid out again; nullptr while it cannot be had (beyond the
    // pages generated, or not kept while a run is under way). Raises Exception when laying it out fails.
    // The page lives until the current page moves away from it or another run starts.
    const TppPage *Page(int absolutePageNo);
    // The bookmarks of the pages that can be shown, in page order; they grow as a run generates pages.
    const QList<Bookmark> &Bookmarks() const { return FBookmarks; }
    // How many pages are held in memory now.
    int KeptPageCount() const { return static_cast<int>(FKept.size()); }

signals:
    // Emitted as a run starts, before its first page.
    void RunStarted();
    // Another page of the run is done: pagesDone of pagesExpected (0 while not known yet); counting
    // while the first pass of a two-pass report learns how many pages there will be.
    void Progress(int pagesDone, int pagesExpected, bool counting);
    // A preview's run generated this page; it is kept if it is near the current page.
    void PageGenerated(int absolutePageNo);
    // Emitted once a run has ended, with how it ended.
    void RunEnded(TppPreviewPages::RunResult result);

private:
    struct Run;
    RunResult run(TppDevice *target);
    void pageReceived(const TppPage &page);
    bool nearCurrent(int absolutePageNo) const;

    TppReport *FReport;
    std::shared_ptr<Run> FRun;
    bool FRunning = false;
    bool FComplete = false;
    int FPageCount = 0;
    int FExpectedPageCount = 0;
    int FCurrentPage = 1;
    QString FErrorMessage;
    std::map<int, std::unique_ptr<TppPage>> FKept;
    QList<Bookmark> FBookmarks;
};
