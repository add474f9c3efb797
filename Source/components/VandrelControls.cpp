// Source/components/VandrelControls.cpp
//
// The component base: how every printable component of the set gets its value and text, reports
// errors inside the printed text, suppresses repeated values, lays out plain text on the page, keeps
// its layout switches consistent in the designer and finds its properties editor.
#include "Source/components/VandrelControls.h"
#include "Source/components/VandrelControls_p.h"

#include "Host/core/Exception.h"
#include "Host/core/FormatSettings.h"
#include "Host/data/DataPipeline.h"
#include "Host/model/ClassRegistry.h"
#include "Host/model/ComponentToolbars.h"
#include "Host/report/Band.h"
#include "Host/report/Engine.h"
#include "Host/report/Group.h"
#include "Host/report/PopupMenu.h"
#include "Host/report/Report.h"
#include "Source/VandrelStrings.h"
#include "Source/VandrelUtility.h"
#include "Source/editors/VandrelCodedFieldPropertiesForm.h"
#include "Source/editors/VandrelDBCalcPropertiesForm.h"
#include "Source/editors/VandrelDBRichTextPropertiesForm.h"
#include "Source/editors/VandrelDBTextPropertiesForm.h"
#include "Source/editors/VandrelLinePropertiesForm.h"
#include "Source/editors/VandrelPageBreakPropertiesForm.h"
#include "Source/editors/VandrelRichTextPropertiesForm.h"
#include "Source/editors/VandrelShapePropertiesForm.h"
#include "Source/editors/VandrelTextPropertiesForm.h"

#include <QPainter>
#include <QRegularExpression>
#include <QtEndian>

using namespace TppFieldEnums;
using namespace VandrelEnums;
using namespace ppTextEnums;

namespace {

// The display format used when a component has none of its own.
QString defaultFormatFor(TppDataType dataType)
{
    const TFormatSettings &settings = FormatSettings();
    switch (dataType) {
    case dtBoolean:
        return QStringLiteral("True;False");
    case dtDate:
        return settings.ShortDateFormat;
    case dtTime:
        return settings.ShortTimeFormat;
    case dtDateTime:
        return settings.ShortDateFormat + QLatin1Char(' ') + settings.ShortTimeFormat;
    case dtCurrency:
        return QStringLiteral("$#,0.00;-$#,0.00");
    default:
        return {};
    }
}

// The pipeline's beginning-of-data state: positioned on its first record.
bool atFirstRecord(TppDataPipeline *pipeline)
{
    return pipeline && pipeline->Active() && pipeline->RecordIndex() == 0;
}

} // namespace

QString qxErrorText(const QString &message)
{
    return rsError.text() + message;
}

QStringList qxSplitAtLineBreaks(const QString &text)
{
    // The alternation tries "\r\n" first, so a Windows line break counts as one break and not two:
    // "a\r\nb" gives ["a", "b"] rather than ["a", "", "b"]. The expression is built once and then
    // shared by every call.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    // An empty text still yields one empty line, and a trailing break yields a trailing empty
    // entry, so "x\n" gives two lines. CalcSpaceUsed counts these entries when it works out the
    // height.
    return text.split(lineBreak);
}

QList<int> qxTabStopPositions(const QStringList &tabStopsMMThou)
{
    QList<int> positions;
    positions.reserve(tabStopsMMThou.size());
    for (const QString &line : tabStopsMMThou) {
        bool ok = false;
        // An entry that does not parse as a whole number after trimming, such as a blank line or
        // "1.5", is dropped. The result can therefore be shorter than the input. It keeps the
        // input order and is not sorted.
        const int position = line.trimmed().toInt(&ok);
        if (ok)
            positions.append(position);
    }
    return positions;
}

