// docs/examples/SalesByCity.cpp
//
// The C++ guide's first program: a report built entirely in code over an SQLite database — database,
// query, data source, pipeline, report, bands, a group per city with a total, page numbers — printed to
// a PDF file and to one PNG file per page.
//
//   sales-by-city DATABASE OUTFOLDER
#include "Host/core/Exception.h"
#include "Host/data/DBPipeline.h"
#include "Host/data/DataModule.h"
#include "Host/data/SqlDataSet.h"
#include "Host/output/ImageDevice.h"
#include "Host/output/PdfDevice.h"
#include "Host/report/Band.h"
#include "Host/report/CalcComponents.h"
#include "Host/report/Group.h"
#include "Host/report/HostComponents.h"
#include "Host/report/HostUnits.h"
#include "Host/report/Report.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

using namespace ppGraphicsEnums; // fsBold
using namespace ppReportEnums; // psTwoPass
using namespace ppSystemVariableEnums; // vtPageSetDesc
using namespace ppTextEnums; // taRightJustified

namespace {

constexpr int mm = 1000; // lengths are thousandths of a millimetre

// A text of the report's font at the given place in a band.
template<typename Text> Text *place(TppBand *band, int left, int width)
{
    auto *text = new Text(band);
    text->SetBoundsMMThou(left, 1 * mm, width, 6 * mm);
    text->Font()->SetName(QStringLiteral("DejaVu Sans"));
    text->Font()->SetSize(10);
    return text;
}

TppDBText *fieldText(TppBand *band, TppDBPipeline *pipeline, const QString &field, int left, int width)
{
    auto *text = place<TppDBText>(band, left, width);
    text->SetDataPipeline(pipeline);
    text->SetDataField(field);
    return text;
}

// The report, owned by module; its data comes through the pipeline named Orders.
TppReport *buildReport(TDataModule *module, TppDBPipeline *orders)
{
    auto *report = new TppReport(module);
    report->SetName(QStringLiteral("SalesByCity"));
    report->SetDataPipeline(orders);
    report->SetPassSetting(psTwoPass); // "Page 2 of 5" needs the page count: a first pass counts

    auto *title = new TppTitleBand(report);
    title->SetHeight(14 * mm);
    auto *heading = place<TppLabel>(title, 0, 150 * mm);
    heading->SetBoundsMMThou(0, 1 * mm, 150 * mm, 10 * mm);
    heading->SetCaption(QStringLiteral("Sales by city"));
    heading->Font()->SetSize(16);
    heading->Font()->SetStyle(fsBold);

    // One group per city: its header names the city, its footer totals the city's orders.
    auto *byCity = new TppGroup(report);
    byCity->SetName(QStringLiteral("CityGroup"));
    byCity->SetBreakName(QStringLiteral("City"));
    byCity->SetKeepTogether(true);
    auto *cityHeader = new TppGroupHeaderBand(report);
    cityHeader->SetGroup(byCity);
    cityHeader->SetHeight(9 * mm);
    fieldText(cityHeader, orders, QStringLiteral("City"), 0, 80 * mm)->Font()->SetStyle(fsBold);

    auto *detail = new TppDetailBand(report);
    detail->SetHeight(7 * mm);
    fieldText(detail, orders, QStringLiteral("OrderNo"), 5 * mm, 20 * mm);
    fieldText(detail, orders, QStringLiteral("OrderDate"), 30 * mm, 30 * mm)
        ->SetDisplayFormat(QStringLiteral("mmm d, yyyy"));
    fieldText(detail, orders, QStringLiteral("Customer"), 65 * mm, 70 * mm);
    auto *amount = fieldText(detail, orders, QStringLiteral("Amount"), 140 * mm, 35 * mm);
    amount->SetDisplayFormat(QStringLiteral("$#,0.00"));
    amount->SetTextAlignment(taRightJustified);

    auto *cityFooter = new TppGroupFooterBand(report);
    cityFooter->SetGroup(byCity);
    cityFooter->SetHeight(10 * mm);
    place<TppLabel>(cityFooter, 65 * mm, 70 * mm)->SetCaption(QStringLiteral("Total for the city"));
    auto *total = place<TppDBCalc>(cityFooter, 140 * mm, 35 * mm);
    total->SetDataPipeline(orders);
    total->SetDataField(QStringLiteral("Amount")); // a sum unless SetCalcType says otherwise
    total->SetResetGroup(byCity); // starts again at each city
    total->SetDisplayFormat(QStringLiteral("$#,0.00"));
    total->SetTextAlignment(taRightJustified);
    total->Font()->SetStyle(fsBold);

    auto *footer = new TppFooterBand(report);
    footer->SetHeight(8 * mm);
    place<TppSystemVariable>(footer, 140 * mm, 35 * mm)->SetVarType(vtPageSetDesc); // "Page 2 of 5"
    return report;
}

void printSalesByCity(const QString &databasePath, const QDir &out)
{
    TDataModule module; // owns everything below and frees it in turn

    auto *database = new TSqlDatabase(&module);
    database->SetDatabaseName(databasePath);
    database->SetReadOnly(true);
    auto *query = new TSqlQuery(&module);
    query->SetDatabase(database);
    query->SetSQL(QStringLiteral("SELECT OrderNo, OrderDate, Customer, City, Amount FROM OrderListing "
                                 "WHERE Amount >= 400 ORDER BY City, OrderNo"));
    auto *source = new TDataSource(&module);
    source->SetDataSet(query);
    auto *orders = new TppDBPipeline(&module);
    orders->SetName(QStringLiteral("Orders"));
    orders->SetDataSource(source);

    TppReport *report = buildReport(&module, orders);

    TppPdfDevice pdf;
    pdf.SetFileName(out.filePath(QStringLiteral("sales-by-city.pdf")));
    report->Print(&pdf);
    // Values that could not be shown printed "ERROR: " in their place; the run went on. Say where.
    for (const TppPrintError &error : report->PrintErrors())
        std::fprintf(stderr, "WARNING: page %d, %s, record %d: %s\n", error.PageNo,
                     qPrintable(error.ComponentName), error.RecordNo, qPrintable(error.Text));

    TppImageDevice png; // sales-by-city-1.png, sales-by-city-2.png ...
    png.SetFileName(out.filePath(QStringLiteral("sales-by-city.png")));
    png.SetPixelsPerInch(96);
    report->Print(&png);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: sales-by-city DATABASE OUTFOLDER\n");
        return 2;
    }
    QGuiApplication application(argc, argv); // devices draw text with the platform's fonts
    ppHostStartUnits(); // the host's classes
    int exitCode = 0;
    try {
        printSalesByCity(QString::fromLocal8Bit(argv[1]), QDir(QString::fromLocal8Bit(argv[2])));
    } catch (const Exception &error) {
        std::fprintf(stderr, "ERROR: %s\n", qPrintable(error.Message()));
        exitCode = 1;
    }
    ppHostEndUnits();
    return exitCode;
}
