// Host/report/HostComponents.cpp
//
// The host's own printable components: how each measures itself on the page and which draw command
// it becomes. Text is measured with the same word wrapper devices draw with, so what is measured to
// fit is what prints.
#include "Host/report/HostComponents.h"

#include "Host/core/DateTime.h"
#include "Host/data/DataPipeline.h"
#include "Host/model/ClassRegistry.h"
#include "Host/model/DisplayFormat.h"
#include "Host/report/Band.h"
#include "Host/report/Engine.h"
#include "Host/report/Group.h"
#include "Host/report/Report.h"
#include "Host/text/PlainText.h"

using namespace ppSystemVariableEnums;
using namespace ppTextEnums;

// ---- TppCustomText ------------------------------------------------------------------------------

TppCustomText::TppCustomText(TComponent *owner) : TppStretchable(owner) { }

// Measures the text for the current print: fills FLines and sets Overflow, ContinuePosition and
// SpaceUsed, starting each call with KeptTogether cleared so an earlier keep-together decision
// does not carry over.
void TppCustomText::CalcSpaceUsed()
{
    // The text is read once here, and PropertiesToDrawCommand sends this same FText, so what
    // prints is what was measured.
    FText = GetText();
    FLines.clear();
    SetKeptTogether(false);
    if (!WordWrap()) {
        // Most texts are one line: kept as they are, without a search and a copy per print.
        FLines = FText.contains(QLatin1Char('\n')) ? FText.split(QLatin1Char('\n')) : QStringList {FText};
        // Without word wrap nothing continues on another page: the text takes its designed height
        // whatever its line count.
        SetOverflow(false);
        SetContinuePosition(0);
        SetSpaceUsed(Height());
        // Only the unwrapped path sizes its width to the text.
        if (AutoSize())
            fitWidthToText();
        return;
    }

    // Growing needs both the component's Stretch and its parent's ParentStretch; otherwise the
    // text keeps its designed height.
    const bool grows = Stretch() && ParentStretch();
    QRect rect = PrintRectMMThou();
    // A fixed text wraps into no more than its designed height, so the lines returned are the ones
    // that fit in its box.
    if (!grows)
        rect.setHeight(std::min(rect.height(), Height()));
    // Space used is the line count times this height: 3 lines of 4000 take 12000.
    const int lineHeight = TppPlainText::LineHeightMMThou(*Font(), 0);
    const TppPlainText::WrapResult wrap
        = TppPlainText::WordWrap(FText, ContinuePosition(), rect, *Font(), TextAlignment(), 0, {});
    // A nextPosition inside the text means wrapping stopped before its end; a text that cannot
    // grow never overflows, and the rest that does not fit is left out.
    const bool textRemains = grows && wrap.nextPosition >= 0 && wrap.nextPosition < FText.size();
    if (!textRemains) {
        FLines = wrap.lines;
        SetOverflow(false);
        SetContinuePosition(0);
        SetSpaceUsed(grows ? static_cast<int>(FLines.size()) * lineHeight : Height());
        return;
    }
    // Keep-together sends the whole text to the next page, unless this is already the top of a page
    // where it could not fit any better.
    if (KeepTogether() && ContinuePosition() == 0 && !AtTopOfPage()) {
        // A ContinuePosition of 0 means none of the text has printed yet, so a text already split
        // across pages keeps printing in pieces.
        SetKeptTogether(true);
        SetOverflow(true);
        // Zero space with Overflow set: nothing prints here, and the whole text goes to the next
        // page.
        SetSpaceUsed(0);
        return;
    }
    FLines = wrap.lines;
    // The next measurement resumes wrapping from here, where this page's lines stopped.
    SetContinuePosition(wrap.nextPosition);
    SetOverflow(true);
    SetSpaceUsed(static_cast<int>(FLines.size()) * lineHeight);
}

// For example, with a designed left of 10000, a width of 50000 and a widest line of 30000,
// right-justified moves the left edge to 30000, centred to 20000, and left- or full-justified keep
// it at 10000.
void TppCustomText::fitWidthToText()
{
    // The box becomes as wide as the widest line, anchored where the alignment holds the text: its
    // designed left edge, right edge or centre.
    int textWidthMMThou = 0;
    for (const QString &line : std::as_const(FLines))
        textWidthMMThou = std::max(textWidthMMThou, TppPlainText::TextWidthMMThou(line, *Font()));
    const QRect designed = PrintRectMMThou();
    int leftMMThou = designed.left();
    switch (TextAlignment()) {
    case taRightJustified:
        leftMMThou += designed.width() - textWidthMMThou;
        break;
    case taCentered:
        leftMMThou += (designed.width() - textWidthMMThou) / 2;
        break;
    case taLeftJustified:
    case taFullJustified:
        break;
    }
    // Top and height stay as designed and only left and width change; a line wider than the box
    // moves a right-justified or centred left edge leftwards.
    SetPrintRectMMThou(QRect(leftMMThou, designed.top(), textWidthMMThou, designed.height()));
}

std::unique_ptr<TppDrawCommand> TppCustomText::CreateDrawCommand() const
{
    return std::make_unique<TppDrawText>();
}

