// installer/SetupGroups.cpp
#include "installer/SetupGroups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// The groups the setup knows by name; a component not listed here installs under its own name.
struct KnownGroup
{
    // The payload folder's name as listed in components.txt, matched exactly, case included.
    const char *component;
    // The name the copying page shows for the group, e.g. "LIB" for the Libraries folder.
    const char *name;
    const char *description;
};

// The order here matters only for lookup: the install order comes from components.txt, with the
// uninstaller moved first by read.
const KnownGroup knownGroups[] = {
    {"Uninstall", "Uninstall", "the uninstaller"},
    {"Documents", "RootFiles", "the licence, read-me, history and rebuilding notes"},
    {"Help", "Help", "the help and the man page"},
    {"Libraries", "LIB", "the program, the libraries and the run-time package"},
    {"Development", "Include", "the headers, the CMake package and pkg-config"},
    {"Source", "Source", "the sources"},
    {"Samples", "Demo", "the samples program and its database"},
};

// An unknown component, e.g. "Extras", comes back as {"Extras", "Extras", "Extras"}: its folder
// name doubles as its name and its description.
SetupGroup groupFor(const QString &component)
{
    for (const KnownGroup &known : knownGroups) {
        if (component == QLatin1String(known.component))
            return {component, QString::fromLatin1(known.name), QString::fromLatin1(known.description)};
    }
    return {component, component, component};
}

} // namespace

SetupPayload SetupPayload::read(const QString &folder)
{
    SetupPayload payload;
    // Made absolute so the messages below name the whole path even when folder was given as a
    // relative one.
    payload.folder = QDir(folder).absolutePath();
    QFile list(QDir(folder).filePath(QStringLiteral("components.txt")));
    if (!list.open(QIODevice::ReadOnly)) {
        payload.problem = QStringLiteral("The installation files are not in %1 (it has no components.txt).")
                              .arg(QDir::toNativeSeparators(payload.folder));
        return payload;
    }
    // Lines are split on '\n' only; trimming drops a '\r' left by CRLF line ends, and blank lines
    // are skipped. A component listed twice is not filtered out and is appended twice.
    for (const QByteArray &line : list.readAll().split('\n')) {
        const QString component = QString::fromUtf8(line).trimmed();
        if (component.isEmpty())
            continue;
        // A component names a folder right inside the payload, nothing else.
        if (component.contains(QLatin1Char('/')) || component.startsWith(QLatin1Char('.'))) {
            // Refusing any '/' and a leading '.' keeps out "..", hidden names and deeper paths, so
            // each component is a single name directly inside the payload folder.
            payload.problem = QStringLiteral("The installation files name a component '%1' that is no folder "
                                             "of theirs.")
                                  .arg(component);
            return payload;
        }
        // The first problem found ends the reading; groups then holds only the components listed
        // before it.
        if (!QFileInfo(QDir(folder).filePath(component)).isDir()) {
            payload.problem
                = QStringLiteral("The installation files are incomplete: the folder %1 is missing.")
                      .arg(QDir(payload.folder).filePath(component));
            return payload;
        }
        payload.groups.append(groupFor(component));
    }
    // The uninstaller goes first whatever the list says: an installation cut short can then always be
    // taken away again.
    std::stable_partition(payload.groups.begin(), payload.groups.end(), [](const SetupGroup &group) {
        return group.component == QLatin1String(setupUninstallComponent);
    });
    // Checked once the whole list is read, so a payload without the uninstaller still lists its
    // groups but carries a problem.
    if (!payload.hasComponent(QLatin1String(setupUninstallComponent)))
        payload.problem = QStringLiteral("The installation files carry no uninstaller (component %1).")
                              .arg(QLatin1String(setupUninstallComponent));
    return payload;
}

// A linear search over groups by exact, case-sensitive component name.
bool SetupPayload::hasComponent(const QString &component) const
{
    for (const SetupGroup &group : groups) {
        if (group.component == component)
            return true;
    }
    return false;
}
