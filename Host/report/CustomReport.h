// Host/report/CustomReport.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/data/DataModule.h"
#include "Host/model/Component.h"

#include <QList>

class TppDataPipeline;
Q_MOC_INCLUDE("Host/data/DataPipeline.h")

// The data module a report carries with it: pipelines that belong to this report alone. It is not one
// of the application's data modules. A report has exactly one: one created for a report (as a template
// reader does when it reads the report's data module back) takes over from the report's previous one.
class VANDREL_HOST_EXPORT TppReportDataModule : public TDataModule
{
    Q_OBJECT

public:
    explicit TppReportDataModule(TComponent *owner = nullptr);
};

// The part of a report that data-aware components and designers need: its main pipeline and the
// pipelines of its own data module.
class VANDREL_HOST_EXPORT TppCustomReport : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(TppDataPipeline *DataPipeline READ DataPipeline WRITE SetDataPipeline)

public:
    explicit TppCustomReport(TComponent *owner = nullptr);

    // The pipeline whose records drive the report; nullptr when none (or once it is freed).
    TppDataPipeline *DataPipeline() const { return FDataPipeline; }
    void SetDataPipeline(TppDataPipeline *pipeline);

    // Created with the report and owned by it.
    TDataModule *DataModule() const { return FDataModule; }

    // Replaces pipelines with the visible pipelines of the report's data module, in their order there.
    void GetRBDataModulePipelines(QList<TppDataPipeline *> &pipelines) const;

    void Notification(TComponent *component, TOperation operation) override;

private:
    friend class TppReportDataModule;
    void adoptDataModule(TppReportDataModule *dataModule);

    TppDataPipeline *FDataPipeline = nullptr;
    TDataModule *FDataModule = nullptr;
};
