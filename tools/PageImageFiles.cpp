// tools/PageImageFiles.cpp
//
// Page images named by report page number. The image device draws them under names of its own in a
// hidden folder; the job's end renames them into place (one folder, one file system, so each rename is
// one step) and puts every earlier file back when one of them cannot be placed.
#include "tools/PageImageFiles.h"

#include "Host/core/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <cstdio>

namespace {

bool replaceFile(const QString &from, const QString &to)
{
    // rename() replaces an existing file in one step; QFile::rename would refuse to.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString baseName(const QString &fileName)
{
    QString base = fileName;
    // The suffix check ignores case: out.png and out.PNG both give out, and a name without .png is
    // kept whole.
    if (base.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        base.chop(4);
    return base;
}

} // namespace

TppPageImageFiles::TppPageImageFiles(const QString &fileName, TComponent *owner)
    : TppDevice(owner), FFileName(fileName)
{
}

TppPageImageFiles::~TppPageImageFiles()
{
    CancelUnfinishedJob();
}

QString TppPageImageFiles::PageFileName(const QString &fileName, int pageNo, int copy)
{
    // For example, ("out.png", 2) gives out-2.png, and its second copy gives out-2-copy2.png.
    if (copy > 1)
        return QStringLiteral("%1-%2-copy%3.png").arg(baseName(fileName)).arg(pageNo).arg(copy);
    return QStringLiteral("%1-%2.png").arg(baseName(fileName)).arg(pageNo);
}

void TppPageImageFiles::startJob(const QString &documentName)
{
    const QFileInfo target(FFileName);
    // The hidden folder, for example .out.png-XXXXXX, is made beside the target so that each later
    // rename stays within one file system.
    FFolder = std::make_unique<QTemporaryDir>(
        target.dir().filePath(QStringLiteral(".%1-XXXXXX").arg(target.fileName())));
    if (!FFolder->isValid())
        throw Exception(
            QStringLiteral("Cannot write the page images %1: %2").arg(FFileName, FFolder->errorString()));
    FImages = std::make_unique<TppImageDevice>();
    FImages->SetFileName(FFolder->filePath(QStringLiteral("page.png")));
    FImages->SetPixelsPerInch(FPixelsPerInch);
    FTargets.clear();
    FImages->StartJob(documentName);
}

void TppPageImageFiles::receivePage(const TppPage &page)
{
    const int pageNo = page.AbsolutePageNo();
    // The first copy number not yet taken is used: page 2 received three times goes to out-2.png,
    // out-2-copy2.png and out-2-copy3.png.
    int copy = 1;
    while (FTargets.contains(PageFileName(FFileName, pageNo, copy)))
        ++copy;
    FTargets.append(PageFileName(FFileName, pageNo, copy));
    FImages->ReceivePage(page);
}

void TppPageImageFiles::endJob()
{
    // The order matters: every file is placed first, the list is recorded only after every
    // placement has succeeded, and only then are files of earlier jobs removed.
    FImages->EndJob();
    const QStringList drawn = FImages->FileNames();
    Q_ASSERT(drawn.size() == FTargets.size());
    placeFiles(drawn);
    FFileNames = FTargets;
    removeFilesOfEarlierJobs();
    FImages.reset();
    FFolder.reset();
}

void TppPageImageFiles::placeFiles(const QStringList &drawn)
{
    struct Placed
    {
        QString target;
        QString setAside; // empty when no earlier file was there
    };
    // Each step records what it changed, so putBack can undo the steps in reverse order.
    QList<Placed> placed;
    const auto putBack = [&] {
        for (auto it = placed.crbegin(); it != placed.crend(); ++it) {
            if (it->setAside.isEmpty())
                QFile::remove(it->target);
            else
                replaceFile(it->setAside, it->target);
        }
    };
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        Placed step {FTargets.at(i), QString()};
        if (QFileInfo::exists(step.target)) {
            // An existing target is moved into the hidden folder, not deleted, so it can be
            // restored if a later page cannot be placed.
            step.setAside = FFolder->filePath(QStringLiteral("earlier-%1").arg(i));
            if (!replaceFile(step.target, step.setAside)) {
                putBack();
                throw Exception(QStringLiteral("Cannot replace the page image %1").arg(step.target));
            }
        }
        placed.append(step);
        if (!replaceFile(drawn.at(i), step.target)) {
            putBack();
            throw Exception(QStringLiteral("Cannot write the page image %1").arg(step.target));
        }
    }
}

void TppPageImageFiles::removeFilesOfEarlierJobs()
{
    // Names such as out-7.png and out-7-copy2.png in the target's folder count as page files; any
    // of them this job did not write is removed.
    const QFileInfo target(baseName(FFileName));
    const QRegularExpression pageFile(
        QStringLiteral("^%1-\\d+(-copy\\d+)?\\.png$").arg(QRegularExpression::escape(target.fileName())));
    QStringList written;
    for (const QString &path : std::as_const(FTargets))
        written.append(QFileInfo(path).absoluteFilePath());
    const QDir folder = target.absoluteDir();
    for (const QString &name : folder.entryList(QDir::Files)) {
        const QString path = folder.absoluteFilePath(name);
        if (pageFile.match(name).hasMatch() && !written.contains(path))
            QFile::remove(path);
    }
}

void TppPageImageFiles::cancelJob()
{
    if (FImages)
        FImages->Cancel();
    // Resetting the temporary folder removes whatever images it still holds.
    FImages.reset();
    FFolder.reset();
}
