// Source/components/VandrelControls_Text.cpp
//
// The text components: the merge engine that replaces {Pipeline.Field:format} references with field
// values (scanning each value again, so fields may hold references themselves), leading and tab stops
// in users' units, alternate row backgrounds, odd/even pages, the draw command and design painting.
#include "Source/components/VandrelControls.h"
#include "Source/components/VandrelControls_p.h"

#include "Host/core/Cancellation.h"
#include "Host/core/Exception.h"
#include "Host/data/DataPipeline.h"
#include "Host/model/ClassRegistry.h"
#include "Host/output/DrawCommand.h"
#include "Host/report/Band.h"
#include "Host/report/Engine.h"
#include "Host/report/Report.h"
#include "Source/VandrelStrings.h"
#include "Source/VandrelUtility.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace TppFieldEnums;
using namespace VandrelEnums;
using namespace ppColors;
using namespace ppTextEnums;
using namespace ppUnitEnums;

namespace {

// A null value printed with a format stands for its type's empty value, so "{Amount:#,0.00}" of a
// missing amount prints 0.00.
Variant nullReplacement(TppDataType dataType)
{
    switch (dataType) {
    case dtBoolean:
        return Variant(false);
    case dtDate:
    case dtTime:
    case dtDateTime:
    case dtInteger:
    case dtSingle:
    case dtDouble:
    case dtExtended:
    case dtCurrency:
    case dtLongint:
        return Variant(0);
    case dtChar:
        return Variant(QStringLiteral(" "));
    default:
        return Variant::Null();
    }
}

// The engine's working state: the text still to scan and the output. The text still to scan is a stack
// of pieces, the value being scanned on top of the text that followed its reference, so a replacement
// costs the length of its value and never the length of the text behind it. The values being scanned
// are tracked by qxMergeNesting.
class MergeScanner
{
public:
    explicit MergeScanner(const QString &text)
    {
        FOutput.reserve(text.size());
        push(text);
    }

    // Copies text up to the next "{"; false when the text has been used up.
    bool copyUpToNextReference()
    {
        bool found = false;
        while (!FPieces.empty() && !found) {
            const Piece &top = FPieces.back();
            const qsizetype brace = top.text.indexOf(QLatin1Char('{'), top.position);
            found = brace >= 0;
            const qsizetype end = found ? brace : top.text.size();
            FOutput.append(QStringView(top.text).mid(top.position, end - top.position));
            consume(end - top.position);
        }
        FNesting.LeavePassed(FRemaining);
        return found;
    }

    // The reference at the scan position, up to its "}" or to the end of the text. A reference may
    // begin in a value and end in the text that follows it.
    QString reference()
    {
        QString text;
        FReferenceClosed = false;
        for (auto piece = FPieces.crbegin(); piece != FPieces.crend(); ++piece) {
            const qsizetype searchFrom = piece == FPieces.crbegin() ? piece->position + 1 : piece->position;
            const qsizetype close = piece->text.indexOf(QLatin1Char('}'), searchFrom);
            const qsizetype end = close < 0 ? piece->text.size() : close + 1;
            text.append(QStringView(piece->text).mid(piece->position, end - piece->position));
            if (close >= 0) {
                FReferenceClosed = true;
                break;
            }
        }
        FReferenceLength = text.size();
        return text;
    }
    bool referenceClosed() const { return FReferenceClosed; }
    qsizetype referenceLength() const { return FReferenceLength; }
    // Where the scan stands in the merged text: everything before it is final.
    qsizetype position() const { return FOutput.size(); }
    qsizetype remainingLength() const { return FRemaining; }
    // How long the merged text would be, at least, once the reference is replaced by value.
    qsizetype lengthReplacingBy(const QString &value) const
    {
        return FOutput.size() + FRemaining - FReferenceLength + value.size();
    }

    // Whether replacing the reference named key would put it inside its own value, or replace too much.
    bool refusesReplacing(const QString &key) const { return FNesting.RefusesReplacing(key); }

    void skipReference() { consume(FReferenceLength); }

