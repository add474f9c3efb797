// Source/components/VandrelControls_RichText.cpp
//
// The rich text components: formatted text loaded into a hidden rich edit, its merge-field references
// replaced in place (so each value keeps the formatting of its reference), measured by character range
// so that a long text continues on the next page where it stopped, and handed to the devices as RTF.
#include "Source/components/VandrelControls.h"
#include "Source/components/VandrelControls_p.h"
#include "Source/components/VandrelDrawRichText.h"

#include "Host/core/Cancellation.h"
#include "Host/core/Exception.h"
#include "Host/core/Units.h"
#include "Host/data/DataPipeline.h"
#include "Host/report/Report.h"
#include "Host/text/RichTextEngine.h"
#include "Host/text/RtfWriter.h"
#include "Source/VandrelStrings.h"
#include "Source/VandrelUtility.h"

#include <QPainter>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <cstdlib>

using namespace VandrelEnums;
using namespace ppColors;

// ---------------------------------------------------------------------------------------------------
// TQxCustomRichText
// ---------------------------------------------------------------------------------------------------

TQxCustomRichText::TQxCustomRichText(TComponent *owner) : TQxCustomText(owner), FRichEdit(ppCreateRichEdit())
{
    FTextPosition = -1;
    FTextPosition2 = -1;
    FRichEdit->SetMaxLength(FMaxLength);
    FRichEdit->OnProtectChange = [this](TppRichEdit *sender, int startPos, int endPos, bool &allow) {
        AllowMergeFieldReplacement(sender, startPos, endPos, allow);
    };
    FRichEdit->SetWantTabs(true);
    FRichEdit->SetWantReturns(true);
    FRichEdit->SetColor(Color());
    SetAutoSize(false);
    SetTransparent(false);
    SetSpWidth(185);
    SetSpHeight(89);
    SetWordWrap(true);
    Font()->SetName(QStringLiteral("Arial"));
    Font()->SetSize(11);
    Font()->SetColor(clBlack);
}

TQxCustomRichText::~TQxCustomRichText() = default;

void TQxCustomRichText::SetMaxLength(int value)
{
    if (value == FMaxLength)
        return;
    FMaxLength = value;
    FRichEdit->SetMaxLength(value);
}

void TQxCustomRichText::Loaded()
{
    TQxCustomText::Loaded();
    FRichEdit->SetMaxLength(FMaxLength);
}

void TQxCustomRichText::AllowMergeFieldReplacement(QObject * /*Sender*/, int /*StartPos*/, int /*EndPos*/,
                                                   bool &AllowChange)
{
    AllowChange = FAllowReplace;
}

QString TQxCustomRichText::GetText()
{
    Variant value = Variant::Null();
    try {
        GetFieldValue(value);
    } catch (...) {
        value = Variant::Null(); // a value that cannot be read counts as none
    }

    QString text;
    try {
        if (IsLoadingOrReading() || FUsingPlaceholder)
            return value.toString();
        // Only a missing value counts as zero here: formatted text has no number to test. A memo field
        // reads a missing value as empty text, which has nothing to print either; a caption the author
        // left empty is text, not a missing value.
        FZeroApplied
            = ZeroBehavior() != zbNone && (value.isNull() || (IsDataAware() && value.toString().isEmpty()));
        if (!FZeroApplied)
            text = value.toString();
        DoGetText(text);
    } catch (const Exception &error) {
        ppThrowIfCancelled(); // a stop asked for is no value's error: it ends the run
        text = qxErrorText(QLatin1Char(' ') + error.Message());
        FUsingPlaceholder = true; // an error text is never merged
    }
    return text;
}

void TQxCustomRichText::DoFormat(const Variant & /*aValue*/, QString & /*aText*/)
{
    // No display format applies to formatted text.
}

void TQxCustomRichText::LoadRTDraw()
{
    FMeasuredTextLoaded = false;
    FContinuationLoaded = false;
    const QString text = GetText();
    {
        const QScopedValueRollback<bool> allow(FAllowReplace, true);
        FRichEdit->DefaultFont()->Assign(Font());
        try {
            FRichEdit->LoadFromStream(text.toUtf8());
        } catch (const Exception &error) {
            ppThrowIfCancelled();
            // A damaged text prints what went wrong instead of stopping the report.
            FRichEdit->LoadFromStream(qxErrorText(QLatin1Char(' ') + error.Message()).toUtf8());
            FUsingPlaceholder = true;
        }
    }
    FRichEdit->SetColor(Color());
    if (MergeEnabled() && (printing() || !ShowMergeFields()) && !FUsingPlaceholder)
        mergeReferences();
    FRichEdit->SetModified(false);
}

