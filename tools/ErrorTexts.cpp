// tools/ErrorTexts.cpp
//
// Error texts on printed pages. Components print an error as text instead of stopping the report, so
// that one bad value does not cost the whole run; this finds those texts in what the output receives
// and names their source. Each component's OnDrawCommandCreate notes the commands it makes that hold
// an error text, so a text found on a page can be traced to its component.
#include "tools/ErrorTexts.h"

#include "Host/core/Exception.h"
#include "Host/data/DataPipeline.h"
#include "Host/output/DrawBarCode.h"
#include "Host/output/DrawCommand.h"
#include "Host/output/DrawImage.h"
#include "Host/output/Page.h"
#include "Host/report/Engine.h"
#include "Host/report/Report.h"
#include "Host/report/ReportComponent.h"
#include "Host/text/RichEdit.h"

#include <QRegularExpression>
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

QString errorTextOf(const TppDrawCommand *command)
{
    if (const auto *richText = qobject_cast<const TppDrawRichText *>(command)) {
        return errorTextOnPage(*richText);
    }
    // A picture that cannot be read prints nothing: its command carries the reason.
    if (const auto *image = qobject_cast<const TppDrawImage *>(command))
        return image->ErrorText().isEmpty() ? QString() : errorMark + image->ErrorText();
    if (const auto *barCode = qobject_cast<const TppDrawBarCode *>(command))
        return barCode->ErrorText();
    const auto *text = qobject_cast<const TppDrawText *>(command);
    if (!text)
        return {};
    if (text->Text().contains(errorMark))
        return text->Text();
    // Every text of every page comes here: the lines are joined only when one holds the mark's start
    // (wrapping may have broken the line at the mark's blank).
    const QStringList &lines = text->WrappedText();
    const bool marked = std::any_of(lines.cbegin(), lines.cend(), [](const QString &line) {
        return line.contains(QLatin1String("ERROR:"));
    });
    if (!marked)
        return {};
    const QString wrapped = lines.join(QLatin1Char(' '));
    return wrapped.contains(errorMark) ? wrapped : QString();
}

// The error text alone, from its mark: a text prints the author's own words after the reference whose
// value failed, which are no part of the error. The error ends its line, or where the caption's text
// after a reference (up to the next one) begins.
QString errorAlone(const QString &printed, const QString &caption)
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

QString nameOf(const QObject *object)
{
    return object ? object->objectName() : QString();
}

} // namespace

ErrorTextWatch::ErrorTextWatch(TComponent *module, TppReport *report)
    : FModule(module), FReport(report),
      FHook([this](TppComponent *maker, TppDrawCommand *command) { noteCommand(maker, command); })
{
    // A pass starts with pages of its own: commands noted before are gone.
    AddEventToNotify(ciReportPrintStart);
    report->Engine()->AddEventNotify(this);
}

ErrorTextWatch::~ErrorTextWatch() = default;

void ErrorTextWatch::EventNotify(TppCommunicator *, int eventId, void *)
{
    if (eventId != ciReportPrintStart)
        return;
    FMadeBy.clear();
    // Each component tells of the commands it makes only while a pass sends pages to the output: a
    // component that is heard makes its commands in a counting pass too, which would cost that pass.
    if (FReport->SecondPass())
        FHook.Hook(FModule);
    else
        FHook.Unhook();
}

void ErrorTextWatch::noteCommand(TppComponent *maker, TppDrawCommand *command)
{
    // A rich text's stream may be filled in after its command is made: its maker is noted whatever it
    // holds yet, and its text read when the page is checked.
    if (qobject_cast<TppDrawRichText *>(command) || !errorTextOf(command).isEmpty())
        FMadeBy.insert(command, maker);
}

void ErrorTextWatch::CheckPage(const TppPage &page)
{
    for (int i = 0; i < page.DrawCommandCount(); ++i) {
        const TppDrawCommand *command = page.DrawCommands(i);
        const QString text = errorTextOf(command);
        if (text.isEmpty())
            continue;
        const TppComponent *component = FMadeBy.value(command);
        QString caption = component ? component->property("Caption").toString() : QString();
        if (caption.startsWith(QLatin1String("{\\rtf")))
            caption = plainTextOf(caption.toUtf8());
        const QString finding = QStringLiteral("page %1, %2: %3")
                                    .arg(page.AbsolutePageNo())
                                    .arg(describeSource(component), errorAlone(text, caption));
        ++FErrorTextCount;
        const qsizetype known = FFindings.indexOf(finding);
        if (known >= 0) {
            ++FTimes[known];
            continue;
        }
        FFindings.append(finding);
        FTimes.append(1);
    }
    FMadeBy.clear();
}

QStringList ErrorTextWatch::Findings() const
{
    QStringList lines;
    for (qsizetype i = 0; i < FFindings.size(); ++i)
        lines.append(FTimes.at(i) > 1 ? QStringLiteral("%1 (%2 times)").arg(FFindings.at(i)).arg(FTimes.at(i))
                                      : FFindings.at(i));
    return lines;
}

// "component LetterBody, pipeline Letters, field Balanse": the component, and what it reads — its
// own pipeline and field, or else the first merge field of its text that names no pipeline or field
// of the module (or every merge field, when each does and a value failed its format).
QString ErrorTextWatch::describeSource(const TppComponent *component) const
{
    if (!component)
        return QStringLiteral("component unknown");
    QString source = QStringLiteral("component %1").arg(component->Name());
    const QString pipelineName = nameOf(qvariant_cast<QObject *>(component->property("DataPipeline")));
    const QString fieldName = component->property("DataField").toString();
    if (!fieldName.isEmpty())
        return source + QStringLiteral(", pipeline %1, field %2").arg(pipelineName, fieldName);

    static const QRegularExpression reference(QStringLiteral(R"(\{([^{}:]+)(?::[^{}]*)?\})"));
    QStringList references;
    QString caption = component->property("Caption").toString();
    if (caption.startsWith(QLatin1String("{\\rtf")))
        caption = plainTextOf(caption.toUtf8()); // a rich text's fields are in its text, not its groups
    auto matches = reference.globalMatch(caption);
    while (matches.hasNext()) {
        const QString name = matches.next().captured(1).trimmed();
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        const QString pipeline = dot < 0 ? nameOf(FReport->DataPipeline()) : name.left(dot);
        const QString field = dot < 0 ? name : name.mid(dot + 1);
        TppDataPipeline *found = nullptr;
        for (TppDataPipeline *candidate : FModule->findChildren<TppDataPipeline *>()) {
            if (candidate->Name().compare(pipeline, Qt::CaseInsensitive) == 0)
                found = candidate;
        }
        if (!found || !found->FieldObjectForFieldName(field))
            return source + QStringLiteral(", pipeline %1, field %2").arg(pipeline, field);
        references.append(pipeline + QLatin1Char('.') + field);
    }
    if (!references.isEmpty())
        source += QStringLiteral(", fields %1").arg(references.join(QStringLiteral(", ")));
    return source;
}