    // Replaces the reference by its value and scans the value next.
    void replaceReference(const QString &key, const QString &value)
    {
        consume(FReferenceLength);
        FNesting.Enter(key, FRemaining);
        push(value);
    }

    // Puts text in place of the reference without scanning it again.
    void emitInsteadOfReference(const QString &text)
    {
        FOutput.append(text);
        consume(FReferenceLength);
    }

    // Puts text in place of the whole text, merged and not: the merge ends.
    void replaceAllWith(const QString &text)
    {
        FOutput = text;
        consume(FRemaining);
    }

    QString output() const { return FOutput; }

private:
    struct Piece
    {
        QString text;
        qsizetype position; // what comes before has been scanned
    };

    void push(const QString &text)
    {
        if (text.isEmpty())
            return;
        FPieces.push_back({text, 0});
        FRemaining += text.size();
    }

    // Moves the scan position count characters on, through as many pieces as that takes.
    void consume(qsizetype count)
    {
        FRemaining -= count;
        while (count > 0) {
            Piece &top = FPieces.back();
            const qsizetype taken = std::min(count, top.text.size() - top.position);
            top.position += taken;
            count -= taken;
            if (top.position == top.text.size())
                FPieces.pop_back();
        }
    }

    std::vector<Piece> FPieces;
    qsizetype FRemaining = 0; // characters left in all pieces
    QString FOutput;
    qsizetype FReferenceLength = 0;
    bool FReferenceClosed = false;
    qxMergeNesting FNesting;
};

} // namespace

// ---------------------------------------------------------------------------------------------------
// TQxCustomText
// ---------------------------------------------------------------------------------------------------

TQxCustomText::TQxCustomText(TComponent *owner) : TVandrelCustomComponent(owner)
{
    SetTransparent(true);
    SetSpHeight(18);
    SetVisible(true);
}

void TQxCustomText::SetShowMergeFields(bool value)
{
    if (value == FShowMergeFields)
        return;
    FShowMergeFields = value;
    notifyDesigner();
}

void TQxCustomText::SetMergeEnabled(bool value)
{
    if (value == FMergeEnabled)
        return;
    FMergeEnabled = value;
    notifyDesigner();
}

void TQxCustomText::SetAlternateTransparent(bool value)
{
    if (value == FAlternateTransparent)
        return;
    FAlternateTransparent = value;
    notifyDesigner();
}

int TQxCustomText::GetLeading() const
{
    if (IsWriting())
        return FLeading;
    return static_cast<int>(static_cast<qint64>(FLeading) * 72 / 25400);
}

void TQxCustomText::SetLeading(int value)
{
    if (IsLoadingOrReading()) {
        FLeading = value;
        return;
    }
    const int leadingMMThou = value == 0 ? 0 : static_cast<int>(std::lround(value * 25400.0 / 72.0));
    if (leadingMMThou == FLeading)
        return;
    FLeading = leadingMMThou;
    notifyDesigner();
}

QStringList TQxCustomText::GetTabStops()
{
    if (IsWriting() || IsLoadingOrReading())
        return FTabStops;
    FTabStopsInUnits = FTabStops;
    ppStringsFromMMThousandths(FTabStopsInUnits, Units());
    return FTabStopsInUnits;
}

void TQxCustomText::SetTabStops(const QStringList &value)
{
    if (IsWriting() || IsLoadingOrReading()) {
        FTabStops = value;
        FTabStopsInUnits = value;
        ppStringsFromMMThousandths(FTabStopsInUnits, Units());
        return;
    }
    // Compared with the stops in the report's current units: the list kept from the last read may
    // still be in the units of before.
    if (value == GetTabStops())
        return;
    FTabStopsInUnits = value;
    FTabStops = value;
    ppStringsToMMThousandths(FTabStops, Units());
    // Tab stops place text from the left edge.
    if (!FTabStops.isEmpty() && Alignment() != taLeftJustify)
        SetAlignment(taLeftJustify);
    notifyDesigner();
}

QString TQxCustomText::RawText()
{
    return TVandrelCustomComponent::GetText();
}

