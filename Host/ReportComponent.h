// Host/ReportComponent.h
#pragma once
#include "Host/Communicator.h"

#include <QByteArray>
#include <QHash>
#include <QRect>

class TppBand;
class TppDrawCommand;
class TppEngine;
class TppGroup;
class TppRegion;
class TppReport;
class TppStretchable;
Q_MOC_INCLUDE("Host/Group.h")
Q_MOC_INCLUDE("Host/Region.h")
Q_MOC_INCLUDE("Host/ReportComponent.h")

// Something printed on a band. The band owns it; its position is measured from the band's top-left
// corner in thousandths of a millimetre, or from its region's when it lies in one.
//
// The engine drives every component of a band through one print cycle per band print:
//   Init                      once at the start of each print run (and each pass of a two-pass run)
//   PageStart                 at the start of every page
//   BeforePrint               before the component is measured on the page
//   CalcSpaceUsed             reports the space needed through SetSpaceUsed (0: prints nothing)
//   CreateDrawCommand +
//   PropertiesToDrawCommand   the command placed on the page, when the component prints
//   AfterPrint                once the band print is done
// and, to regenerate a single page, SaveToCache(pageIndex) at each page start and RestoreFromCache.
class TppComponent : public TppCommunicator
{
    Q_OBJECT
    Q_PROPERTY(QString UserName READ UserName WRITE SetUserName)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(TppGroup *ResetGroup READ ResetGroup WRITE SetResetGroup)
    Q_PROPERTY(TppRegion *Region READ Region WRITE SetRegion)

public:
    explicit TppComponent(TComponent *owner = nullptr);
    ~TppComponent() override;

    QString UserName() const { return FUserName.isEmpty() ? Name() : FUserName; }
    void SetUserName(const QString &userName) { FUserName = userName; }
    int Left() const { return FLeft; }
    void SetLeft(int leftMMThou) { FLeft = leftMMThou; }
    int Top() const { return FTop; }
    void SetTop(int topMMThou) { FTop = topMMThou; }
    int Width() const { return FWidth; }
    void SetWidth(int widthMMThou) { FWidth = widthMMThou; }
    int Height() const { return FHeight; }
    void SetHeight(int heightMMThou) { FHeight = heightMMThou; }
    void SetBoundsMMThou(int leftMMThou, int topMMThou, int widthMMThou, int heightMMThou);
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool visible) { FVisible = visible; }

    // The band this component prints on (its owner), and that band's report and engine; nullptr when
    // the component is not placed on a band of a report.
    TppBand *Band() const;
    TppReport *Report() const;
    TppEngine *ReportEngine() const;

    // The region of the same band this component lies in, or nullptr. The band still owns the
    // component (so the band lists, stores and frees it as before); the region only places it: the
    // component's Left and Top are then measured from the region's top-left corner and it prints
    // wherever the region prints. Regions do not nest.
    TppRegion *Region() const { return FRegion; }
    void SetRegion(TppRegion *region);

    // The group whose end (event ciGroupEnd) resets what this component accumulated.
    TppGroup *ResetGroup() const { return FResetGroup; }
    void SetResetGroup(TppGroup *group);

    // The text the component stands for (a caption, a formatted field value); empty by default.
    virtual QString GetText();
    // How designers list the component: its user name, ": ", then the data field when a pipeline and
    // a field are set, otherwise its caption (its text when it has no Caption). Read through the
    // published properties DataPipeline, DataField and Caption, so that every descendant that
    // publishes them is described alike.
    virtual QString GetDescription();

    // ---- The print cycle.
    virtual void Init();
    virtual void PageStart();
    virtual void BeforePrint();
    virtual void CalcSpaceUsed();
    // A new draw command of the class this component prints as; nullptr for one that draws nothing.
    virtual TppDrawCommand *CreateDrawCommand() const;
    // Fills command from the component; the base places it on the print rectangle with SpaceUsed as its
    // height.
    virtual void PropertiesToDrawCommand(TppDrawCommand *command);
    virtual void AfterPrint();
    // Host resets: at the end of the reset group, and on the record traversal event for computing ones.
    virtual void Clear();
    virtual void Compute();

    // Space the component needs on this page, in thousandths of a millimetre (0 prints nothing).
    int SpaceUsed() const { return FSpaceUsed; }
    void SetSpaceUsed(int spaceMMThou) { FSpaceUsed = spaceMMThou; }
    // Where the engine placed the component on the page for this print: its left, width and top, and
    // the height available to it (down to the bottom of the band's space on the page).
    QRect PrintRectMMThou() const { return FPrintRect; }
    void SetPrintRectMMThou(const QRect &rectMMThou) { FPrintRect = rectMMThou; }

    // Set when Compute must start a new accumulation (the first record after a reset).
    bool ResetOnCompute() const { return FResetOnCompute; }
    virtual void SetResetOnCompute(bool reset) { FResetOnCompute = reset; }

    // ---- The page cache: one record of CacheRecordSize bytes per page, written by SaveToCache at
    // the start of each page and read back by RestoreFromCache to print that page again.
    int CacheRecordSize() const { return FCacheRecordSize; }
    virtual void SaveToCache(int pageIndex);
    virtual void RestoreFromCache(int pageIndex);
    void ClearCache() { FCache.clear(); }

    void Notification(TComponent *component, TOperation operation) override;

