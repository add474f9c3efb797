// Host/text/RichEdit.cpp
// The hidden rich edit: formatted text held in a QTextDocument, with the selection, search, replace and
// protection a window's rich edit offers, and RTF in and out.
#include "Host/text/RichEdit.h"

#include "Host/core/Exception.h"
#include "Host/text/RtfReader.h"
#include "Host/text/RtfWriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <limits>

using namespace ppGraphicsEnums;

namespace {

// Leading blanks, tabs and line ends are skipped before the check, so "\r\n{\rtf1" counts as RTF;
// empty bytes never match and load as plain text.
bool looksLikeRtf(const QByteArray &bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf";
}

// The first protected character in [startPos, endPos) and the last, or {-1, -1}.
std::pair<int, int> protectedSpan(const QTextDocument &document, int startPos, int endPos)
{
    // Each fragment is cut to the range, and last is inclusive: a protected fragment at 10 of
    // length 5 within [12, 20) gives first 12, last 14. An empty range gives {-1, -1}.
    int first = -1;
    int last = -1;
    for (QTextBlock block = document.findBlock(startPos); block.isValid() && block.position() < endPos;
         block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            const int from = std::max(piece.position(), startPos);
            const int to = std::min(piece.position() + piece.length(), endPos);
            if (from >= to || !piece.charFormat().boolProperty(ppRtfProtectedProperty))
                continue;
            if (first < 0)
                first = from;
            last = to - 1;
        }
    }
    return {first, last};
}

} // namespace

TppRichEdit::TppRichEdit(TComponent *owner)
    : TComponent(owner), FDocument(std::make_unique<QTextDocument>()), FDefaultFont(new TFont(this))
{
    FDocument->setUndoRedoEnabled(false);
}

TppRichEdit::~TppRichEdit() = default;

QTextDocument *TppRichEdit::Document() const
{
    return FDocument.get();
}

void TppRichEdit::LoadFromStream(const QByteArray &bytes)
{
    // The new text is built in a separate document, so a reader exception or a refused change
    // leaves the current document untouched.
    auto loaded = std::make_unique<QTextDocument>();
    loaded->setUndoRedoEnabled(false);
    if (looksLikeRtf(bytes)) {
        // A MaxParagraphs of 0 passes the largest qsizetype, which sets no paragraph limit.
        TppRtfReader::Read(bytes, loaded.get(), FMaxLength,
                           FMaxParagraphs > 0 ? FMaxParagraphs : std::numeric_limits<qsizetype>::max());
    } else {
        QTextCharFormat format;
        format.setFontFamilies({FDefaultFont->Name()});
        // A default font size of 0 or less is loaded as 1 point.
        format.setFontPointSize(std::max(1, FDefaultFont->Size()));
        format.setFontWeight(FDefaultFont->Style().testFlag(fsBold) ? QFont::Bold : QFont::Normal);
        format.setFontItalic(FDefaultFont->Style().testFlag(fsItalic));
        format.setFontUnderline(FDefaultFont->Style().testFlag(fsUnderline));
        format.setFontStrikeOut(FDefaultFont->Style().testFlag(fsStrikeOut));
        format.setForeground(ppColorToQColor(FDefaultFont->Color()));
        QString text = QString::fromUtf8(bytes);
        // CR LF is replaced before lone CR, so a CR LF pair becomes one line break rather than
        // two.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QTextCursor cursor(loaded.get());
        cursor.insertText(text, format);
    }
    // This asks about the old document, before the swap, so protected text in it must allow the
    // whole of it to be replaced.
    if (!mayChange(0, TextLength()))
        throw Exception(QStringLiteral("The text is protected and cannot be replaced"));
    // After the swap, loaded holds the old document, which is destroyed when this method returns.
    FDocument.swap(loaded);
    // The plain-text path has no length limit of its own, so the maximum is applied here to either
    // kind of load.
    dropBeyondMaxLength();
    FSelStart = 0;
    FSelLength = 0;
    FModified = true;
    Q_EMIT DocumentReplaced(); // the old document (in loaded) goes only after this
}

QByteArray TppRichEdit::SaveToStream() const
{
    return TppRtfWriter::Write(FDocument.get());
}

bool TppRichEdit::Clear()
{
    if (!mayChange(0, TextLength()))
        return false;
    FDocument->clear();
    FSelStart = 0;
    FSelLength = 0;
    FModified = true;
    return true;
}

