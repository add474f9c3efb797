// Source/components/VandrelControls.h
//
// The printable components of the set and what they share: the component base (value, zero
// behaviour, display format, repeated values, text layout and the designer hooks), the properties
// editor base form with the registry that pairs component classes with their editors, the text
// components with the merge engine, and the rich text components.
#pragma once
#include "Host/events/Scripting.h"
#include "Host/model/Component.h"
#include "Host/output/DrawCommand.h"
#include "Host/report/ReportComponent.h"
#include "Host/text/RichEdit.h"
#include "Source/VandrelExport.h"
#include "Source/VandrelStrings.h"
#include "Source/VandrelTypes.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <span>

class TVandrelCustomComponent;

// ---------------------------------------------------------------------------------------------------
// Properties editors
// ---------------------------------------------------------------------------------------------------

// The window that edits one component's properties. An editor class is known by its meta-object
// (tVandrelPropertiesEditorClass) and created through its invokable constructor
// (owner, component) — every editor declares
//     Q_INVOKABLE Editor(TComponent *owner, TVandrelCustomComponent *component);
// The base keeps no component; an editor is created without owner and frees itself when closed.
class VANDREL_RT_EXPORT tVandrelPropertiesEditorForm : public QWidget
{
    Q_OBJECT

public:
    // An editor of component's properties; owner is the designer's module, which frees it with itself.
    Q_INVOKABLE tVandrelPropertiesEditorForm(TComponent *owner, TVandrelCustomComponent *component);
    ~tVandrelPropertiesEditorForm() override;

    // Copies every edited property of the component into the controls; the base edits nothing.
    virtual void PropertyChange();

    // Creates an editor of editorClass for component through the class's invokable constructor;
    // nullptr when editorClass is null or not an editor class.
    static tVandrelPropertiesEditorForm *CreateEditor(const QMetaObject *editorClass, TComponent *owner,
                                                      TVandrelCustomComponent *component);

protected:
    // The component the editor works on; the base edits none. Closing tells it that its editor is gone.
    virtual TVandrelCustomComponent *EditedComponent() const { return nullptr; }
    // Closing never is refused: a value typed but not yet committed (the focused edit) is written first,
    // then the component forgets its editor and the editor frees itself.
    void closeEvent(QCloseEvent *event) override;
};

using tVandrelPropertiesEditorClass = const QMetaObject *;

// The editor registry: component class name (case-insensitive, sorted) → editor class.
// Registering a class again replaces its editor; registering it with a null editor removes it.
VANDREL_RT_EXPORT void VandrelRegisterPropertiesEditor(const QMetaObject *componentClass,
                                                       tVandrelPropertiesEditorClass editorClass);
// Removes the first entry, in sorted order, whose editor is editorClass.
VANDREL_RT_EXPORT void VandrelUnRegisterPropertiesEditor(tVandrelPropertiesEditorClass editorClass);
// The editor of componentClass or of the nearest ancestor class that has one; nullptr when none.
VANDREL_RT_EXPORT tVandrelPropertiesEditorClass
VandrelFindPropertiesEditor(const QMetaObject *componentClass);
// Frees the registry (end of the unit); the next registration creates it again.
VANDREL_RT_EXPORT void VandrelFreePropertiesEditors();

// ---------------------------------------------------------------------------------------------------
// Component base
// ---------------------------------------------------------------------------------------------------

// Lets the application choose (or refuse) the properties editor of a component.
using tVandrelGetPropertiesEditorClass
    = std::function<void(TVandrelCustomComponent *aControl, tVandrelPropertiesEditorClass &theClass)>;

// The ancestor of every printable component of the set. On top of the host's stretchable it gets a
// value (from a pipeline field, the caption or an event), blanks or suppresses zeros, formats the value
// with a display format, lets handlers and scripts change value and text, and prints errors inside the
// text rather than stopping the report. It suppresses repeated values (printing them again at the top
// of a new page on request), lays plain text out with word wrap, stretch, overflow and keep-together,
// keeps its layout switches consistent in the designer, and opens its properties editor.
class VANDREL_RT_EXPORT TVandrelCustomComponent : public TppStretchable
{
    Q_OBJECT
    Q_PROPERTY(int BottomOffset READ BottomOffset WRITE SetBottomOffset STORED false)
    Q_PROPERTY(QString QxVersion READ GetVersionNo WRITE SetVersionNo)
    Q_PROPERTY(tVandrelPropertiesEditorForm *PropertiesEditor READ GetPropertiesEditor WRITE
                   SetPropertiesEditor STORED false)
    // Written into every template, although every component holds the same version.
    Q_CLASSINFO("ppStoredAlways", "QxVersion")

public:
    explicit TVandrelCustomComponent(TComponent *owner = nullptr);
    ~TVandrelCustomComponent() override;

    // ---- Published by the concrete classes.
    bool ReprintOnSubsequent() const { return FReprintOnSubsequent; }
    virtual void SetReprintOnSubsequent(bool value);
    bool SuppressRepeatedValues() const { return FSuppressRepeatedValues; }
    virtual void SetSuppressRepeatedValues(bool value);
    QString DisplayFormat() const { return FDisplayFormat; }
    virtual void SetDisplayFormat(const QString &value);
    tQxZeroBehaviors ZeroBehavior() const { return FZeroBehavior; }
    virtual void SetZeroBehavior(tQxZeroBehaviors value);

