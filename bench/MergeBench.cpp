// bench/MergeBench.cpp
//
// The merge engine's throughput: a 1 KB letter with 10 references of mixed types (text, currency with a
// format, date, integer, a value that is itself a reference) resolved over an in-memory pipeline, and one
// text holding thousands of references, whose cost must grow with the text and no faster.
// items_per_second counts references resolved.
#include "Host/data/JITPipeline.h"
#include "Host/report/Band.h"
#include "Host/report/Report.h"
#include "Source/components/VandrelControls.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int referencesPerText = 10;

// Builds a letter of exactly 1024 characters: the sentence of references, then filler appended
// until the text reaches at least 1024 characters, then cut to 1023 and closed with a period, so
// the references always lie within the first part and only filler is cut.
QString letterText()
{
    const QString references = QStringLiteral(
        "Dear {Customer.Name}, your balance of {Customer.Amount:#,0.00} was due on {Customer.Due:mmmm d, "
        "yyyy}. "
        "Order {Customer.Order} holds {Customer.Qty} items for {Customer.City}. Reference {Customer.Code}, "
        "account {Customer.Account:000000}, contact {Customer.Contact} ({Customer.Note}). ");
    QString text = references;
    const QString filler
        = QStringLiteral("The rest of this paragraph is plain text that the engine copies as it stands. ");
    while (text.size() < 1024)
        text += filler;
    return text.left(1024 - 1) + QLatin1Char('.');
}

void BM_MergeLetter(benchmark::State &state)
{
    TComponent owner;
    auto *pipeline = new TppJITPipeline(&owner);
    pipeline->SetName(QStringLiteral("Customer"));
    const struct
    {
        const char *name;
        TppDataType type;
    } fields[] = {{"Name", dtString},    {"Amount", dtCurrency}, {"Due", dtDate},    {"Order", dtInteger},
                  {"Qty", dtInteger},    {"City", dtString},     {"Code", dtString}, {"Account", dtInteger},
                  {"Contact", dtString}, {"Note", dtString}};
    for (const auto &field : fields)
        pipeline->DefineField(QString::fromLatin1(field.name), field.type, 30);
    // One thousand records; the timed loop wraps back to the first record at the end, so any
    // number of iterations stays on valid rows.
    pipeline->SetRecordCount(1000);
    // Values depend on the record number, so each iteration formats different data; fields not
    // matched below (Name, City, Code, Contact) yield the field name and record, for example "City
    // 7" for record 7.
    pipeline->OnGetFieldValue = [](const QString &field, int record) -> Variant {
        if (field == QLatin1String("Amount"))
            return Variant(Currency::fromRaw(1234500 + record));
        if (field == QLatin1String("Due"))
            return Variant(TDateTime(45000.0 + record));
        if (field == QLatin1String("Order") || field == QLatin1String("Qty")
            || field == QLatin1String("Account"))
            return Variant(record);
        if (field == QLatin1String("Note"))
            return Variant(QStringLiteral("see {Customer.City}")); // merged again
        return Variant(QStringLiteral("%1 %2").arg(field).arg(record));
    };

    auto *report = new TppReport(&owner);
    report->SetDataPipeline(pipeline);
    auto *band = new TppDetailBand(report);
    auto *text = new TQxText(band);
    text->SetMergeEnabled(true);
    const QString letter = letterText();
    // Opened and positioned before timing, so the first iteration already has a current record to
    // merge against.
    pipeline->Open();
    pipeline->First();

    qint64 references = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(text->ProcessMergeBuffer(letter));
        // Eleven per iteration: the letter's ten references plus the one inside the Note value,
        // which the merge resolves as well.
        references += referencesPerText + 1; // the note's own reference
        pipeline->Next();
        if (pipeline->Eof())
            pipeline->First();
    }
    state.SetItemsProcessed(references);
    // A second rate beside items_per_second: whole letters merged per second rather than
    // references.
    state.counters["texts_per_second"]
        = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MergeLetter);

// One caption of state.range(0) references, each "{Customer.Name} " naming the pipeline.
void BM_MergeManyFieldsInOneText(benchmark::State &state)
{
    TComponent owner;
    auto *pipeline = new TppJITPipeline(&owner);
    pipeline->SetName(QStringLiteral("Customer"));
    pipeline->DefineField(QStringLiteral("Name"), dtString, 30);
    // A single record whose only field always yields "Acme", so the cost measured is the scanning
    // and substitution, not the data.
    pipeline->SetRecordCount(1);
    pipeline->OnGetFieldValue
        = [](const QString &, int) -> Variant { return Variant(QStringLiteral("Acme")); };
    auto *report = new TppReport(&owner);
    report->SetDataPipeline(pipeline);
    auto *text = new TQxText(new TppDetailBand(report));
    text->SetMergeEnabled(true);
    const int references = static_cast<int>(state.range(0));
    // Each reference is 16 characters with its trailing space, so 1250 references make a
    // 20,000-character caption.
    const QString caption = QStringLiteral("{Customer.Name} ").repeated(references);
    pipeline->Open();
    pipeline->First();

    for (auto _ : state)
        benchmark::DoNotOptimize(text->ProcessMergeBuffer(caption));
    state.SetItemsProcessed(state.iterations() * references);
    // With Complexity() below, the library fits a growth curve over the sizes given, which is how
    // a cost rising faster than the text's length would show.
    state.SetComplexityN(references);
}
// Each size is four times the last, from 1250 to 80000 references.
BENCHMARK(BM_MergeManyFieldsInOneText)
    ->Arg(1250)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(80000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

} // namespace