QString TQxCustomText::GetText()
{
    QString text = TVandrelCustomComponent::GetText();
    if (!FMergeEnabled || (!printing() && FShowMergeFields) || FUsingPlaceholder)
        return text;
    try {
        return ProcessMergeBuffer(text);
    } catch (const Exception &error) {
        ppThrowIfCancelled(); // a stop asked for is no value's error: it ends the run
        // A value that cannot take its format (a cheque option on a name) must not stop the report.
        return qxErrorText(QLatin1Char(' ') + error.Message());
    }
}

QString TQxCustomText::ProcessMergeBuffer(const QString &text)
{
    if (text.isEmpty())
        return {};
    return mergeText(text, UnclosedReference::IsReference,
                     [](qsizetype, qsizetype, const QString &replacement) { return replacement; });
}

QString TQxCustomText::mergeText(const QString &text, UnclosedReference unclosed, const MergeEdit &edit)
{
    const TppReport *report = Report();
    const TppDataPipeline *mainPipeline = report ? report->DataPipeline() : nullptr;
    MergeScanner scan(text);
    while (scan.copyUpToNextReference()) {
        ppThrowIfCancelled();
        QString pipelineName, fieldName, format;
        QxMergeFieldBreakIntoConstituents(scan.reference(), mainPipeline, pipelineName, fieldName, format);
        if (!scan.referenceClosed() && unclosed == UnclosedReference::EndsMerging)
            break;
        const QString key = qxMergeNesting::Key(pipelineName, fieldName);
        if (scan.refusesReplacing(key)) {
            const QString error = qxErrorText(rsMFErrInfiniteRecursion.text());
            NoteErrorText(error, pipelineName, fieldName);
            scan.emitInsteadOfReference(edit(scan.position(), scan.referenceLength(), error));
            continue;
        }
        const QString replacement = resolveNotingErrors(pipelineName, fieldName, format);
        if (scan.lengthReplacingBy(replacement) > qxMaxMergedTextLength) {
            // Values that would grow the text without bound (a field referred to a hundred thousand
            // times) print the reason instead of filling memory; in place of the whole text, so that it
            // shows even where only the text's first lines do.
            const QString error = qxErrorText(rsMFErrTooLong.text().arg(qxMaxMergedTextLength));
            NoteErrorText(error);
            scan.replaceAllWith(edit(0, scan.position() + scan.remainingLength(), error));
            break;
        }
        const QString taken = edit(scan.position(), scan.referenceLength(), replacement);
        if (taken.isEmpty())
            scan.skipReference(); // an empty value drops the reference
        else
            scan.replaceReference(key, taken);
    }
    return scan.output();
}

QString TQxCustomText::resolveNotingErrors(const QString &pipelineName, const QString &fieldName,
                                           const QString &format)
{
    QString replacement;
    try {
        replacement = ResolveFieldReference(pipelineName, fieldName, format);
    } catch (const Exception &error) {
        // The whole text prints the error (GetText): the print's error list names the field.
        NoteErrorText(qxErrorText(QLatin1Char(' ') + error.Message()), pipelineName, fieldName);
        throw;
    }
    if (replacement.startsWith(rsError.text()))
        NoteErrorText(replacement, pipelineName, fieldName);
    return replacement;
}

TComponent *TQxCustomText::pipelineOwner() const
{
    return QxPipelineOwner(this);
}

TppDataPipeline *TQxCustomText::referencedPipeline(const QString &pipelineName) const
{
    const TppReport *report = Report();
    if (pipelineName.isEmpty() && report && report->DataPipeline())
        return report->DataPipeline();
    TStrings pipelines;
    QxBuildPipelineList(pipelineOwner(), &pipelines);
    for (int i = 0; i < pipelines.Count(); ++i)
        if (pipelines.Strings(i).compare(pipelineName, Qt::CaseInsensitive) == 0)
            return qobject_cast<TppDataPipeline *>(pipelines.Objects(i));
    return nullptr;
}

