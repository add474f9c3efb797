// Host/model/Packages.cpp
//
// Loading packages with QLibrary and running their start and end.
#include "Host/model/Packages.h"

#include "Host/core/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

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

} // namespace

void ppLoadPackage(const QString &file)
{
    const QString path = absolute(file);
    for (const LoadedPackage &package : loaded()) {
        if (package.file == path)
            return;
    }
    if (!QFileInfo(path).isFile())
        throw Exception(QStringLiteral("Package '%1' not found").arg(file));
    auto library = std::make_unique<QLibrary>(path);
    library->setLoadHints(QLibrary::PreventUnloadHint);
    if (!library->load())
        throw Exception(QStringLiteral("Cannot load package '%1': %2").arg(file, library->errorString()));
    const auto start = reinterpret_cast<PackageEntry>(library->resolve("vandrelPackageStart"));
    const auto end = reinterpret_cast<PackageEntry>(library->resolve("vandrelPackageEnd"));
    if (!start || !end)
        throw Exception(
            QStringLiteral("'%1' is not a Vandrel package: it has no package start and end").arg(file));
    start();
    loaded().push_back({path, std::move(library), end});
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

QStringList ppPackageFolders()
{
    QStringList folders;
    if (QCoreApplication::instance())
        folders.append(QDir(QCoreApplication::applicationDirPath())
                           .absoluteFilePath(QStringLiteral("../lib/vandrel/packages")));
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
        for (const QFileInfo &candidate :
             dir.entryInfoList({QStringLiteral("*.so")}, QDir::Files, QDir::Name)) {
            QLibrary probe(candidate.absoluteFilePath());
            probe.setLoadHints(QLibrary::PreventUnloadHint);
            if (!probe.load() || !probe.resolve("vandrelPackageStart"))
                continue;
            ppLoadPackage(candidate.absoluteFilePath());
            files.append(candidate.absoluteFilePath());
        }
    }
    return files;
}