// Replaces each reference inside the rich edit, each value in the format of its reference. The merge
// scans the plain text once, front to back, and the edit follows each replacement where it is made, so
// the work grows with the text and its values, not with the text times its references.
void TQxCustomRichText::mergeReferences()
{
    const QScopedValueRollback<bool> allow(FAllowReplace, true);
    TppRichEdit &edit = *FRichEdit;
    edit.BeginUpdate();
    const auto endUpdate = qScopeGuard([&edit] { edit.EndUpdate(); });
    // A "{" that no "}" follows is text, as the editors show it.
    mergeText(edit.Document()->toPlainText(), UnclosedReference::EndsMerging,
              [&edit](qsizetype position, qsizetype length, const QString &replacement) {
                  edit.SetSelStart(static_cast<int>(position));
                  edit.SetSelLength(static_cast<int>(length));
                  const QString taken = edit.FittingText(replacement);
                  edit.ReplaceSelection(taken);
                  return taken;
              });
    edit.SetSelStart(0);
}

void TQxCustomRichText::emptyRichEdit()
{
    FContinuationLoaded = false;
    withReplaceAllowed([](TppRichEdit &edit) { edit.Clear(); });
}

void TQxCustomRichText::withReplaceAllowed(const std::function<void(TppRichEdit &)> &change)
{
    const QScopedValueRollback<bool> allow(FAllowReplace, true);
    change(*FRichEdit);
}

QString TQxCustomRichText::TrackedText()
{
    // Repeats of formatted text are judged on what prints: the merged plain text. Only worth loading
    // when repeated values are suppressed; otherwise the unmerged text tells as much.
    if (!SuppressRepeatedValues())
        return GetText();
    LoadRTDraw();
    return FRichEdit->Text();
}

void TQxCustomRichText::CalcSpaceUsed()
{
    FMeasuredTextLoaded = false;
    const bool continuesLoadedText = FContinuationLoaded;
    FContinuationLoaded = false;
    if (!startSpaceCalculation())
        return;
    const bool clipped = !(GetStretch() && ParentStretch());
    // A text that does not stretch shows no more paragraphs than its height holds lines, and no line is
    // less than a twip tall: the paragraphs below those are not even kept when the text is read.
    constexpr int mmThouPerTwip = 25400 / 1440;
    FRichEdit->SetMaxParagraphs(clipped ? std::max(0, Height()) / mmThouPerTwip + 2 : 0);
    const auto everyParagraph = qScopeGuard([this] { FRichEdit->SetMaxParagraphs(0); });
    // A page that goes on with the text goes on in the text loaded and merged for its first page:
    // loading it again would cost every page the whole text.
    if (!(continuesLoadedText && ParentOverflow() && FTextPosition > 0))
        LoadRTDraw();
    FMeasuredTextLoaded = true;

    if (clipped) {
        // A text that does not stretch prints clipped to its own rectangle: what lies below it is
        // dropped before anything is laid out.
        const int hidden = TppRTFEngine::FirstHiddenPosition(*FRichEdit->Document(), Height());
        if (hidden < FRichEdit->TextLength())
            withReplaceAllowed([hidden](TppRichEdit &edit) {
                edit.SetSelStart(hidden);
                edit.SetSelLength(edit.TextLength() - hidden);
                edit.ReplaceSelection(QString());
            });
        FPortionStart = 0;
        FTextPosition = 0;
        FTextPosition2 = FRichEdit->TextLength() - 1;
        SetSpaceUsed(Height());
        SetOverflow(false);
        return;
    }

    // The band continuing over the page continues the text where the last page stopped; a new print of
    // the band starts it from the beginning.
    const int lastChar = FRichEdit->TextLength() - 1;
    const int start = ParentOverflow() && FTextPosition > 0 ? FTextPosition : 0;
    FPortionStart = start;
    if (lastChar < start) {
        FTextPosition = 0;
        FTextPosition2 = -1;
        SetSpaceUsed(0);
        SetOverflow(false);
        return;
    }

    QRect rect = PrintRectMMThou();
    int lastFit = start - 1;
    int heightUsed = 0;
    // At the top of a page a first line taller than the page could never fit better: it prints cut off.
    const bool fits = TppRTFEngine::CheckRangeFit(*FRichEdit->Document(), start, lastChar, rect, lastFit,
                                                  heightUsed, AtTopOfPage());
    FTextPosition2 = lastFit;
    if (fits) {
        FTextPosition = 0;
        SetSpaceUsed(heightUsed);
        SetOverflow(false);
        return;
    }

    // Keep-together sends the whole text to the next page, unless this is already the top of a page.
    if (GetKeepTogether() && start == 0 && !AtTopOfPage()) {
        FKeepTogetherPending = true;
        FTextPosition = 0;
        FTextPosition2 = lastChar;
        FPrinted = false;
    } else {
        // What did not fit waits for the next page; when nothing fitted the same part waits whole.
        FTextPosition = lastFit + 1;
        FContinuationLoaded = true;
    }
    SetSpaceUsed(heightUsed);
    SetOverflow(true);
}