    // Stretch, ShiftRelativeTo and KeepTogether as a subclass sees them: a component that manages them itself
    // overrides these.
    virtual bool GetStretch() const { return Stretch(); }
    void SetStretch(bool value) override;
    // The component this one is placed below (ShiftRelativeTo); nullptr when none.
    virtual TppStretchable *GetShiftRelativeTo() const { return ShiftRelativeTo(); }
    void SetShiftRelativeTo(TppStretchable *component) override;
    // Whether the component moves whole to the next page rather than split (KeepTogether).
    virtual bool GetKeepTogether() const { return KeepTogether(); }
    void SetKeepTogether(bool value) override;
    void SetVisible(bool value) override;

    void SetAutoSize(bool value) override;
    void SetWordWrap(bool value) override;
    void SetParentHeight(bool value) override;
    void SetParentWidth(bool value) override;
    void SetShiftWithParent(bool value) override;
    void SetStretchWithParent(bool value) override;
    void SetReprintOnOverflow(bool value) override;
    void SetTextAlignment(TppTextAlignment value) override;
    void SetDataPipeline(TppDataPipeline *pipeline) override;
    void SetDataField(const QString &fieldName) override;
    void SetUnits(TppUnitType unit) override;

    // The component set's version, which every template stores with each component (QxVersion); what a
    // template says is ignored.
    QString GetVersionNo() const { return ::QxVersion(); }
    void SetVersionNo(const QString &) { } // the version is the library's, not the template's

    // ---- Events towards the application (raised before the scripting events of the same name).
    tQxGetValueEvent OnGetValue;
    TppGetTextEvent OnGetText;
    TppFormatEvent OnFormat;
    tVandrelGetPropertiesEditorClass OnGetPropertiesEditorClass;

    // ---- The value pipeline.
    // The value to print: from the pipeline's field, the caption, or a designer placeholder.
    virtual void GetFieldValue(Variant &aValue);
    QString GetText() override;
    // Raises OnGetValue, then the scripting event of that name; either may change aValue.
    virtual void DoGetValue(Variant &aValue);
    // Raises OnGetText, then the scripting event of that name; either may change aText.
    virtual void DoGetText(QString &aText);
    // Formats aValue into aText by DisplayFormat (the data type's default format without one), then
    // raises OnFormat and its scripting event, which may change the text.
    virtual void DoFormat(const Variant &aValue, QString &aText);
    // Records whether the current text repeats the last one recorded.
    void UpdateTrackers();
    // The text repeats are judged on: the printed text.
    virtual QString TrackedText();

    // ---- Designer.
    // Boolean properties the class publishes but does not offer the user as switches in its properties
    // dialog: every stretchable publishes the host's layout switches, though some mean nothing for
    // some components. They stay published and stored all the same.
    virtual tQxBoolProperties HiddenSwitches() const { return {}; }
    // Chooses the properties editor for the component: the one registered for its class, then whatever
    // OnGetPropertiesEditorClass and its scripting event choose.
    virtual void DoGetPropertiesEditorClass(tVandrelPropertiesEditorClass &aClass);
    // The properties editor open on the component; nullptr when none is. Not stored in templates.
    virtual tVandrelPropertiesEditorForm *GetPropertiesEditor() const { return FPropertiesEditor; }
    virtual void SetPropertiesEditor(tVandrelPropertiesEditorForm *aEditor);
    // Opens the component's properties editor, or brings the open one up again.
    virtual void HandlePropertiesClick(QObject *Sender);
    // A double click in the designer does what "Properties" does.
    bool OpenDesignEditor() override;
    // The designer menu's "Visible" command: shows or hides the component.
    virtual void HandleVisibleClick(QObject *Sender);
    // Repaints the component in the designer.
    virtual void RedrawControl() { InvalidateDesignControl(); }
    // The design-time frame: solid black when visible, dotted grey when not.
    void DrawFrameRectangle(QPainter &aCanvas) const;
    void PropertyChange() override;
    void Notify(TppCommunicator *aCommunicator, int aOperation) override;
    void CreatePopupMenu(TComponent *aOwner, TppPopupMenu *&aMenu) override;
    void PopupMenuClick(TppPopupMenu *aMenu) override;
    QString GetDescription() override;

    // ---- Print cycle.
    void Init() override;
    void PageStart() override;
    void CalcSpaceUsed() override;
    void Clear() override;
    void Compute() override;
    void EventNotify(TppCommunicator *aCommunicator, int aEventID, void *aParams) override;
    void SaveToCache(int aIndex) override;
    void RestoreFromCache(int aIndex) override;

    // The size of the page-cache record every component of the set writes.
    static constexpr int CacheRecordBytes = 24;

protected:
    // Resets what printing builds up (the text position, the repeated-value and page memory): at
    // creation, at each run's start and at each reset (Clear).
    virtual void InternalInitialize();
    // How every DoFormat ends: text := format(); then OnFormat and the scripting event "OnFormat" may
    // change it. Any exception on the way prints "ERROR: " and the user name instead.
    template<typename Format>
    void formatText(TppDataType dataType, const Variant &aValue, QString &aText, const Format &format);
    // Raises OnFormat, then the scripting event "OnFormat", with the component's display format, the
    // value's data type, the value and the text (which either may change).
    void raiseFormatEvents(TppDataType dataType, const Variant &value, QString &text);
    // Sends one of the component's scripting events with its parameters pointed at the given variables;
    // nothing is built when no handler is bound to the event.
    template<typename... Values>
    void sendScriptEvent(int eventId, const QString &eventName, Values *...values);
    // Runs the designer notifications of a setter unless the component is being loaded or read.
    void notifyDesigner();
    // Whether the component's report is printing (IsPrinting).
    bool printing() const { return IsPrinting(); }
    // The first half of measuring, shared by every text: closes an open editor, decides whether the
    // component prints in this pass (visibility, repeated values, zero suppression) and, when it does
    // not, reports no space. True when it prints and the text must be measured.
    bool startSpaceCalculation();

