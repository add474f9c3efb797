// Host/report/ReportComponent.h
#pragma once
#include "Host/core/DataType.h"
#include "Host/core/HostExport.h"
#include "Host/core/Units.h"
#include "Host/core/Variant.h"
#include "Host/data/Field.h"
#include "Host/events/Communicator.h"
#include "Host/model/Graphics.h"
#include "Host/text/PlainText.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRect>

#include <functional>
#include <memory>

class QPainter;
class TppBand;
class TppDataPipeline;
class TppDrawCommand;
class TppEngine;
class TppGroup;
class TppPopupMenu;
class TppRegion;
class TppReport;
class TppStretchable;
Q_MOC_INCLUDE("Host/data/DataPipeline.h")
Q_MOC_INCLUDE("Host/report/Group.h")
Q_MOC_INCLUDE("Host/report/Region.h")
Q_MOC_INCLUDE("Host/report/ReportComponent.h")

// Where a single line of text sits in its component.
using TAlignment = TppFieldAlignment;

// Events a component raises towards the application.
using TppGetTextEvent = std::function<void(QObject *sender, QString &text)>;
using TppFormatEvent = std::function<void(QObject *sender, const QString &displayFormat, TppDataType dataType,
                                          const Variant &value, QString &text)>;
using TppDrawCommandEvent = std::function<void(QObject *sender, TppDrawCommand *command)>;

// Something printed on a band. The band owns it; its position is measured from the band's top-left
// corner in thousandths of a millimetre, or from its region's when it lies in one.
//
// The engine drives every component of a band through one print cycle per band print:
//   Init                      once at the start of each print run (and each pass of a two-pass run)
//   PageStart                 at the start of every page
//   BeforePrint               before the component is measured on the page
//   CalcSpaceUsed             reports the space needed through SetSpaceUsed (0: prints nothing)
//   CreateDrawCommand +
//   PropertiesToDrawCommand   the command placed on the page, when the component prints (on a page
//                             that only counts, only when DrawCommandOnlyDraws is false)
//   AfterPrint                once the band print is done
// and, to regenerate a single page, SaveToCache(pageIndex) at each page start and RestoreFromCache.
//
// The component also holds what most printable components share — caption, font, alignment, colour,
// data pipeline and field, sizing rules — with virtual setters, so that a subclass can react to a
// change; each subclass publishes (Q_PROPERTY) only the ones it uses.
class VANDREL_HOST_EXPORT TppComponent : public TppCommunicator
{
    Q_OBJECT
    Q_CLASSINFO("ppLengths", "Left,Top,Width,Height")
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

