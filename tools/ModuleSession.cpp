// tools/ModuleSession.cpp
//
// Opening a module for a command: packages, the module template, its one report and its databases,
// read-only. A module is data, not a program: loading it runs nothing, and its databases are opened so
// that SQLite itself refuses any change and any new file.
#include "tools/ModuleSession.h"

#include "Host/core/Exception.h"
#include "Host/data/SqlDataSet.h"
#include "Host/model/Component.h"
#include "Host/model/Packages.h"
#include "Host/report/HostUnits.h"
#include "Host/report/Report.h"
#include "Host/report/SubReport.h"
#include "Host/template/Template.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

// The module's one report; the child reports of its subreports print as part of it.
TppReport *findTheReport(TComponent *root, const QString &modulePath)
{
    QList<TppReport *> reports;
    if (auto *report = qobject_cast<TppReport *>(root))
        reports.append(report);
    for (TppReport *report : root->findChildren<TppReport *>()) {
        if (!qobject_cast<TppChildReport *>(report))
            reports.append(report);
    }
    if (reports.isEmpty())
        throw Exception(QStringLiteral("The module %1 holds no report").arg(modulePath));
    if (reports.size() > 1)
        throw Exception(QStringLiteral("The module %1 holds %2 reports; it must hold one")
                            .arg(modulePath)
                            .arg(reports.size()));
    return reports.first();
}

// Points every database of the module at its file and opens it for reading only, before any of the
// module's queries runs (loading ran none).
void openDatabases(TComponent *root, const QString &modulePath, const QString &databasePath)
{
    const QDir moduleDir = QFileInfo(modulePath).absoluteDir();
    for (TSqlDatabase *database : root->findChildren<TSqlDatabase *>()) {
        database->Close();
        // Neither may a module change its data or create files: SQLite itself refuses both on these
        // connections, whichever component connects them.
        database->SetCreateIfMissing(false);
        database->SetReadOnly(true);
        if (!databasePath.isEmpty())
            database->SetDatabaseName(QFileInfo(databasePath).absoluteFilePath());
        else if (QFileInfo(database->DatabaseName()).isRelative())
            database->SetDatabaseName(moduleDir.absoluteFilePath(database->DatabaseName()));
        database->Open();
    }
}

} // namespace

// The host started and the packages loaded while it lives; ended in reverse.
struct ModuleSession::PackagesLoaded
{
    explicit PackagesLoaded(const QStringList &packages)
    {
        ppHostStartUnits();
        auto undo = qScopeGuard(&PackagesLoaded::end); // a package that fails to load ends what started
        if (packages.isEmpty())
            ppLoadPackagesFrom(ppPackageFolders());
        for (const QString &package : packages)
            ppLoadPackage(package);
        undo.dismiss();
    }
    ~PackagesLoaded() { end(); }
    PackagesLoaded(const PackagesLoaded &) = delete;
    PackagesLoaded &operator=(const PackagesLoaded &) = delete;

    static void end()
    {
        ppUnloadPackages();
        ppHostEndUnits();
    }
};

ModuleSession::ModuleSession(const QStringList &packages)
    : FPackages(std::make_unique<PackagesLoaded>(packages))
{
}

ModuleSession::~ModuleSession()
{
    // The module's objects are instances of the packages' classes.
    FReport = nullptr;
    FModule.reset();
}

void ModuleSession::Open(const QString &modulePath, const QString &databasePath)
{
    if (!QFileInfo(modulePath).isFile())
        throw Exception(QStringLiteral("Module file '%1' not found").arg(modulePath));
    std::unique_ptr<TComponent> module(ppLoadComponentFromFile(modulePath));
    TppReport *report = findTheReport(module.get(), modulePath);
    openDatabases(module.get(), modulePath, databasePath);
    FModule = std::move(module);
    FReport = report;
}