    bool FKeepTogetherPending = false;
    bool FZeroApplied = false;
    bool FRepeated = false;
    bool FPrinted = false;
    qint32 FTextPosition = 0;
    qint32 FTextPosition2 = -1;
    qint32 FLeading = 0;
    qint32 FLastPageNo = -1;
    QString FLastText;
    QStringList FLines;
    // The text the last CalcSpaceUsed laid out into FLines: what the draw command of this print shows.
    QString FPreparedText;
    QStringList FTabStopsInUnits;
    QStringList FTabStops;
    bool FUsingPlaceholder = false;

    // Closes and forgets the open properties editor, if any (a report that prints closes it).
    void closePropertiesEditor();

private:
    void substitutePlaceholder(Variant &aValue);
    // The text to lay out for this print: the one the record's traversal asked for when it still holds,
    // else a new one. Asking again would raise OnGetText (and run its script) twice for each record.
    QString textForThisPrint();
    // Whether what the traversal asked for is still the text of this record on this page.
    bool askedTextHolds() const;

    // What the last traversal asked GetText for, good for one print of the same record on the same
    // page with no property changed since.
    struct AskedText
    {
        QString text;
        qint32 recordIndex = -1;
        qint32 pageNo = -1;
        bool kept = false;
    };
    AskedText FAskedText;

    bool FReprintOnSubsequent = false;
    bool FSuppressRepeatedValues = false;
    QString FDisplayFormat;
    tQxZeroBehaviors FZeroBehavior = VandrelEnums::zbNone;
    QPointer<tVandrelPropertiesEditorForm> FPropertiesEditor;
};

template<typename... Values>
inline void TVandrelCustomComponent::sendScriptEvent(int eventId, const QString &eventName, Values *...values)
{
    raSendEvent(this, eventId, eventName, values...);
}

template<typename Format>
inline void TVandrelCustomComponent::formatText(TppDataType dataType, const Variant &aValue, QString &aText,
                                                const Format &format)
{
    try {
        aText = format();
        raiseFormatEvents(dataType, aValue, aText);
    } catch (const std::exception &) {
        aText = rsError.text() + UserName();
    }
}

// ---------------------------------------------------------------------------------------------------
// Text components
// ---------------------------------------------------------------------------------------------------

// Text that may hold merge-field references ({Pipeline.Field:format}); while printing (or in the
// designer with ShowMergeFields off) each reference is replaced by the formatted field value, and the
// value is scanned again so a field may hold references itself. Also: tab stops and leading with their
// unit conversions, alternate row backgrounds, design painting and autosize measuring.
class VANDREL_RT_EXPORT TQxCustomText : public TVandrelCustomComponent
{
    Q_OBJECT
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool ParentWidth READ ParentWidth WRITE SetParentWidth)
    Q_PROPERTY(bool ParentHeight READ ParentHeight WRITE SetParentHeight)
    Q_PROPERTY(bool ReprintOnSubsequent READ ReprintOnSubsequent WRITE SetReprintOnSubsequent)
    Q_PROPERTY(bool SuppressRepeatedValues READ SuppressRepeatedValues WRITE SetSuppressRepeatedValues)
    Q_PROPERTY(bool AlternateTransparent READ AlternateTransparent WRITE SetAlternateTransparent)
    Q_PROPERTY(int OverflowOffset READ OverflowOffset WRITE SetOverflowOffset STORED false)
    Q_PROPERTY(int StopPosition READ StopPosition WRITE SetStopPosition STORED false)
    Q_PROPERTY(VandrelEnums::tQxZeroBehaviors ZeroBehavior READ ZeroBehavior WRITE SetZeroBehavior)

public:
    explicit TQxCustomText(TComponent *owner = nullptr);

    // In the designer, shows the merge field references as typed instead of the values they stand for.
    bool ShowMergeFields() const { return FShowMergeFields; }
    virtual void SetShowMergeFields(bool value);
    // Replaces merge fields ({Pipeline.Field:format}) in the text with the values they name.
    bool MergeEnabled() const { return FMergeEnabled; }
    virtual void SetMergeEnabled(bool value);
    // Every other print is transparent (odd records of a detail band, odd prints of other bands), for striped
    // lists.
    bool AlternateTransparent() const { return FAlternateTransparent; }
    virtual void SetAlternateTransparent(bool value);
    // Full justification stretches the last line of each paragraph too.
    bool ForceJustifyLastLine() const { return FForceJustifyLastLine; }
    void SetForceJustifyLastLine(bool value) { FForceJustifyLastLine = value; }
    // Extra space between lines: points for users, thousandths of a millimetre in templates.
    virtual int GetLeading() const;
    virtual void SetLeading(int value);
    // Tab stops, one position per line: in the report's units for users, thousandths of a millimetre
    // in templates.
    virtual QStringList GetTabStops();
    virtual void SetTabStops(const QStringList &value);

    // The text with every merge-field reference replaced by its value.
    virtual QString ProcessMergeBuffer(const QString &text);
    // The replacement of one reference: the formatted value, or an "ERROR: " text.
    QString ResolveFieldReference(const QString &pipelineName, const QString &fieldName,
                                  const QString &format);
    // The text before merging (what the editors show).
    virtual QString RawText();

    QString GetText() override;
    // The data pipeline, and the pipelines the references of the caption name.
    void AddPipelinesRead(QList<TppDataPipeline *> &pipelines) const override;
    bool IsCalc() const override { return true; }
    bool AllowsJustification() const override { return true; }
    bool CanOptimizeDesignPainting() const override;
    void PaintDesignControl(QPainter &painter) override;
    void AdjustBounds() override;
    void BeforePrint() override;
    void AfterPrint() override;
    std::unique_ptr<TppDrawCommand> CreateDrawCommand() const override;
    void PropertiesToDrawCommand(TppDrawCommand *command) override;

