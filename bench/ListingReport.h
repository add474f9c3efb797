// bench/ListingReport.h — the benchmarks' yardstick report, built in code: 10,000 records (id, customer,
// city, amount, date), a group every 20 records with a header and a footer summing the amounts, 5 texts
// per detail row, a page header, a summary with the grand total and a "Page N of M" footer (two passes),
// A4, the engine's own components over an in-memory pipeline.
#pragma once
#include "Host/data/JITPipeline.h"
#include "Host/output/Device.h"
#include "Host/report/Band.h"
#include "Host/report/CalcComponents.h"
#include "Host/report/Group.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"

namespace listing_bench {

inline constexpr int mm = 1000;

// Lays pages out and throws them away: what remains is the engine's own cost.
class LayoutOnlyDevice : public TppDevice
{
protected:
    void startJob(const QString &) override { }
    void receivePage(const TppPage &) override { }
    void endJob() override { }
    void cancelJob() override { }
};
inline constexpr int recordCount = 10000;

inline Variant fieldValue(const QString &field, int record)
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

template<typename FieldText = TppDBText>
FieldText *addField(TppBand *band, TppDataPipeline *pipeline, const char *field, int leftMMThou,
                    int widthMMThou)
{
    auto *text = addText<FieldText>(band, leftMMThou, widthMMThou);
    text->SetDataPipeline(pipeline);
    text->SetDataField(QString::fromLatin1(field));
    return text;
}

// The sum of the amounts since resetGroup last ended; of every amount without one.
inline void addSum(TppBand *band, TppDataPipeline *pipeline, TppGroup *resetGroup)
{
    auto *sum = addText<TppDBCalc>(band, 112 * mm, 30 * mm);
    sum->SetDataPipeline(pipeline);
    sum->SetDataField(QStringLiteral("Amount"));
    sum->SetDisplayFormat(QStringLiteral("#,0.00"));
    sum->SetResetGroup(resetGroup);
}

// Lays the listing out in report, over pipeline (a pipeline named Orders with the five fields); the
// detail row's texts are DetailTexts (the component set's data text can stand in for the engine's).
template<typename DetailText = TppDBText>
void buildListingReport(TppReport *report, TppDataPipeline *pipeline)
{
    const auto band = [report]<typename Band>(Band *b, int heightMMThou) {
        b->SetHeight(heightMMThou);
        return b;
    };
    report->SetDataPipeline(pipeline);
    report->SetPassSetting(ppReportEnums::psTwoPass);

    auto *header = band(new TppHeaderBand(report), 8 * mm);
    addText<TppLabel>(header, 0, 60 * mm)->SetCaption(QStringLiteral("Orders by city"));
    auto *group = new TppGroup(report);
    group->SetBreakName(QStringLiteral("City"));
    auto *groupHeader = band(new TppGroupHeaderBand(report), 7 * mm);
    groupHeader->SetGroup(group);
    addField(groupHeader, pipeline, "City", 0, 60 * mm);
    auto *detail = band(new TppDetailBand(report), 5 * mm);
    addField<DetailText>(detail, pipeline, "Id", 0, 15 * mm)->SetName(QStringLiteral("IdText"));
    addField<DetailText>(detail, pipeline, "Customer", 17 * mm, 60 * mm)
        ->SetName(QStringLiteral("CustomerText"));
    addField<DetailText>(detail, pipeline, "City", 80 * mm, 30 * mm)->SetName(QStringLiteral("CityText"));
    auto *amount = addField<DetailText>(detail, pipeline, "Amount", 112 * mm, 30 * mm);
    amount->SetName(QStringLiteral("AmountText"));
    amount->SetDisplayFormat(QStringLiteral("#,0.00"));
    auto *placed = addField<DetailText>(detail, pipeline, "Placed", 145 * mm, 30 * mm);
    placed->SetName(QStringLiteral("PlacedText"));
    placed->SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    auto *groupFooter = band(new TppGroupFooterBand(report), 7 * mm);
    groupFooter->SetGroup(group);
    addText<TppLabel>(groupFooter, 0, 60 * mm)->SetCaption(QStringLiteral("Total for the city"));
    addSum(groupFooter, pipeline, group);
    auto *summary = band(new TppSummaryBand(report), 8 * mm);
    addText<TppLabel>(summary, 0, 60 * mm)->SetCaption(QStringLiteral("Grand total"));
    addSum(summary, pipeline, nullptr);
    auto *footer = band(new TppFooterBand(report), 8 * mm);
    addText<TppSystemVariable>(footer, 120 * mm, 50 * mm)->SetVarType(ppSystemVariableEnums::vtPageSetDesc);
}

// The fields of the listing's pipeline, typed as the values are, so the display formats read them as
// numbers and dates.
struct ListingField
{
    const char *name;
    TppDataType type;
};
inline constexpr ListingField listingFields[] = {{"Id", dtInteger},
                                                 {"Customer", dtString},
                                                 {"City", dtString},
                                                 {"Amount", dtCurrency},
                                                 {"Placed", dtDate}};

template<typename DetailText = TppDBText> struct BasicListingReport
{
    TComponent owner;
    TppJITPipeline *pipeline = new TppJITPipeline(&owner);
    TppReport *report = new TppReport(&owner);

    BasicListingReport()
    {
        pipeline->SetName(QStringLiteral("Orders"));
        for (const ListingField &field : listingFields)
            pipeline->DefineField(QString::fromLatin1(field.name), field.type, 40);
        pipeline->SetRecordCount(recordCount);
        pipeline->OnGetFieldValue = fieldValue;
        buildListingReport<DetailText>(report, pipeline);
    }
};
using ListingReport = BasicListingReport<>;

} // namespace listing_bench
