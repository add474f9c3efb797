// Host/report/Group.cpp
//
// Groups: where their value comes from, and which bands print where they start and end.
#include "Host/report/Group.h"

#include "Host/data/DataPipeline.h"
#include "Host/report/Band.h"
#include "Host/report/Report.h"
#include "Host/report/ReportComponent.h"

TppGroup::TppGroup(TComponent *owner) : TppCommunicator(owner) { }

void TppGroup::SetBreakComponent(TppComponent *component)
{
    FBreakComponent = component;
    // FreeNotification asks to be told when the component is removed, so Notification can clear
    // FBreakComponent; passing nullptr clears the break component without registering anything.
    if (component)
        FreeNotification(component);
}

void TppGroup::SetDataPipeline(TppDataPipeline *pipeline)
{
    FDataPipeline = pipeline;
    // Registered like the break component, so a removed pipeline leaves no dangling FDataPipeline.
    if (pipeline)
        FreeNotification(pipeline);
}

TppReport *TppGroup::Report() const
{
    // nullptr when the owner is not a report, which leaves HeaderBand, FooterBand and the fallback
    // pipeline of BreakValue with nothing.
    return qobject_cast<TppReport *>(Owner());
}

namespace {

// Scans the report's components in the order it owns them and returns the first band of BandClass
// bound to the group; any later band of that class for the same group is ignored.
template<typename BandClass> BandClass *findGroupBand(const TppGroup *group)
{
    const TppReport *report = group->Report();
    if (!report)
        return nullptr;
    for (int i = 0; i < report->ComponentCount(); ++i) {
        auto *band = qobject_cast<BandClass *>(report->Components(i));
        if (band && band->Group() == group)
            return band;
    }
    return nullptr;
}

} // namespace

TppGroupHeaderBand *TppGroup::HeaderBand() const
{
    return findGroupBand<TppGroupHeaderBand>(this);
}

TppGroupFooterBand *TppGroup::FooterBand() const
{
    return findGroupBand<TppGroupFooterBand>(this);
}

Variant TppGroup::BreakValue() const
{
    // A break component wins over BreakName: its current text, as a string, is the value.
    if (FBreakComponent)
        return Variant(FBreakComponent->GetText());
    TppDataPipeline *pipeline
        = FDataPipeline ? FDataPipeline : (Report() ? Report()->DataPipeline() : nullptr);
    // No pipeline, or no field name, gives an empty Variant.
    if (!pipeline || FBreakName.isEmpty())
        return {};
    return pipeline->GetFieldValue(FBreakName);
}

void TppGroup::SetGroupPages(int pageNo, int pageCount)
{
    FGroupPageNo = pageNo;
    FGroupPageCount = pageCount;
}

void TppGroup::Notification(TComponent *component, TOperation operation)
{
    TppCommunicator::Notification(component, operation);
    // Only removal clears a link; every other operation just goes to the base class.
    if (operation != opRemove)
        return;
    if (component == FBreakComponent)
        FBreakComponent = nullptr;
    if (component == FDataPipeline)
        FDataPipeline = nullptr;
}

QString TppGroup::GetDescription() const
{
    const QString on = FBreakComponent ? FBreakComponent->Name() : FBreakName;
    return on.isEmpty() ? QStringLiteral("Group") : QStringLiteral("Group on %1").arg(on);
}
