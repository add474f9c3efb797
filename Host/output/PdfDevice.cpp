// Host/output/PdfDevice.cpp
//
// The PDF device: a QPdfWriter or our own writer on a QSaveFile, so the finished file replaces the
// target in one rename when the job ends and an unfinished one is thrown away.
#include "Host/output/PdfDevice.h"

#include "Host/core/Exception.h"
#include "Host/output/PdfDocument.h"
#include "Host/output/PdfPaintEngine.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

using namespace ppPdfEnums;

// Members are destroyed painter first, then the writer, then the file, the order they depend on each other.
struct TppPdfDevice::Job
{
    QSaveFile file;
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<TppPdfDocument> document; // our own writer's, instead of writer
    QPainter painter;
};

TppPdfDevice::TppPdfDevice(TComponent *owner) : TppDevice(owner) { }

TppPdfDevice::~TppPdfDevice()
{
    CancelUnfinishedJob();
}

void TppPdfDevice::startJob(const QString &documentName)
{
    if (FFileName.isEmpty())
        throw Exception(QStringLiteral("No file name was given for the PDF file"));
    auto job = std::make_unique<Job>();
    job->file.setFileName(FFileName);
    if (!job->file.open(QIODevice::WriteOnly))
        throw Exception(
            QStringLiteral("Cannot write the PDF file %1: %2").arg(FFileName, job->file.errorString()));
    FJob = std::move(job);
    if (FPdfWriter == pwOwn) {
        startOwnJob(documentName);
        return;
    }
    FJob->writer = std::make_unique<QPdfWriter>(&FJob->file);
    FJob->writer->setResolution(FPixelsPerInch > 0 ? FPixelsPerInch : 1200);
    // Qt's writer has a title and a creator only: author, subject and keywords are not written. Nor has
    // it a way to write an outline, so pages' bookmarks are left out of its files.
    const TppPdfDocumentInfo info = documentInfo(documentName);
    FJob->writer->setTitle(info.Title);
    FJob->writer->setCreator(info.Creator);
}

TppPdfDocumentInfo TppPdfDevice::documentInfo(const QString &documentName) const
{
    // The device's own settings (a command line's) before the report's, the document name last.
    const TppDocumentInfo &report = DocumentInfo();
    const auto first
        = [](const QString &own, const QString &fallback) { return own.isEmpty() ? fallback : own; };
    TppPdfDocumentInfo info;
    info.Title = first(FTitle, first(report.Title, documentName));
    info.Author = first(FAuthor, report.Author);
    info.Subject = first(FSubject, report.Subject);
    info.Keywords = first(FKeywords, report.Keywords);
    info.Creator = first(FCreator, QStringLiteral("Vandrel"));
    return info;
}

void TppPdfDevice::startOwnJob(const QString &documentName)
{
    FJob->document = std::make_unique<TppPdfDocument>(FJob->file, documentInfo(documentName), FPdfA);
}

void TppPdfDevice::receiveOwnPage(const TppPage &page)
{
    const int pixelsPerInch = FPixelsPerInch > 0 ? FPixelsPerInch : 1200;
    // Whole points, as Qt's writer gives its pages, so both writers put text at the same height.
    const QSizeF sizePoints = page.PageLayout().fullRectPoints().size();
    TppPdfPageDevice pageDevice(*FJob->document, sizePoints, pixelsPerInch);
    {
        QPainter painter;
        if (!painter.begin(&pageDevice))
            throw Exception(QStringLiteral("Cannot start drawing the PDF file %1").arg(FFileName));
        DrawPage(painter, page, pixelsPerInch);
    }
    FJob->document->AddPage(sizePoints, pageDevice.TakeContent());
    constexpr double pointsPerMMThou = 72.0 / 25400.0;
    for (const TppOutlineEntry &entry : page.OutlineEntries())
        FJob->document->AddBookmark(
            entry.Title, entry.Level,
            {entry.LeftMMThou * pointsPerMMThou, sizePoints.height() - entry.TopMMThou * pointsPerMMThou});
}

void TppPdfDevice::endOwnJob()
{
    // A job without pages still gives a readable file: one blank page of A4, as Qt's writer gives.
    if (FJob->document->PageCount() == 0)
        FJob->document->AddPage(QPageSize(QPageSize::A4).sizePoints(), QByteArray());
    FJob->document->Finish();
    FJob->document.reset();
}

void TppPdfDevice::receivePage(const TppPage &page)
{
    if (FJob->document) {
        receiveOwnPage(page);
        return;
    }
    const QPageLayout layout = page.PageLayout();
    // A new page takes the layout set before it starts; the first one before painting begins.
    if (!FJob->writer->setPageLayout(layout))
        throw Exception(
            QStringLiteral("The PDF writer refused the paper of page %1").arg(page.AbsolutePageNo()));
    if (!FJob->painter.isActive()) {
        if (!FJob->painter.begin(FJob->writer.get()))
            throw Exception(QStringLiteral("Cannot start drawing the PDF file %1").arg(FFileName));
    } else if (!FJob->writer->newPage()) {
        throw Exception(
            QStringLiteral("Cannot start page %1 of the PDF file %2").arg(PagesReceived()).arg(FFileName));
    }
    DrawPage(FJob->painter, page, FJob->writer->resolution());
}

void TppPdfDevice::endJob()
{
    if (FJob->document) {
        endOwnJob();
    } else {
        // A job without pages still gives a readable file: one blank page.
        if (!FJob->painter.isActive() && !FJob->painter.begin(FJob->writer.get()))
            throw Exception(QStringLiteral("Cannot start drawing the PDF file %1").arg(FFileName));
        FJob->painter.end();
        FJob->writer.reset();
    }
    ppWriteOutToDisk(FJob->file, QStringLiteral("the PDF file %1").arg(FFileName));
    if (!FJob->file.commit())
        throw Exception(
            QStringLiteral("Cannot write the PDF file %1: %2").arg(FFileName, FJob->file.errorString()));
    FJob.reset();
}

void TppPdfDevice::cancelJob()
{
    if (!FJob)
        return;
    if (FJob->painter.isActive())
        FJob->painter.end();
    FJob->file.cancelWriting();
    FJob.reset(); // an uncommitted save file removes its temporary file
}
