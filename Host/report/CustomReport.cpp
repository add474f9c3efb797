// Host/report/CustomReport.cpp
//
// The report's main pipeline reference and its own data module.
#include "Host/report/CustomReport.h"

#include "Host/data/DataPipeline.h"
#include "Host/model/MadeByOwner.h"

TppReportDataModule::TppReportDataModule(TComponent *owner) : TDataModule(owner, Visibility::Private)
{
    // Only a report owner adopts the module; under any other owner it stays a plain data module.
    if (auto *report = qobject_cast<TppCustomReport *>(owner))
        report->adoptDataModule(this);
}

TppCustomReport::TppCustomReport(TComponent *owner) : TComponent(owner)
{
    // The module adopts itself inside its constructor, so FDataModule is set before this line
    // finishes.
    ppMarkMadeByOwner(new TppReportDataModule(this)); // adopted as it is built
}

void TppCustomReport::adoptDataModule(TppReportDataModule *dataModule)
{
    TDataModule *previous = FDataModule;
    // The new module is recorded before the old one is deleted, so a removal notice for the old
    // one no longer matches FDataModule.
    FDataModule = dataModule;
    // This returns for the report's first module or for the same module adopted again.
    if (!previous || previous == dataModule)
        return;
    // Whatever the previous module held moves along, so no pipeline is lost with it.
    while (previous->ComponentCount() > 0)
        dataModule->InsertComponent(previous->Components(0));
    delete previous;
}

void TppCustomReport::SetDataPipeline(TppDataPipeline *pipeline)
{
    if (pipeline == FDataPipeline)
        return;
    FDataPipeline = pipeline;
    // FreeNotification makes Notification hear when the pipeline is freed and clear the pointer. A
    // nullptr pipeline needs no registration.
    if (pipeline)
        FreeNotification(pipeline);
}

void TppCustomReport::GetRBDataModulePipelines(QList<TppDataPipeline *> &pipelines) const
{
    // The list is cleared first, so it comes back empty when the report has no module.
    pipelines.clear();
    if (!FDataModule)
        return;
    for (int i = 0; i < FDataModule->ComponentCount(); ++i) {
        auto *pipeline = qobject_cast<TppDataPipeline *>(FDataModule->Components(i));
        if (pipeline && pipeline->Visible())
            pipelines.append(pipeline);
    }
}

void TppCustomReport::Notification(TComponent *component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // Only removals clear a reference; other operations change nothing here.
    if (operation != opRemove)
        return;
    if (component == FDataPipeline)
        FDataPipeline = nullptr;
    if (component == FDataModule)
        FDataModule = nullptr;
}