    // The name the designer and the report's outline show; the component's Name while none is given.
    QString UserName() const { return FUserName.isEmpty() ? Name() : FUserName; }
    void SetUserName(const QString &userName) { FUserName = userName; }
    // The component's position in thousandths of a millimetre from its band's (or region's) top-left corner.
    int Left() const { return FLeft; }
    void SetLeft(int leftMMThou) { FLeft = leftMMThou; }
    // The distance from the top of its band (or region), in thousandths of a millimetre.
    int Top() const { return FTop; }
    void SetTop(int topMMThou) { FTop = topMMThou; }
    // The component's size in thousandths of a millimetre.
    int Width() const { return FWidth; }
    // The sizes raise Exception for a width or height no page can hold (ppRefusedSize), and change
    // nothing then.
    void SetWidth(int widthMMThou);
    // The height, in thousandths of a millimetre; a stretching component may print taller.
    int Height() const { return FHeight; }
    void SetHeight(int heightMMThou);
    // Sets position and size at once, each checked as its own setter checks it.
    void SetBoundsMMThou(int leftMMThou, int topMMThou, int widthMMThou, int heightMMThou);
    // An invisible component prints nothing and takes no space.
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool visible) { FVisible = visible; }
    // Whether the engine offers the component a print at all: when it is visible. A component that
    // decides its visibility for each print in BeforePrint answers true, and takes no space when that
    // makes it invisible.
    virtual bool MayPrint() const { return FVisible; }

    // ---- Shared content and appearance (published by the subclasses that use them).

    // The text a text component prints when it reads no data.
    QString Caption() const { return FCaption; }
    virtual void SetCaption(const QString &caption) { FCaption = caption; }
    // The font the component's text prints in; the component owns it.
    TFont *Font() const { return FFont; }
    // Alignment places a single line; TextAlignment also knows full justification. Setting either
    // keeps the other in step (full justification reads as left).
    TAlignment Alignment() const { return FAlignment; }
    virtual void SetAlignment(TAlignment alignment);
    TppTextAlignment TextAlignment() const { return FTextAlignment; }
    virtual void SetTextAlignment(TppTextAlignment alignment);
    // A transparent component leaves what lies behind it showing; otherwise it fills its area with Color.
    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool transparent) { FTransparent = transparent; }
    // The background colour, used when the component is not Transparent.
    TColor Color() const { return FColor; }
    virtual void SetColor(TColor color) { FColor = color; }
    // Sizes the component to its one-line text instead of clipping it.
    bool AutoSize() const { return FAutoSize; }
    virtual void SetAutoSize(bool autoSize) { FAutoSize = autoSize; }
    // Breaks the text into the lines that fit the component's width instead of printing one line.
    bool WordWrap() const { return FWordWrap; }
    virtual void SetWordWrap(bool wordWrap) { FWordWrap = wordWrap; }
    // Takes the band's whole height / width.
    bool ParentHeight() const { return FParentHeight; }
    virtual void SetParentHeight(bool parentHeight) { FParentHeight = parentHeight; }
    // Takes the band's whole width.
    bool ParentWidth() const { return FParentWidth; }
    virtual void SetParentWidth(bool parentWidth) { FParentWidth = parentWidth; }

    // ---- Data.

    // The pipeline whose current record a data-aware component reads.
    TppDataPipeline *DataPipeline() const { return FDataPipeline; }
    virtual void SetDataPipeline(TppDataPipeline *pipeline);
    // The field of DataPipeline the component reads.
    QString DataField() const { return FDataField; }
    virtual void SetDataField(const QString &fieldName) { FDataField = fieldName; }
    // Whether the component reads a field of a pipeline that has a current record to read.
    virtual bool CheckForPipelineData() const;
    // Adds each pipeline the component reads while printing that is not in pipelines yet, so that the
    // engine opens it for the run and closes it after; the default adds DataPipeline.
    virtual void AddPipelinesRead(QList<TppDataPipeline *> &pipelines) const;
    // Whether the component prints a field's value (its text comes from the pipeline).
    virtual bool IsDataAware() const { return false; }
    // Whether the component's text is computed at print time rather than typed in the designer.
    virtual bool IsCalc() const { return false; }
    // Whether the component can print fully justified text.
    virtual bool AllowsJustification() const { return false; }

    // The unit designers show this component's lengths in: its report's.
    TppUnitType Units() const;
    // Called when the report's unit changes; the default has nothing to convert.
    virtual void SetUnits(TppUnitType unit);

    // ---- Events towards the application.
    TppDrawCommandEvent OnDrawCommandClick;
    TppDrawCommandEvent OnDrawCommandCreate;
    // Raises OnDrawCommandCreate once the command is filled.
    void DoDrawCommandCreate(TppDrawCommand *command);

    // ---- Designer support. A component in a designer repaints through these; without a designer
    // they only emit the signals below.
    bool IsPrinting() const;
    // The band's report is being read from a template (or this component is).
    bool IsLoadingOrReading() const;
    // Asks the designer to repaint the component (DesignControlInvalidated).
    virtual void InvalidateDesignControl();
    // Tells whatever shows the component's properties that they changed (PropertyChanged).
    virtual void PropertyChange();
    // Paints the component at design time on painter, origin at its top-left, in screen pixels.
    virtual void PaintDesignControl(QPainter &painter);
    // Whether the designer may skip repainting when nothing changed (false for content that is
    // invisible on white).
    virtual bool CanOptimizeDesignPainting() const { return true; }
    // Fits the component's size to its content in the designer; the default keeps it.
    virtual void AdjustBounds() { }
    // The component's size in screen pixels (96 per inch).
    int spWidth() const;
    // The height in screen pixels, 96 per inch.
    int spHeight() const;
    // Sets the width in screen pixels, as a designer drag gives it.
    void SetSpWidth(int widthPixels);
    // Sets the height in screen pixels, as a designer drag gives it.
    void SetSpHeight(int heightPixels);
    // The property the designer's in-place edit box changes, and how it edits it (0: plain text).
    QString DefaultPropName() const { return FDefaultPropName; }
    // How the designer's edit box edits DefaultPropName (0: plain text).
    int DefaultPropEditType() const { return FDefaultPropEditType; }
    // The designer's pop-up menu: the component adds its items (creating the menu when menu is null),
    // then binds item handlers before the menu shows.
    virtual void CreatePopupMenu(TComponent *owner, TppPopupMenu *&menu);
    // Binds the handlers of the items CreatePopupMenu added, as the menu is about to show; the default
    // binds none.
    virtual void PopupMenuClick(TppPopupMenu *menu);
    // Opens the window a component offers for editing it, as a double click on it in the designer asks,
    // and returns whether there was one; the default has none, and the designer then takes the double
    // click as a press of the mouse like any other.
    virtual bool OpenDesignEditor() { return false; }

    // The designer's colour and line tools: whether they apply, and the colours they show and set.
    // The default background is Color (clear when Transparent), the foreground the font colour.
    virtual bool HasColor() const { return false; }
    // Whether the designer's font tools apply to the component.
    virtual bool HasFont() const { return true; }
    // The background colour the designer's colour tool shows; clear when there is none.
    virtual void GetBackgroundColor(TColor &color, bool &clear) const;
    // The foreground colour the designer's colour tool shows (the font colour by default); clear when there
    // is none.
    virtual void GetForegroundColor(TColor &color, bool &clear) const;
    // Sets the background from the designer's colour tool.
    virtual void SetBackgroundColor(TColor color);
    // Sets the foreground from the designer's colour tool.
    virtual void SetForegroundColor(TColor color);
    // Sets the line width from the designer's line tool, in screen pixels; the default ignores it.
    virtual void SetPenWidth(int widthPixels);
    // The captions the designer's edit box offers for an enumerated default property.
    virtual void GetDefaultPropEnumNames(QStringList &names) const;
    // How many components of the band shift relative to this one.
    int GetShifterCount() const;
    // Drops what the designer keeps of the component's appearance so it is measured and painted anew.
    virtual void Reset();
    // Places the component behind the others of its band.
    void SendToBack();

    // A linked object changed (ppopDataChange, ppopRecordMove, ...).
    virtual void Notify(TppCommunicator *communicator, int operation);

    // The band this component prints on (its owner), and that band's report and engine; nullptr when
    // the component is not placed on a band of a report.
    TppBand *Band() const;
    // The report of the component's band; nullptr when there is none.
    TppReport *Report() const;
    // The engine of that report; nullptr when there is none.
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

    // The text the component stands for (a caption, a formatted field value); the caption by default.
    virtual QString GetText();
    // Tells the print under way that the component prints errorText ("ERROR: ...") in place of the value
    // of pipelineName.fieldName (a merge field that failed), so that the report's list of the errors it
    // printed (TppReport::PrintErrors) gives the error as it is and names that field. Nothing while
    // the component's report is not printing.
    void NoteErrorText(const QString &errorText, const QString &pipelineName = {},
                       const QString &fieldName = {});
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
    virtual std::unique_ptr<TppDrawCommand> CreateDrawCommand() const;
    // Fills command from the component; the base places it on the print rectangle with SpaceUsed as its
    // height.
    virtual void PropertiesToDrawCommand(TppDrawCommand *command);
    // Whether PropertiesToDrawCommand does nothing but fill in the command, so that a page that is
    // never drawn can do without it. A component that changes its own state there says false: its
    // command is then built on every page, drawn or not.
    virtual bool DrawCommandOnlyDraws() const { return true; }
    // Called once the band print the component took part in is done.
    virtual void AfterPrint();
    // Host resets: at the end of the reset group, and on the record traversal event for computing ones.
    virtual void Clear();
    // Adds the current record to what the component accumulates (a sum, a count); the default does
    // nothing.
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
    bool IsPropertyStored(const char *propertyName) const override;

