// Host/output/PrinterDevice.cpp
//
// The printer device: a thin layer over QPrinter. The printer draws pages through the common page
// renderer at its own resolution; all it adds is paper per page and the job's start and end.
#include "Host/output/PrinterDevice.h"

#include "Host/core/Exception.h"

#include <QPainter>
#include <QPrinter>

struct TppPrinterDevice::Job
{
    QPainter painter;
};

TppPrinterDevice::TppPrinterDevice(QPrinter *printer, TComponent *owner) : TppDevice(owner), FPrinter(printer)
{
    if (!FPrinter) {
        FOwnPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        FPrinter = FOwnPrinter.get();
    }
}

TppPrinterDevice::TppPrinterDevice(std::unique_ptr<QPrinter> printer, TComponent *owner)
    : TppPrinterDevice(printer.get(), owner)
{
    FOwnPrinter = std::move(printer);
}

TppPrinterDevice::~TppPrinterDevice()
{
    CancelUnfinishedJob();
}

void TppPrinterDevice::startJob(const QString &documentName)
{
    FPrinter->setDocName(documentName);
    // Draw commands are placed from the paper's edge, not from the printable area's.
    FPrinter->setFullPage(true);
    FJob = std::make_unique<Job>();
}

void TppPrinterDevice::receivePage(const TppPage &page)
{
    // Some printers cannot change paper within a job; their later pages keep the first page's paper.
    const bool paperAccepted = FPrinter->setPageLayout(page.PageLayout());
    if (!FJob->painter.isActive()) {
        if (!paperAccepted)
            throw Exception(
                QStringLiteral("The printer refused the paper of page %1").arg(page.AbsolutePageNo()));
        if (!FJob->painter.begin(FPrinter))
            throw Exception(QStringLiteral("Cannot start printing on %1").arg(FPrinter->printerName()));
    } else if (!FPrinter->newPage()) {
        throw Exception(
            QStringLiteral("Cannot start page %1 on %2").arg(PagesReceived()).arg(FPrinter->printerName()));
    }
    DrawPage(FJob->painter, page, FPrinter->resolution());
}

void TppPrinterDevice::endJob()
{
    if (FJob->painter.isActive())
        FJob->painter.end();
    const bool failed = FPrinter->printerState() == QPrinter::Error;
    FJob.reset();
    if (failed)
        throw Exception(QStringLiteral("Printing on %1 failed").arg(FPrinter->printerName()));
}

void TppPrinterDevice::cancelJob()
{
    if (!FJob)
        return;
    if (FJob->painter.isActive()) {
        FPrinter->abort();
        FJob->painter.end();
    }
    FJob.reset();
}
