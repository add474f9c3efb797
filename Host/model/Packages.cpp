// Host/model/Packages.cpp
//
// Loading packages with QLibrary and running their start and end.
#include "Host/model/Packages.h"

#include "Host/core/Exception.h"
#include "Host/model/PackageFileCheck_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QtDebug>

#include <dlfcn.h>

#include <memory>
#include <vector>

#ifndef VANDREL_INSTALLED_PACKAGE_DIR
#define VANDREL_INSTALLED_PACKAGE_DIR ""
#endif

namespace {

using PackageEntry = void (*)();

struct LoadedPackage
{
    QString file;
    std::unique_ptr<QLibrary> library;
    PackageEntry end = nullptr;
};

std::vector<LoadedPackage> &loaded()
{
    static std::vector<LoadedPackage> packages;
    return packages;
}

QString absolute(const QString &file)
{
    return QFileInfo(file).absoluteFilePath();
}

enum class NotAPackage { Raise, PassOver };

// Loads and starts file unless it is loaded already. A file that is no library or has no package entry
// points raises, or with PassOver is passed over (false).
bool loadPackage(const QString &file, NotAPackage notAPackage)
{
    const QString path = absolute(file);
    for (const LoadedPackage &package : loaded()) {
        if (package.file == path)
            return true;
    }
    if (!QFileInfo(path).isFile())
        throw Exception(QStringLiteral("Package '%1' not found").arg(file));
    // Checked before the loader sees the file: mapping it would run its constructors, or end the
    // process at the first page a cut-short file lacks.
    const PackageFileCheck check = ppCheckSharedLibrary(path);
    if (check.verdict != PackageFileCheck::Fine) {
        if (notAPackage == NotAPackage::Raise)
            throw Exception(QStringLiteral("Cannot load package '%1': %2").arg(file, check.reason));
        if (check.verdict == PackageFileCheck::Damaged)
            qWarning().noquote()
                << QStringLiteral("WARNING: package '%1' is not loaded: %2").arg(file, check.reason);
        return false;
    }
    auto library = std::make_unique<QLibrary>(path);
    library->setLoadHints(QLibrary::PreventUnloadHint);
    const bool isLibrary = library->load();
    const auto start
        = isLibrary ? reinterpret_cast<PackageEntry>(library->resolve("vandrelPackageStart")) : nullptr;
    const auto end
        = isLibrary ? reinterpret_cast<PackageEntry>(library->resolve("vandrelPackageEnd")) : nullptr;
    if (!start || !end) {
        if (notAPackage == NotAPackage::PassOver)
            return false;
        if (!isLibrary)
            throw Exception(QStringLiteral("Cannot load package '%1': %2").arg(file, library->errorString()));
        throw Exception(
            QStringLiteral("'%1' is not a Vandrel package: it has no package start and end").arg(file));
    }
    start();
    loaded().push_back({path, std::move(library), end});
    return true;
}

} // namespace

void ppLoadPackage(const QString &file)
{
    loadPackage(file, NotAPackage::Raise);
}

void ppUnloadPackage(const QString &file)
{
    const QString path = absolute(file);
    auto &packages = loaded();
    for (auto it = packages.begin(); it != packages.end(); ++it) {
        if (it->file == path) {
            it->end();
            packages.erase(it);
            return;
        }
    }
}

void ppUnloadPackages()
{
    auto &packages = loaded();
    while (!packages.empty()) {
        packages.back().end();
        packages.pop_back();
    }
}

QStringList ppLoadedPackages()
{
    QStringList files;
    for (const LoadedPackage &package : loaded())
        files.append(package.file);
    return files;
}

QFunctionPointer ppPackageFunction(const char *symbol)
{
    for (const LoadedPackage &package : loaded()) {
        if (QFunctionPointer function = package.library->resolve(symbol))
            return function;
    }
    return nullptr;
}

namespace {

// The folder the host library was loaded from, as the loader found it; empty when the host is linked into
// the program itself. Asked with a function of the library's own: the address of an exported one may be
// the program's stub for it.
QString hostLibraryFolder()
{
    Dl_info info {};
    if (::dladdr(reinterpret_cast<const void *>(&hostLibraryFolder), &info) == 0 || !info.dli_fname)
        return {};
    const QFileInfo library(QFile::decodeName(info.dli_fname));
    if (!library.isAbsolute())
        return {}; // the program itself, named as it was started
    return library.absolutePath();
}

} // namespace

QStringList ppPackageFolders()
{
    QStringList folders;
    if (QCoreApplication::instance())
        folders.append(QDir(QCoreApplication::applicationDirPath())
                           .absoluteFilePath(QStringLiteral("../lib/vandrel/packages")));
    // A program of its own, built against an installed tree, lies anywhere; the packages lie beside the
    // host library it links, wherever that tree was installed or unpacked.
    if (const QString hostFolder = hostLibraryFolder(); !hostFolder.isEmpty())
        folders.append(QDir(hostFolder).absoluteFilePath(QStringLiteral("vandrel/packages")));
    const QString installed = QString::fromUtf8(VANDREL_INSTALLED_PACKAGE_DIR);
    if (!installed.isEmpty() && !folders.contains(QDir::cleanPath(installed)))
        folders.append(installed);
    for (QString &folder : folders)
        folder = QDir::cleanPath(folder);
    folders.removeDuplicates();
    return folders;
}

QStringList ppLoadPackagesFrom(const QStringList &folders)
{
    QStringList files;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        if (!dir.exists())
            continue;
        // A library loaded from here runs with the program's rights: nobody else may put one here.
        if (const QString problem = ppOthersCanWriteProblem(folder); !problem.isEmpty()) {
            qWarning().noquote() << QStringLiteral("WARNING: no package is loaded from the folder '%1': %2")
                                        .arg(folder, problem);
            continue;
        }
        // The suffix is compared here rather than given as a name filter: a filter is a regular
        // expression, and compiling one is a good part of what listing the folder costs.
        for (const QFileInfo &candidate : dir.entryInfoList(QDir::Files, QDir::Name)) {
            if (!candidate.fileName().endsWith(QLatin1String(".so"), Qt::CaseInsensitive))
                continue;
            if (const QString problem = ppOthersCanWriteProblem(candidate.absoluteFilePath());
                !problem.isEmpty()) {
                qWarning().noquote() << QStringLiteral("WARNING: package '%1' is not loaded: %2")
                                            .arg(candidate.absoluteFilePath(), problem);
                continue;
            }
            if (loadPackage(candidate.absoluteFilePath(), NotAPackage::PassOver))
                files.append(candidate.absoluteFilePath());
        }
    }
    return files;
}