void TQxCustomText::AddPipelinesRead(QList<TppDataPipeline *> &pipelines) const
{
    TVandrelCustomComponent::AddPipelinesRead(pipelines);
    if (!FMergeEnabled)
        return;
    // Only the references written in the caption are known before the run; one inside a value is
    // read from whatever state its pipeline is in.
    const TppReport *report = Report();
    const TppDataPipeline *mainPipeline = report ? report->DataPipeline() : nullptr;
    const QString text = Caption();
    for (qsizetype open = text.indexOf(QLatin1Char('{')); open >= 0;
         open = text.indexOf(QLatin1Char('{'), open + 1)) {
        const qsizetype close = text.indexOf(QLatin1Char('}'), open);
        if (close < 0)
            break;
        QString pipelineName, fieldName, format;
        QxMergeFieldBreakIntoConstituents(text.mid(open, close - open + 1), mainPipeline, pipelineName,
                                          fieldName, format);
        TppDataPipeline *pipeline = referencedPipeline(pipelineName);
        if (pipeline && !pipelines.contains(pipeline))
            pipelines.append(pipeline);
    }
}

QString TQxCustomText::ResolveFieldReference(const QString &pipelineName, const QString &fieldName,
                                             const QString &format)
{
    TppDataPipeline *pipeline = referencedPipeline(pipelineName);
    if (!pipeline)
        return qxErrorText(rsMFErrBadPipe.text());

    TppField *field = fieldName.isEmpty() ? nullptr : pipeline->FieldObjectForFieldName(fieldName);
    if (!field)
        return qxErrorText(rsMFErrBadField.text());

    const TppDataType dataType = field->DataType();
    Variant value = dataType == dtBLOB ? Variant(pipeline->GetFieldAsString(field->FieldName()))
                                       : pipeline->GetFieldValue(field->FieldName());
    if (format.isEmpty())
        return value.toString();
    if (value.isNullOrEmpty())
        value = nullReplacement(dataType);
    return QxFormat(format, dataType, value);
}

void TQxCustomText::BeforePrint()
{
    if (FAlternateTransparent) {
        FSavedTransparent = Transparent();
        if (Visible() && Band()) {
            const TppEngine *engine = ReportEngine();
            const bool detail = qobject_cast<const TppDetailBand *>(Band()) != nullptr;
            const int count = detail && engine ? engine->RecordCount() : Band()->PrintCount();
            SetTransparent(count % 2 != 0);
        }
    }
    TVandrelCustomComponent::BeforePrint();
}

void TQxCustomText::AfterPrint()
{
    if (FAlternateTransparent)
        SetTransparent(FSavedTransparent);
    TVandrelCustomComponent::AfterPrint();
}

std::unique_ptr<TppDrawCommand> TQxCustomText::CreateDrawCommand() const
{
    return std::make_unique<TppDrawText>();
}

void TQxCustomText::PropertiesToDrawCommand(TppDrawCommand *command)
{
    TVandrelCustomComponent::PropertiesToDrawCommand(command);
    auto *drawText = qobject_cast<TppDrawText *>(command);
    if (!drawText)
        return;
    drawText->SetAlignment(TextAlignment() == taFullJustified ? taLeftJustified : TextAlignment());
    drawText->SetAutoSize(AutoSize());
    drawText->SetColor(Color());
    drawText->SetDataType(dtMemo);
    drawText->SetTextAlignment(TextAlignment());
    drawText->SetForceJustifyLastLine(FForceJustifyLastLine);
    drawText->SetIsMemo(FLines.size() > 1 || !FTabStops.isEmpty());
    const QRect rect = PrintRectMMThou();
    drawText->SetBoundsMMThou(QRect(rect.left(), rect.top(), rect.width(), SpaceUsed()));
    QString text;
    if (FKeepTogetherPending) {
        drawText->SetTransparent(true); // the text waits for the next page: nothing shows here
    } else {
        text = FPreparedText; // measured and wrapped on this print: not worked out again
        drawText->SetText(text);
        drawText->SetWrappedText(FLines);
        drawText->SetTransparent(Transparent());
    }
    drawText->SetWordWrap(WordWrap() || text.contains(QLatin1Char('\n')));
    drawText->SetLeading(FLeading);
    drawText->Font()->Assign(Font());
    drawText->SetTabStopPositions(qxTabStopPositions(FTabStops));
    drawText->SetBandSave(Band() && Band()->Save());
    drawText->SetBandSaveNo(Report() ? Report()->BandCount() : 0);
}

