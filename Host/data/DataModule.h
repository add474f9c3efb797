// Host/data/DataModule.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/model/Component.h"

#include <QList>

// A container for data sets, data sources and pipelines shared by the application's reports. Every
// data module joins the application's list when it is created and leaves it when it is freed; designers
// walk that list to offer the pipelines it holds.
class VANDREL_HOST_EXPORT TDataModule : public TComponent
{
    Q_OBJECT

public:
    explicit TDataModule(TComponent *owner = nullptr);
    ~TDataModule() override;

protected:
    // A data module that belongs to one object (a report's own) stays out of the application's list.
    enum class Visibility { Application, Private };
    // A data module owned by owner; a private one stays out of ppDataModules.
    TDataModule(TComponent *owner, Visibility visibility);
};

// The application's data modules in creation order.
VANDREL_HOST_EXPORT QList<TDataModule *> ppDataModules();
