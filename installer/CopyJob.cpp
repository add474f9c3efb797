// installer/CopyJob.cpp
#include "installer/CopyJob.h"

#include "installer/DesktopEntries.h"
#include "installer/PathChecks.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>

namespace {

// Reads are at most 1 MiB and never more than the budget still left, so a step with a 300 KiB
// budget reads a single 300 KiB chunk.
constexpr qint64 chunkBytes = 1 << 20;

QString relativeTo(const QString &root, const QString &path)
{
    // The root itself is written as ".", the one form InstallManifest::parse accepts for it (and
    // only for a folder), and absolutePath maps it back to the bare place.
    return path == root ? QStringLiteral(".") : QDir(root).relativeFilePath(path);
}

} // namespace

CopyJob::CopyJob(InstallPlan plan) : FPlan(std::move(plan))
{
    // The manifest's two places are the plan's, already cleaned by InstallPlan::make, so the paths
    // of its entries join onto them exactly.
    FMade.prefix = FPlan.prefix();
    FMade.menuFolder = FPlan.menuFolder();
}

CopyJob::~CopyJob()
{
    // A job dropped while copying takes back what it made, as cancel does; a finished, failed or
    // cancelled job is left as it is.
    if (FState == Copying)
        cancel();
}

QString CopyJob::currentTarget() const
{
    const auto &items = FPlan.items();
    // FNext equals the item count once every item is made, so it is clamped to the last item: with
    // 5 items and FNext 5, item 4 is reported.
    return items.isEmpty() ? QString() : items.value(qMin(FNext, int(items.size()) - 1)).target;
}

int CopyJob::currentGroup() const
{
    const auto &items = FPlan.items();
    // An empty plan gives -1, the same value the menu entries carry.
    return items.isEmpty() ? -1 : items.value(qMin(FNext, int(items.size()) - 1)).group;
}

QString CopyJob::manifestPath() const
{
    // The record lies under the prefix in the same folder as the uninstaller.
    return QDir(FPlan.prefix()).filePath(VandrelInstalledFiles::manifest());
}

bool CopyJob::step(qint64 byteBudget)
{
    // Folders and links cost no budget, so one step can make many of them; a copied file costs
    // what it copies. With a 1 MiB budget, 20 folders and a 3 MiB file, three steps copy the file
    // and the step after writes the record.
    while (FState == Copying) {
        if (FNext == FPlan.items().size()) {
            // A failed write goes through fail(), which leaves Copying and rolls back, so the loop
            // ends either way.
            if (writeManifest())
                FState = Done;
            break;
        }
        // False means either the job failed or a file is left half copied for the next step; the
        // state tells the two apart.
        if (!makeItem(FPlan.items()[FNext], byteBudget))
            break;
        if (byteBudget <= 0)
            break;
    }
    return FState == Copying;
}

void CopyJob::cancel()
{
    // Only a job still copying is taken back; cancelling a finished one would otherwise remove a
    // complete installation.
    if (FState != Copying)
        return;
    FState = Cancelled;
    FError = QStringLiteral("The installation was cancelled.");
    rollBack();
}

// Makes the item (or goes on copying it); false when the job failed or the budget ran out mid-file.
bool CopyJob::makeItem(const InstallItem &item, qint64 &budget)
{
    // Nothing is made through a linked folder that leads out of the installation's places.
    if (!setupResolvesWithin(item.target, item.root)) {
        fail(QStringLiteral("%1 leads outside %2 through a linked folder.").arg(item.target, item.root));
        return false;
    }
    switch (item.kind) {
    case InstallItem::Folder: {
        const QFileInfo info(item.target);
        if (info.isDir()) {
            ++FNext; // there already: not ours to remove
            return true;
        }
        // The menu folder's own parents are the desktop's standard folders; they are made when missing
        // and left in place.
        if (item.target == item.root && item.root == FPlan.menuFolder())
            QDir().mkpath(info.absolutePath());
        // mkdir, not mkpath: the plan lists every parent as its own earlier item, so a missing
        // parent fails here instead of being made and left out of the record.
        if (!QDir().mkdir(item.target)) {
            fail(QStringLiteral("Could not make the folder %1.").arg(item.target));
            return false;
        }
        // Recorded only once made, so rollback never removes a folder that was there before.
        record(item, ManifestEntry::Folder);
        ++FNext;
        return true;
    }
    case InstallItem::Link: {
        std::error_code error;
        // The link keeps the payload's relative text, so it resolves the same way under the
        // prefix; create_symlink fails if the target exists, so nothing there is replaced.
        std::filesystem::create_symlink(QFile::encodeName(item.source).toStdString(),
                                        QFile::encodeName(item.target).toStdString(), error);
        if (error) {
            fail(QStringLiteral("Could not make the link %1: %2.")
                     .arg(item.target, QString::fromStdString(error.message())));
            return false;
        }
        record(item, ManifestEntry::Link, {}, item.source);
        ++FNext;
        return true;
    }
    case InstallItem::Written: {
        QFile file(item.target);
        // NewOnly: a file that appeared meanwhile is someone else's, and stays as it is.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            fail(QStringLiteral("Could not write %1: %2.").arg(item.target, file.errorString()));
            return false;
        }
        // Recorded before the write, so a write that fails still has its half-written file taken
        // back.
        record(item, ManifestEntry::File,
               QCryptographicHash::hash(item.bytes, QCryptographicHash::Sha256).toHex());
        if (file.write(item.bytes) != item.bytes.size() || !file.flush()) {
            fail(QStringLiteral("Could not write %1: %2.").arg(item.target, file.errorString()));
            return false;
        }
        // The whole item counts at once, which can drive the budget below zero and end the step.
        FBytesDone += item.size;
        budget -= item.size;
        ++FNext;
        return true;
    }
    case InstallItem::File:
        return copySome(item, budget);
    }
    return false;
}

