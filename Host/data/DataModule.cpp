// Host/data/DataModule.cpp
//
// Data modules and the application-wide list of them.
#include "Host/data/DataModule.h"

namespace {
// Only the user-interface thread creates and frees data modules, so the list needs no lock.
QList<TDataModule *> &applicationDataModules()
{
    static QList<TDataModule *> modules;
    return modules;
}
} // namespace

TDataModule::TDataModule(TComponent *owner) : TDataModule(owner, Visibility::Application) { }

TDataModule::TDataModule(TComponent *owner, Visibility visibility) : TComponent(owner)
{
    if (visibility == Visibility::Application)
        applicationDataModules().append(this);
}

TDataModule::~TDataModule()
{
    // Taken off before its components go, so no one finds a module that is half emptied.
    applicationDataModules().removeAll(this);
}

QList<TDataModule *> ppDataModules()
{
    return applicationDataModules();
}