Q_SIGNALS:
    // The designer repaints the component / refreshes what shows its properties.
    void DesignControlInvalidated();
    // Emitted when a property changed, so that whatever shows the properties refreshes.
    void PropertyChanged();

protected:
    // How many bytes of the page cache the component keeps per page; set by a subclass before the run.
    void SetCacheRecordSize(int bytes) { FCacheRecordSize = bytes; }
    // Names the property the designer's in-place edit box changes, and how it edits it.
    void SetDefaultProp(const QString &name, int editType)
    {
        FDefaultPropName = name;
        FDefaultPropEditType = editType;
    }
    // The stored record of a page, CacheRecordSize bytes (zeros when none was written).
    QByteArray ReadCacheRecord(int pageIndex) const;
    // Stores record as the component's cache record of page pageIndex.
    void WriteCacheRecord(int pageIndex, const QByteArray &record);

private:
    QString FUserName;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 25400;
    int FHeight = 5821;
    bool FVisible = true;
    QString FCaption;
    TFont *FFont;
    TAlignment FAlignment = TppFieldEnums::taLeftJustify;
    TppTextAlignment FTextAlignment = ppTextEnums::taLeftJustified;
    bool FTransparent = true;
    TColor FColor = ppColors::clWhite;
    bool FAutoSize = false;
    bool FWordWrap = false;
    bool FParentHeight = false;
    bool FParentWidth = false;
    TppDataPipeline *FDataPipeline = nullptr;
    QString FDataField;
    QString FDefaultPropName;
    int FDefaultPropEditType = 0;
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
class VANDREL_HOST_EXPORT TppStretchable : public TppComponent
{
    Q_OBJECT
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(bool KeepTogether READ KeepTogether WRITE SetKeepTogether)
    Q_PROPERTY(bool ReprintOnOverflow READ ReprintOnOverflow WRITE SetReprintOnOverflow)
    Q_PROPERTY(bool StretchWithParent READ StretchWithParent WRITE SetStretchWithParent)
    Q_PROPERTY(bool ShiftWithParent READ ShiftWithParent WRITE SetShiftWithParent)
    Q_PROPERTY(TppStretchable *ShiftRelativeTo READ ShiftRelativeTo WRITE SetShiftRelativeTo)

public:
    explicit TppStretchable(TComponent *owner = nullptr);