private:
    // The lines the text shows in the designer.
    QStringList designLines();
    // The pipelines a reference may name, as seen from the report this component prints in.
    TComponent *pipelineOwner() const;
    // The pipeline a reference names (the report's own when it names none); nullptr when none is
    // called so.
    TppDataPipeline *referencedPipeline(const QString &pipelineName) const;

protected:
    // A copy of the text being merged that follows each change as it is made: it replaces length
    // characters at position (counted in the text as merged so far) by replacement, and answers with
    // what it took in, which is what the merge scans next.
    using MergeEdit
        = std::function<QString(qsizetype position, qsizetype length, const QString &replacement)>;
    // Whether a "{" without a closing "}" after it still starts a reference (reaching to the end).
    enum class UnclosedReference { IsReference, EndsMerging };
    // The merge every text component shares: text with its references replaced, values scanned again,
    // a reference inside its own value refused, and the result held to qxMaxMergedTextLength.
    QString mergeText(const QString &text, UnclosedReference unclosed, const MergeEdit &edit);

private:
    // ResolveFieldReference, telling the print under way of a value printed as an error text.
    QString resolveNotingErrors(const QString &pipelineName, const QString &fieldName, const QString &format);

    bool FShowMergeFields = true;
    bool FSavedTransparent = true;
    bool FAlternateTransparent = false;
    bool FMergeEnabled = false;
    bool FForceJustifyLastLine = false;
};

// What TQxText and TQxDBText both publish.
#define VANDREL_PUBLISH_TEXT_PROPERTIES                                                                      \
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)                                       \
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)                                                \
    Q_PROPERTY(bool MergeEnabled READ MergeEnabled WRITE SetMergeEnabled)                                    \
    Q_PROPERTY(bool Autosize READ AutoSize WRITE SetAutoSize)                                                \
    Q_PROPERTY(bool ForceJustifyLastLine READ ForceJustifyLastLine WRITE SetForceJustifyLastLine)            \
    Q_PROPERTY(QStringList TabStops READ GetTabStops WRITE SetTabStops)                                      \
    Q_PROPERTY(bool ShowMergeFields READ ShowMergeFields WRITE SetShowMergeFields)                           \
    Q_PROPERTY(TppFieldEnums::TppFieldAlignment Alignment READ Alignment WRITE SetAlignment)                 \
    Q_PROPERTY(ppTextEnums::TppTextAlignment TextAlignment READ TextAlignment WRITE SetTextAlignment)        \
    Q_PROPERTY(TFont *Font READ Font)                                                                        \
    Q_PROPERTY(int Leading READ GetLeading WRITE SetLeading)

// Static text from its caption, printed on odd pages, even pages or both.
class VANDREL_RT_EXPORT TQxText : public TQxCustomText
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    VANDREL_PUBLISH_TEXT_PROPERTIES
    Q_PROPERTY(bool PrintOnOddPages READ PrintOnOddPages WRITE SetPrintOnOddPages)
    Q_PROPERTY(bool PrintOnEvenPages READ PrintOnEvenPages WRITE SetPrintOnEvenPages)
    Q_CLASSINFO("ppStoredAlways", "Leading")

public:
    Q_INVOKABLE explicit TQxText(TComponent *owner = nullptr);

    // Whether the text prints on odd-numbered pages.
    bool PrintOnOddPages() const { return FPrintOnOddPages; }
    virtual void SetPrintOnOddPages(bool value);
    // Whether the text prints on even-numbered pages.
    bool PrintOnEvenPages() const { return FPrintOnEvenPages; }
    virtual void SetPrintOnEvenPages(bool value);

    void BeforePrint() override;
    void AfterPrint() override;

private:
    bool FPrintOnOddPages = true;
    bool FPrintOnEvenPages = true;
    bool FSavedVisible = true;
};

// The value of a data field, formatted with a display format; references inside the value are merged.
class VANDREL_RT_EXPORT TQxDBText : public TQxCustomText
{
    Q_OBJECT
    VANDREL_PUBLISH_TEXT_PROPERTIES
    Q_PROPERTY(TppDataPipeline *DataPipeline READ DataPipeline WRITE SetDataPipeline)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
    Q_CLASSINFO("ppStoredAlways", "Leading")

public:
    Q_INVOKABLE explicit TQxDBText(TComponent *owner = nullptr);
    bool IsDataAware() const override { return true; }
};

// Prints the name of its data field instead of the field's value.
class VANDREL_RT_EXPORT TQxDBFieldName : public TQxDBText
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit TQxDBFieldName(TComponent *owner = nullptr);
    QString GetText() override;
    void DoFormat(const Variant &aValue, QString &aText) override;
};

// ---------------------------------------------------------------------------------------------------
// Rich text components
// ---------------------------------------------------------------------------------------------------

