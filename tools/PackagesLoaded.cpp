// tools/PackagesLoaded.cpp
#include "tools/PackagesLoaded.h"

#include "Host/core/Exception.h"
#include "Host/model/ClassRegistry.h"
#include "Host/model/Packages.h"
#include "Host/report/HostUnits.h"
#include "Host/script/ScriptLanguage.h"

#include <QScopeGuard>

PackagesLoaded::PackagesLoaded(const QStringList &packages, Loading loading)
{
    ppHostStartUnits();
    raStartScripting(); // reports run their scripts
    auto undo = qScopeGuard(&PackagesLoaded::end); // a package that fails to load ends what started
    if (packages.isEmpty() && loading == Loading::WhenAClassIsMissing) {
        // Loading the set maps its libraries and the widgets they link: worth sparing a job that
        // never names one of its classes. Asked once; a failure to load raises where the class was
        // asked for.
        ppSetMissingClassHandler([] {
            ppLoadPackagesFrom(ppPackageFolders());
            return !ppLoadedPackages().isEmpty();
        });
    } else if (packages.isEmpty()) {
        ppLoadPackagesFrom(ppPackageFolders());
    }
    for (const QString &package : packages)
        ppLoadPackage(package);
    undo.dismiss();
}

PackagesLoaded::~PackagesLoaded()
{
    end();
}

void PackagesLoaded::end()
{
    ppSetMissingClassHandler({});
    ppUnloadPackages();
    raEndScripting();
    ppHostEndUnits();
}

void (*PackagesLoaded::requireFunction(const char *symbol))()
{
    if (QFunctionPointer function = ppPackageFunction(symbol))
        return function;
    const QStringList folders = ppPackageFolders();
    throw Exception(
        ppLoadedPackages().isEmpty()
            ? QStringLiteral("No component package found (looked in %1)")
                  .arg(folders.join(QLatin1String(", ")))
            : QStringLiteral("No loaded component package provides %1").arg(QLatin1String(symbol)));
}
