// installer/InstallPlan.cpp
#include "installer/InstallPlan.h"

#include "installer/DesktopEntries.h"
#include "installer/PathChecks.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <filesystem>

namespace {

QString linkText(const QString &path)
{
    std::error_code error;
    const std::filesystem::path text
        = std::filesystem::read_symlink(QFile::encodeName(path).toStdString(), error);
    // An empty text on error is treated by addPayloadGroup as a link leading out of its group.
    return error ? QString() : QFile::decodeName(QByteArray::fromStdString(text.string()));
}

} // namespace

InstallPlan InstallPlan::make(const SetupPayload &payload, const QString &prefix, const QString &menuFolder)
{
    InstallPlan plan;
    plan.FPayload = payload;
    plan.FPrefix = QDir::cleanPath(prefix);
    // An empty menu folder stays empty: the plan is then made without any menu items.
    plan.FMenuFolder = menuFolder.isEmpty() ? QString() : QDir::cleanPath(menuFolder);
    for (int group = 0; group < payload.groups.size(); ++group)
        plan.addPayloadGroup(group);

    if (plan.FMenuFolder.isEmpty())
        return plan; // the menu folder is not chosen yet
    // The samples program is looked for in the payload's Samples component at the same relative
    // path it is installed to.
    const bool withSamples = QFileInfo::exists(
        QDir(payload.folder).filePath(QStringLiteral("Samples/") + VandrelInstalledFiles::samplesProgram()));
    // Only the menu folder itself is planned; its missing parents are made by CopyJob and left
    // unrecorded.
    plan.addFolders(plan.FMenuFolder, plan.FMenuFolder);
    for (const DesktopEntry &entry : vandrelMenuEntries(plan.FPrefix, withSamples)) {
        const QByteArray text = desktopFileText(entry);
        // Group -1 and the menu folder as root mark these items as menu entries; their size counts
        // towards totalBytes.
        plan.FItems.append({InstallItem::Written,
                            -1,
                            plan.FMenuFolder,
                            QDir(plan.FMenuFolder).filePath(entry.fileName),
                            {},
                            text,
                            text.size()});
    }
    return plan;
}

void InstallPlan::addFolders(const QString &root, const QString &folder)
{
    // Parents first; a folder already planned is not planned again.
    if (!setupPathWithin(folder, root))
        return;
    // Also ends the climb: once a folder is planned, its parents are already planned.
    if (FFolders.contains(folder))
        return;
    // The climb stops at root, so no folder above the prefix or menu folder is ever planned.
    if (folder != root)
        addFolders(root, QFileInfo(folder).absolutePath());
    FFolders.insert(folder);
    FItems.append({InstallItem::Folder, -1, root, folder, {}, {}, 0});
}

void InstallPlan::addPayloadGroup(int group)
{
    const QDir staged(QDir(FPayload.folder).filePath(FPayload.groups[group].component));
    QStringList paths;
    QDirIterator walk(staged.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        paths.append(walk.next());
    // QDirIterator gives no fixed order; sorted paths also put a folder before what it holds.
    paths.sort(); // the same order on every run
    // The prefix is planned first, even for a group with nothing in it; a repeat is skipped.
    addFolders(FPrefix, FPrefix);
    for (const QString &path : std::as_const(paths)) {
        const QFileInfo info(path);
        const QString target = QDir(FPrefix).filePath(staged.relativeFilePath(path));
        if (info.isSymLink()) {
            // A link is made as the payload has it, and only one that stays inside its group: the
            // installation must not point into whatever else lies on the machine.
            const QString text = linkText(path);
            // The text is resolved from the link's own folder: lib/libx.so.1 with text libx.so.1.3
            // resolves to lib/libx.so.1.3 inside the group.
            const QString resolved = QDir::cleanPath(info.absolutePath() + QLatin1Char('/') + text);
            if (text.isEmpty() || QDir::isAbsolutePath(text) || !setupPathWithin(resolved, staged.path())) {
                FProblem = QStringLiteral("The installation file %1 links outside the installation (to %2).")
                               .arg(path, text);
                // The link is skipped and the problem kept; a later problem replaces an earlier
                // one.
                continue;
            }
            addFolders(FPrefix, QFileInfo(target).absolutePath());
            FItems.append({InstallItem::Link, group, FPrefix, target, text, {}, 0});
        } else if (info.isDir()) {
            addFolders(FPrefix, target);
        } else if (info.isFile()) {
            addFolders(FPrefix, QFileInfo(target).absolutePath());
            // The size is the payload file's at planning time.
            FItems.append({InstallItem::File, group, FPrefix, target, path, {}, info.size()});
        } else {
            FProblem = QStringLiteral("The installation file %1 is neither a file, a folder nor a link.")
                           .arg(path);
        }
    }
}

qint64 InstallPlan::totalBytes() const
{
    qint64 total = 0;
    // Folders and links add zero, so the total is the bytes of copied and written files, which
    // bytesDone reaches when the payload is unchanged.
    for (const InstallItem &item : FItems)
        total += item.size;
    return total;
}

QStringList InstallPlan::obstacles(int limit) const
{
    return obstaclesIn(FPrefix, limit);
}

QStringList InstallPlan::menuObstacles(int limit) const
{
    return obstaclesIn(FMenuFolder, limit);
}

QStringList InstallPlan::obstaclesIn(const QString &root, int limit) const
{
    QStringList found;
    for (const InstallItem &item : FItems) {
        // Checked before each item, so no more than limit lines are returned.
        if (found.size() >= limit)
            break;
        if (item.root != root)
            continue;
        const QFileInfo info(item.target);
        // A dangling link counts as present even though exists() is false.
        const bool present = info.exists() || info.isSymLink();
        // Checked first, so a path redirected through a linked folder is reported instead of
        // anything else about it.
        if (!setupResolvesWithin(item.target, item.root)) {
            found.append(
                QStringLiteral("%1 leads outside %2 through a linked folder").arg(item.target, item.root));
        } else if (item.kind == InstallItem::Folder) {
            // A folder that is already there is no obstacle: CopyJob uses it and leaves it out of
            // the record.
            if (present && !info.isDir())
                found.append(QStringLiteral("%1 is a file where the setup needs a folder").arg(item.target));
        } else if (present) {
            found.append(QStringLiteral("%1 is there already").arg(item.target));
        }
    }
    return found;
}
