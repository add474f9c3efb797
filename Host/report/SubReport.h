// Host/report/SubReport.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/report/Report.h"
#include "Host/report/ReportComponent.h"

class TppSubReport;

// The report a subreport prints: its own title, detail (and group) and summary bands over its own
// pipeline, typically a detail pipeline linked to the parent report's pipeline so that each print
// shows the current master record's records. It is a TppReport so that bands, groups and the engine
// work as they do for any report; page header and footer bands of its own are never printed, and its
// page numbers are the parent's. The subreport owns it, so a template stores it inside the subreport.
class VANDREL_HOST_EXPORT TppChildReport : public TppReport
{
    Q_OBJECT

public:
    // Built with a subreport as owner, it becomes that subreport's child report in place of the one
    // it had (as a template reader builds it when it reads the subreport back).
    explicit TppChildReport(TComponent *owner = nullptr);

    // The subreport component the child report prints inside; nullptr when it lies in none.
    TppSubReport *SubReport() const;
    TppReport *ParentReport() const override;
};

// Prints its child report in place, inside the band it lies on: every time the band prints, the child
// starts again from its title and first record. On a dynamic band the band stretches with it, and what
// does not fit continues on the next page below the page header, the band's remaining components and
// the parent's following bands coming after it; on a static band it is cut off at its designed height.
// A master record without detail records prints nothing of the child, not even its title.
class VANDREL_HOST_EXPORT TppSubReport : public TppStretchable
{
    Q_OBJECT
    Q_PROPERTY(bool TraverseAllData READ TraverseAllData WRITE SetTraverseAllData)

public:
    explicit TppSubReport(TComponent *owner = nullptr);

    // Each print of the child takes every record of its pipeline, from the first, as though the
    // pipeline had no master: a list of all orders under each customer rather than the customer's own.
    // Off, the child takes only the records its pipeline offers for the master's current record.
    bool TraverseAllData() const { return FTraverseAllData; }
    void SetTraverseAllData(bool traverseAll) { FTraverseAllData = traverseAll; }

    // Created with the subreport and owned by it; written to templates as an object it owns.
    TppChildReport *ChildReport() const { return FChildReport; }

    void Init() override;
    void PageStart() override;
    void CalcSpaceUsed() override;
    void SaveToCache(int pageIndex) override;
    void RestoreFromCache(int pageIndex) override;
    void Notification(TComponent *component, TOperation operation) override;

private:
    friend class TppChildReport;
    void adoptChildReport(TppChildReport *childReport);

    TppChildReport *FChildReport = nullptr;
    bool FTraverseAllData = false;
};
