// installer/Uninstaller.cpp
#include "installer/Uninstaller.h"

#include "installer/DesktopEntries.h"
#include "installer/PathChecks.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace {

// Larger than any file the setup installs: a record is read whole.
constexpr qint64 largestRecordBytes = 64 << 20;

// Lowercase hex SHA-256 of the contents, as compared with entry.sha256; a file that cannot be
// opened gives an empty result.
QByteArray fileSha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

// The link's own target text, not resolved; any error, such as the path not being a link, gives an
// empty string.
QString linkText(const QString &path)
{
    std::error_code error;
    const auto text = std::filesystem::read_symlink(QFile::encodeName(path).toStdString(), error);
    return error ? QString() : QFile::decodeName(QByteArray::fromStdString(text.string()));
}

} // namespace

Uninstaller::Uninstaller(const QString &manifestPath)
    : FManifestPath(QFileInfo(manifestPath).absoluteFilePath())
{
    QFile file(FManifestPath);
    // A record over largestRecordBytes (64 MiB) is refused before it is read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestRecordBytes) {
        FProblem = QStringLiteral("The installation record %1 cannot be read.").arg(FManifestPath);
        return;
    }
    QString error;
    FManifest = InstallManifest::parse(file.readAll(), &error);
    if (!error.isEmpty()) {
        FProblem = QStringLiteral("The installation record %1 is damaged: %2.").arg(FManifestPath, error);
        return;
    }
    // A record speaks only for the prefix it lies in, at the place the setup writes it.
    const QString expected = QDir(FManifest.prefix).filePath(VandrelInstalledFiles::manifest());
    // canonicalFilePath resolves links and is empty for a missing path, so a record whose expected
    // place is missing never matches the record that was opened.
    if (QFileInfo(expected).canonicalFilePath() != QFileInfo(FManifestPath).canonicalFilePath()) {
        FProblem = QStringLiteral("The installation record %1 names the folder %2, which it does not lie in; "
                                  "nothing is removed.")
                       .arg(FManifestPath, FManifest.prefix);
        return;
    }
    // The menu folder is a folder of program-menu entries, never a folder of the user's own.
    if (QFileInfo(FManifest.menuFolder).dir().dirName() != QLatin1String("applications")) {
        FProblem
            = QStringLiteral("The installation record names %1 as its menu folder, which is no folder of "
                             "program-menu entries; nothing is removed.")
                  .arg(FManifest.menuFolder);
        return;
    }
    // Every entry is checked here, before run() can remove anything; the first failing one makes
    // the whole record unusable.
    for (const ManifestEntry &entry : std::as_const(FManifest.entries)) {
        if (const QString problem = entryProblem(entry); !problem.isEmpty()) {
            FProblem = problem + QStringLiteral(" Nothing is removed.");
            return;
        }
    }
}

QString Uninstaller::entryProblem(const ManifestEntry &entry) const
{
    const QString path = FManifest.absolutePath(entry);
    // Menu entries must resolve within the menu folder, all others within the prefix.
    const QString &place = entry.inMenu ? FManifest.menuFolder : FManifest.prefix;
    if (!setupResolvesWithin(path, place))
        return QStringLiteral("The installation record names %1, which lies outside %2.").arg(path, place);
    return {};
}

bool Uninstaller::run()
{
    if (!FProblem.isEmpty())
        return false;
    // Files and links first, last made first; then the record; then the folders, once empty.
    const auto &entries = FManifest.entries;
    // Files and links only in this pass, so each folder's contents are gone before the folder pass
    // tries it.
    for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
        if (entry->kind != ManifestEntry::Folder)
            removeEntry(*entry);
    }
    // The record goes between the passes, so the folder holding it can be emptied in the folder
    // pass; a record that stays is reported kept and makes run() false.
    if (QFile::remove(FManifestPath))
        FRemoved.append(FManifestPath);
    else
        FKept.append(QStringLiteral("%1: it cannot be removed").arg(FManifestPath));
    // With the record's later entries taken first, a folder listed after its parent is tried
    // before that parent.
    for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
        if (entry->kind == ManifestEntry::Folder)
            removeEntry(*entry);
    }
    return FKept.isEmpty();
}

void Uninstaller::removeEntry(const ManifestEntry &entry)
{
    const QString path = FManifest.absolutePath(entry);
    const QFileInfo info(path);
    // exists() follows links, so a dangling link would count as gone; isSymLink keeps it to be
    // examined.
    if (!info.exists() && !info.isSymLink())
        return; // gone already
    // Checked again just before: a folder may have been replaced by a link since the record was read.
    if (!entryProblem(entry).isEmpty()) {
        FKept.append(QStringLiteral("%1: it lies outside the installation now").arg(path));
        return;
    }
    QString why;
    switch (entry.kind) {
    case ManifestEntry::Folder:
        // Any rmdir failure, which includes a folder that is not empty, keeps the folder with this
        // reason.
        if (!info.isDir() || info.isSymLink())
            why = QStringLiteral("it is no longer the folder the setup made");
        else if (!QDir().rmdir(path))
            why = QStringLiteral("it holds files the setup did not install");
        break;
    case ManifestEntry::Link:
        // Compared by stored target text, so a link now pointing to another path is kept even if
        // that path holds the same file.
        if (!info.isSymLink() || linkText(path) != entry.linkText)
            why = QStringLiteral("it is no longer the link the setup made");
        else if (!QFile::remove(path))
            why = QStringLiteral("it cannot be removed");
        break;
    case ManifestEntry::File:
        // The isSymLink test comes first: a link to an identical file would otherwise pass the
        // hash check and be removed as if it were the file.
        if (info.isSymLink() || !info.isFile() || fileSha256(path) != entry.sha256)
            why = QStringLiteral("it has changed since it was installed");
        else if (!QFile::remove(path))
            why = QStringLiteral("it cannot be removed");
        break;
    }
    if (why.isEmpty())
        FRemoved.append(path);
    else
        FKept.append(path + QStringLiteral(": ") + why);
}