protected:
    void SetCacheRecordSize(int bytes) { FCacheRecordSize = bytes; }
    // The stored record of a page, CacheRecordSize bytes (zeros when none was written).
    QByteArray ReadCacheRecord(int pageIndex) const;
    void WriteCacheRecord(int pageIndex, const QByteArray &record);

private:
    QString FUserName;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 25400;
    int FHeight = 5821;
    bool FVisible = true;
    TppGroup *FResetGroup = nullptr;
    TppRegion *FRegion = nullptr;
    int FSpaceUsed = 0;
    QRect FPrintRect;
    bool FResetOnCompute = true;
    int FCacheRecordSize = 1;
    QHash<int, QByteArray> FCache;
};

// A component whose height may change from print to print: it may grow with its content, continue
// on the next page (overflow), keep its content together on one page, or move down below another
// stretchable that grew (ShiftRelativeTo).
class TppStretchable : public TppComponent
{
    Q_OBJECT
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(bool KeepTogether READ KeepTogether WRITE SetKeepTogether)
    Q_PROPERTY(bool ReprintOnOverflow READ ReprintOnOverflow WRITE SetReprintOnOverflow)
    Q_PROPERTY(bool StretchWithParent READ StretchWithParent WRITE SetStretchWithParent)
    Q_PROPERTY(TppStretchable *ShiftRelativeTo READ ShiftRelativeTo WRITE SetShiftRelativeTo)

public:
    explicit TppStretchable(TComponent *owner = nullptr);

    bool Stretch() const { return FStretch; }
    virtual void SetStretch(bool stretch) { FStretch = stretch; }
    bool KeepTogether() const { return FKeepTogether; }
    virtual void SetKeepTogether(bool keepTogether) { FKeepTogether = keepTogether; }
    // Prints again on the page a band continues on, although this component's own content ended.
    bool ReprintOnOverflow() const { return FReprintOnOverflow; }
    virtual void SetReprintOnOverflow(bool reprint) { FReprintOnOverflow = reprint; }
    // Takes the whole height the band has on the page.
    bool StretchWithParent() const { return FStretchWithParent; }
    virtual void SetStretchWithParent(bool stretch) { FStretchWithParent = stretch; }
    // Placed below the bottom of this other component of the same band, keeping the designed gap;
    // a component that would shift relative to itself, directly or through others, is refused.
    TppStretchable *ShiftRelativeTo() const { return FShiftRelativeTo; }
    virtual void SetShiftRelativeTo(TppStretchable *component);

    // ---- Print state the engine and subclasses share (the host's part of the page cache record).
    // More content remains for the next page.
    bool Overflow() const { return FOverflow; }
    void SetOverflow(bool overflow) { FOverflow = overflow; }
    // Print again even though the band is continuing.
    bool Reprint() const { return FReprint; }
    void SetReprint(bool reprint) { FReprint = reprint; }
    // This component's part of the current band print is done (it does not print on the continuation).
    bool PrintDone() const { return FPrintDone; }
    void SetPrintDone(bool done) { FPrintDone = done; }
    // Keep-together sent the whole content to the next page on this print.
    bool KeptTogether() const { return FKeptTogether; }
    void SetKeptTogether(bool kept) { FKeptTogether = kept; }
    // Where the content continues on the next page (a character or line position); 0 from the start.
    int ContinuePosition() const { return FContinuePosition; }
    void SetContinuePosition(int position) { FContinuePosition = position; }

    // Whether the band may grow for this component (a dynamic band).
    bool ParentStretch() const;
    // Whether the band is continuing on this page what it began on an earlier one.
    bool ParentOverflow() const;
    // Whether this print starts at the top of a page with nothing of the band above it, where
    // keep-together cannot help.
    bool AtTopOfPage() const;

    void Init() override;
    void SaveToCache(int pageIndex) override;
    void RestoreFromCache(int pageIndex) override;
    void Notification(TComponent *component, TOperation operation) override;

    // The size of the host's record: four flags and the continue position.
    static constexpr int StretchableCacheRecordSize = 8;

private:
    bool FStretch = false;
    bool FKeepTogether = false;
    bool FReprintOnOverflow = false;
    bool FStretchWithParent = false;
    TppStretchable *FShiftRelativeTo = nullptr;
    bool FOverflow = false;
    bool FReprint = false;
    bool FPrintDone = false;
    bool FKeptTogether = false;
    int FContinuePosition = 0;
};
