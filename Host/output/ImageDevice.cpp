// Host/output/ImageDevice.cpp
//
// The PNG device: each page is painted on a white image at the device's resolution and saved to a
// temporary file beside its target; the job's end renames them all into place.
#include "Host/output/ImageDevice.h"

#include "Host/core/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cmath>
#include <cstdio>

namespace {

// Keeps one page image within what a PNG viewer (and this process) can reasonably hold.
constexpr qint64 maxImagePixels = 400'000'000;

int pixelsFor(int lengthMMThou, int pixelsPerInch)
{
    return static_cast<int>(std::ceil(lengthMMThou / 25400.0 * pixelsPerInch));
}

} // namespace

struct TppImageDevice::Job
{
    struct WrittenPage
    {
        QString temporaryPath;
        QString targetPath;
    };
    QList<WrittenPage> pages;
    QHash<int, int> printingsOfPage; // report page number → how often the job has printed it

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

namespace {

QString baseName(const QString &fileName)
{
    QString base = fileName;
    if (base.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        base.chop(4);
    return base;
}

} // namespace

QString TppImageDevice::PageFileName(const QString &fileName, int pageNumber, int copy)
{
    if (copy > 1)
        return QStringLiteral("%1-%2-copy%3.png").arg(baseName(fileName)).arg(pageNumber).arg(copy);
    return QStringLiteral("%1-%2.png").arg(baseName(fileName)).arg(pageNumber);
}

void TppImageDevice::startJob(const QString &)
{
    if (FFileName.isEmpty())
        throw Exception(QStringLiteral("No file name was given for the page images"));
    if (FPixelsPerInch <= 0)
        throw Exception(
            QStringLiteral("Page images need a resolution above zero, not %1").arg(FPixelsPerInch));
    FJob = std::make_unique<Job>();
}

QString TppImageDevice::targetOf(const TppPage &page)
{
    if (!FNameByPageNumber)
        return PageFileName(FFileName, PagesReceived());
    const int copy = ++FJob->printingsOfPage[page.AbsolutePageNo()];
    return PageFileName(FFileName, page.AbsolutePageNo(), copy);
}

void TppImageDevice::receivePage(const TppPage &page)
{
    const QString target = targetOf(page);
    const int width = pixelsFor(page.PageWidth(), FPixelsPerInch);
    const int height = pixelsFor(page.PageHeight(), FPixelsPerInch);
    if (width <= 0 || height <= 0 || qint64(width) * height > maxImagePixels)
        throw Exception(QStringLiteral("Page %1 (%2 x %3 pixels) cannot be made into an image")
                            .arg(PagesReceived())
                            .arg(width)
                            .arg(height));

    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        throw Exception(QStringLiteral("Not enough memory for the image of page %1").arg(PagesReceived()));
    image.fill(Qt::white);
    const int dotsPerMetre = static_cast<int>(std::lround(FPixelsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    {
        QPainter painter(&image);
        DrawPage(painter, page, FPixelsPerInch);
    }

    const QFileInfo targetInfo(target);
    QTemporaryFile file(targetInfo.dir().filePath(QStringLiteral(".%1-XXXXXX").arg(targetInfo.fileName())));
    file.setAutoRemove(false);
    if (!file.open())
        throw Exception(QStringLiteral("Cannot write the page image %1: %2").arg(target, file.errorString()));
    FJob->pages.append({file.fileName(), target});
    // Temporary files are private to their owner; a page image is an ordinary document.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    if (!image.save(&file, "PNG"))
        throw Exception(QStringLiteral("Cannot write the page image %1: %2").arg(target, file.errorString()));
    ppWriteOutToDisk(file, QStringLiteral("the page image %1").arg(target));
    file.close();
}

namespace {

bool replaceFile(const QString &from, const QString &to)
{
    // rename() replaces an existing file in one step; QFile::rename would refuse to.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A hidden name beside path, free at the moment it is made.
QString hiddenNameBeside(const QString &path, const char *kind)
{
    const QFileInfo info(path);
    QTemporaryFile reserved(
        info.dir().filePath(QStringLiteral(".%1-%2-XXXXXX").arg(info.fileName(), QLatin1String(kind))));
    reserved.setAutoRemove(false);
    if (!reserved.open())
        return QString();
    return reserved.fileName();
}

} // namespace

void TppImageDevice::endJob()
{
    // All pages take their places or none does: each earlier page is set aside first, and put back
    // when a later one cannot be placed.
    struct Placed
    {
        QString target;
        QString setAside; // empty when no earlier file was there
    };
    QList<Placed> placed;
    const auto putBack = [&] {
        for (auto it = placed.crbegin(); it != placed.crend(); ++it) {
            if (it->setAside.isEmpty())
                QFile::remove(it->target);
            else
                replaceFile(it->setAside, it->target);
        }
    };
    for (const Job::WrittenPage &page : std::as_const(FJob->pages)) {
        Placed step {page.targetPath, QString()};
        if (QFileInfo::exists(page.targetPath)) {
            step.setAside = hiddenNameBeside(page.targetPath, "earlier");
            if (step.setAside.isEmpty() || !replaceFile(page.targetPath, step.setAside)) {
                QFile::remove(step.setAside);
                putBack();
                throw Exception(QStringLiteral("Cannot replace the page image %1").arg(page.targetPath));
            }
        }
        placed.append(step);
        if (!replaceFile(page.temporaryPath, page.targetPath)) {
            putBack();
            throw Exception(QStringLiteral("Cannot write the page image %1").arg(page.targetPath));
        }
    }
    QStringList written;
    for (const Placed &step : std::as_const(placed)) {
        if (!step.setAside.isEmpty())
            QFile::remove(step.setAside);
        written.append(step.target);
    }
    removePagesOfEarlierJobs(written);
    FJob->pages.clear();
    FJob.reset();
    FFileNames = written;
}

void TppImageDevice::removePagesOfEarlierJobs(const QStringList &written) const
{
    // Pages of an earlier job under the same name would read as part of this one.
    const QFileInfo base(baseName(FFileName));
    const QRegularExpression pageFile(
        QStringLiteral("^%1-\\d+(-copy\\d+)?\\.png$").arg(QRegularExpression::escape(base.fileName())));
    QStringList kept;
    for (const QString &path : written)
        kept.append(QFileInfo(path).absoluteFilePath());
    const QDir folder = base.absoluteDir();
    for (const QString &name : folder.entryList(QDir::Files)) {
        const QString path = folder.absoluteFilePath(name);
        if (pageFile.match(name).hasMatch() && !kept.contains(path))
            QFile::remove(path);
    }
}

void TppImageDevice::cancelJob()
{
    if (!FJob)
        return;
    FJob->removeTemporaryFiles();
    FJob.reset();
}