bool QxIsZeroValue(const Variant &value)
{
    // This decides whether the zero behaviour applies. Empty and null count as zero, as do false,
    // a numeric zero, a date-time whose numeric form is 0.0 and an empty string. Any type not
    // listed falls through to false.
    switch (value.type()) {
    case TVarType::Empty:
    case TVarType::Null:
        return true;
    case TVarType::Boolean:
        return !value.toBool();
    case TVarType::Int32:
    case TVarType::Int64:
        return value.toInt64() == 0;
    case TVarType::Double:
    case TVarType::DateTime:
        return value.toDouble() == 0.0;
    case TVarType::Currency:
        // Currency is compared on its raw stored integer, so no conversion to floating point takes
        // part.
        return value.toCurrency().raw() == 0;
    case TVarType::String:
        return value.toString().isEmpty();
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Construction and state
// ---------------------------------------------------------------------------------------------------

TVandrelCustomComponent::TVandrelCustomComponent(TComponent *owner) : TppStretchable(owner)
{
    // The host keeps one record of this size per page. SaveToCache writes a qint32 at offset 20,
    // so CacheRecordBytes must be at least 24.
    SetCacheRecordSize(CacheRecordBytes);
    // Subscribing to the traverse event is what lets EventNotify turn each engine traversal into a
    // call to Compute.
    AddEventToNotify(ciEngineTraverse);
    SetSpWidth(100);
    SetSpHeight(22);
    InternalInitialize();
}

TVandrelCustomComponent::~TVandrelCustomComponent()
{
    // The editor is closed through closePropertiesEditor, which clears the member first. Without
    // this, the editor window could outlive the component it edits.
    closePropertiesEditor();
}

void TVandrelCustomComponent::InternalInitialize()
{
    FAskedText = {};
    FTextPosition = 0;
    FPrinted = false;
    // -1 means nothing has been tracked yet. PageStart leaves FPrinted alone while it holds this
    // value, and Compute, through UpdateTrackers, replaces it with the page of the last change.
    FLastPageNo = -1;
    FLastText.clear();
    FRepeated = false;
}

void TVandrelCustomComponent::closePropertiesEditor()
{
    if (FPropertiesEditor) {
        // The member is cleared before close() is called. Anything the close leads back into, such
        // as PropertyChange or another closePropertiesEditor, then finds no editor and does not
        // reach it a second time.
        tVandrelPropertiesEditorForm *editor = FPropertiesEditor;
        FPropertiesEditor = nullptr;
        editor->close();
    }
}

void TVandrelCustomComponent::notifyDesigner()
{
    // While a template streams in, nothing is invalidated and no change is raised. Loading a
    // report therefore causes no redraws and no editor updates.
    if (IsLoadingOrReading())
        return;
    InvalidateDesignControl();
    PropertyChange();
}

// ---------------------------------------------------------------------------------------------------
// Setters and the exclusion rules between layout switches. A rule only fires outside loading, so a
// template comes back exactly as it was saved; each switch-off goes through the component's own
// setter, so rules cascade. The host's setters tell nobody, so every switch tells the designer and
// the open editor itself.
// ---------------------------------------------------------------------------------------------------

void TVandrelCustomComponent::SetReprintOnSubsequent(bool value)
{
    // An equal value returns early, so assigning the same setting again raises no PropertyChange.
    if (value == FReprintOnSubsequent)
        return;
    FReprintOnSubsequent = value;
    if (!IsLoadingOrReading())
        PropertyChange();
}

void TVandrelCustomComponent::SetSuppressRepeatedValues(bool value)
{
    if (value == FSuppressRepeatedValues)
        return;
    FSuppressRepeatedValues = value;
    if (!IsLoadingOrReading())
        PropertyChange();
}

void TVandrelCustomComponent::SetDisplayFormat(const QString &value)
{
    if (value == FDisplayFormat)
        return;
    FDisplayFormat = value;
    if (IsLoadingOrReading())
        return;
    // The caption is rebuilt at once, so the designer shows the current value in the new format.
    // During loading the caption is left as it was streamed.
    SetCaption(GetText());
    notifyDesigner();
}

void TVandrelCustomComponent::SetZeroBehavior(tQxZeroBehaviors value)
{
    if (value == FZeroBehavior)
        return;
    FZeroBehavior = value;
    // notifyDesigner skips the notification itself during loading. The caption is not rebuilt
    // here, so the designer's text follows on the next value refresh.
    notifyDesigner();
}

void TVandrelCustomComponent::SetVisible(bool value)
{
    TppStretchable::SetVisible(value);
    // Visibility may be switched while printing, for example by an event hiding the component on
    // odd or even pages. It may also be switched during teardown. In neither case is the designer
    // invalidated.
    if (IsDestroying() || printing())
        return;
    notifyDesigner();
}

void TVandrelCustomComponent::SetStretch(bool value)
{
    TppStretchable::SetStretch(value);
    // The cascade stops by itself. SetStretch(true) calls SetAutoSize(false) and
    // SetParentHeight(false), and because both receive false, their own exclusion rules do not
    // fire.
    if (value && !IsLoadingOrReading()) {
        SetAutoSize(false);
        SetParentHeight(false);
    }
    notifyDesigner();
}

void TVandrelCustomComponent::SetShiftRelativeTo(TppStretchable *component)
{
    TppStretchable::SetShiftRelativeTo(component);
    // A component that shifts relative to another gives up AutoSize and ParentHeight. Clearing the
    // relation with nullptr fires no rule.
    if (component && !IsLoadingOrReading()) {
        SetAutoSize(false);
        SetParentHeight(false);
    }
    notifyDesigner();
}

void TVandrelCustomComponent::SetKeepTogether(bool value)
{
    TppStretchable::SetKeepTogether(value);
    // Keep-together switches off the three switches that would size or reprint the component from
    // its band, because CalcSpaceUsed moves the whole text on when it does not fit.
    if (value && !IsLoadingOrReading()) {
        SetParentHeight(false);
        SetReprintOnOverflow(false);
        SetStretchWithParent(false);
    }
    notifyDesigner();
}

void TVandrelCustomComponent::SetAutoSize(bool value)
{
    TppStretchable::SetAutoSize(value);
    // AutoSize excludes most other layout switches, and each one is switched off through its own
    // setter. Tab stops are dropped as well, because an autosized text is only split at line
    // breaks in CalcSpaceUsed and is never wrapped with tab stops.
    if (value && !IsLoadingOrReading()) {
        SetStretch(false);
        SetParentHeight(false);
        SetParentWidth(false);
        SetWordWrap(false);
        SetShiftRelativeTo(nullptr);
        SetStretchWithParent(false);
        SetAlignment(taLeftJustify);
        FTabStops.clear();
        FTabStopsInUnits.clear();
    }
    notifyDesigner();
}

void TVandrelCustomComponent::SetWordWrap(bool value)
{
    TppStretchable::SetWordWrap(value);
    // WordWrap and AutoSize exclude each other in both directions: SetAutoSize(true) also turns
    // word wrap off.
    if (value && !IsLoadingOrReading())
        SetAutoSize(false);
    notifyDesigner();
}

void TVandrelCustomComponent::SetParentHeight(bool value)
{
    TppStretchable::SetParentHeight(value);
    // ParentHeight takes its height from the band. So every switch that lets the component grow,
    // move or keep together on its own is turned off. ShiftRelativeTo is cleared as well.
    if (value && !IsLoadingOrReading()) {
        SetAutoSize(false);
        SetStretch(false);
        SetKeepTogether(false);
        SetShiftWithParent(false);
        SetShiftRelativeTo(nullptr);
        SetStretchWithParent(false);
    }
    notifyDesigner();
}

void TVandrelCustomComponent::SetParentWidth(bool value)
{
    TppStretchable::SetParentWidth(value);
    if (value && !IsLoadingOrReading())
        SetAutoSize(false);
    notifyDesigner();
}

void TVandrelCustomComponent::SetShiftWithParent(bool value)
{
    TppStretchable::SetShiftWithParent(value);
    // ShiftWithParent and ParentHeight exclude each other: SetParentHeight(true) turns shifting
    // with the parent off.
    if (value && !IsLoadingOrReading())
        SetParentHeight(false);
    notifyDesigner();
}

void TVandrelCustomComponent::SetReprintOnOverflow(bool value)
{
    TppStretchable::SetReprintOnOverflow(value);
    // ReprintOnOverflow, KeepTogether and StretchWithParent are mutually exclusive. Setting any
    // one of them to true clears the other two, and it clears ParentHeight too.
    if (value && !IsLoadingOrReading()) {
        SetParentHeight(false);
        SetKeepTogether(false);
        SetStretchWithParent(false);
    }
    notifyDesigner();
}

void TVandrelCustomComponent::SetStretchWithParent(bool value)
{
    TppStretchable::SetStretchWithParent(value);
    if (value && !IsLoadingOrReading()) {
        SetAutoSize(false);
        SetKeepTogether(false);
        SetReprintOnOverflow(false);
        SetParentHeight(false);
    }
    notifyDesigner();
}

void TVandrelCustomComponent::SetTextAlignment(TppTextAlignment value)
{
    TppStretchable::SetTextAlignment(value);
    // A non-left alignment also turns AutoSize off. SetAutoSize(true) forces left alignment, so
    // keeping both switches on at once is not possible.
    if (value != taLeftJustified && !IsLoadingOrReading()) {
        // Tab stops only make sense for left-justified text.
        if (!FTabStops.isEmpty()) {
            FTabStops.clear();
            FTabStopsInUnits.clear();
        }
        SetAutoSize(false);
    }
    notifyDesigner();
}

void TVandrelCustomComponent::SetDataPipeline(TppDataPipeline *pipeline)
{
    TppStretchable::SetDataPipeline(pipeline);
    notifyDesigner();
}

void TVandrelCustomComponent::SetDataField(const QString &fieldName)
{
    TppStretchable::SetDataField(fieldName);
    notifyDesigner();
}

void TVandrelCustomComponent::SetUnits(TppUnitType unit)
{
    TppStretchable::SetUnits(unit);
    // Only an open editor is refreshed. notifyDesigner is not called here, so the design control
    // is not invalidated by a change of units.
    if (FPropertiesEditor)
        FPropertiesEditor->PropertyChange();
}

// ---------------------------------------------------------------------------------------------------
// The value pipeline
// ---------------------------------------------------------------------------------------------------

void TVandrelCustomComponent::substitutePlaceholder(Variant &aValue)
{
    // The flag tells GetText to return this value unformatted, and tells GetFieldValue to skip the
    // OnGetValue events, so no handler or script ever sees a placeholder.
    FUsingPlaceholder = true;
    QString text = UserName();
    // Preference order: the field's alias when the pipeline knows the field, then the bare field
    // name, then the component's user name when no field is set. For example, field "CustNo" with
    // alias "Customer" shows "Customer".
    if (!DataField().isEmpty()) {
        TppField *field = DataPipeline() ? DataPipeline()->FieldObjectForFieldName(DataField()) : nullptr;
        text = field ? field->FieldAlias() : DataField();
    }
    aValue = Variant(text);
}

void TVandrelCustomComponent::GetFieldValue(Variant &aValue)
{
    FUsingPlaceholder = false;
    aValue = Variant::Null();
    // There are three cases: pipeline data is available; printing goes on without data; or the
    // designer shows the component without data.
    if (CheckForPipelineData()) {
        TppDataPipeline *pipeline = DataPipeline();
        const TppDataType dataType = pipeline->GetFieldDataType(DataField());
        // String-like types, memos and BLOBs included, are read as strings. Other types keep their
        // variant type, so QxIsZeroValue and formatting see real numbers and dates.
        if (dataType == dtString || dataType == dtBLOB || dataType == dtMemo)
            aValue = Variant(pipeline->GetFieldAsString(DataField()));
        else
            aValue = pipeline->GetFieldValue(DataField());
        // In the designer, a null field value is replaced by the placeholder so the component is
        // not blank. While printing, the null stays null.
        if (!printing() && IsDesigning() && aValue.isNull())
            substitutePlaceholder(aValue);
    } else if (printing()) {
        // When printing without data, a data-aware component prints an empty string, while a plain
        // component prints its own text.
        aValue = IsDataAware() ? Variant(QString()) : Variant(TppStretchable::GetText());
    } else {
        if (!IsDataAware())
            aValue = Variant(TppStretchable::GetText());
        // In the designer without data, a data-aware component keeps the null and so always shows
        // the placeholder. A plain component falls back to it only when its own text reads as
        // null.
        if (aValue.isNull())
            substitutePlaceholder(aValue);
    }
    if (!FUsingPlaceholder)
        DoGetValue(aValue);
}

QString TVandrelCustomComponent::GetText()
{
    Variant value = Variant::Null();
    try {
        // GetFieldValue can throw from the pipeline or from an OnGetValue handler or script.
        GetFieldValue(value);
    } catch (...) {
        // A value that cannot be read prints as nothing.
        value = Variant::Null();
        // Marking the value as a placeholder makes the next block return the null as a string,
        // with no formatting, OnFormat or OnGetText.
        FUsingPlaceholder = true;
    }

    QString text;
    try {
        // This early return skips both formatting and OnGetText, so placeholder and loading texts
        // reach the designer unchanged.
        if (IsLoadingOrReading() || FUsingPlaceholder)
            return value.toString();
        // With a zero behaviour set, a zero value is not formatted and text stays empty. OnGetText
        // still runs and may supply text. startSpaceCalculation reads FZeroApplied to decide
        // zbSuppress.
        if (FZeroBehavior != zbNone && QxIsZeroValue(value)) {
            FZeroApplied = true;
        } else {
            FZeroApplied = false;
            DoFormat(value, text);
        }
        DoGetText(text);
    } catch (const Exception &error) {
        // A failure in formatting or in OnGetText is not propagated. It becomes the printed text:
        // the error prefix, a space, then the message.
        text = qxErrorText(QLatin1Char(' ') + error.Message());
    }
    return text;
}

void TVandrelCustomComponent::DoGetValue(Variant &aValue)
{
    // The native handler runs first, then the script. The script therefore sees the value as the
    // native handler left it.
    if (OnGetValue)
        OnGetValue(this, aValue);
    sendScriptEvent(raEventId::OnGetValue, QStringLiteral("OnGetValue"), &aValue);
}

void TVandrelCustomComponent::DoGetText(QString &aText)
{
    if (OnGetText)
        OnGetText(this, aText);
    sendScriptEvent(raEventId::OnGetText, QStringLiteral("OnGetText"), &aText);
}

void TVandrelCustomComponent::DoFormat(const Variant &aValue, QString &aText)
{
    TppDataType dataType = dtString;
    // Without both a pipeline and a field name, the value is formatted as a string.
    if (DataPipeline() && !DataField().isEmpty())
        dataType = DataPipeline()->GetFieldDataType(DataField());
    formatText(dataType, aValue, aText, [&] {
        // The component's own format is applied as it is, and any exception it throws leaves the
        // lambda for GetText's handler. A failure with the default format becomes inline error
        // text with no space after the prefix.
        if (!FDisplayFormat.isEmpty())
            return QxFormat(FDisplayFormat, dataType, aValue);
        try {
            return QxFormat(defaultFormatFor(dataType), dataType, aValue);
        } catch (const Exception &error) {
            return qxErrorText(error.Message());
        }
    });
}

void TVandrelCustomComponent::raiseFormatEvents(TppDataType dataType, const Variant &value, QString &text)
{
    if (OnFormat)
        OnFormat(this, FDisplayFormat, dataType, value, text);
    // The script gets copies of the format and the value, so a script changing them does not
    // affect the component. Only the text is shared with the caller and can be changed.
    QString displayFormat = FDisplayFormat;
    Variant valueCopy = value;
    sendScriptEvent(raEventId::OnFormat, QStringLiteral("OnFormat"), &displayFormat, &dataType, &valueCopy,
                    &text);
}

QString TVandrelCustomComponent::TrackedText()
{
    // The print of a record that suppresses repeats judges the text its traversal was given.
    if (askedTextHolds())
        return FAskedText.text;
    const QString text = GetText();
    TppDataPipeline *pipeline = DataPipeline();
    const TppReport *report = Report();
    // The fallbacks, -1 for no pipeline and 0 for no report, are the same ones askedTextHolds
    // compares against, so a component without them still matches.
    FAskedText = {text, pipeline ? pipeline->RecordIndex() : -1, report ? report->AbsolutePageNo() : 0, true};
    return text;
}

bool TVandrelCustomComponent::askedTextHolds() const
{
    // The record and the page are compared as well: a subreport's pipeline moves under its own engine,
    // and a band that found no room prints on the next page, whose number a text may show.
    TppDataPipeline *pipeline = DataPipeline();
    const TppReport *report = Report();
    return FAskedText.kept && FAskedText.recordIndex == (pipeline ? pipeline->RecordIndex() : -1)
        && FAskedText.pageNo == (report ? report->AbsolutePageNo() : 0);
}

QString TVandrelCustomComponent::textForThisPrint()
{
    const bool holds = askedTextHolds();
    // std::exchange empties the cache whether or not it held, so an asked text serves at most one
    // print.
    const AskedText asked = std::exchange(FAskedText, {});
    return holds ? asked.text : GetText();
}

void TVandrelCustomComponent::UpdateTrackers()
{
    const QString text = TrackedText();
    // The run of equal texts restarts on an explicit reset, a changed text or the first record.
    // Texts "A", "A", "B" over three records give FRepeated false, true, false.
    if (ResetOnCompute() || text != FLastText || atFirstRecord(DataPipeline())) {
        FLastText = text;
        FRepeated = false;
        const TppReport *report = Report();
        // FLastPageNo is the page on which the current value first appeared. startSpaceCalculation
        // compares later pages against it.
        FLastPageNo = report ? report->AbsolutePageNo() : 0;
    } else {
        FRepeated = true;
    }
}

// ---------------------------------------------------------------------------------------------------
// Print cycle
// ---------------------------------------------------------------------------------------------------

void TVandrelCustomComponent::Init()
{
    TppStretchable::Init();
    InternalInitialize();
    // The component registers with the engine at each Init, so traversals reach EventNotify for
    // this print.
    if (TppEngine *engine = ReportEngine())
        engine->AddEventNotify(this);
}

void TVandrelCustomComponent::PageStart()
{
    TppStretchable::PageStart();
    FAskedText = {};
    // At each page after tracking has started, ReprintOnSubsequent sets FPrinted to false, which
    // lets a suppressed repeated value print once on the new page. With it off, FPrinted becomes
    // true and the value stays suppressed.
    if (FLastPageNo != -1)
        FPrinted = !FReprintOnSubsequent;
}

void TVandrelCustomComponent::Clear()
{
    TppStretchable::Clear();
    InternalInitialize();
}

void TVandrelCustomComponent::Compute()
{
    TppStretchable::Compute();
    // The cache is cleared before UpdateTrackers, so TrackedText asks for the new record's text
    // instead of reusing the previous one.
    FAskedText = {}; // a new record: its text is asked for
    UpdateTrackers();
    // ResetOnCompute works once: it forces one tracker reset and then clears itself.
    if (ResetOnCompute())
        SetResetOnCompute(false);
}

void TVandrelCustomComponent::EventNotify(TppCommunicator *aCommunicator, int aEventID, void *aParams)
{
    TppStretchable::EventNotify(aCommunicator, aEventID, aParams);
    // The end of this component's reset group restarts repeat tracking through Clear. A traversal
    // of its own engine computes the new record. Events from other communicators are ignored.
    if (aEventID == ciGroupEnd && aCommunicator && aCommunicator == ResetGroup())
        Clear();
    else if (aEventID == ciEngineTraverse && aCommunicator && aCommunicator == ReportEngine())
        Compute();
}

bool TVandrelCustomComponent::startSpaceCalculation()
{
    // A properties editor left open in the designer is closed once printing begins.
    if (printing() && FPropertiesEditor)
        closePropertiesEditor();
    FKeepTogetherPending = false;
    if (!Visible()) {
        // Hidden just before printing (odd and even pages, an event): it takes no space on this page.
        SetSpaceUsed(0);
        SetOverflow(false);
        return false;
    }

    // A new print of the band starts the text from its beginning; only a band going on over the page
    // continues a text that overflowed, wherever its last print left off.
    if (!ParentOverflow())
        FTextPosition = 0;
    // Only a band continuing over a page carries on this text, and only if it stopped partway.
    // FTextPosition 0 means nothing was taken yet; -1 means the whole text went out.
    const bool continuesOwnText = ParentOverflow() && FTextPosition > 0;

    // Whether the value prints in this pass, decided on the state of the previous record. The rules for
    // repeated values decide whether a value starts printing, never whether a started one ends.
    bool prints;
    TppDataPipeline *pipeline = DataPipeline();
    if (continuesOwnText) {
        prints = true;
    } else if (!FRepeated) {
        prints = true;
    } else if (atFirstRecord(pipeline) && !FPrinted) {
        prints = true;
    } else if (FSuppressRepeatedValues) {
        const TppReport *report = Report();
        const int pageNo = report ? report->AbsolutePageNo() : 0;
        // With suppression on, a repeated value prints only with ReprintOnSubsequent, on a later
        // page than its last change, and before anything has printed on that page. Example: the
        // value changed on page 3; on page 4 the first record prints and the next equal one does
        // not.
        prints = FReprintOnSubsequent && pageNo > FLastPageNo && !FPrinted;
    } else {
        // Without suppression, a repeated value still prints, except on a band continuing over a
        // page when neither reprint switch asks for it.
        prints = Reprint() || ReprintOnOverflow() || !ParentOverflow();
    }
    // The tracker is updated after the decision, so the decision rests on the state left by the
    // previous record. TrackedText reuses the traversal's text when the record and page still
    // match.
    if (FSuppressRepeatedValues)
        UpdateTrackers();
    // zbSuppress hides a zero value whatever the other rules decided. FZeroApplied comes from the
    // most recent GetText.
    if (FZeroBehavior == zbSuppress && FZeroApplied)
        prints = false;
    // FPrinted is set on every pass, printed or not. A later repeated value on this page then
    // cannot use the first-record or new-page exemptions.
    FPrinted = true;

    if (!prints) {
        // In the designer, the space and overflow state are left as they are. Only a print resets
        // them.
        if (printing()) {
            SetSpaceUsed(0);
            SetReprint(false);
            SetOverflow(false);
        }
        return false;
    }
    return true;
}

void TVandrelCustomComponent::CalcSpaceUsed()
{
    if (!startSpaceCalculation()) {
        // A skipped print clears the asked text, so it cannot be mistaken for the next print's
        // text.
        FAskedText = {};
        return;
    }

    FLines.clear();
    // The text is held in a member, so the lines cut from it stay tied to the string that was
    // measured.
    FPreparedText = textForThisPrint();
    const QString &text = FPreparedText;
    QRect printRect = PrintRectMMThou();
    if (!(GetStretch() && ParentStretch()))
        printRect.setHeight(std::min(printRect.height(), Height())); // only a stretching text grows
    // -1 (whole text taken) restarts from 0.
    const int startPosition = FTextPosition < 0 ? 0 : FTextPosition;
    if (AutoSize() || !WordWrap()) {
        FLines = qxSplitAtLineBreaks(text);
        // -1 marks that the whole text went out in one piece, so no continuation follows on the
        // next page.
        FTextPosition = -1;
    } else {
        const TppPlainText::WrapResult wrap
            = TppPlainText::WordWrap(text, startPosition, printRect, *Font(), TextAlignment(), FLeading,
                                     qxTabStopPositions(FTabStops));
        FLines = wrap.lines;
        // nextPosition is where the next part begins. If it lies inside the text, the stretching
        // branch below reports overflow.
        FTextPosition = wrap.nextPosition;
    }

    const int lineHeight = TppPlainText::LineHeightMMThou(*Font(), FLeading);
    // The space is lines times line height: 3 lines at a line height of 400 give 1200.
    int space = static_cast<int>(FLines.size()) * lineHeight;
    // In the designer an empty text still takes the component's height, so it does not collapse to
    // nothing.
    if (!printing() && space < 1)
        space = Height();

    if (GetStretch() && ParentStretch()) {
        // Text remains only when wrapping stopped before the end. -1 and positions at or past the
        // end mean everything printed.
        const bool textRemains = FTextPosition != -1 && text.size() > FTextPosition;
        if (textRemains) {
            // Keep-together sends the whole text to the next page — unless this is already the top of
            // a page, where it could not fit any better and would otherwise move on for ever.
            if (GetKeepTogether() && startPosition == 0 && !AtTopOfPage()) {
                // The text is sent on whole. Its position restarts at 0, and FPrinted is cleared
                // so the repeat rules do not stop it on the next page.
                FKeepTogetherPending = true;
                FTextPosition = 0;
                FPrinted = false;
            }
            if (FLines.isEmpty())
                FTextPosition = startPosition; // nothing fitted: the same part waits for the next page
            SetSpaceUsed(space);
            SetOverflow(true);
        } else {
            SetOverflow(false);
            SetSpaceUsed(space);
            // The whole text fitted, so the next print of the band starts from the beginning
            // again.
            FTextPosition = 0;
        }
    } else {
        // A non-stretching component never overflows. Wrapped lines beyond its height are simply
        // not carried on.
        FTextPosition = 0;
        // With StretchWithParent the engine draws the component down to the band's printed bottom once
        // that is known; the component itself needs only its own height.
        SetSpaceUsed(Height());
        SetOverflow(false);
    }
}

// The record every component of the set keeps per page: the host stretchable's own state, the
// repeated-value state and the text positions, little-endian.
void TVandrelCustomComponent::SaveToCache(int aIndex)
{
    // The record is zero-filled, so byte 7 and any bytes past offset 24 are always zero. Flags
    // take one byte each at offsets 0 to 6, and four qint32 values follow from offset 8.
    QByteArray record(CacheRecordBytes, '\0');
    char *bytes = record.data();
    bytes[0] = Reprint() ? 1 : 0;
    bytes[1] = PrintDone() ? 1 : 0;
    bytes[2] = Overflow() ? 1 : 0;
    bytes[3] = KeptTogether() ? 1 : 0;
    bytes[4] = FPrinted ? 1 : 0;
    bytes[5] = FRepeated ? 1 : 0;
    bytes[6] = ResetOnCompute() ? 1 : 0;
    // The byte order is fixed, so the record layout does not depend on the host's own endianness.
    qToLittleEndian<qint32>(FTextPosition, bytes + 8);
    qToLittleEndian<qint32>(FTextPosition2, bytes + 12);
    qToLittleEndian<qint32>(ContinuePosition(), bytes + 16);
    qToLittleEndian<qint32>(FLastPageNo, bytes + 20);
    WriteCacheRecord(aIndex, record);
}

void TVandrelCustomComponent::RestoreFromCache(int aIndex)
{
    // The restored state may belong to another record or page, so any asked text is dropped.
    FAskedText = {};
    const QByteArray record = ReadCacheRecord(aIndex);
    const char *bytes = record.constData();
    // The offsets must match SaveToCache exactly. A change to one layout must be made in the
    // other.
    SetReprint(bytes[0] != 0);
    SetPrintDone(bytes[1] != 0);
    SetOverflow(bytes[2] != 0);
    SetKeptTogether(bytes[3] != 0);
    FPrinted = bytes[4] != 0;
    FRepeated = bytes[5] != 0;
    SetResetOnCompute(bytes[6] != 0);
    FTextPosition = qFromLittleEndian<qint32>(bytes + 8);
    FTextPosition2 = qFromLittleEndian<qint32>(bytes + 12);
    SetContinuePosition(qFromLittleEndian<qint32>(bytes + 16));
    FLastPageNo = qFromLittleEndian<qint32>(bytes + 20);
}

// ---------------------------------------------------------------------------------------------------
// Designer
// ---------------------------------------------------------------------------------------------------

void TVandrelCustomComponent::PropertyChange()
{
    // Nothing is propagated while the component is being destroyed.
    if (IsDestroying())
        return;
    TppStretchable::PropertyChange();
    // Any property change may alter the text, so the cached asked text is dropped.
    FAskedText = {};
    if (FPropertiesEditor)
        FPropertiesEditor->PropertyChange();
}

void TVandrelCustomComponent::Notify(TppCommunicator *aCommunicator, int aOperation)
{
    TppStretchable::Notify(aCommunicator, aOperation);
    // Only data-aware components follow changes of data and record moves.
    if (IsDestroying() || !IsDataAware())
        return;
    // The designer shows the current value, as the host's own data-aware components do.
    if ((aOperation == ppopDataChange || aOperation == ppopRecordMove) && IsDesigning() && !printing())
        SetCaption(GetText());
}

QString TVandrelCustomComponent::GetDescription()
{
    // A bound component is described by its field name; any other by its caption.
    if (DataPipeline() && !DataField().isEmpty())
        return UserName() + QStringLiteral(": ") + DataField();
    return UserName() + QStringLiteral(": ") + Caption();
}

void TVandrelCustomComponent::DoGetPropertiesEditorClass(tVandrelPropertiesEditorClass &aClass)
{
    // The editor is first looked up by the component's exact class. The native handler and then
    // the script may replace or clear it, and nullptr means no editor.
    aClass = VandrelFindPropertiesEditor(metaObject());
    if (OnGetPropertiesEditorClass)
        OnGetPropertiesEditorClass(this, aClass);
    QObject *control = this;
    sendScriptEvent(raEventId::OnGetPropertiesEditorClass, QStringLiteral("OnGetPropertiesEditorClass"),
                    &control, &aClass);
}

void TVandrelCustomComponent::SetPropertiesEditor(tVandrelPropertiesEditorForm *aEditor)
{
    // Only the pointer is kept. closePropertiesEditor later uses it to close the form.
    FPropertiesEditor = aEditor;
}

void TVandrelCustomComponent::HandlePropertiesClick(QObject *)
{
    // At most one editor is created. A second click shows and raises the existing one.
    if (!FPropertiesEditor) {
        tVandrelPropertiesEditorClass editorClass = nullptr;
        DoGetPropertiesEditorClass(editorClass);
        if (editorClass)
            SetPropertiesEditor(tVandrelPropertiesEditorForm::CreateEditor(editorClass, nullptr, this));
    }
    if (FPropertiesEditor) {
        FPropertiesEditor->show();
        FPropertiesEditor->raise();
    }
}

bool TVandrelCustomComponent::OpenDesignEditor()
{
    HandlePropertiesClick(this);
    // Reports whether an editor exists after the click. It is false when no editor class was
    // found.
    return FPropertiesEditor != nullptr;
}

void TVandrelCustomComponent::HandleVisibleClick(QObject *)
{
    SetVisible(!Visible());
}

void TVandrelCustomComponent::DrawFrameRectangle(QPainter &aCanvas) const
{
    aCanvas.save();
    aCanvas.setBrush(Qt::NoBrush);
    // A hidden component is drawn in the designer with a grey dotted frame; a visible one with a
    // solid black frame.
    QPen pen(Visible() ? QColor(Qt::black) : QColor(128, 128, 128));
    pen.setWidth(1);
    pen.setStyle(Visible() ? Qt::SolidLine : Qt::DotLine);
    aCanvas.setPen(pen);
    // The right and bottom edges are one less than the size, so the frame stays inside the
    // component: a width of 100 draws x from 0 to 99.
    const int right = spWidth() - 1;
    const int bottom = spHeight() - 1;
    // The fifth point repeats the origin to close the rectangle.
    const QPoint outline[] = {{0, 0}, {right, 0}, {right, bottom}, {0, bottom}, {0, 0}};
    aCanvas.drawPolyline(outline, 5);
    aCanvas.restore();
}

void TVandrelCustomComponent::CreatePopupMenu(TComponent *aOwner, TppPopupMenu *&aMenu)
{
    TppStretchable::CreatePopupMenu(aOwner, aMenu);
    tVandrelPropertiesEditorClass editorClass = nullptr;
    DoGetPropertiesEditorClass(editorClass);
    const bool showsMergeFields = metaObject()->indexOfProperty("ShowMergeFields") >= 0;
    // A separator is added only when at least one item of this component follows it.
    if (editorClass || showsMergeFields)
        aMenu->AddItem(90, QStringLiteral("a01VandrelSeparator"), QStringLiteral("-"), 0);
    if (showsMergeFields)
        aMenu->AddItem(91, QStringLiteral("ShowMergeFields"), rsUShowMergeFields.text(), 0);
    if (editorClass)
        aMenu->AddItem(91, QStringLiteral("z02VandrelProperties"), rsUProperties.text(), 0);
    aMenu->BindComponent(this);
}

void TVandrelCustomComponent::PopupMenuClick(TppPopupMenu *aMenu)
{
    TppStretchable::PopupMenuClick(aMenu);
    // The host's Visible item is routed to this component's handler, so the toggle goes through
    // SetVisible and notifies the designer.
    if (TppMenuItem *visible = aMenu->ItemByName(QStringLiteral("Visible")))
        visible->OnClick = [this](QObject *sender) { HandleVisibleClick(sender); };
    tVandrelPropertiesEditorClass editorClass = nullptr;
    DoGetPropertiesEditorClass(editorClass);
    // No properties handler is attached without an editor class. This matches CreatePopupMenu,
    // which does not add that item in that case.
    if (!editorClass)
        return;
    if (TppMenuItem *properties = aMenu->ItemByName(QStringLiteral("z02VandrelProperties")))
        properties->OnClick = [this](QObject *sender) { HandlePropertiesClick(sender); };
}

// ---------------------------------------------------------------------------------------------------
// Scripting description
// ---------------------------------------------------------------------------------------------------

tVandrelCustomComponentRTTI::tVandrelCustomComponentRTTI()
    : TraTppStretchableRTTI(&TVandrelCustomComponent::staticMetaObject)
{
    // Both constructors register the same four events. The second lets a derived class describe
    // its own meta-object.
    addComponentEvents();
}

tVandrelCustomComponentRTTI::tVandrelCustomComponentRTTI(const QMetaObject *refClass)
    : TraTppStretchableRTTI(refClass)
{
    addComponentEvents();
}

void tVandrelCustomComponentRTTI::addComponentEvents()
{
    // The parameter names and order must match the pointers passed to sendScriptEvent in
    // raiseFormatEvents, DoGetValue, DoGetText and DoGetPropertiesEditorClass.
    AddEvent(QStringLiteral("OnFormat"), raEventId::OnFormat)
        .AddParam(QStringLiteral("DisplayFormat"), daString)
        .AddParam(QStringLiteral("DataType"), daEnum, nullptr, QStringLiteral("tppDataType"))
        .AddParam(QStringLiteral("Value"), daVariant)
        .AddParam(QStringLiteral("theText"), daString, nullptr, {}, true);
    AddEvent(QStringLiteral("OnGetValue"), raEventId::OnGetValue)
        .AddParam(QStringLiteral("theValue"), daVariant, nullptr, {}, true);
    AddEvent(QStringLiteral("OnGetPropertiesEditorClass"), raEventId::OnGetPropertiesEditorClass)
        .AddParam(QStringLiteral("aControl"), daObject, &TVandrelCustomComponent::staticMetaObject)
        .AddParam(QStringLiteral("theClass"), daClass, &tVandrelPropertiesEditorForm::staticMetaObject, {},
                  true);
    AddEvent(QStringLiteral("OnGetText"), raEventId::OnGetText)
        .AddParam(QStringLiteral("Text"), daString, nullptr, {}, true);
}

// ---------------------------------------------------------------------------------------------------
// Unit start and end
// ---------------------------------------------------------------------------------------------------

QString VandrelImageFolder()
{
    // The leading colon makes this a path in Qt's resource system, not on disk.
    return QStringLiteral(":/VandrelRT/icons");
}

void qxRegisterToolButtons(const QString &toolbarName, std::span<const tQxToolButton> buttons)
{
    // Each button is placed at its position from the table, with the shared icon folder.
    for (const tQxToolButton &button : buttons)
        ppRegisterComponent(button.componentClass, toolbarName, button.position, VandrelImageFolder(),
                            QString(button.hint), 0);
}

void qxUnRegisterToolButtons(std::span<const tQxToolButton> buttons)
{
    // Buttons are unregistered in reverse of their table order.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
        ppUnRegisterComponent(it->componentClass);
}

namespace {

// Counts initializations, so nested start and end pairs register and unregister only once.
int unitStartCount = 0;

// The toolbar "Vandrel" in button order; position 20 is kept for the colour holder.
const tQxToolButton toolButtons[] = {
    {&TQxText::staticMetaObject, 0, rsTextToolHint},
    {&TQxRichText::staticMetaObject, 1, rsRichTextToolHint},
    {&TQxDBText::staticMetaObject, 2, rsDBTextToolHint},
    {&TQxCodedField::staticMetaObject, 3, rsCodedFieldToolHint},
    {&TQxDBRichText::staticMetaObject, 4, rsDBRichTextToolHint},
    {&TQxDBCalc::staticMetaObject, 5, rsDBCalcToolHint},
    {&TQxPageBreak::staticMetaObject, 6, rsPageBreakToolHint},
    {&TQxShape::staticMetaObject, 7, rsShapeToolHint},
    {&TQxLine::staticMetaObject, 8, rsLineToolHint},
    {&TQxDBFieldName::staticMetaObject, 9, rsDBFieldNameToolHint},
};

// The classes of the unit that templates hold, in the order the unit registers them.
using VandrelControlsClasses
    = TppClassList<TVandrelCustomComponent, TQxCustomText, TQxText, TQxDBText, TQxDBCalc, TQxCodedField,
                   TQxCustomRichText, TQxRichText, TQxDBRichText, TQxCustomPager, TQxPageBreak,
                   TQxCustomGraphic, TQxShape, TQxLine, TQxDBFieldName>;

} // namespace

void VandrelControlsRegister()
{
    // Registration follows the class list's order, which puts base classes before the classes
    // derived from them.
    VandrelControlsClasses::Register();
}

void VandrelControlsUnRegister()
{
    VandrelControlsClasses::UnRegister();
}

void VandrelControlsInitialization()
{
    // Only the first call registers anything. Later calls only raise the count.
    if (unitStartCount++ != 0)
        return;
    VandrelControlsRegister();
    qxRegisterToolButtons(QString(rsToolPage), toolButtons);
    raRegisterRTTI(new tVandrelCustomComponentRTTI);
    raRegisterRTTI(new tQxDBCalcRTTI);
    raRegisterRTTI(new tQxCustomPagerRTTI);
    qxStartEditorRegistry();
    // Each component class is mapped to its editor form. VandrelFindPropertiesEditor later finds
    // the form from the component's meta-object.
    VandrelRegisterPropertiesEditor(&TQxText::staticMetaObject, &TVandrelTextProperties::staticMetaObject);
    VandrelRegisterPropertiesEditor(&TQxDBText::staticMetaObject,
                                    &TVandrelDBTextProperties::staticMetaObject);
    VandrelRegisterPropertiesEditor(&TQxDBCalc::staticMetaObject,
                                    &TVandrelDBCalcProperties::staticMetaObject);
    VandrelRegisterPropertiesEditor(&TQxCodedField::staticMetaObject,
                                    &TVandrelCodedFieldProperties::staticMetaObject);
    VandrelRegisterPropertiesEditor(&TQxShape::staticMetaObject, &TVandrelShapeProperties::staticMetaObject);
    VandrelRegisterPropertiesEditor(&TQxLine::staticMetaObject, &TVandrelLineProperties::staticMetaObject);
    VandrelRegisterPropertiesEditor(&TQxPageBreak::staticMetaObject,
                                    &TVandrelPageBreakProperties::staticMetaObject);
    VandrelRegisterPropertiesEditor(&TQxRichText::staticMetaObject,
                                    &TVandrelRichTextProperties::staticMetaObject);
    VandrelRegisterPropertiesEditor(&TQxDBRichText::staticMetaObject,
                                    &TVandrelDBRichTextProperties::staticMetaObject);
}

void VandrelControlsFinalization()
{
    // A finalization with the count already at zero does nothing. Only the call that brings the
    // count to zero unregisters.
    if (unitStartCount == 0 || --unitStartCount != 0)
        return;
    // Teardown runs in reverse of initialization: buttons first, then the editor registry, then
    // the classes.
    qxUnRegisterToolButtons(toolButtons);
    // The scripting descriptions stay registered: scripts may still refer to them, and the package's
    // code stays mapped after its end.
    qxEndEditorRegistry();
    VandrelControlsUnRegister();
}
