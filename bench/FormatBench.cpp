// bench/FormatBench.cpp
//
// Formats per second through QxFormat: a number picture, a date picture and cheque words.
#include "Host/Variant.h"
#include "Source/VandrelUtility.h"

#include <benchmark/benchmark.h>

namespace {

void NumberPicture(benchmark::State &state)
{
    const QString picture = QStringLiteral("#,0.00;(#,0.00)");
    double value = 1234.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(QxFormat(picture, dtDouble, Variant(value)));
        value += 1.25;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(NumberPicture);

void CurrencyPicture(benchmark::State &state)
{
    const QString picture = QStringLiteral("#,0.00");
    qint64 raw = 12345678;
    for (auto _ : state) {
        benchmark::DoNotOptimize(QxFormat(picture, dtCurrency, Variant(Currency::fromRaw(raw))));
        raw += 137;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CurrencyPicture);

void DatePicture(benchmark::State &state)
{
    const QString picture = QStringLiteral("dddd, mmmm d, yyyy hh:nn");
    double day = 46000.25;
    for (auto _ : state) {
        benchmark::DoNotOptimize(QxFormat(picture, dtDateTime, Variant(TDateTime(day))));
        day += 1.5;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DatePicture);

void ChequeWords(benchmark::State &state)
{
    const QString format = QStringLiteral("&CWords N,FU,'',''");
    qint64 raw = 12345678;
    for (auto _ : state) {
        benchmark::DoNotOptimize(QxFormat(format, dtCurrency, Variant(Currency::fromRaw(raw))));
        raw += 10037;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ChequeWords);

} // namespace
