// bench/CalendarBench.cpp
//
// Records per second through the calendar pipeline and the calendar data set over a 100-year range
// (1,200 months: 50,400 grid cells, or 36,525 days in list order), every field read once per record.
// Each run includes the opening, which builds the record list.
#include "Source/calendar/QxCalendarDataSet.h"
#include "Source/pipes/VandrelPipes.h"

#include <benchmark/benchmark.h>

using namespace VandrelEnums;

namespace {

template<typename Calendar> void configureCentury(Calendar &calendar, tQxCalendarTraversalMethod traversal)
{
    calendar.SetFirstMonth(EncodeDate(1950, 1, 1));
    calendar.SetLastMonth(EncodeDate(2049, 12, 31));
    calendar.SetTraversalMethod(traversal);
}

void BM_CalendarPipeline(benchmark::State &state)
{
    const auto traversal = static_cast<tQxCalendarTraversalMethod>(state.range(0));
    TQxCalendarPipeline calendar;
    configureCentury(calendar, traversal);
    QStringList names;
    calendar.GetFieldNames(names);
    int64_t records = 0;
    for (auto _ : state) {
        calendar.Open();
        for (calendar.First(); !calendar.Eof(); calendar.Next()) {
            for (const QString &name : std::as_const(names))
                benchmark::DoNotOptimize(calendar.GetFieldValue(name));
            ++records;
        }
        calendar.Close();
    }
    state.SetItemsProcessed(records);
}
BENCHMARK(BM_CalendarPipeline)->Arg(tmColumnMajor)->Arg(tmList)->Unit(benchmark::kMillisecond);

void BM_CalendarDataSet(benchmark::State &state)
{
    const auto traversal = static_cast<tQxCalendarTraversalMethod>(state.range(0));
    TQxCalendarDataSet calendar;
    configureCentury(calendar, traversal);
    int64_t records = 0;
    for (auto _ : state) {
        calendar.Open();
        for (calendar.First(); !calendar.Eof(); calendar.Next()) {
            for (int i = 0; i < calendar.FieldCount(); ++i)
                benchmark::DoNotOptimize(calendar.Fields(i)->Value());
            ++records;
        }
        calendar.Close();
    }
    state.SetItemsProcessed(records);
}
BENCHMARK(BM_CalendarDataSet)->Arg(tmColumnMajor)->Arg(tmList)->Unit(benchmark::kMillisecond);

} // namespace
