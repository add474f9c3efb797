// Host/output/ImageDevice.cpp
//
// The PNG device: each page is painted on a white image at the device's resolution and saved to a
// temporary file beside its target; the job's end renames them all into place.
//
// What a job wrote is listed in a hidden manifest beside its pages (".report.png.pages"), and only the
// files listed there are ever removed: a folder may hold the user's own "report-3.png". Temporary and
// set-aside files carry the writing process's id in their names, so a later job can tell those a killed
// job left behind from those a running one is still writing.
#include "Host/output/ImageDevice.h"

#include "Host/core/Exception.h"
#include "Host/core/FileOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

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

// A manifest is a line a page; a job has at most 100,000 pages, so anything larger is not ours.
constexpr qint64 maxManifestBytes = 8 * 1024 * 1024;
const QByteArray manifestHeading = QByteArrayLiteral("# Page images of the last print to this name\n");

QString manifestPath(const QString &fileName)
{
    const QFileInfo base(baseName(fileName));
    return base.dir().filePath(QStringLiteral(".%1.png.pages").arg(base.fileName()));
}

// The names a page file of fileName may have: "report-3.png", "report-3-copy2.png".
QRegularExpression pageFilePattern(const QString &fileName)
{
    return QRegularExpression(QStringLiteral("^%1-\\d+(-copy\\d+)?\\.png$")
                                  .arg(QRegularExpression::escape(QFileInfo(baseName(fileName)).fileName())));
}

// The names of the hidden files a job works with beside a page: ".report-3.png-p1234-AbC123" while the
// page is written, ".report-3.png-earlier-p1234-AbC123" for the file it replaces while pages are placed.
QString workFileTemplate(const QString &target, const char *kind)
{
    const QFileInfo info(target);
    return info.dir().filePath(
        QStringLiteral(".%1-%2p%3-XXXXXX").arg(info.fileName(), QLatin1String(kind)).arg(::getpid()));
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
    clearWorkFilesOfKilledJobs();
}

void TppImageDevice::clearWorkFilesOfKilledJobs() const
{
    const QFileInfo base(baseName(FFileName));
    const QRegularExpression workFile(
        QStringLiteral("^\\.(%1-\\d+(?:-copy\\d+)?\\.png)-(earlier-)?p(\\d+)-[A-Za-z0-9]{6,}$")
            .arg(QRegularExpression::escape(base.fileName())));
    const QDir folder = base.absoluteDir();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = workFile.match(name);
        if (!match.hasMatch() || !ppProcessIsGone(match.captured(3).toLongLong()))
            continue;
        const QString path = folder.absoluteFilePath(name);
        if (!ppIsOwnEntry(path))
            continue;
        // A page set aside when its job was killed goes back where it was, unless a page took its place.
        const QString target = folder.absoluteFilePath(match.captured(1));
        if (!match.captured(2).isEmpty() && !QFileInfo::exists(target))
            QFile::rename(path, target);
        else
            QFile::remove(path);
    }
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

    QTemporaryFile file(workFileTemplate(target, ""));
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

// A hidden name beside path, free at the moment it is made.
QString hiddenNameBeside(const QString &path, const char *kind)
{
    QTemporaryFile reserved(workFileTemplate(path, kind));
    reserved.setAutoRemove(false);
    if (!reserved.open())
        return QString();
    return reserved.fileName();
}

} // namespace

void TppImageDevice::endJob()
{
    // All pages take their places or none does.
    QList<TppFileMove> moves;
    QStringList written;
    for (const Job::WrittenPage &page : std::as_const(FJob->pages)) {
        moves.append({page.temporaryPath, page.targetPath});
        written.append(page.targetPath);
    }
    ppPlaceFilesTogether(
        moves, [](const QString &target) { return hiddenNameBeside(target, "earlier-"); },
        QStringLiteral("the page image"));
    removePagesOfEarlierJobs(written);
    FJob->pages.clear();
    FJob.reset();
    FFileNames = written;
}

void TppImageDevice::removePagesOfEarlierJobs(const QStringList &written) const
{
    // Pages of an earlier job under the same name would read as part of this one; only those the
    // manifest lists were written by a job, and only those go.
    const QFileInfo base(baseName(FFileName));
    const QDir folder = base.absoluteDir();
    const QRegularExpression pageFile = pageFilePattern(FFileName);
    QStringList kept;
    for (const QString &path : written)
        kept.append(QFileInfo(path).fileName());
    for (const QString &name : earlierJobPages()) {
        const QString path = folder.absoluteFilePath(name);
        if (pageFile.match(name).hasMatch() && !kept.contains(name) && ppIsOwnEntry(path))
            QFile::remove(path);
    }

    QByteArray manifest = manifestHeading;
    for (const QString &name : std::as_const(kept))
        manifest += QFile::encodeName(name) + '\n';
    // The pages are in place whatever happens here; without a manifest the next job removes nothing.
    QString ignored;
    ppSaveFileWhole(manifestPath(FFileName), manifest, ignored);
}

QStringList TppImageDevice::earlierJobPages() const
{
    QFile file(manifestPath(FFileName));
    if (!ppIsOwnEntry(file.fileName()) || file.size() > maxManifestBytes || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray content = file.read(maxManifestBytes);
    if (!content.startsWith(manifestHeading))
        return {};
    QStringList names;
    for (const QByteArray &line : content.mid(manifestHeading.size()).split('\n')) {
        if (!line.isEmpty())
            names.append(QFile::decodeName(line));
    }
    return names;
}

void TppImageDevice::cancelJob()
{
    if (!FJob)
        return;
    FJob->removeTemporaryFiles();
    FJob.reset();
}
