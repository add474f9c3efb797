// Host/ImageDevice.cpp
//
// The PNG device: each page is painted on a white image at the device's resolution and saved to a
// temporary file beside its target; the job's end renames them all into place.
#include "Host/ImageDevice.h"

#include "Host/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryFile>

#include <cmath>
#include <cstdio>

namespace {

// Keeps one page image within what a PNG viewer (and this process) can reasonably hold.
constexpr qint64 maxImagePixels = 400'000'000;

// Lengths are in thousandths of a millimetre (25400 per inch), rounded up so a partial pixel still
// gets one; a 210000 page edge at 300 pixels per inch is 8.2677 inches, 2480.3 pixels, so 2481.
int pixelsFor(int lengthMMThou, int pixelsPerInch)
{
    return static_cast<int>(std::ceil(lengthMMThou / 25400.0 * pixelsPerInch));
}

} // namespace

// Lists each page file written since startJob, pairing its temporary path with its final name
// until endJob renames them or cancelJob deletes them.
struct TppImageDevice::Job
{
    struct WrittenPage
    {
        QString temporaryPath;
        QString targetPath;
    };
    QList<WrittenPage> pages;

    // Removal failures are ignored, and the list is emptied, so a second call does nothing.
    void removeTemporaryFiles()
    {
        for (const WrittenPage &page : pages)
            QFile::remove(page.temporaryPath);
        pages.clear();
    }
};

TppImageDevice::TppImageDevice(TComponent *owner) : TppDevice(owner) { }

TppImageDevice::~TppImageDevice()
{
    CancelUnfinishedJob();
}

// A trailing ".png" in any case is dropped before the page number is added: "out.PNG" and "out"
// for page 3 both give "out-3.png".
QString TppImageDevice::PageFileName(const QString &fileName, int pageNumber)
{
    QString base = fileName;
    if (base.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        base.chop(4);
    return QStringLiteral("%1-%2.png").arg(base).arg(pageNumber);
}

// Both checks run before FJob is made, so a rejected job leaves no job open; receivePage uses FJob
// and needs a successful startJob first.
void TppImageDevice::startJob(const QString &)
{
    if (FFileName.isEmpty())
        throw Exception(QStringLiteral("No file name was given for the page images"));
    if (FPixelsPerInch <= 0)
        throw Exception(
            QStringLiteral("Page images need a resolution above zero, not %1").arg(FPixelsPerInch));
    FJob = std::make_unique<Job>();
}

void TppImageDevice::receivePage(const TppPage &page)
{
    const QString target = PageFileName(FFileName, PagesReceived());
    const int width = pixelsFor(page.PageWidth(), FPixelsPerInch);
    const int height = pixelsFor(page.PageHeight(), FPixelsPerInch);
    // The product is taken in 64 bits so two large sides cannot overflow int before the limit is
    // tested.
    if (width <= 0 || height <= 0 || qint64(width) * height > maxImagePixels)
        throw Exception(QStringLiteral("Page %1 (%2 x %3 pixels) cannot be made into an image")
                            .arg(PagesReceived())
                            .arg(width)
                            .arg(height));

    // A null image means the pixel buffer could not be allocated.
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        throw Exception(QStringLiteral("Not enough memory for the image of page %1").arg(PagesReceived()));
    image.fill(Qt::white);
    // At 300 pixels per inch this is 300 / 0.0254 = 11811.02, stored as 11811.
    const int dotsPerMetre = static_cast<int>(std::lround(FPixelsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    {
        // The painter is scoped so it ends before the image is saved.
        QPainter painter(&image);
        DrawPage(painter, page, FPixelsPerInch);
    }

    const QFileInfo targetInfo(target);
    // The hidden temporary name sits in the target's own directory, so the rename in endJob stays
    // within one file system.
    QTemporaryFile file(targetInfo.dir().filePath(QStringLiteral(".%1-XXXXXX").arg(targetInfo.fileName())));
    // Without this the file would be deleted when this function returns, before endJob can rename
    // it.
    file.setAutoRemove(false);
    if (!file.open())
        throw Exception(QStringLiteral("Cannot write the page image %1: %2").arg(target, file.errorString()));
    // The page is recorded before writing, so a failed save still leaves its file for cancelJob to
    // delete.
    FJob->pages.append({file.fileName(), target});
    // Temporary files are private to their owner; a page image is an ordinary document.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    // Flushing surfaces buffered write errors here rather than losing them at close.
    if (!image.save(&file, "PNG") || !file.flush())
        throw Exception(QStringLiteral("Cannot write the page image %1: %2").arg(target, file.errorString()));
    file.close();
}

void TppImageDevice::endJob()
{
    QStringList written;
    for (const Job::WrittenPage &page : std::as_const(FJob->pages)) {
        // rename() replaces an existing file in one step; QFile::rename would refuse to.
        if (std::rename(QFile::encodeName(page.temporaryPath).constData(),
                        QFile::encodeName(page.targetPath).constData())
            != 0)
            throw Exception(QStringLiteral("Cannot write the page image %1").arg(page.targetPath));
        written.append(page.targetPath);
    }
    FJob->pages.clear();
    FJob.reset();
    // Holds the final names in the order the pages arrived.
    FFileNames = written;
}

void TppImageDevice::cancelJob()
{
    // With no open job there is nothing to delete, so repeated calls do nothing.
    if (!FJob)
        return;
    FJob->removeTemporaryFiles();
    FJob.reset();
}
