// Host/report/Group.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/core/Variant.h"
#include "Host/events/Communicator.h"

#include <QString>

class TppComponent;
class TppDataPipeline;
class TppGroupFooterBand;
class TppGroupHeaderBand;
class TppReport;
Q_MOC_INCLUDE("Host/data/DataPipeline.h")
Q_MOC_INCLUDE("Host/report/ReportComponent.h")

// A run of consecutive records that share a value: the group header prints where the value changes
// and the footer after the run's last record. The value is a field of a pipeline (BreakName; the
// report's pipeline unless DataPipeline is set) or the text of a component (BreakComponent). Groups
// nest in the order the report owns them, the first outermost. When a group ends it tells its
// listeners with ciGroupEnd.
class VANDREL_HOST_EXPORT TppGroup : public TppCommunicator
{
    Q_OBJECT
    Q_PROPERTY(QString BreakName READ BreakName WRITE SetBreakName)
    Q_PROPERTY(TppComponent *BreakComponent READ BreakComponent WRITE SetBreakComponent)
    Q_PROPERTY(TppDataPipeline *DataPipeline READ DataPipeline WRITE SetDataPipeline)
    Q_PROPERTY(bool NewPage READ NewPage WRITE SetNewPage)
    Q_PROPERTY(bool ResetPageNo READ ResetPageNo WRITE SetResetPageNo)
    Q_PROPERTY(bool KeepTogether READ KeepTogether WRITE SetKeepTogether)
    Q_PROPERTY(bool ReprintOnSubsequentPage READ ReprintOnSubsequentPage WRITE SetReprintOnSubsequentPage)
    Q_PROPERTY(bool OutlineEnabled READ OutlineEnabled WRITE SetOutlineEnabled)

public:
    explicit TppGroup(TComponent *owner = nullptr);

    // The field of DataPipeline whose change of value ends one group and starts the next; used when
    // BreakComponent is not set.
    QString BreakName() const { return FBreakName; }
    void SetBreakName(const QString &fieldName) { FBreakName = fieldName; }
    // A component whose printed value the group breaks on instead of a field; nullptr to break on BreakName.
    TppComponent *BreakComponent() const { return FBreakComponent; }
    void SetBreakComponent(TppComponent *component);
    // The pipeline whose field BreakName is; the report's pipeline when none is set.
    TppDataPipeline *DataPipeline() const { return FDataPipeline; }
    void SetDataPipeline(TppDataPipeline *pipeline);
    // Each new value of the group starts on a new page (the first one excepted).
    bool NewPage() const { return FNewPage; }
    void SetNewPage(bool newPage) { FNewPage = newPage; }
    // With NewPage: page numbers count from 1 again in each new value's pages.
    bool ResetPageNo() const { return FResetPageNo; }
    void SetResetPageNo(bool reset) { FResetPageNo = reset; }
    // A group that would not start with its header and first detail on the page moves to the next one.
    bool KeepTogether() const { return FKeepTogether; }
    void SetKeepTogether(bool keepTogether) { FKeepTogether = keepTogether; }
    // The header prints again at the top of each page the group continues on.
    bool ReprintOnSubsequentPage() const { return FReprintOnSubsequentPage; }
    void SetReprintOnSubsequentPage(bool reprint) { FReprintOnSubsequentPage = reprint; }

    // Each new value of the group is a bookmark of the printed document, titled with the value, at
    // the place its header prints; the bookmarks of groups inside it nest below it.
    bool OutlineEnabled() const { return FOutlineEnabled; }
    void SetOutlineEnabled(bool enabled) { FOutlineEnabled = enabled; }

    // The report that owns the group.
    TppReport *Report() const;
    // The header and footer bands that belong to the group; nullptr where it has none.
    TppGroupHeaderBand *HeaderBand() const;
    // The group's footer band; nullptr when it has none.
    TppGroupFooterBand *FooterBand() const;

    // How the designer names the group: "Group on City", or on the component it breaks on.
    QString GetDescription() const;

    // The value the group breaks on, read from the current record.
    Variant BreakValue() const;

    // Pages of the current value of the group: this page's number among them and how many there are
    // (known in the second pass of a two-pass run; 0 before).
    int GroupPageNo() const { return FGroupPageNo; }
    // How many pages the current value of the group takes; 0 while not known.
    int GroupPageCount() const { return FGroupPageCount; }
    // Set by the engine as each page of the group's current value starts.
    void SetGroupPages(int pageNo, int pageCount);

    void Notification(TComponent *component, TOperation operation) override;

private:
    QString FBreakName;
    TppComponent *FBreakComponent = nullptr;
    TppDataPipeline *FDataPipeline = nullptr;
    bool FNewPage = false;
    bool FResetPageNo = false;
    bool FKeepTogether = false;
    bool FReprintOnSubsequentPage = false;
    bool FOutlineEnabled = false;
    int FGroupPageNo = 0;
    int FGroupPageCount = 0;
};