bool CopyJob::copySome(const InstallItem &item, qint64 &budget)
{
    // A null FSource means this item is just starting; otherwise an earlier step left it mid-copy
    // and reading resumes where it stopped.
    if (!FSource) {
        FSource = std::make_unique<QFile>(item.source);
        if (!FSource->open(QIODevice::ReadOnly)) {
            fail(QStringLiteral("Could not read the installation file %1: %2.")
                     .arg(item.source, FSource->errorString()));
            return false;
        }
        FTarget = std::make_unique<QFile>(item.target);
        if (!FTarget->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            fail(QStringLiteral("Could not write %1: %2.").arg(item.target, FTarget->errorString()));
            return false;
        }
        record(item, ManifestEntry::File); // made: taken back on failure even half written
        // The hash is shared by all files: it is reset for each new file and fed chunk by chunk
        // across steps.
        FHash.reset();
    }
    while (budget > 0 && !FSource->atEnd()) {
        const QByteArray chunk = FSource->read(qMin(chunkBytes, budget));
        // An empty chunk while the source is not at its end is a read error, not the end of the
        // file.
        if (chunk.isEmpty() && !FSource->atEnd()) {
            fail(QStringLiteral("Could not read the installation file %1: %2.")
                     .arg(item.source, FSource->errorString()));
            return false;
        }
        if (FTarget->write(chunk) != chunk.size()) {
            fail(QStringLiteral("Could not write %1: %2.").arg(item.target, FTarget->errorString()));
            return false;
        }
        FHash.addData(chunk);
        FBytesDone += chunk.size();
        budget -= chunk.size();
    }
    if (!FSource->atEnd())
        return false; // the budget ran out: the next step goes on
    if (!FTarget->flush()) {
        fail(QStringLiteral("Could not write %1: %2.").arg(item.target, FTarget->errorString()));
        return false;
    }
    // The copy takes the payload file's permission bits, so a program stays executable.
    FTarget->setPermissions(FSource->permissions());
    FTarget->close();
    // Nothing is recorded between steps of one file, so the entry made when it was opened is still
    // the last one; its checksum is filled in now that the whole file is hashed.
    FMade.entries.last().sha256 = FHash.result().toHex();
    FSource.reset();
    FTarget.reset();
    ++FNext;
    return true;
}

bool CopyJob::writeManifest()
{
    QFile file(manifestPath());
    // NewOnly: an existing record is not replaced; the job fails and takes everything back
    // instead.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        fail(QStringLiteral("Could not write the installation record %1: %2.")
                 .arg(file.fileName(), file.errorString()));
        return false;
    }
    // Set as soon as the file exists, so rollback also removes a record left empty or half
    // written.
    FManifestWritten = true;
    const QByteArray text = FMade.text();
    if (file.write(text) != text.size() || !file.flush()) {
        fail(QStringLiteral("Could not write the installation record %1: %2.")
                 .arg(file.fileName(), file.errorString()));
        return false;
    }
    return true;
}

void CopyJob::record(const InstallItem &item, ManifestEntry::Kind kind, const QByteArray &sha256,
                     const QString &linkText)
{
    // Example: a target /opt/vandrel/lib/x with root /opt/vandrel is recorded as place "prefix"
    // and path "lib/x".
    const bool inMenu = item.root == FPlan.menuFolder();
    FMade.entries.append({kind, inMenu, relativeTo(item.root, item.target), sha256, linkText});
}

void CopyJob::fail(const QString &why)
{
    FState = Failed;
    FError = why;
    rollBack();
}

void CopyJob::rollBack()
{
    FSource.reset();
    FTarget.reset();
    if (FManifestWritten)
        QFile::remove(manifestPath());
    // Only what this job made, last made first: a folder goes once it is empty again.
    for (auto entry = FMade.entries.crbegin(); entry != FMade.entries.crend(); ++entry) {
        // Walking backwards removes a folder's files and links before the folder; rmdir removes
        // only an empty folder, so one holding something else stays.
        const QString path = FMade.absolutePath(*entry);
        const bool removed = entry->kind == ManifestEntry::Folder ? QDir().rmdir(path) : QFile::remove(path);
        // A removal that fails on something no longer there counts as done; a dangling link fails
        // exists() yet is still there, hence isSymLink.
        if (!removed && (QFileInfo::exists(path) || QFileInfo(path).isSymLink()))
            FLeftBehind.append(path);
    }
    // Cleared afterwards so the list no longer names paths that were removed.
    FMade.entries.clear();
}
