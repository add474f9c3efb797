// Host/model/Packages.h
#pragma once
#include "Host/core/HostExport.h"
#include <QFunctionPointer>
#include <QString>
#include <QStringList>

// Component packages: shared libraries the host loads at run time, whose start registers their classes,
// toolbar buttons and editors with the host, and whose end takes them back. A package exports
//
//   extern "C" void vandrelPackageStart();   extern "C" void vandrelPackageEnd();
//
// Loading runs the start once per package (loading it again does nothing more); unloading runs the
// end. The package's code stays mapped after its end: Qt keeps the meta-types a package registered for
// the life of the process, so the library must outlive them; everything the package registered with the
// host is gone all the same, and loading it again starts it again.

// Loads and starts the package in file. Raises Exception saying why when the file is no library for
// this machine, is cut short, or is not a package.
VANDREL_HOST_EXPORT void ppLoadPackage(const QString &file);
// Ends the package loaded from file, if it is loaded.
VANDREL_HOST_EXPORT void ppUnloadPackage(const QString &file);
// Ends every loaded package, the last loaded first.
VANDREL_HOST_EXPORT void ppUnloadPackages();
// Absolute paths of the loaded packages, in the order they were loaded.
VANDREL_HOST_EXPORT QStringList ppLoadedPackages();
// A function a loaded package exports by name (extern "C"), from the first loaded package that has
// it; nullptr when none does. How programs call a package's services without linking it.
VANDREL_HOST_EXPORT QFunctionPointer ppPackageFunction(const char *symbol);

// Where packages are looked for: the folder lib/vandrel/packages beside the program's folder (as the
// build and an installed tree lay it out), then vandrel/packages beside the host library itself (where
// the tree that holds it was installed, for programs that lie elsewhere), then the installed folder the
// host was built for.
VANDREL_HOST_EXPORT QStringList ppPackageFolders();
// Loads every package found in folders (shared libraries that export the package start); returns the
// files loaded. Libraries without the start are passed over. A folder, or a file in it, that a user
// other than root and the program's owner can write is refused with a warning naming it, and so is a
// library cut short, before any of it is opened.
VANDREL_HOST_EXPORT QStringList ppLoadPackagesFrom(const QStringList &folders);
