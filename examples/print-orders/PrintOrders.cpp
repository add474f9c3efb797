// examples/print-orders/PrintOrders.cpp
//
// A program that uses an installed Vandrel: it links the report engine (Vandrel::Host) and the
// component set (Vandrel::RT), and prints the demo database's orders twice, to two PDF files:
//
//   from-code.pdf      a report built in C++: database, table, data source, pipeline, bands and texts
//                      with merge fields
//   from-template.pdf  the same data through a module template (orders.rtm), read and bound to the
//                      database at run time
//
//   print-orders DATABASE TEMPLATE OUTFOLDER
#include "Host/core/Exception.h"
#include "Host/data/DBPipeline.h"
#include "Host/data/SqlDataSet.h"
#include "Host/output/PdfDevice.h"
#include "Host/report/Band.h"
#include "Host/report/HostUnits.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"
#include "Source/VandrelRT.h"
#include "Source/components/VandrelControls.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

using namespace ppGraphicsEnums;

namespace {

constexpr int mm = 1000; // lengths are thousandths of a millimetre

void printToPdf(TppReport *report, const QString &path)
{
    TppPdfDevice pdf;
    pdf.SetFileName(path);
    report->Print(&pdf);
}

// database → table → data source → pipeline → report, each owned by one root component.
void printFromCode(const QString &databasePath, const QString &pdfPath)
{
    TComponent root;
    auto *database = new TSqlDatabase(&root);
    database->SetDatabaseName(databasePath);
    database->SetReadOnly(true);
    auto *orders = new TSqlTable(&root);
    orders->SetDatabase(database);
    orders->SetTableName(QStringLiteral("OrderListing"));
    auto *source = new TDataSource(&root);
    source->SetDataSet(orders);
    auto *pipeline = new TppDBPipeline(&root);
    pipeline->SetName(QStringLiteral("Orders"));
    pipeline->SetDataSource(source);

    auto *report = new TppReport(&root);
    report->SetDataPipeline(pipeline);
    auto *title = new TppTitleBand(report);
    title->SetHeight(14 * mm);
    auto *heading = new TQxText(title);
    heading->SetBoundsMMThou(0, 2 * mm, 150 * mm, 9 * mm);
    heading->SetCaption(QStringLiteral("Orders, built in code"));
    heading->Font()->SetSize(16);
    heading->Font()->SetStyle(fsBold);

    auto *detail = new TppDetailBand(report);
    detail->SetHeight(6 * mm);
    auto *line = new TQxText(detail);
    line->SetBoundsMMThou(0, mm / 2, 180 * mm, 5 * mm);
    line->SetCaption(
        QStringLiteral("Order {Orders.OrderNo:000000} for {Orders.Customer}: {Orders.Amount:$#,0.00}"));
    line->SetMergeEnabled(true);

    printToPdf(report, pdfPath);
}

// The module's databases read databasePath; its one report prints.
void printFromTemplate(const QString &databasePath, const QString &templatePath, const QString &pdfPath)
{
    std::unique_ptr<TComponent> module(ppLoadComponentFromFile(templatePath));
    ppOpenDatabasesForReading(module.get(), QFileInfo(templatePath).absolutePath(), databasePath);
    auto *report = module->findChild<TppReport *>(QStringLiteral("Report"));
    if (!report)
        throw Exception(QStringLiteral("%1 holds no component named Report").arg(templatePath));
    printToPdf(report, pdfPath);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: print-orders DATABASE TEMPLATE OUTFOLDER\n");
        return 2;
    }
    QGuiApplication application(argc, argv); // devices draw text with the platform's fonts
    VandrelRTStartUnits(); // the host and the component set, linked into this program
    int exitCode = 0;
    try {
        const QDir out(QString::fromLocal8Bit(argv[3]));
        printFromCode(QString::fromLocal8Bit(argv[1]), out.filePath(QStringLiteral("from-code.pdf")));
        printFromTemplate(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                          out.filePath(QStringLiteral("from-template.pdf")));
    } catch (const Exception &error) {
        std::fprintf(stderr, "ERROR: %s\n", qPrintable(error.Message()));
        exitCode = 1;
    }
    VandrelRTEndUnits();
    return exitCode;
}
