// installer/InstallManifest.cpp
#include "installer/InstallManifest.h"

#include <QDir>
#include <QStringList>

namespace {

// parse compares the first line with this exactly, number included.
constexpr char header[] = "vandrel-install-manifest 1";

const char *kindName(ManifestEntry::Kind kind)
{
    switch (kind) {
    case ManifestEntry::Folder:
        return "folder";
    case ManifestEntry::File:
        return "file";
    case ManifestEntry::Link:
        return "link";
    }
    // Reached only for a value outside the enum.
    return "";
}

// A path of the manifest names something inside its place: relative, without "." or ".." steps.
bool isInsidePath(const QString &path)
{
    // A leading slash means an absolute path, which would leave the place.
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return false;
    // split keeps empty steps, so "a//b" and "a/" are rejected as well as "." and "..".
    const QStringList steps = path.split(QLatin1Char('/'));
    for (const QString &step : steps) {
        if (step.isEmpty() || step == QLatin1String(".") || step == QLatin1String(".."))
            return false;
    }
    return true;
}

bool isPlace(const QString &path)
{
    // "/opt/vandrel/" fails because cleanPath drops the last slash; "/" passes.
    return QDir::isAbsolutePath(path) && QDir::cleanPath(path) == path;
}

} // namespace

QByteArray InstallManifest::text() const
{
    QByteArray out = QByteArray(header) + '\n';
    out += "prefix\t" + prefix.toUtf8() + '\n';
    out += "menu\t" + menuFolder.toUtf8() + '\n';
    for (const ManifestEntry &entry : entries) {
        // A folder line has three fields; a file line adds its checksum and a link line its text,
        // four fields each.
        out += QByteArray(kindName(entry.kind)) + '\t' + (entry.inMenu ? "menu" : "prefix") + '\t'
            + entry.path.toUtf8();
        if (entry.kind == ManifestEntry::File)
            out += '\t' + entry.sha256;
        else if (entry.kind == ManifestEntry::Link)
            out += '\t' + entry.linkText.toUtf8();
        out += '\n';
    }
    return out;
}

InstallManifest InstallManifest::parse(const QByteArray &text, QString *error)
{
    InstallManifest manifest;
    // Text ending in a line break splits into a last empty element; only that one empty line is
    // allowed.
    const QList<QByteArray> lines = text.split('\n');
    auto fail = [&](int line, const QString &why) {
        *error = QStringLiteral("line %1 of the installation record: %2").arg(line).arg(why);
        return InstallManifest {};
    };
    if (lines.value(0) != header)
        return fail(1, QStringLiteral("it is no Vandrel installation record"));
    for (int index = 1; index < lines.size(); ++index) {
        const int line = index + 1;
        if (lines[index].isEmpty()) {
            if (index == lines.size() - 1)
                break;
            return fail(line, QStringLiteral("empty line"));
        }
        const QStringList fields = QString::fromUtf8(lines[index]).split(QLatin1Char('\t'));
        const QString kind = fields.value(0);
        if (kind == QLatin1String("prefix") || kind == QLatin1String("menu")) {
            // A later prefix or menu line replaces an earlier one.
            if (fields.size() != 2 || !isPlace(fields[1]))
                return fail(line, QStringLiteral("a place must be one clean absolute path"));
            (kind == QLatin1String("prefix") ? manifest.prefix : manifest.menuFolder) = fields[1];
            continue;
        }
        ManifestEntry entry;
        int expected = 3;
        if (kind == QLatin1String("folder")) {
            entry.kind = ManifestEntry::Folder;
        } else if (kind == QLatin1String("file")) {
            entry.kind = ManifestEntry::File;
            expected = 4;
        } else if (kind == QLatin1String("link")) {
            entry.kind = ManifestEntry::Link;
            expected = 4;
        } else {
            return fail(line, QStringLiteral("unknown entry '%1'").arg(kind));
        }
        if (fields.size() != expected)
            return fail(
                line,
                QStringLiteral("%1 fields where a %2 has %3").arg(fields.size()).arg(kind).arg(expected));
        if (fields[1] != QLatin1String("prefix") && fields[1] != QLatin1String("menu"))
            return fail(line, QStringLiteral("unknown place '%1'").arg(fields[1]));
        entry.inMenu = fields[1] == QLatin1String("menu");
        entry.path = fields[2];
        // "." is allowed only for a folder: the place's own folder, as CopyJob records it.
        if (!isInsidePath(entry.path)
            && !(entry.kind == ManifestEntry::Folder && entry.path == QLatin1String(".")))
            return fail(line, QStringLiteral("the path '%1' leads outside its place").arg(entry.path));
        if (entry.kind == ManifestEntry::File) {
            entry.sha256 = fields[3].toLatin1();
            // 64 hex digits are the 32 bytes of a SHA-256; the fromHex/toHex round trip rejects
            // non-hex characters and uppercase, since toHex writes lowercase.
            if (entry.sha256.size() != 64 || QByteArray::fromHex(entry.sha256).toHex() != entry.sha256)
                return fail(line, QStringLiteral("the checksum is no SHA-256"));
        }
        if (entry.kind == ManifestEntry::Link)
            entry.linkText = fields[3];
        manifest.entries.append(entry);
    }
    if (manifest.prefix.isEmpty() || manifest.menuFolder.isEmpty())
        return fail(lines.size(), QStringLiteral("the prefix or the menu folder is not named"));
    // error is cleared on success, so an empty error means the manifest was read.
    error->clear();
    return manifest;
}

QString InstallManifest::absolutePath(const ManifestEntry &entry) const
{
    const QString &place = entry.inMenu ? menuFolder : prefix;
    // "." names the place itself; any other path is joined onto it.
    return entry.path == QLatin1String(".") ? place : place + QLatin1Char('/') + entry.path;
}
