// bench/ReportBench.cpp
//
// The usual yardstick for report engines, the 10,000-record grouped listing of bench/ListingReport.h,
// printed to an archive, to PDF and with layout only. Reports records per second, pages and peak memory.
#include "Host/output/ArchiveDevice.h"
#include "Host/output/PdfDevice.h"
#include "bench/ListingReport.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

namespace {

using namespace listing_bench;

// The folder printed files go to: VANDREL_BENCH_OUTPUT when set, to look at what was printed;
// otherwise a temporary folder.
QString outputFolder(const QTemporaryDir &temporary)
{
    const QString kept = qEnvironmentVariable("VANDREL_BENCH_OUTPUT");
    return kept.isEmpty() ? temporary.path() : kept;
}

void reportRun(benchmark::State &state,
               const std::function<std::unique_ptr<TppDevice>(const QString &dir)> &makeDevice)
{
    QTemporaryDir temporary;
    const QString dir = outputFolder(temporary);
    ListingReport listing;
    int pages = 0;
    for (auto _ : state) {
        std::unique_ptr<TppDevice> device = makeDevice(dir);
        listing.report->Print(device.get());
        pages = device->PagesReceived();
    }
    state.SetItemsProcessed(state.iterations() * recordCount);
    state.counters["pages"] = pages;
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void LayoutOnly(benchmark::State &state)
{
    reportRun(state, [](const QString &) { return std::make_unique<LayoutOnlyDevice>(); });
}
BENCHMARK(LayoutOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void ToArchive(benchmark::State &state)
{
    reportRun(state, [](const QString &dir) {
        auto device = std::make_unique<TppArchiveDevice>();
        device->SetFileName(QDir(dir).filePath(QStringLiteral("listing.vra")));
        return device;
    });
}
BENCHMARK(ToArchive)->Unit(benchmark::kMillisecond)->Iterations(3);

void ToPdf(benchmark::State &state)
{
    reportRun(state, [](const QString &dir) {
        auto device = std::make_unique<TppPdfDevice>();
        device->SetFileName(QDir(dir).filePath(QStringLiteral("listing.pdf")));
        return device;
    });
}
BENCHMARK(ToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