// Formatted text (RTF) whose merge-field references are replaced inside the formatting, so a value
// takes the character format of the reference it replaces. A hidden rich edit holds the text, loaded
// and merged anew for each measuring, drawing and design paint; a stretching text continues on the
// next page at the first character that did not fit.
class VANDREL_RT_EXPORT TQxCustomRichText : public TQxCustomText
{
    Q_OBJECT
    Q_PROPERTY(bool ShowMergeFields READ ShowMergeFields WRITE SetShowMergeFields)
    Q_PROPERTY(bool MergeEnabled READ MergeEnabled WRITE SetMergeEnabled)
    Q_PROPERTY(TFont *Font READ Font)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_CLASSINFO("ppStoredAlways", "MaxLength")

public:
    explicit TQxCustomRichText(TComponent *owner = nullptr);
    ~TQxCustomRichText() override;

    // The most characters of text the component takes in (2,000,000 by default).
    int MaxLength() const { return FMaxLength; }
    virtual void SetMaxLength(int value);
    // The hidden rich edit with the text as last loaded (and merged).
    TppRichEdit *RichEdit() const { return FRichEdit.get(); }

    // Fills the hidden rich edit with the text to print now, merged when merging applies.
    virtual void LoadRTDraw();
    // The protect-change handler of the hidden rich edit: protected runs (references the editor
    // stores) change only while the component itself loads or merges.
    void AllowMergeFieldReplacement(QObject *Sender, int StartPos, int EndPos, bool &AllowChange);

    // The unmerged formatted text: the caption, or the field's value.
    QString GetText() override;
    void Loaded() override;
    bool HasFont() const override { return false; }
    bool CanOptimizeDesignPainting() const override { return false; }
    void PaintDesignControl(QPainter &painter) override;
    void AdjustBounds() override { } // formatted text never sizes its box
    std::unique_ptr<TppDrawCommand> CreateDrawCommand() const override;
    void PropertiesToDrawCommand(TppDrawCommand *command) override;
    // Filling the command loads or empties the hidden rich edit that measuring works on.
    bool DrawCommandOnlyDraws() const override { return false; }
    void Clear() override;
    void CalcSpaceUsed() override;
    void DoFormat(const Variant &aValue, QString &aText) override;
    void RestoreFromCache(int aIndex) override;

protected:
    QString TrackedText() override;
    // Runs change on the hidden rich edit with protected text open to it.
    void withReplaceAllowed(const std::function<void(TppRichEdit &)> &change);

private:
    void mergeReferences();
    // Empties the hidden rich edit, protected runs and all.
    void emptyRichEdit();

    std::unique_ptr<TppRichEdit> FRichEdit;
    bool FAllowReplace = false;
    int FMaxLength = TppRichEdit::DefaultMaxLength;
    // The first character of the portion measured for this page (FTextPosition holds where the next
    // page goes on, FTextPosition2 the portion's last character).
    int FPortionStart = 0;
    // The hidden rich edit holds the text the last CalcSpaceUsed measured.
    bool FMeasuredTextLoaded = false;
    // The hidden rich edit holds the text whose first pages have printed, and the next page goes on in
    // it where the last one stopped.
    bool FContinuationLoaded = false;
};

// Formatted text from its caption.
class VANDREL_RT_EXPORT TQxRichText : public TQxCustomRichText
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    Q_INVOKABLE explicit TQxRichText(TComponent *owner = nullptr);
};

// Formatted text from a data field (a memo or binary field holding RTF, or plain text), with the font
// name, size and colour optionally replaced throughout.
class VANDREL_RT_EXPORT TQxDBRichText : public TQxCustomRichText
{
    Q_OBJECT
    Q_PROPERTY(TppDataPipeline *DataPipeline READ DataPipeline WRITE SetDataPipeline)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(bool OverrideFontName READ OverrideFontName WRITE SetOverrideFontName)
    Q_PROPERTY(bool OverrideFontSize READ OverrideFontSize WRITE SetOverrideFontSize)
    Q_PROPERTY(bool OverrideFontColor READ OverrideFontColor WRITE SetOverrideFontColor)

public:
    Q_INVOKABLE explicit TQxDBRichText(TComponent *owner = nullptr);

    // Each puts the component's font name, size or colour over a rich text field too, keeping its bold,
    // italic and paragraphs (a field of plain text prints in the component's Font anyway).
    bool OverrideFontName() const { return FOverrideFontName; }
    virtual void SetOverrideFontName(bool value);
    bool OverrideFontSize() const { return FOverrideFontSize; }
    virtual void SetOverrideFontSize(bool value);
    bool OverrideFontColor() const { return FOverrideFontColor; }
    virtual void SetOverrideFontColor(bool value);

    bool IsDataAware() const override { return true; }
    void LoadRTDraw() override;

private:
    bool FOverrideFontName = false;
    bool FOverrideFontSize = false;
    bool FOverrideFontColor = false;
};

// Whether a value counts as zero for the zero behaviours: null, empty, a number, date or boolean equal
// to 0, or an empty string. A string holding "0" is not zero.
VANDREL_RT_EXPORT bool QxIsZeroValue(const Variant &value);

// The scripting description of every component of the set: the events of the value pipeline and the
// editor lookup.
class VANDREL_RT_EXPORT tVandrelCustomComponentRTTI : public TraTppStretchableRTTI
{
public:
    tVandrelCustomComponentRTTI();

protected:
    // A description of refClass, a descendant of TVandrelCustomComponent.
    explicit tVandrelCustomComponentRTTI(const QMetaObject *refClass);

private:
    void addComponentEvents();
};

