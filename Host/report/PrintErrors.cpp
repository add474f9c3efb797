// Host/report/PrintErrors.cpp
//
// Error texts on printed pages. Components print an error as text instead of stopping the report, so
// that one bad value does not cost the whole run; the engine notes which component made each command
// that may hold one, and this finds the error texts on each complete page and names their source.
#include "Host/report/PrintErrors.h"

#include "Host/core/Exception.h"
#include "Host/data/DataPipeline.h"
#include "Host/output/DrawBarCode.h"
#include "Host/output/DrawCommand.h"
#include "Host/output/DrawImage.h"
#include "Host/output/Page.h"
#include "Host/report/Report.h"
#include "Host/report/ReportComponent.h"
#include "Host/text/RichEdit.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <climits>

namespace {

const QString errorMark = QStringLiteral("ERROR: ");

// Reads a rich text stream into edit; false when it cannot be read.
bool loadRichText(TppRichEdit &edit, const QByteArray &stream)
{
    edit.SetMaxLength(std::max<int>(1, static_cast<int>(std::min<qsizetype>(stream.size(), INT_MAX))));
    try {
        edit.LoadFromStream(stream);
    } catch (const Exception &) {
        return false;
    }
    return true;
}

// The first error text in the part of a rich text the page shows: from its mark to the end of the run
// of characters formatted alike, which is the text the merge put in place of its field. The rest of
// the text is on other pages and is checked there.
QString errorTextOnPage(const TppDrawRichText &richText)
{
    if (!richText.RichTextStream().contains("ERROR"))
        return {};
    TppRichEdit edit;
    if (!loadRichText(edit, richText.RichTextStream()))
        return {};
    const QTextDocument &document = *edit.Document();
    const int last = document.characterCount() - 1;
    const int end = richText.EndCharPos() < 0 ? last : std::min(richText.EndCharPos(), last);
    QTextCursor from(edit.Document());
    from.setPosition(std::clamp(richText.StartCharPos(), 0, end));
    const QTextCursor found = document.find(errorMark, from, QTextDocument::FindCaseSensitively);
    if (found.isNull() || found.selectionStart() >= end)
        return {};
    int runEnd = found.selectionEnd();
    for (auto fragment = found.block().begin(); !fragment.atEnd(); ++fragment) {
        const QTextFragment piece = fragment.fragment();
        if (piece.position() <= found.selectionStart()
            && found.selectionStart() < piece.position() + piece.length())
            runEnd = piece.position() + piece.length();
    }
    QTextCursor error(found);
    error.setPosition(found.selectionStart());
    error.setPosition(std::min(runEnd, end), QTextCursor::KeepAnchor);
    return error.selectedText();
}

// The plain text of a rich text stream, paragraphs joined by blanks; empty when it cannot be read.
QString plainTextOf(const QByteArray &stream)
{
    TppRichEdit edit;
    if (!loadRichText(edit, stream))
        return {};
    return edit.Document()->toPlainText().replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// The pipeline whose record a component prints from: its own, or its report's.
TppDataPipeline *pipelineOf(const TppComponent *component)
{
    if (TppDataPipeline *own = component->DataPipeline())
        return own;
    const TppReport *report = component->Report();
    return report ? report->DataPipeline() : nullptr;
}

} // namespace

void TppPrintErrorLog::Clear()
{
    FSources.clear();
    FKnownErrors.clear();
    FErrors.clear();
    FErrorCount = 0;
}

void TppPrintErrorLog::NoteErrorText(const TppComponent *component, const QString &errorText,
                                     const QString &pipelineName, const QString &fieldName)
{
    QList<KnownError> &known = FKnownErrors[component];
    const KnownError error {errorText.trimmed(), pipelineName, fieldName};
    if (error.text.isEmpty() || known.contains(error) || known.size() >= maxKnownErrorsPerComponent)
        return;
    known.append(error);
}

const TppPrintErrorLog::KnownError *TppPrintErrorLog::knownErrorOf(const TppComponent *component,
                                                                   const QString &printed) const
{
    const auto known = FKnownErrors.constFind(component);
    if (known == FKnownErrors.cend())
        return nullptr;
    const QString fromMark = printed.mid(printed.indexOf(errorMark));
    const KnownError *longest = nullptr;
    for (const KnownError &error : *known) {
        if (fromMark.startsWith(error.text) && (!longest || error.text.size() > longest->text.size()))
            longest = &error;
    }
    return longest;
}

void TppPrintErrorLog::NoteCommand(TppComponent *maker, const TppDrawCommand *command)
{
    // A rich text's stream may be filled in after its command is made: its maker is noted whatever it
    // holds yet, and its text read when the page is complete.
    if (!qobject_cast<const TppDrawRichText *>(command) && ppErrorTextOf(*command).isEmpty())
        return;
    Source source {maker, {}, 0};
    if (TppDataPipeline *pipeline = pipelineOf(maker)) {
        source.pipelineName = pipeline->Name();
        if (pipeline->RecordIndex() >= 0 && !pipeline->Eof())
            source.recordNo = pipeline->RecordIndex() + 1;
    }
    FSources.insert(command, source);
}

void TppPrintErrorLog::TakePage(const TppPage &page, int copyNo)
{
    const auto forgetSources = qScopeGuard([this] { FSources.clear(); });
    if (FSources.isEmpty())
        return;
    for (int i = 0; i < page.DrawCommandCount(); ++i) {
        const TppDrawCommand *command = page.DrawCommands(i);
        const auto source = FSources.constFind(command);
        if (source == FSources.cend())
            continue;
        const QString printed = ppErrorTextOf(*command);
        if (printed.isEmpty())
            continue;
        ++FErrorCount;
        if (FErrors.size() >= ppMaxPrintErrorsKept)
            continue;
        TppPrintError error;
        error.PageNo = page.AbsolutePageNo();
        error.CopyNo = copyNo;
        error.Component = source->component;
        error.ComponentName = source->component ? source->component->Name() : QString();
        error.PipelineName = source->pipelineName;
        error.RecordNo = source->recordNo;
        // The component's own word on what it printed is the surest; else the author's words that
        // follow the error in the caption mark where it ends.
        if (const KnownError *known = knownErrorOf(source->component, printed)) {
            error.Text = known->text;
            error.ReferencePipelineName = known->pipelineName;
            error.ReferenceFieldName = known->fieldName;
        } else {
            error.Text = ppErrorTextAlone(printed,
                                          source->component ? ppCaptionText(*source->component) : QString());
        }
        FErrors.append(error);
    }
}

QString ppErrorTextOf(const TppDrawCommand &command)
{
    if (const auto *richText = qobject_cast<const TppDrawRichText *>(&command))
        return errorTextOnPage(*richText);
    // A picture that cannot be read prints nothing: its command carries the reason.
    if (const auto *image = qobject_cast<const TppDrawImage *>(&command))
        return image->ErrorText().isEmpty() ? QString() : errorMark + image->ErrorText();
    if (const auto *barCode = qobject_cast<const TppDrawBarCode *>(&command))
        return barCode->ErrorText();
    const auto *text = qobject_cast<const TppDrawText *>(&command);
    if (!text)
        return {};
    if (text->Text().contains(errorMark))
        return text->Text();
    // Every text of every printed page comes here: the lines are joined only when one holds the mark's
    // start (wrapping may have broken the line at the mark's blank).
    const QStringList &lines = text->WrappedText();
    const bool marked = std::any_of(lines.cbegin(), lines.cend(), [](const QString &line) {
        return line.contains(QLatin1String("ERROR:"));
    });
    if (!marked)
        return {};
    const QString wrapped = lines.join(QLatin1Char(' '));
    return wrapped.contains(errorMark) ? wrapped : QString();
}

QString ppCaptionText(const TppComponent &component)
{
    const QString caption = component.Caption();
    if (caption.startsWith(QLatin1String("{\\rtf")))
        return plainTextOf(caption.toUtf8());
    return caption;
}

QString ppErrorTextAlone(const QString &printed, const QString &caption)
{
    QString error = printed.mid(printed.indexOf(errorMark)).trimmed();
    error = error.section(QLatin1Char('\n'), 0, 0);
    static const QRegularExpression reference(QStringLiteral(R"(\{[^{}]*\})"));
    qsizetype cut = error.size();
    for (auto matches = reference.globalMatch(caption); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        const qsizetype next = caption.indexOf(QLatin1Char('{'), match.capturedEnd());
        const QString after = caption.mid(match.capturedEnd(), next < 0 ? -1 : next - match.capturedEnd())
                                  .section(QLatin1Char('\n'), 0, 0);
        if (after.trimmed().isEmpty())
            continue;
        const qsizetype at = error.indexOf(after, errorMark.size());
        if (at > 0)
            cut = std::min(cut, at);
    }
    return error.left(cut).trimmed();
}
