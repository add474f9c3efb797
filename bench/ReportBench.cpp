// bench/ReportBench.cpp
//
// The usual yardstick for report engines: 10,000 records (id, customer, city, amount, date), a group
// every 20 records with a header and a footer summing the amounts, 5 texts per detail row, a page
// header, a summary with the grand total and a "Page N of M" footer (two passes), A4, the engine's own
// components over an in-memory pipeline; printed to an archive, to PDF and with layout only. Reports
// records per second, pages and peak memory.
#include "Host/data/JITPipeline.h"
#include "Host/output/ArchiveDevice.h"
#include "Host/output/PdfDevice.h"
#include "Host/report/Band.h"
#include "Host/report/CalcComponents.h"
#include "Host/report/Group.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

namespace {

constexpr int mm = 1000;
constexpr int recordCount = 10000;

// Lays pages out and throws them away: what remains is the engine's own cost.
class LayoutOnlyDevice : public TppDevice
{
protected:
    void startJob(const QString &) override { }
    void receivePage(const TppPage &) override { }
    void endJob() override { }
    void cancelJob() override { }
};

Variant fieldValue(const QString &field, int record)
{
    if (field == QLatin1String("Id"))
        return Variant(record + 1);
    if (field == QLatin1String("Customer"))
        return Variant(QStringLiteral("Customer %1 and Sons").arg(record % 700, 4, 10, QLatin1Char('0')));
    if (field == QLatin1String("City"))
        return Variant(QStringLiteral("City %1").arg(record / 20));
    if (field == QLatin1String("Amount"))
        return Variant(Currency::fromRaw(125000 + 731LL * record));
    return Variant(TDateTime(46000.0 + record % 365));
}

template<typename Text> Text *addText(TppBand *band, int leftMMThou, int widthMMThou)
{
    auto *text = new Text(band);
    text->SetBoundsMMThou(leftMMThou, 0, widthMMThou, 5 * mm);
    text->Font()->SetName(QStringLiteral("Arial"));
    text->Font()->SetSize(9);
    return text;
}

TppDBText *addField(TppBand *band, TppDataPipeline *pipeline, const char *field, int leftMMThou,
                    int widthMMThou)
{
    auto *text = addText<TppDBText>(band, leftMMThou, widthMMThou);
    text->SetDataPipeline(pipeline);
    text->SetDataField(QString::fromLatin1(field));
    return text;
}

// The sum of the amounts since resetGroup last ended; of every amount without one.
void addSum(TppBand *band, TppDataPipeline *pipeline, TppGroup *resetGroup)
{
    auto *sum = addText<TppDBCalc>(band, 112 * mm, 30 * mm);
    sum->SetDataPipeline(pipeline);
    sum->SetDataField(QStringLiteral("Amount"));
    sum->SetDisplayFormat(QStringLiteral("#,0.00"));
    sum->SetResetGroup(resetGroup);
}

struct ListingReport
{
    TComponent owner;
    TppJITPipeline *pipeline = new TppJITPipeline(&owner);
    TppReport *report = new TppReport(&owner);

    ListingReport()
    {
        pipeline->SetName(QStringLiteral("Orders"));
        // Typed as the values are, so the display formats read them as numbers and dates.
        const struct
        {
            const char *name;
            TppDataType type;
        } fields[] = {{"Id", dtInteger},
                      {"Customer", dtString},
                      {"City", dtString},
                      {"Amount", dtCurrency},
                      {"Placed", dtDate}};
        for (const auto &field : fields)
            pipeline->DefineField(QString::fromLatin1(field.name), field.type, 40);
        pipeline->SetRecordCount(recordCount);
        pipeline->OnGetFieldValue = fieldValue;
        report->SetDataPipeline(pipeline);
        report->SetPassSetting(psTwoPass);

        auto *header = band<TppHeaderBand>(8 * mm);
        addText<TppLabel>(header, 0, 60 * mm)->SetCaption(QStringLiteral("Orders by city"));
        auto *group = new TppGroup(report);
        group->SetBreakName(QStringLiteral("City"));
        auto *groupHeader = band<TppGroupHeaderBand>(7 * mm);
        groupHeader->SetGroup(group);
        addField(groupHeader, pipeline, "City", 0, 60 * mm);
        auto *detail = band<TppDetailBand>(5 * mm);
        addField(detail, pipeline, "Id", 0, 15 * mm);
        addField(detail, pipeline, "Customer", 17 * mm, 60 * mm);
        addField(detail, pipeline, "City", 80 * mm, 30 * mm);
        addField(detail, pipeline, "Amount", 112 * mm, 30 * mm)->SetDisplayFormat(QStringLiteral("#,0.00"));
        addField(detail, pipeline, "Placed", 145 * mm, 30 * mm)
            ->SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
        auto *groupFooter = band<TppGroupFooterBand>(7 * mm);
        groupFooter->SetGroup(group);
        addText<TppLabel>(groupFooter, 0, 60 * mm)->SetCaption(QStringLiteral("Total for the city"));
        addSum(groupFooter, pipeline, group);
        auto *summary = band<TppSummaryBand>(8 * mm);
        addText<TppLabel>(summary, 0, 60 * mm)->SetCaption(QStringLiteral("Grand total"));
        addSum(summary, pipeline, nullptr);
        auto *footer = band<TppFooterBand>(8 * mm);
        addText<TppSystemVariable>(footer, 120 * mm, 50 * mm)->SetVarType(vtPageSetDesc);
    }

    template<typename Band> Band *band(int heightMMThou)
    {
        auto *b = new Band(report);
        b->SetHeight(heightMMThou);
        return b;
    }
};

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