    // Grows with its content on a dynamic band and continues on the next page what does not fit.
    bool Stretch() const { return FStretch; }
    virtual void SetStretch(bool stretch) { FStretch = stretch; }
    // Content that does not fit below what the band already printed on the page starts on the next page
    // instead of splitting.
    bool KeepTogether() const { return FKeepTogether; }
    virtual void SetKeepTogether(bool keepTogether) { FKeepTogether = keepTogether; }
    // Prints again on the page a band continues on, although this component's own content ended.
    bool ReprintOnOverflow() const { return FReprintOnOverflow; }
    virtual void SetReprintOnOverflow(bool reprint) { FReprintOnOverflow = reprint; }
    // Takes the whole height the band has on the page.
    bool StretchWithParent() const { return FStretchWithParent; }
    virtual void SetStretchWithParent(bool stretch) { FStretchWithParent = stretch; }
    // Keeps its designed distance from the bottom of its band (or region) when that grows.
    bool ShiftWithParent() const { return FShiftWithParent; }
    virtual void SetShiftWithParent(bool shift) { FShiftWithParent = shift; }
    // Offsets in thousandths of a millimetre the engine uses for continued content: space left free
    // below the component, where a continuation starts on the next page, and how far down a page the
    // component may print (0: to the band's bottom). Set in code; not kept in templates.
    int BottomOffset() const { return FBottomOffset; }
    void SetBottomOffset(int offsetMMThou) { FBottomOffset = offsetMMThou; }
    // Where on the next page a continuation starts, from the top of the band's space.
    int OverflowOffset() const { return FOverflowOffset; }
    void SetOverflowOffset(int offsetMMThou) { FOverflowOffset = offsetMMThou; }
    // How far down the page the component may print; 0 prints to the band's bottom.
    int StopPosition() const { return FStopPosition; }
    void SetStopPosition(int positionMMThou) { FStopPosition = positionMMThou; }
    // Placed below the bottom of this other component of the same band, keeping the designed gap;
    // a component that would shift relative to itself, directly or through others, is refused.
    TppStretchable *ShiftRelativeTo() const { return FShiftRelativeTo; }
    virtual void SetShiftRelativeTo(TppStretchable *component);
    // Breaks the page where its band reaches it: it claims the room left on the page and overflows, and
    // prints nothing where the band goes on. What lies at or below its top in the band goes on to the
    // next page with it instead of printing in the room it claimed.
    virtual bool BreaksPage() const { return false; }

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
    bool FShiftWithParent = false;
    int FBottomOffset = 0;
    int FOverflowOffset = 0;
    int FStopPosition = 0;
    TppStretchable *FShiftRelativeTo = nullptr;
    bool FOverflow = false;
    bool FReprint = false;
    bool FPrintDone = false;
    bool FKeptTogether = false;
    int FContinuePosition = 0;
};