// ---------------------------------------------------------------------------------------------------
// Calculated and coded fields
// ---------------------------------------------------------------------------------------------------

// Prints the count, sum, smallest, largest or average of a data field over the records traversed since
// its last reset. It counts by record position, not by calls: the count follows the pipeline's record
// number at each traversal, and the running value takes each new count once however often the text is
// asked for. It starts again at the end of its ResetGroup (announced through OnGroupBreak), and OnCalc
// may change each result before it prints. A value that cannot take part (text in a sum) prints
// "ERROR: " and why until the next reset; the report goes on.
class VANDREL_RT_EXPORT TQxDBCalc : public TQxCustomText
{
    Q_OBJECT
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(TppDataPipeline *DataPipeline READ DataPipeline WRITE SetDataPipeline)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
    Q_PROPERTY(VandrelEnums::tQxCalculationTypes CalcType READ CalcType WRITE SetCalcType)
    Q_PROPERTY(int Leading READ GetLeading WRITE SetLeading)
    Q_PROPERTY(bool Autosize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(TppFieldEnums::TppFieldAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(ppTextEnums::TppTextAlignment TextAlignment READ TextAlignment WRITE SetTextAlignment)
    Q_PROPERTY(bool ForceJustifyLastLine READ ForceJustifyLastLine WRITE SetForceJustifyLastLine)
    Q_PROPERTY(TFont *Font READ Font)
    Q_CLASSINFO("ppStoredAlways", "Leading")

public:
    Q_INVOKABLE explicit TQxDBCalc(TComponent *owner = nullptr);

    // What the calculation makes of the field's values: sum, count, minimum, maximum, average.
    tQxCalculationTypes CalcType() const { return FCalcType; }
    // A new calculation type starts the calculation again.
    virtual void SetCalcType(tQxCalculationTypes value);
    void SetDataField(const QString &fieldName) override;

    // Raised at each reset made on a record traversal (the first record of the run and of each group).
    std::function<void(QObject *Sender)> OnGroupBreak;
    // Raised after each new result; the handler may change what prints for this record.
    tQxGetValueEvent OnCalc;
    // Raise OnGroupBreak and OnCalc, each followed by the scripting event of the same name.
    virtual void DoOnGroupBreak();
    virtual void DoOnCalc();

    // Moves the component onto aBand, as the designer does when it is dropped on another band. In the
    // designer the calculation then resets with the band's group, or with none outside group bands.
    virtual void SetBand(TppBand *aBand);

    bool IsDataAware() const override { return true; }
    void GetFieldValue(Variant &aValue) override;
    void DoFormat(const Variant &aValue, QString &aText) override;
    void Init() override;
    void Clear() override;
    void Compute() override;
    void SaveToCache(int aIndex) override;
    void RestoreFromCache(int aIndex) override;

private:
    // Everything the calculation has taken in since its last reset.
    struct CalcState
    {
        Variant result;
        Variant accumulator;
        qint32 lastCountSeen = -1;
        qint32 count = 0;
        qint32 firstRecNo = 0;
        qint32 lastRecNo = -1;
        qint32 valueCount = 0;
        QString error;
    };

    void resetCalculation();
    // Takes the field value of a new count into the running value and makes the new result.
    void accumulate(const Variant &value);
    CalcState calcState() const;
    void setCalcState(const CalcState &state);

    tQxCalculationTypes FCalcType = tQxCalculationTypes::ctSum;
    Variant FResult = Variant::Null();
    Variant FAccumulator = Variant::Null();
    qint32 FLastCountSeen = -1;
    qint32 FCount = 0;
    qint32 FFirstRecNo = 0;
    qint32 FLastRecNo = -1;
    // Values taken in since the reset; records whose value is missing count in FCount but not here.
    qint32 FValueCount = 0;
    // Why the running value could not take a value; kept until the next reset.
    QString FError;
    // The calculation as each page started, so that a page printed again alone starts alike.
    QHash<int, CalcState> FPageStarts;
};

// Prints the text a list of codes gives a numeric field value: with BaseValue 1, the value 1 prints the
// first line, 2 the second, and values past the end of the list wrap around to its start. A value below
// the base prints as the number itself; text values print unchanged.
class VANDREL_RT_EXPORT TQxCodedField : public TQxCustomText
{
    Q_OBJECT
    VANDREL_PUBLISH_TEXT_PROPERTIES
    Q_PROPERTY(TppDataPipeline *DataPipeline READ DataPipeline WRITE SetDataPipeline)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(QStringList CodeValues READ CodeValues WRITE SetCodeValues)
    Q_PROPERTY(int BaseValue READ BaseValue WRITE SetBaseValue)
    Q_CLASSINFO("ppStoredAlways", "Leading")

public:
    Q_INVOKABLE explicit TQxCodedField(TComponent *owner = nullptr);

    // The texts of the codes, one per line, the first for BaseValue.
    QStringList CodeValues() const { return FCodeValues; }
    virtual void SetCodeValues(const QStringList &value);
    // The field value that prints the first code.
    int BaseValue() const { return FBaseValue; }
    virtual void SetBaseValue(int value);

    bool IsDataAware() const override { return true; }
    void GetFieldValue(Variant &aValue) override;
    // The code as it is: no display format, no format event.
    void DoFormat(const Variant &aValue, QString &aText) override;

private:
    QStringList FCodeValues;
    qint32 FBaseValue = 1;
};

// The scripting description of the calculation: "OnCalc" (var theValue) and "OnGroupBreak".
class VANDREL_RT_EXPORT tQxDBCalcRTTI : public tVandrelCustomComponentRTTI
{
public:
    tQxDBCalcRTTI();
};

// ---------------------------------------------------------------------------------------------------
// Shapes and lines
// ---------------------------------------------------------------------------------------------------

// A component that draws with a pen and a brush of its own. Any change of either repaints it in the
// designer, whose colour and line-width tools act on them; and when other components shift relative
// to it, it reports its own height so they are placed below it.
class VANDREL_RT_EXPORT TQxCustomGraphic : public TVandrelCustomComponent
{
    Q_OBJECT

public:
    explicit TQxCustomGraphic(TComponent *owner = nullptr);
    ~TQxCustomGraphic() override;

    // The pen lines and outlines are drawn with; the component owns it.
    TPen *Pen() const { return FPen; }
    // Copies value into the component's own pen, which announces the change.
    virtual void SetPen(TPen *value);
    // The brush shapes are filled with; the component owns it. SetBrush copies value into it.
    TBrush *Brush() const { return FBrush; }
    virtual void SetBrush(TBrush *value);
    // Each is called when the pen, or the brush, changes: it repaints the component in the designer.
    virtual void HandlePenChange(QObject *Sender);
    virtual void HandleBrushChange(QObject *Sender);

    // The designer's tools: the background is the brush, the foreground and line width the pen.
    bool HasColor() const override { return true; }
    bool HasFont() const override { return false; }
    void GetBackgroundColor(TColor &color, bool &clear) const override;
    void GetForegroundColor(TColor &color, bool &clear) const override;
    void SetBackgroundColor(TColor color) override;
    void SetForegroundColor(TColor color) override;
    void SetPenWidth(int widthPixels) override;

    // A figure has no content of its own to grow or to split between pages: stretching to fit it and
    // keeping it together are no switches of a shape or line.
    tQxBoolProperties HiddenSwitches() const override
    {
        return {VandrelEnums::bpStretch, VandrelEnums::bpKeepTogether};
    }

    void CalcSpaceUsed() override;

private:
    TPen *FPen;
    TBrush *FBrush;
};

// Where a shape lies inside its component: the figure's corners (X2, Y2 are its right and bottom
// edges) and the size of the ellipse that rounds the corners of the rounded figures.
struct VANDREL_RT_EXPORT TQxShapeDimensions
{
    // These are the figure's left, top, right and bottom edges, and the ellipse that rounds its corners.
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
    int CornerWidth = 0;
    int CornerHeight = 0;
};

// A rectangle, square, rounded rectangle or square, ellipse or circle fitted into the component.
class VANDREL_RT_EXPORT TQxShape : public TQxCustomGraphic
{
    Q_OBJECT
    Q_PROPERTY(TPen *Pen READ Pen WRITE SetPen)
    Q_PROPERTY(TBrush *Brush READ Brush WRITE SetBrush)
    Q_PROPERTY(bool ParentHeight READ ParentHeight WRITE SetParentHeight)
    Q_PROPERTY(bool ParentWidth READ ParentWidth WRITE SetParentWidth)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(VandrelEnums::TShapeType Shape READ Shape WRITE SetShape)

public:
    Q_INVOKABLE explicit TQxShape(TComponent *owner = nullptr);

    // The figure drawn in the component.
    TShapeType Shape() const { return FShape; }
    virtual void SetShape(TShapeType value);

    // Fits the figure into rect (its right and bottom edges are left + width and top + height) in any
    // unit, all divisions truncating: the top-left corner moves inward by half the pen width; the
    // square figures are centred as the largest square that fits; the corners round by a quarter of
    // the smaller side.
    virtual TQxShapeDimensions CalculateDimensions(const QRect &rect, TShapeType shape, int penWidth) const;

    void PaintDesignControl(QPainter &painter) override;
    std::unique_ptr<TppDrawCommand> CreateDrawCommand() const override;
    void PropertiesToDrawCommand(TppDrawCommand *command) override;
    void GetDefaultPropEnumNames(QStringList &names) const override;

private:
    TShapeType FShape = TShapeType::stRectangle;
};

// A single or double line along one edge of the component, as thick as the pen.
class VANDREL_RT_EXPORT TQxLine : public TQxCustomGraphic
{
    Q_OBJECT
    Q_PROPERTY(TPen *Pen READ Pen WRITE SetPen)
    Q_PROPERTY(bool ParentHeight READ ParentHeight WRITE SetParentHeight)
    Q_PROPERTY(bool ParentWidth READ ParentWidth WRITE SetParentWidth)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(ppDrawEnums::TppLinePosition Position READ Position WRITE SetPosition)
    Q_PROPERTY(ppDrawEnums::TppLineStyle Style READ Style WRITE SetStyle)

public:
    Q_INVOKABLE explicit TQxLine(TComponent *owner = nullptr);

    // The edge of the component the line runs along.
    TppLinePosition Position() const { return FPosition; }
    virtual void SetPosition(TppLinePosition value);
    // A single line, or two lines side by side.
    TppLineStyle Style() const { return FStyle; }
    virtual void SetStyle(TppLineStyle value);

    // A white line cannot be seen on the designer's white page, so the designer must not skip it.
    bool CanOptimizeDesignPainting() const override;
    void PaintDesignControl(QPainter &painter) override;
    std::unique_ptr<TppDrawCommand> CreateDrawCommand() const override;
    void PropertiesToDrawCommand(TppDrawCommand *command) override;
    void GetDefaultPropEnumNames(QStringList &names) const override;

private:
    TppLinePosition FPosition = ppDrawEnums::lpTop;
    TppLineStyle FStyle = ppDrawEnums::lsSingle;
};

// ---------------------------------------------------------------------------------------------------
// Page break
// ---------------------------------------------------------------------------------------------------

// Starts a new page where the band reaches it: always (ForcePageBreak), or when less than
// MinLeftOnPage is left on the page below it; a DecidePageBreak handler and the scripting event of
// the same name have the last word. It prints nothing: to break, it claims all the room left on the
// page and reports an overflow, so the band goes on at the top of the next page; what lies below it
// in the band goes along, as far below it as designed.
class VANDREL_RT_EXPORT TQxCustomPager : public TVandrelCustomComponent
{
    Q_OBJECT

public:
    explicit TQxCustomPager(TComponent *owner = nullptr);

    // Breaks the page wherever the band reaches the component, whatever room is left.
    bool ForcePageBreak() const { return FForcePageBreak; }
    virtual void SetForcePageBreak(bool value);
    // The least room the band needs below the page break: in the report's units, but in thousandths
    // of a millimetre while a template is written or read, so that a template keeps the physical
    // height whatever unit the report shows. Zero or less switches the page break off (invisible).
    virtual float GetMinHeight() const;
    virtual void SetMinHeight(float value);
    // The least room below the page break, in thousandths of a millimetre whatever the report's units.
    int MinHeightMMThou() const { return FMinHeight; }

    // Lets the application change the decision of each pass (DoPageBreak holds the proposal).
    tQxDecidePageBreakEvent DecidePageBreak;
    // The handler, then the scripting event "DecidePageBreak"; both may change FDoPageBreak.
    virtual void DoDecidePageBreak();

    // A page break always takes the rest of the page, prints nothing to keep together or print again,
    // and stays where it was placed in its band: of the layout switches only Visible is the user's.
    tQxBoolProperties HiddenSwitches() const override
    {
        return {VandrelEnums::bpStretch, VandrelEnums::bpKeepTogether, VandrelEnums::bpReprintOnOverflow,
                VandrelEnums::bpStretchWithParent, VandrelEnums::bpShiftWithParent};
    }

    void PaintDesignControl(QPainter &painter) override;
    void PopupMenuClick(TppPopupMenu *aMenu) override;
    void Init() override;
    void PageStart() override;
    void CalcSpaceUsed() override;
    bool BreaksPage() const override { return true; }
    void AfterPrint() override;
    void SaveToCache(int aIndex) override;
    void RestoreFromCache(int aIndex) override;

protected:
    bool FDoPageBreak = false;
    bool FForcePageBreak = false;
    qint32 FMinHeight = 0; // thousandths of a millimetre

private:
    // The decision each page started with: a forced break alternates from it, so a page generated again
    // on its own must start from the same one.
    QHash<int, bool> FDoPageBreakAtPageStart;
};

// The page break placed on reports.
class VANDREL_RT_EXPORT TQxPageBreak : public TQxCustomPager
{
    Q_OBJECT
    Q_PROPERTY(bool ForcePageBreak READ ForcePageBreak WRITE SetForcePageBreak)
    Q_PROPERTY(float MinLeftOnPage READ GetMinHeight WRITE SetMinHeight)
    // Written into every template, as they have no default.
    Q_CLASSINFO("ppStoredAlways", "ForcePageBreak,MinLeftOnPage")

public:
    Q_INVOKABLE explicit TQxPageBreak(TComponent *owner = nullptr);
};

// The scripting description of the page break: its event "DecidePageBreak" (var DoPageBreak).
class VANDREL_RT_EXPORT tQxCustomPagerRTTI : public tVandrelCustomComponentRTTI
{
public:
    tQxCustomPagerRTTI();
};

// ---------------------------------------------------------------------------------------------------
// Unit start and end
// ---------------------------------------------------------------------------------------------------

// Library start and end of this unit: the start registers the classes, puts the components on the
// toolbar "Vandrel" and registers the scripting descriptions; the end takes the buttons and classes
// back and frees the editor registry.
VANDREL_RT_EXPORT void VandrelControlsInitialization();
VANDREL_RT_EXPORT void VandrelControlsFinalization();
// The unit's class list: registers its classes with the class registry (so templates can hold them),
// and takes them back. Part of the start and end; a program that only reads templates may call it alone.
VANDREL_RT_EXPORT void VandrelControlsRegister();
VANDREL_RT_EXPORT void VandrelControlsUnRegister();

// Where the package keeps its toolbar images (one PNG per component class, named in upper case).
VANDREL_RT_EXPORT QString VandrelImageFolder();

// One button a unit puts on a designer toolbar, and the units' way of putting them there and taking
// them back. Hints are read from the string table when registered, so a translation names the buttons.
struct tQxToolButton
{
    // The component class the button places.
    const QMetaObject *componentClass;
    // Where the button goes among the toolbar's buttons.
    int position;
    // The string table entry of the button's hint.
    TQxResourceString hint;
};
VANDREL_RT_EXPORT void qxRegisterToolButtons(const QString &toolbarName,
                                             std::span<const tQxToolButton> buttons);
VANDREL_RT_EXPORT void qxUnRegisterToolButtons(std::span<const tQxToolButton> buttons);
