// Host/report/SubReport.cpp
//
// Subreports: the child report's engine lays the child out inside the area the parent's engine gives
// the subreport, straight onto the parent's page, and keeps its place in the parent's page cache.
#include "Host/report/SubReport.h"

#include "Host/data/DataPipeline.h"
#include "Host/model/ClassRegistry.h"
#include "Host/report/Engine.h"

#include <QPointer>

namespace {

// While it lives the pipeline ignores its master: its links are set aside and put back afterwards,
// without moving the pipeline (the child's engine puts it back on its record when it continues).
class MasterLinksSetAside
{
public:
    explicit MasterLinksSetAside(TppDataPipeline *pipeline) : FPipeline(pipeline)
    {
        if (!FPipeline)
            return;
        FLinks = FPipeline->MasterFieldLinkList();
        FPipeline->SetMasterFieldLinkList({});
    }
    ~MasterLinksSetAside()
    {
        if (FPipeline)
            FPipeline->SetMasterFieldLinkList(FLinks);
    }
    MasterLinksSetAside(const MasterLinksSetAside &) = delete;
    MasterLinksSetAside &operator=(const MasterLinksSetAside &) = delete;

private:
    QPointer<TppDataPipeline> FPipeline;
    QList<TppMasterFieldLink> FLinks;
};

} // namespace

TppChildReport::TppChildReport(TComponent *owner) : TppReport(owner)
{
    if (auto *subReport = qobject_cast<TppSubReport *>(owner))
        subReport->adoptChildReport(this);
}

TppSubReport *TppChildReport::SubReport() const
{
    return qobject_cast<TppSubReport *>(Owner());
}

TppReport *TppChildReport::ParentReport() const
{
    const TppSubReport *subReport = SubReport();
    return subReport ? subReport->Report() : nullptr;
}

TppSubReport::TppSubReport(TComponent *owner) : TppStretchable(owner)
{
    new TppChildReport(this); // adopted as it is built
}

void TppSubReport::adoptChildReport(TppChildReport *childReport)
{
    TppChildReport *previous = FChildReport;
    FChildReport = childReport;
    if (previous && previous != childReport)
        delete previous;
}

void TppSubReport::Init()
{
    TppStretchable::Init();
    if (FChildReport)
        FChildReport->Engine()->StartNestedRun();
}

void TppSubReport::PageStart()
{
    TppStretchable::PageStart();
    if (FChildReport)
        FChildReport->Engine()->NestedPageStart();
}

void TppSubReport::CalcSpaceUsed()
{
    const TppEngine *parentEngine = ReportEngine();
    TppPage *page = parentEngine ? parentEngine->CurrentPage() : nullptr;
    if (!FChildReport || !page) {
        SetSpaceUsed(0);
        return;
    }
    TppEngine *childEngine = FChildReport->Engine();
    const MasterLinksSetAside allRecords(FTraverseAllData ? FChildReport->DataPipeline() : nullptr);
    // Overflow is still set only while this print continues what an earlier page began.
    const bool continuing = Overflow();
    if (!continuing)
        childEngine->StartNestedPrint();
    const QRect area = PrintRectMMThou();
    const TppEngine::NestedResult result
        = childEngine->PrintNested(*page, area, continuing, AtTopOfPage(), parentEngine);
    SetSpaceUsed(result.heightUsedMMThou);
    SetOverflow(!result.finished);
}

void TppSubReport::SaveToCache(int pageIndex)
{
    TppStretchable::SaveToCache(pageIndex);
    if (FChildReport)
        FChildReport->Engine()->SaveNestedState(pageIndex);
}

void TppSubReport::RestoreFromCache(int pageIndex)
{
    TppStretchable::RestoreFromCache(pageIndex);
    if (FChildReport)
        FChildReport->Engine()->RestoreNestedState(pageIndex);
}

void TppSubReport::Notification(TComponent *component, TOperation operation)
{
    TppStretchable::Notification(component, operation);
    if (operation == opRemove && component == FChildReport)
        FChildReport = nullptr;
}
