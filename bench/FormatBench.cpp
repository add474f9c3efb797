// bench/FormatBench.cpp
//
// Formats per second through QxFormat: number pictures, a date picture and cheque words.
#include "Host/core/Variant.h"
#include "Source/VandrelUtility.h"

#include <benchmark/benchmark.h>

namespace {

// Formats a fresh value each iteration so no result can be reused; nextValue(i) makes the i-th value.
template<typename NextValue>
void formatLoop(benchmark::State &state, const char *format, TppDataType dataType, NextValue nextValue)
{
    const QString displayFormat = QString::fromLatin1(format);
    qint64 i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(QxFormat(displayFormat, dataType, nextValue(i++)));
    state.SetItemsProcessed(state.iterations());
}

void NumberPicture(benchmark::State &state)
{
    formatLoop(state, "#,0.00;(#,0.00)", dtDouble, [](qint64 i) { return Variant(1234.5 + 1.25 * i); });
}
BENCHMARK(NumberPicture);

void CurrencyPicture(benchmark::State &state)
{
    formatLoop(state, "#,0.00", dtCurrency,
               [](qint64 i) { return Variant(Currency::fromRaw(12345678 + 137 * i)); });
}
BENCHMARK(CurrencyPicture);

void DatePicture(benchmark::State &state)
{
    formatLoop(state, "dddd, mmmm d, yyyy hh:nn", dtDateTime,
               [](qint64 i) { return Variant(TDateTime(46000.25 + 1.5 * static_cast<double>(i % 100000))); });
}
BENCHMARK(DatePicture);

void ChequeWords(benchmark::State &state)
{
    formatLoop(state, "&CWords N,FU,'',''", dtCurrency,
               [](qint64 i) { return Variant(Currency::fromRaw(12345678 + 10037 * i)); });
}
BENCHMARK(ChequeWords);

} // namespace