bool TQxCustomText::CanOptimizeDesignPainting() const
{
    // White text on no background is invisible: the designer must repaint what lies below.
    return !(Transparent() && Font()->Color() == clWhite);
}

QStringList TQxCustomText::designLines()
{
    const QString text = GetText();
    if (AutoSize() || !WordWrap())
        return qxSplitAtLineBreaks(text);
    const QRect rect(0, 0, Width(), Height());
    return TppPlainText::WordWrap(text, 0, rect, *Font(), TextAlignment(), FLeading,
                                  qxTabStopPositions(FTabStops))
        .lines;
}

void TQxCustomText::PaintDesignControl(QPainter &painter)
{
    if (printing())
        return;
    const QStringList lines = designLines();
    const int widthPixels = spWidth();
    const int heightPixels = spHeight();

    painter.save();
    painter.setPen(Qt::NoPen);
    if (!Transparent())
        painter.fillRect(QRect(0, 0, widthPixels, heightPixels), ppColorToQColor(Color()));
    painter.setBrush(Qt::NoBrush);
    QFont font = Font()->toQFont();
    painter.setFont(font);
    painter.setPen(ppColorToQColor(Font()->Color()));
    const QFontMetrics metrics(font, painter.device());

    const QList<int> tabPixels
        = TppPlainText::ConvertTabStopPos(qxTabStopPositions(FTabStops).mid(0, 100), ppScreenPixelsPerInch);
    const int leadingPixels = static_cast<int>(ppFromMMThousandths(FLeading, utScreenPixels));
    const int lineHeight = metrics.height() + leadingPixels;
    const QChar paragraphMark = TppPlainText::EndOfParagraphMark;

    const QRect client(0, 0, widthPixels, heightPixels);
    for (int index = 0; index < lines.size(); ++index) {
        QString line = lines.at(index);
        const int y = index * lineHeight;
        const bool lastOfParagraph = line.contains(paragraphMark);
        line.remove(paragraphMark);
        const int textWidth = metrics.horizontalAdvance(line);
        int x = client.left();
        switch (TextAlignment()) {
        case taLeftJustified:
            break;
        case taRightJustified:
            x = client.right() + 1 - textWidth;
            break;
        case taCentered:
            x = client.left() + (widthPixels - textWidth) / 2;
            break;
        case taFullJustified: {
            const bool stretch
                = !lastOfParagraph || (FForceJustifyLastLine && line.trimmed().contains(QLatin1Char(' ')));
            const int gaps = static_cast<int>(line.count(QLatin1Char(' ')));
            if (stretch && gaps > 0 && textWidth < widthPixels) {
                // Spread the spare width over the blanks, word by word.
                const QStringList words = line.split(QLatin1Char(' '));
                const double extra = double(widthPixels - textWidth) / gaps;
                double wordX = client.left();
                for (int w = 0; w < words.size(); ++w) {
                    painter.drawText(QPointF(wordX, y + metrics.ascent()), words.at(w));
                    wordX += metrics.horizontalAdvance(words.at(w) + QLatin1Char(' ')) + extra;
                }
                continue;
            }
            break;
        }
        }
        const QRect lineRect(x, y, widthPixels - (x - client.left()), lineHeight);
        if (tabPixels.isEmpty()) {
            painter.save();
            painter.setClipRect(client);
            painter.drawText(lineRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
            painter.restore();
        } else {
            QTextOption option;
            QList<QTextOption::Tab> tabs;
            for (int stop : tabPixels)
                tabs.append(QTextOption::Tab(stop, QTextOption::LeftTab));
            option.setTabs(tabs);
            option.setWrapMode(QTextOption::NoWrap);
            painter.save();
            painter.setClipRect(client);
            painter.drawText(QRectF(lineRect), line, option);
            painter.restore();
        }
    }
    painter.restore();
    DrawFrameRectangle(painter);
}

void TQxCustomText::AdjustBounds()
{
    if (IsLoadingOrReading() || WordWrap() || printing())
        return;
    const QString text = GetText();
    const QFont font = Font()->toQFont();
    QImage scratch(1, 1, QImage::Format_ARGB32);
    scratch.setDotsPerMeterX(static_cast<int>(std::lround(ppScreenPixelsPerInch / 0.0254)));
    scratch.setDotsPerMeterY(static_cast<int>(std::lround(ppScreenPixelsPerInch / 0.0254)));
    const QFontMetrics metrics(font, &scratch);
    const int flags = Qt::TextExpandTabs
        | (Alignment() == taRightJustify ? Qt::AlignRight
               : Alignment() == taCenter ? Qt::AlignHCenter
                                         : Qt::AlignLeft);
    const QRect measured = metrics.boundingRect(QRect(0, 0, spWidth(), spHeight()), flags, text);

    // A size that is kept is left alone: setting it again in pixels would round it.
    const bool keepHeight = text.isEmpty() || measured.height() == spHeight();
    if (AutoSize()) {
        if (measured.width() > 0 && measured.width() != spWidth()) {
            const int oldWidth = Width();
            SetSpWidth(measured.width());
            const int newWidth = Width();
            if (Alignment() == taRightJustify)
                SetLeft(Left() + oldWidth - newWidth);
            else if (Alignment() == taCenter)
                SetLeft(Left() + (oldWidth - newWidth) / 2);
        }
        if (!keepHeight)
            SetSpHeight(measured.height());
    } else if (!ParentHeight() && !keepHeight) {
        SetSpHeight(measured.height());
    }
}

// ---------------------------------------------------------------------------------------------------
// TQxText, TQxDBText, TQxDBFieldName
// ---------------------------------------------------------------------------------------------------

TQxText::TQxText(TComponent *owner) : TQxCustomText(owner)
{
    SetDefaultProp(QStringLiteral("Caption"), 0);
}

void TQxText::SetPrintOnOddPages(bool value)
{
    FPrintOnOddPages = value;
    if (!IsLoadingOrReading())
        PropertyChange();
}

void TQxText::SetPrintOnEvenPages(bool value)
{
    FPrintOnEvenPages = value;
    if (!IsLoadingOrReading())
        PropertyChange();
}

void TQxText::BeforePrint()
{
    FSavedVisible = Visible();
    if (Visible() && !(FPrintOnOddPages && FPrintOnEvenPages)) {
        // A child report answers with its main report's page.
        const TppReport *report = Report();
        const int pageNo = report ? report->AbsolutePageNo() : 1;
        const bool even = pageNo % 2 == 0;
        TppStretchable::SetVisible((FPrintOnEvenPages && even) || (FPrintOnOddPages && !even));
    }
    TQxCustomText::BeforePrint();
}

void TQxText::AfterPrint()
{
    TppStretchable::SetVisible(FSavedVisible);
    TQxCustomText::AfterPrint();
}

TQxDBText::TQxDBText(TComponent *owner) : TQxCustomText(owner) { }

TQxDBFieldName::TQxDBFieldName(TComponent *owner) : TQxDBText(owner) { }

QString TQxDBFieldName::GetText()
{
    Variant value = Variant::Null();
    bool readFailed = false;
    try {
        GetFieldValue(value);
    } catch (...) {
        readFailed = true;
    }
    if (IsLoadingOrReading() || FUsingPlaceholder || readFailed)
        return DataField();

    QString text;
    try {
        // The zero behaviour still looks at the field's value; what prints is the field's name.
        if (ZeroBehavior() != zbNone && QxIsZeroValue(value)) {
            FZeroApplied = true;
        } else {
            FZeroApplied = false;
            DoFormat(Variant(DataField()), text);
        }
        DoGetText(text);
    } catch (const Exception &error) {
        text = qxErrorText(QLatin1Char(' ') + error.Message());
    }
    return text;
}

void TQxDBFieldName::DoFormat(const Variant &aValue, QString &aText)
{
    formatText(dtString, aValue, aText, [&] {
        try {
            return QxFormat(QString(), dtString, aValue);
        } catch (const Exception &error) {
            return qxErrorText(error.Message());
        }
    });
}
