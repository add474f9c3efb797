// bench/PreviewBench.cpp
//
// The preview window on the 10,000-record grouped listing (two passes): how long from opening the
// window until page 1 is painted, how long a jump to the last page takes once every page is generated,
// and the process's peak memory (VmHWM) while it does so. For comparison, the peak memory of a run that
// keeps a copy of every page, as a preview holding all its pages would. Run each benchmark in its own
// process (--benchmark_filter) to read its own peak.
#include "Host/output/Device.h"
#include "Host/preview/PreviewPageView.h"
#include "Host/preview/PreviewWindow.h"
#include "bench/ListingReport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace listing_bench;

// A line of /proc/self/status in megabytes: VmHWM is the peak resident memory so far, VmRSS the present.
double statusMegabytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression line(QStringLiteral("^%1:\\s+(\\d+) kB").arg(QLatin1String(field)),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() / 1024.0 : -1;
}

void addMemoryCounters(benchmark::State &state)
{
    state.counters["peak_MB"] = statusMegabytes("VmHWM");
    state.counters["rss_MB"] = statusMegabytes("VmRSS");
}

std::unique_ptr<TppPreviewWindow> openWindow(TppReport *report)
{
    auto window = std::make_unique<TppPreviewWindow>(report);
    window->resize(900, 1000);
    return window;
}

// From opening the window to page 1 painted in it; the run is then cancelled.
void OpenToFirstPage(benchmark::State &state)
{
    ListingReport listing;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const auto window = openWindow(listing.report);
        window->show();
        double firstPageSeconds = 0;
        QObject::connect(window->Pages(), &TppPreviewPages::PageGenerated, window.get(), [&](int pageNo) {
            if (pageNo != 1)
                return;
            window->PageView()->viewport()->repaint();
            firstPageSeconds = clock.nsecsElapsed() / 1e9;
            window->CancelRun();
        });
        window->GeneratePages();
        state.SetIterationTime(firstPageSeconds);
    }
    addMemoryCounters(state);
}
BENCHMARK(OpenToFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Every page generated once (timed apart), then the last page shown from the first: laid out again
// alone, since pages far from the one shown are not kept.
void JumpToLastPage(benchmark::State &state)
{
    ListingReport listing;
    const auto window = openWindow(listing.report);
    window->show();
    QElapsedTimer generation;
    generation.start();
    window->GeneratePages();
    const double generateAllSeconds = generation.nsecsElapsed() / 1e9;
    const int pageCount = window->Pages()->PageCount();
    for (auto _ : state) {
        window->GoToPage(1);
        window->PageView()->viewport()->repaint();
        QElapsedTimer clock;
        clock.start();
        window->GoToPage(pageCount);
        window->PageView()->viewport()->repaint();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["pages"] = pageCount;
    state.counters["kept_pages"] = window->Pages()->KeptPageCount();
    state.counters["generate_all_s"] = generateAllSeconds;
    addMemoryCounters(state);
}
BENCHMARK(JumpToLastPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Keeps a copy of every page it receives.
class KeepingDevice : public TppDevice
{
public:
    std::vector<std::unique_ptr<TppPage>> pages;

protected:
    void startJob(const QString &) override { pages.clear(); }
    void receivePage(const TppPage &page) override
    {
        pages.push_back(std::make_unique<TppPage>());
        pages.back()->Assign(page);
    }
    void endJob() override { }
    void cancelJob() override { pages.clear(); }
};

// For comparison: the memory every page of the listing takes when all are held, beside a preview
// window open on it as in the others.
void HoldingEveryPage(benchmark::State &state)
{
    ListingReport listing;
    const auto window = openWindow(listing.report);
    window->show();
    int pages = 0;
    for (auto _ : state) {
        KeepingDevice device;
        listing.report->Print(&device);
        pages = static_cast<int>(device.pages.size());
        addMemoryCounters(state);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(HoldingEveryPage)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
