// tools/BurstDevice.cpp
//
// One print, many files. The documents are written in turn into a hidden work folder inside the target
// folder (".vandrel-burst-p1234-AbC123", named with the writing process's id so that a later job can
// tell a killed job's folder from a running one's), then renamed into place together.
#include "tools/BurstDevice.h"

#include "Host/core/Exception.h"
#include "Host/core/FileOutput.h"
#include "tools/BurstFileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

const QString workFolderPrefix = QStringLiteral(".vandrel-burst-p");

} // namespace

BurstDevice::BurstDevice(const QString &folder, const QString &suffix, DocumentDeviceFactory makeDevice)
    : FFolder(folder), FSuffix(suffix), FMakeDevice(std::move(makeDevice))
{
}

BurstDevice::~BurstDevice()
{
    CancelUnfinishedJob();
}

void BurstDevice::startJob(const QString &)
{
    const QFileInfo folder(FFolder);
    if (!folder.isDir())
        throw Exception(QStringLiteral("Cannot write into %1: there is no such folder").arg(FFolder));
    clearWorkFoldersOfKilledJobs();
    FWorkFolder = std::make_unique<QTemporaryDir>(
        QDir(FFolder).filePath(QStringLiteral("%1%2-XXXXXX").arg(workFolderPrefix).arg(::getpid())));
    if (!FWorkFolder->isValid())
        throw Exception(QStringLiteral("Cannot write into %1: %2").arg(FFolder, FWorkFolder->errorString()));
    FDocumentNo = 0;
    FDocuments.clear();
    FFileNames.clear();
    FPagesWritten = 0;
}

void BurstDevice::clearWorkFoldersOfKilledJobs() const
{
    static const QRegularExpression workFolder(
        QStringLiteral("^%1(\\d+)-[A-Za-z0-9]{6,}$").arg(QRegularExpression::escape(workFolderPrefix)));
    const QDir folder(FFolder);
    for (const QString &name : folder.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = workFolder.match(name);
        const QString path = folder.absoluteFilePath(name);
        if (match.hasMatch() && ppProcessIsGone(match.captured(1).toLongLong()) && ppIsOwnEntry(path, true))
            QDir(path).removeRecursively();
    }
}

void BurstDevice::receivePage(const TppPage &page)
{
    if (!FDocumentDevice || page.DocumentNo() != FDocumentNo) {
        finishDocument();
        FDocumentNo = page.DocumentNo();
        const QString workPath
            = FWorkFolder->filePath(QStringLiteral("document-%1.%2").arg(FDocuments.size() + 1).arg(FSuffix));
        FDocumentDevice = FMakeDevice(workPath);
        FDocumentDevice->SetDocumentInfo(DocumentInfo());
        FDocumentDevice->StartJob(DocumentName());
        FDocuments.append({workPath, QString()});
    }
    if (FDocuments.back().name.isEmpty())
        FDocuments.back().name = page.DocumentName();
    FDocumentDevice->ReceivePage(page);
    ++FDocuments.back().pages;
}

void BurstDevice::finishDocument()
{
    if (!FDocumentDevice)
        return;
    // A document no record named holds no value of the group (a run without records): it is no file.
    if (FDocuments.back().name.isEmpty()) {
        FDocumentDevice->Cancel();
        FDocuments.removeLast();
    } else {
        FDocumentDevice->EndJob();
    }
    FDocumentDevice.reset();
}

void BurstDevice::endJob()
{
    finishDocument();
    BurstFileNameClaims claims;
    QList<TppFileMove> moves;
    QStringList targets;
    int pages = 0;
    for (const Document &document : std::as_const(FDocuments)) {
        const QString target = QDir(FFolder).filePath(claims.Claim(document.name, FSuffix));
        moves.append({document.workPath, target});
        targets.append(target);
        pages += document.pages;
    }
    int setAsideCount = 0;
    ppPlaceFilesTogether(
        moves,
        [&](const QString &) {
            return FWorkFolder->filePath(QStringLiteral("earlier-%1").arg(++setAsideCount));
        },
        QStringLiteral("the file"));
    FWorkFolder.reset(); // removes the folder
    FDocuments.clear();
    FFileNames = targets;
    FPagesWritten = pages;
}

void BurstDevice::cancelJob()
{
    if (FDocumentDevice)
        FDocumentDevice->Cancel();
    FDocumentDevice.reset();
    FDocuments.clear();
    FWorkFolder.reset(); // removes the folder and whatever it holds
}
