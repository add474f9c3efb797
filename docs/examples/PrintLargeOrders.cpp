// docs/examples/PrintLargeOrders.cpp
//
// Prints docs/examples/large-orders.rtm from C++, as docs/templates.md explains: the host started, the
// component set loaded, the module read from its template, its database bound, its query parameter set
// and its report printed to a PDF file.
//
//   print-large-orders MODULE DATABASE MINAMOUNT OUT.pdf
#include "Host/core/Currency.h"
#include "Host/core/Exception.h"
#include "Host/data/SqlDataSet.h"
#include "Host/model/Packages.h"
#include "Host/output/PdfDevice.h"
#include "Host/report/HostUnits.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

// Reads the module, binds it to its data and prints its report to pdfPath.
void printLargeOrders(const QString &modulePath, const QString &databasePath, const QString &minAmount,
                      const QString &pdfPath)
{
    std::unique_ptr<TComponent> module(ppLoadComponentFromFile(modulePath));
    // Every TSqlDatabase of the module reads databasePath, read-only.
    ppOpenDatabasesForReading(module.get(), QFileInfo(modulePath).absolutePath(), databasePath);

    auto *orders = module->findChild<TSqlQuery *>(QStringLiteral("Orders"));
    orders->ParamByName(QStringLiteral("MinAmount")).SetValue(Variant(Currency::parse(minAmount)));

    auto *report = module->findChild<TppReport *>(QStringLiteral("Report"));
    TppPdfDevice pdf;
    pdf.SetFileName(pdfPath);
    report->Print(&pdf);
}

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: print-large-orders MODULE DATABASE MINAMOUNT OUT.pdf\n");
        return 2;
    }
    QGuiApplication application(argc, argv); // devices draw text with the platform's fonts
    ppHostStartUnits(); // the host's classes, before any template is read
    ppLoadPackagesFrom(ppPackageFolders()); // the component set: TQxText, TQxDBText ...
    int exitCode = 0;
    try {
        printLargeOrders(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                         QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    } catch (const Exception &error) {
        std::fprintf(stderr, "ERROR: %s\n", qPrintable(error.Message()));
        exitCode = 1;
    }
    ppUnloadPackages(); // after the module, whose objects are the packages' classes, is freed
    ppHostEndUnits();
    return exitCode;
}
