// bench/ScriptBench.cpp
//
// What a report's script costs: the 10,000-record listing of bench/ListingReport.h with the component
// set's data texts in its detail rows, laid out without a script and with a script handling OnGetText of
// every detail text (50,000 calls a pass, two passes). The target is at most twice the time without.
#include "Source/components/VandrelControls.h"
#include "bench/ListingReport.h"

#include <benchmark/benchmark.h>

namespace {

using namespace listing_bench;

// A handler for each detail text that reads its parameter and a field, and changes the text.
QStringList detailScript()
{
    QStringList script;
    for (const char *text : {"IdText", "CustomerText", "CityText", "AmountText", "PlacedText"})
        script << QStringLiteral("function %1OnGetText(e) {").arg(QLatin1String(text))
               << QStringLiteral("    if (Orders.Id % 2 === 0) e.Text = e.Text + '*';")
               << QStringLiteral("}");
    return script;
}

void layOut(benchmark::State &state, const QStringList &script)
{
    BasicListingReport<TQxDBText> listing;
    listing.report->SetScript(script);
    int pages = 0;
    for (auto _ : state) {
        LayoutOnlyDevice device;
        listing.report->Print(&device);
        pages = device.PagesReceived();
        if (!listing.report->ScriptErrors().isEmpty())
            state.SkipWithError(qPrintable(listing.report->ScriptErrors().constFirst()));
    }
    state.SetItemsProcessed(state.iterations() * recordCount);
    state.counters["pages"] = pages;
}

void ListingWithoutScript(benchmark::State &state)
{
    layOut(state, {});
}
BENCHMARK(ListingWithoutScript)->Unit(benchmark::kMillisecond)->Iterations(3);

void ListingWithOnGetTextScript(benchmark::State &state)
{
    layOut(state, detailScript());
}
BENCHMARK(ListingWithOnGetTextScript)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