void TppCustomText::PropertiesToDrawCommand(TppDrawCommand *command)
{
    TppStretchable::PropertiesToDrawCommand(command);
    auto *text = qobject_cast<TppDrawText *>(command);
    if (!text)
        return;
    text->SetText(FText);
    text->Font()->Assign(Font());
    // The drawn alignment has no full-justify, so it is sent as left-justified, while
    // TextAlignment carries the designed value alongside it.
    text->SetAlignment(TextAlignment() == taFullJustified ? taLeftJustified : TextAlignment());
    text->SetTextAlignment(TextAlignment());
    text->SetTransparent(Transparent());
    text->SetColor(Color());
    text->SetAutoSize(AutoSize());
    text->SetWordWrap(WordWrap());
    // The measured lines are sent only with word wrap; an unwrapped command carries just FText.
    if (WordWrap())
        text->SetWrappedText(FLines);
}

// ---- Text components ----------------------------------------------------------------------------

TppLabel::TppLabel(TComponent *owner) : TppCustomText(owner)
{
    SetDefaultProp(QStringLiteral("Caption"), 0);
}

TppDBText::TppDBText(TComponent *owner) : TppCustomText(owner) { }

QString TppDBText::GetText()
{
    TppDataPipeline *pipeline = DataPipeline();
    // No pipeline or no field gives empty text; otherwise the text is the field's value as a
    // string, or that value formatted by DisplayFormat using the field's own data type.
    if (!pipeline || DataField().isEmpty())
        return {};
    const Variant value = pipeline->GetFieldValue(DataField());
    if (FDisplayFormat.isEmpty())
        return value.toString();
    return ppFormat(FDisplayFormat, pipeline->GetFieldDataType(DataField()), value);
}

TppMemo::TppMemo(TComponent *owner) : TppCustomText(owner)
{
    // Memos wrap and grow by default.
    SetWordWrap(true);
    SetStretch(true);
}

void TppMemo::PropertiesToDrawCommand(TppDrawCommand *command)
{
    TppCustomText::PropertiesToDrawCommand(command);
    if (auto *text = qobject_cast<TppDrawText *>(command))
        text->SetIsMemo(true);
}

TppSystemVariable::TppSystemVariable(TComponent *owner) : TppCustomText(owner) { }

QString TppSystemVariable::GetText()
{
    const TppReport *report = Report();
    if (!report)
        return {};
    const auto number = [this](int value) {
        // Page numbers print plain, or through DisplayFormat as an integer.
        return FDisplayFormat.isEmpty() ? QString::number(value)
                                        : ppFormat(FDisplayFormat, dtInteger, Variant(value));
    };
    // The print's date and time in the display format, like any date field; ISO without one.
    const auto moment = [this, report](TppDataType dataType, TDateTime value, const QString &isoPicture) {
        return FDisplayFormat.isEmpty() ? report->PrintDateTime().toString(isoPicture)
                                        : ppFormat(FDisplayFormat, dataType, Variant(value));
    };
    switch (FVarType) {
    case vtPageNo:
        return number(report->PageNo());
    case vtPageNoDesc:
        return QStringLiteral("Page %1").arg(number(report->PageNo()));
    case vtPageSetDesc:
        // A PageNo of 3 and a PageCount of 10 give "Page 3 of 10", with both numbers going through
        // the same format.
        return QStringLiteral("Page %1 of %2").arg(number(report->PageNo()), number(report->PageCount()));
    case vtPageCount:
        return number(report->PageCount());
    case vtPrintDateTime:
        return moment(dtDateTime, DateTimeFromQDateTime(report->PrintDateTime()),
                      QStringLiteral("yyyy-MM-dd hh:mm"));
    case vtDate:
        return moment(dtDate, DateOf(DateTimeFromQDateTime(report->PrintDateTime())),
                      QStringLiteral("yyyy-MM-dd"));
    case vtTime:
        return moment(dtTime, TimeOf(DateTimeFromQDateTime(report->PrintDateTime())),
                      QStringLiteral("hh:mm"));
    case vtDocumentName:
        // The document name is returned as it is, without DisplayFormat.
        return report->PrinterSetup()->DocumentName();
    }
    // A variable type that no case handles prints as empty text.
    return {};
}

// ---- Shapes and lines ---------------------------------------------------------------------------

TppShape::TppShape(TComponent *owner)
    : TppComponent(owner), FBrush(new TBrush(this)), FPen(new TPen(this)) { }

std::unique_ptr<TppDrawCommand> TppShape::CreateDrawCommand() const
{
    return std::make_unique<TppDrawShape>();
}

void TppShape::PropertiesToDrawCommand(TppDrawCommand *command)
{
    TppComponent::PropertiesToDrawCommand(command);
    // Shape properties are copied only when the command really is a TppDrawShape; the base
    // properties are copied either way.
    if (auto *shape = qobject_cast<TppDrawShape *>(command)) {
        shape->SetShapeType(FShape);
        shape->Brush()->Assign(FBrush);
        shape->Pen()->Assign(FPen);
    }
}

TppLine::TppLine(TComponent *owner) : TppComponent(owner), FPen(new TPen(this)) { }

std::unique_ptr<TppDrawCommand> TppLine::CreateDrawCommand() const
{
    return std::make_unique<TppDrawLine>();
}

void TppLine::PropertiesToDrawCommand(TppDrawCommand *command)
{
    TppComponent::PropertiesToDrawCommand(command);
    if (auto *line = qobject_cast<TppDrawLine *>(command)) {
        line->Pen()->Assign(FPen);
        line->SetLinePosition(FPosition);
        line->SetLineStyle(FStyle);
        line->SetWeight(FWeight);
    }
}
