// tests/installer/package-check/LoadPackages.cpp — a program built with pkg-config against an unpacked
// package: it loads the component set the documented way and prints the packages it loaded.
#include "Host/model/Packages.h"
#include "Host/report/HostUnits.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    ppHostStartUnits();
    const QStringList loaded = ppLoadPackagesFrom(ppPackageFolders());
    for (const QString &file : loaded)
        std::printf("%s\n", qPrintable(file));
    ppUnloadPackages();
    ppHostEndUnits();
    return loaded.isEmpty() ? 1 : 0;
}
