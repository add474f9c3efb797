// tools/WindowsModule.cpp
//
// Finding and loading the program's windows module: beside the program (lib/vandrel, as the build
// tree and an installed tree both have it), else where the installation put it.
#include "tools/WindowsModule.h"

#include "Host/core/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#ifndef VANDREL_INSTALLED_MODULE_DIR
#define VANDREL_INSTALLED_MODULE_DIR ""
#endif

namespace {

constexpr char moduleFileName[] = "libvandrel_windows.so";

QStringList moduleCandidates()
{
    // The commands that load the module may run before there is an application to ask for its folder.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    QStringList candidates;
    if (!program.isEmpty())
        candidates.append(
            QDir(QFileInfo(program).absolutePath())
                .absoluteFilePath(QStringLiteral("../lib/vandrel/%1").arg(QLatin1String(moduleFileName))));
    const QString installed = QString::fromUtf8(VANDREL_INSTALLED_MODULE_DIR);
    if (!installed.isEmpty())
        candidates.append(QDir(installed).absoluteFilePath(QLatin1String(moduleFileName)));
    return candidates;
}

const WindowsModuleFunctions &loadModule()
{
    using Entry = const WindowsModuleFunctions *(*)();
    const QStringList candidates = moduleCandidates();
    for (const QString &file : candidates) {
        if (!QFileInfo(file).isFile())
            continue;
        QLibrary library(file);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (!library.load())
            throw Exception(QStringLiteral("Cannot load %1: %2").arg(file, library.errorString()));
        const auto entry = reinterpret_cast<Entry>(library.resolve(windowsModuleEntry));
        if (!entry)
            throw Exception(QStringLiteral("%1 is not vandrel's windows module").arg(file));
        return *entry();
    }
    throw Exception(QStringLiteral("vandrel's windows module is missing (looked for %1)")
                        .arg(candidates.join(QLatin1String(", "))));
}

} // namespace

const WindowsModuleFunctions &ppWindowsModule()
{
    static const WindowsModuleFunctions &module = loadModule();
    return module;
}