std::unique_ptr<TppDrawCommand> TQxCustomRichText::CreateDrawCommand() const
{
    return std::make_unique<tQxDrawRichText>();
}

void TQxCustomRichText::PropertiesToDrawCommand(TppDrawCommand *command)
{
    TQxCustomText::PropertiesToDrawCommand(command);
    auto *drawRichText = qobject_cast<tQxDrawRichText *>(command);
    if (!drawRichText)
        return;
    const QRect rect = PrintRectMMThou();
    const bool stretches = GetStretch() && ParentStretch();
    drawRichText->SetBoundsMMThou(QRect(rect.left(), rect.top(), rect.width(),
                                        stretches ? SpaceUsed() : std::min(rect.height(), Height())));
    drawRichText->SetColor(Color());
    drawRichText->SetTransparent(Transparent());

    const bool showsNothing = FKeepTogetherPending || (ZeroBehavior() == zbSuppress && FZeroApplied);
    if (showsNothing) {
        emptyRichEdit();
        drawRichText->SetTransparent(true); // the text waits for the next page, or is suppressed
        drawRichText->SetStartCharPos(0);
        drawRichText->SetEndCharPos(-1);
        drawRichText->SetRichTextStream(FRichEdit->SaveToStream());
        FMeasuredTextLoaded = false;
        return;
    }
    // The text measured for this print is the one drawn: not loaded and merged again, so the portion's
    // positions are those of the text they were measured on.
    if (!FMeasuredTextLoaded)
        LoadRTDraw();
    FMeasuredTextLoaded = false;
    // The command keeps only the lines this page shows.
    const TppRTFEngine::Part part = TppRTFEngine::PartForDrawing(
        *FRichEdit->Document(), FPortionStart, FTextPosition2, drawRichText->BoundsMMThou());
    drawRichText->SetStartCharPos(part.startPos);
    drawRichText->SetEndCharPos(part.endPos);
    drawRichText->SetRichTextStream(part.document ? TppRtfWriter::Write(part.document.get()) : QByteArray());
}

void TQxCustomRichText::RestoreFromCache(int aIndex)
{
    TQxCustomText::RestoreFromCache(aIndex);
    FContinuationLoaded = false; // a page printed again loads its text again
}

void TQxCustomRichText::Clear()
{
    // Only the text goes: the tracking of repeated values is reset at the start of each run.
    emptyRichEdit();
}

void TQxCustomRichText::PaintDesignControl(QPainter &painter)
{
    if (printing())
        return;
    LoadRTDraw();
    const QRect client(0, 0, spWidth(), spHeight());
    painter.save();
    if (!Transparent())
        painter.fillRect(client, ppColorToQColor(Color()));
    if (FRichEdit->TextLength() > 0 && Width() > 0 && Height() > 0) {
        // The text is laid out as it prints, in thousandths of a millimetre, and shown at the
        // component's size on screen.
        painter.scale(double(client.width()) / Width(), double(client.height()) / Height());
        TppRTFEngine::DrawRichText(painter, *FRichEdit->Document(), 0, INT_MAX,
                                   QRect(0, 0, Width(), Height()));
    }
    painter.restore();
    DrawFrameRectangle(painter);
}

// ---------------------------------------------------------------------------------------------------
// TQxRichText, TQxDBRichText
// ---------------------------------------------------------------------------------------------------

TQxRichText::TQxRichText(TComponent *owner) : TQxCustomRichText(owner)
{
    // The formatted text is not for typing into the designer's edit box.
    SetDefaultProp(QString(), 1);
}

TQxDBRichText::TQxDBRichText(TComponent *owner) : TQxCustomRichText(owner) { }

void TQxDBRichText::SetOverrideFontName(bool value)
{
    if (value == FOverrideFontName)
        return;
    FOverrideFontName = value;
    notifyDesigner();
}

void TQxDBRichText::SetOverrideFontSize(bool value)
{
    if (value == FOverrideFontSize)
        return;
    FOverrideFontSize = value;
    notifyDesigner();
}

void TQxDBRichText::SetOverrideFontColor(bool value)
{
    if (value == FOverrideFontColor)
        return;
    FOverrideFontColor = value;
    notifyDesigner();
}

void TQxDBRichText::LoadRTDraw()
{
    TQxCustomRichText::LoadRTDraw();
    if (!FOverrideFontName && !FOverrideFontSize && !FOverrideFontColor)
        return;
    // The rest of the formatting (styles, paragraphs) stays as the field holds it.
    withReplaceAllowed([this](TppRichEdit &edit) {
        edit.SelectAll();
        if (FOverrideFontName)
            edit.SetSelectionFontName(Font()->Name());
        if (FOverrideFontSize)
            edit.SetSelectionFontSize(std::abs(Font()->Size()));
        if (FOverrideFontColor)
            edit.SetSelectionFontColor(Font()->Color());
        edit.SetSelStart(0);
    });
}