QString TppRichEdit::Text() const
{
    // A line break inside a paragraph is one character too, so positions in the text still count.
    QString text = FDocument->toPlainText();
    // Qt gives a line break within a paragraph as U+2028; replacing it one for one keeps every
    // position the same.
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

QStringList TppRichEdit::Lines() const
{
    return Text().split(QLatin1Char('\n'));
}

int TppRichEdit::TextLength() const
{
    // characterCount includes the document's final paragraph separator, so an empty document gives
    // 0.
    return FDocument->characterCount() - 1;
}

void TppRichEdit::SetSelStart(int position)
{
    FSelStart = std::clamp(position, 0, TextLength());
    FSelLength = 0;
}

void TppRichEdit::SetSelLength(int length)
{
    // The length is held so the selection ends by the text's end: with 10 characters and SelStart
    // 7, SetSelLength(5) gives 3.
    FSelLength = std::clamp(length, 0, TextLength() - FSelStart);
}

void TppRichEdit::SelectAll()
{
    FSelStart = 0;
    FSelLength = TextLength();
}

QString TppRichEdit::SelText() const
{
    QString text = selectionCursor().selectedText();
    // selectedText marks paragraph ends with U+2029.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

int TppRichEdit::FindText(const QString &text, int startPos, int length) const
{
    if (text.isEmpty() || startPos < 0 || length <= 0)
        return -1;
    const QString plain = FDocument->toPlainText();
    // Only the first match from startPos is considered; if it ends past the window, the result is
    // -1 even when the match starts inside it. With startPos 5 and length 4, a three-character
    // match at 7 ends at 10, past 9, and is rejected.
    const qsizetype end = std::min<qsizetype>(plain.size(), qsizetype(startPos) + length);
    const qsizetype found = plain.indexOf(text, startPos);
    if (found < 0 || found + text.size() > end)
        return -1;
    return static_cast<int>(found);
}

bool TppRichEdit::ReplaceSelection(const QString &text)
{
    clampSelection();
    if (!mayChange(FSelStart, FSelStart + FSelLength))
        return false;

    // The format the new text takes: that of the selection's first character, or the one before the caret.
    QTextCursor at(FDocument.get());
    // A cursor's charFormat is that of the character before it, so FSelStart + 1 reads the
    // selection's first character.
    at.setPosition(FSelLength > 0 ? FSelStart + 1 : FSelStart);
    const QTextCharFormat format = at.charFormat();

    QTextCursor cursor = selectionCursor();
    cursor.insertText(FittingText(text), format);
    FSelStart = cursor.position();
    FSelLength = 0;
    FModified = true;
    return true;
}

QString TppRichEdit::FittingText(const QString &text) const
{
    QString kept = text;
    kept.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The room is the maximum less what stays after the selection goes: with a maximum of 100, a
    // length of 95 and 10 selected, 15 characters fit.
    const int room = FMaxLength - (TextLength() - std::clamp(FSelLength, 0, TextLength()));
    kept.truncate(std::max(0, room));
    return kept;
}

void TppRichEdit::BeginUpdate()
{
    // The edit block is counted by the document, so a temporary cursor is enough; every
    // BeginUpdate needs a matching EndUpdate.
    QTextCursor(FDocument.get()).beginEditBlock();
}

void TppRichEdit::EndUpdate()
{
    QTextCursor(FDocument.get()).endEditBlock();
}

bool TppRichEdit::SetSelectionFontName(const QString &name)
{
    QTextCharFormat format;
    format.setFontFamilies({name});
    return mergeIntoSelection(format);
}

bool TppRichEdit::SetSelectionFontSize(int points)
{
    // A size of zero or less is refused before protection is asked.
    if (points <= 0)
        return false;
    QTextCharFormat format;
    format.setFontPointSize(points);
    return mergeIntoSelection(format);
}

bool TppRichEdit::SetSelectionFontColor(TColor color)
{
    QTextCharFormat format;
    format.setForeground(ppColorToQColor(color));
    return mergeIntoSelection(format);
}

bool TppRichEdit::mergeIntoSelection(const QTextCharFormat &format)
{
    clampSelection();
    if (!mayChange(FSelStart, FSelStart + FSelLength))
        return false;
    selectionCursor().mergeCharFormat(format);
    FModified = true;
    return true;
}

QTextCursor TppRichEdit::selectionCursor() const
{
    QTextCursor cursor(FDocument.get());
    cursor.setPosition(FSelStart);
    // The anchor stays at the start and the cursor moves to the end, so the cursor covers the
    // selection.
    cursor.setPosition(FSelStart + FSelLength, QTextCursor::KeepAnchor);
    return cursor;
}

void TppRichEdit::SetMaxLength(int length)
{
    // Zero or a negative length restores DefaultMaxLength.
    FMaxLength = length > 0 ? length : DefaultMaxLength;
}

bool TppRichEdit::mayChange(int startPos, int endPos)
{
    // An end before the start is raised to the start, so the check then covers an empty range.
    const auto [first, last] = protectedSpan(*FDocument, startPos, std::max(endPos, startPos));
    if (first < 0)
        return true;
    // Without a handler, allow stays false, so protected text is never changed.
    bool allow = false;
    if (OnProtectChange)
        OnProtectChange(this, first, last, allow);
    return allow;
}

void TppRichEdit::dropBeyondMaxLength()
{
    // Everything from position FMaxLength to the end is removed.
    if (TextLength() <= FMaxLength)
        return;
    QTextCursor cursor(FDocument.get());
    cursor.setPosition(FMaxLength);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TppRichEdit::clampSelection()
{
    // The document can change through Document() after the selection is set, so the selection is
    // held within the current text before it is used.
    FSelStart = std::clamp(FSelStart, 0, TextLength());
    FSelLength = std::clamp(FSelLength, 0, TextLength() - FSelStart);
}

std::unique_ptr<TppRichEdit> ppCreateRichEdit(TComponent *owner)
{
    return std::make_unique<TppRichEdit>(owner);
}
