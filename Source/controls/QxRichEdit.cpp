// Source/controls/QxRichEdit.cpp
//
// The rich edit control. Every change the user can make is known before it happens — which characters
// it replaces and how many it puts in — so the protection is asked first and a refused change never
// takes place; undoing is the document's own.
#include "Source/controls/QxRichEdit.h"

#include "Host/core/Exception.h"
#include "Host/text/RichEdit.h"
#include "Host/text/RtfReader.h"
#include "Host/text/RtfWriter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace ppColors;
using namespace ppGraphicsEnums;

namespace {

// RTF gives paragraph lengths in twips, twenty to a point.
constexpr int twipsPerPoint = 20;

int toTwips(qreal points)
{
    // Rounds to the nearest twip; for example, 10.5 points gives 210 and 0.03 points gives 1.
    return static_cast<int>(std::lround(points * twipsPerPoint));
}

qreal toPoints(int twips)
{
    return qreal(twips) / twipsPerPoint;
}

QTextCharFormat unprotected(QTextCharFormat format)
{
    // Removes the property rather than setting it to false, so the result carries no protection
    // flag at all.
    format.clearProperty(ppRtfProtectedProperty);
    return format;
}

// The font text takes when its runs name none: what RTF and the printed page take too.
QFont defaultTextFont()
{
    // 12-point Arial, applied to both the window and each attached document.
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    return font;
}

// Calls visit(format, characters) for each run of characters of document in [from, to), in order, until
// it returns false. Paragraph ends carry no format of their own and are left out.
template<typename Visit> void visitRuns(const QTextDocument &document, int from, int to, Visit visit)
{
    // Starts at the block holding from and stops at the first block that starts at or after to.
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment run = it.fragment();
            // Clips each run to [from, to); for example, a run at 5 of length 10 with from 8 and
            // to 12 gives 4. Runs outside the range give zero or less and are skipped.
            const int characters
                = std::min(run.position() + run.length(), to) - std::max(run.position(), from);
            if (characters > 0 && !visit(run.charFormat(), characters))
                return;
        }
    }
}

bool isProtected(const QTextCharFormat &format)
{
    // False when the property is absent.
    return format.boolProperty(ppRtfProtectedProperty);
}

} // namespace

// A change the user is about to make: the characters [from, to) give way to inserted new ones.
struct TQxRichEdit::tEdit
{
    int from;
    int to;
    // The number of characters put in at from after [from, to) is removed.
    int inserted;
};

TQxRichEdit::TQxRichEdit(QWidget *parent) : QTextEdit(parent), FRichEdit(std::make_unique<TppRichEdit>())
{
    // Changes asked for by the model are refused unless the owner's handler allows them. endPos +
    // 1 passes the same exclusive end that mayChange gives the handler.
    FRichEdit->OnProtectChange = [this](TppRichEdit *, int startPos, int endPos, bool &allow) {
        allow = false;
        if (OnProtectChange)
            OnProtectChange(this, startPos, endPos + 1, allow);
    };
    // The model replaces its document when it loads, and the window attaches each new one.
    connect(FRichEdit.get(), &TppRichEdit::DocumentReplaced, this, &TQxRichEdit::attachDocument);
    // The owner offers its own menu: the standard one's commands would not ask the protection.
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The window's font is the text's default (the two go together), which must be the printed one's.
    setFont(defaultTextFont());
    // Tab types a tab character instead of moving the focus.
    setTabChangesFocus(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Both signals keep the model's selection equal to the window's and pass the change on as
    // SelectionChange.
    connect(this, &QTextEdit::cursorPositionChanged, this, &TQxRichEdit::syncSelection);
    connect(this, &QTextEdit::selectionChanged, this, &TQxRichEdit::syncSelection);
    attachDocument();
}

TQxRichEdit::~TQxRichEdit()
{
    // The document is the rich edit's, which goes before the window: the window lets go of it first.
    disconnect(FRichEdit.get(), nullptr, this, nullptr);
    setDocument(nullptr);
}

void TQxRichEdit::attachDocument()
{
    QTextDocument *document = FRichEdit->Document();
    document->setUndoRedoEnabled(true);
    document->setDefaultFont(defaultTextFont());
    document->setIndentWidth(ppRtfBulletIndentPoints);
    setDocument(document);
    // Cleared after attaching so that a newly loaded text cannot be undone back to the previous
    // document, and it starts unmodified.
    document->clearUndoRedoStacks();
    document->setModified(false);
    // Each content change of this document emits Change; each new document is connected when it is
    // attached.
    connect(document, &QTextDocument::contentsChanged, this, &TQxRichEdit::Change);
    syncSelection();
}

void TQxRichEdit::syncSelection()
{
    FRichEdit->SetSelStart(SelStart());
    FRichEdit->SetSelLength(SelLength());
    Q_EMIT SelectionChange();
}

// ---------------------------------------------------------------------------------------------------
// The whole text
// ---------------------------------------------------------------------------------------------------

void TQxRichEdit::LoadFromStream(const QByteArray &bytes)
{
    FRichEdit->LoadFromStream(bytes); // a new document: attachDocument
    Q_EMIT Change();
}

QByteArray TQxRichEdit::SaveToStream() const
{
    return FRichEdit->SaveToStream();
}

QString TQxRichEdit::Text() const
{
    return FRichEdit->Text();
}

int TQxRichEdit::TextLength() const
{
    return FRichEdit->TextLength();
}

int TQxRichEdit::MaxLength() const
{
    return FRichEdit->MaxLength();
}

void TQxRichEdit::SetMaxLength(int length)
{
    FRichEdit->SetMaxLength(length);
}

bool TQxRichEdit::Modified() const
{
    return document()->isModified();
}

void TQxRichEdit::SetModified(bool modified)
{
    document()->setModified(modified);
}

void TQxRichEdit::SetColor(TColor color)
{
    FRichEdit->SetColor(color);
    QPalette colors = palette();
    // The Base role is the background behind the text.
    colors.setColor(QPalette::Base, ppColorToQColor(color));
    setPalette(colors);
}

// ---------------------------------------------------------------------------------------------------
// Selection
// ---------------------------------------------------------------------------------------------------

int TQxRichEdit::SelStart() const
{
    // selectionStart is the smaller end, whichever way the user selected.
    return textCursor().selectionStart();
}

int TQxRichEdit::SelLength() const
{
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void TQxRichEdit::Select(int start, int length)
{
    QTextCursor cursor(document());
    const int end = TextLength();
    // Both ends are clamped to [0, TextLength()] and a negative length counts as zero; for
    // example, Select(5, 100) on 20 characters selects 5 to 20.
    cursor.setPosition(std::clamp(start, 0, end));
    cursor.setPosition(std::clamp(start + std::max(0, length), 0, end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString TQxRichEdit::SelText() const
{
    return FRichEdit->SelText();
}

bool TQxRichEdit::IsProtected(int position) const
{
    // A paragraph's end has no format of its own: it belongs to no run, protected or not.
    if (position < 0 || position >= TextLength()
        || document()->characterAt(position) == QChar::ParagraphSeparator)
        return false;
    // A cursor reports the format of the character before it, hence position + 1 to read the
    // character at position.
    QTextCursor cursor(document());
    cursor.setPosition(position + 1);
    return isProtected(cursor.charFormat());
}

TQxRichEdit::tProtection TQxRichEdit::SelectionProtection() const
{
    const int start = SelStart();
    const int length = SelLength();
    // With no selection, the caret counts as protected when the character before it is.
    if (length == 0)
        return IsProtected(start - 1) ? Protected : NotProtected;
    int characters = 0;
    int protectedCharacters = 0;
    // Totals the selected characters and the protected ones among them; paragraph ends count in
    // neither.
    visitRuns(*document(), start, start + length, [&](const QTextCharFormat &format, int count) {
        characters += count;
        protectedCharacters += isProtected(format) ? count : 0;
        return true;
    });
    if (protectedCharacters == 0)
        return NotProtected;
    return protectedCharacters == characters ? Protected : PartlyProtected;
}

// ---------------------------------------------------------------------------------------------------
// Asking before a change
// ---------------------------------------------------------------------------------------------------

bool TQxRichEdit::touchesProtected(int from, int to) const
{
    // An insertion point touches protection only inside a protected run, with both neighbours
    // protected. For example, with characters 3–6 protected, position 5 touches (4 and 5 are
    // protected) but position 3 does not (2 is free), so text can be typed at a run's edge.
    if (from == to)
        return IsProtected(from - 1) && IsProtected(from);
    bool touches = false;
    // Stops at the first protected run.
    visitRuns(*document(), from, to, [&touches](const QTextCharFormat &format, int) {
        touches = isProtected(format);
        return !touches;
    });
    return touches;
}

bool TQxRichEdit::mayChange(int from, int to, int inserted)
{
    // The length limit comes first. For example, with 100 characters and MaxLength 100, replacing
    // 2 characters with 3 gives 101 and is refused without asking the handler.
    if (TextLength() - (to - from) + inserted > MaxLength())
        return false;
    if (!touchesProtected(from, to))
        return true;
    // Without a handler, any change touching protected text is refused.
    bool allow = false;
    if (OnProtectChange)
        OnProtectChange(this, from, to, allow);
    return allow;
}

std::optional<TQxRichEdit::tEdit> TQxRichEdit::editOfKey(QKeyEvent *event) const
{
    const QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // A selection is deleted as it is. Otherwise a copy of the cursor is moved with its anchor
    // kept to find what the key would delete; at the document's edge there is nothing to delete,
    // so there is no edit.
    const auto deletion = [&](QTextCursor::MoveOperation move) -> std::optional<tEdit> {
        if (cursor.hasSelection())
            return tEdit {start, end, 0};
        QTextCursor moved = cursor;
        moved.movePosition(move, QTextCursor::KeepAnchor);
        if (!moved.hasSelection())
            return std::nullopt;
        return tEdit {moved.selectionStart(), moved.selectionEnd(), 0};
    };

    // Cut without a selection changes nothing, so there is no edit to ask about.
    if (event == QKeySequence::Cut || event == QKeySequence::Delete)
        return cursor.hasSelection()
            ? std::optional<tEdit>(tEdit {start, end, 0})
            : (event == QKeySequence::Delete ? deletion(QTextCursor::NextCharacter) : std::nullopt);
    if (event == QKeySequence::DeleteStartOfWord)
        return deletion(QTextCursor::PreviousWord);
    if (event == QKeySequence::DeleteEndOfWord)
        return deletion(QTextCursor::NextWord);
    if (event == QKeySequence::DeleteEndOfLine)
        return deletion(QTextCursor::EndOfBlock);
    // The whole block joined with any selection that reaches beyond it.
    if (event == QKeySequence::DeleteCompleteLine) {
        QTextCursor line = cursor;
        line.movePosition(QTextCursor::StartOfBlock);
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        return tEdit {std::min(start, line.selectionStart()), std::max(end, line.selectionEnd()), 0};
    }
    // Ctrl+Backspace is left to the shortcut checks above; plain Backspace removes the character
    // before the caret.
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & Qt::ControlModifier))
        return deletion(QTextCursor::PreviousCharacter);
    // A new paragraph counts as one inserted character.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return tEdit {start, end, 1};

    const QString text = event->text();
    // Control characters and Ctrl or Alt combinations insert no text: they give no edit and go to
    // the base class unasked.
    if (text.isEmpty() || !(text.at(0).isPrint() || text.at(0) == QLatin1Char('\t'))
        || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return std::nullopt;
    // Overwriting takes the character after the caret, except a paragraph's end.
    if (overwriteMode() && !cursor.hasSelection() && !cursor.atBlockEnd())
        return tEdit {start, start + 1, int(text.size())};
    return tEdit {start, end, int(text.size())};
}

void TQxRichEdit::keyPressEvent(QKeyEvent *event)
{
    // A read-only edit cannot change, so the base class handles navigation and copying.
    if (isReadOnly()) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    const std::optional<tEdit> edit = editOfKey(event);
    // A refused key is accepted so it goes no further, and beeps; keys without an edit pass
    // straight to the base class.
    if (edit && !mayChange(edit->from, edit->to, edit->inserted)) {
        event->accept();
        QApplication::beep();
        return;
    }
    // Typed text never takes protection from the text beside it.
    const QString text = event->text();
    // Return is excluded: a new paragraph is left to the base class.
    const bool typesText
        = edit && edit->inserted > 0 && event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter;
    // At a caret in protected text, the base class would type in the protected format, so the text
    // is inserted here with that format stripped of protection. It is one edit block, so one undo
    // reverts it.
    if (typesText && isProtected(textCursor().charFormat())) {
        QTextCursor cursor = textCursor();
        cursor.beginEditBlock();
        // Overwriting: the character the edit replaces goes first.
        if (edit->to > edit->from && !cursor.hasSelection())
            cursor.deleteChar(); // overwriting
        cursor.insertText(text, unprotected(cursor.charFormat()));
        cursor.endEditBlock();
        setTextCursor(cursor);
        ensureCursorVisible();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TQxRichEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Only committed text is asked about; text still being composed passes.
    const QString committed = event->commitString();
    if (!committed.isEmpty() && !isReadOnly()) {
        const QTextCursor cursor = textCursor();
        if (!mayChange(cursor.selectionStart(), cursor.selectionEnd(), int(committed.size()))) {
            event->accept();
            return;
        }
    }
    QTextEdit::inputMethodEvent(event);
}

void TQxRichEdit::mousePressEvent(QMouseEvent *event)
{
    // Pressing in the selection starts dragging it, and a dragged text leaves its place without asking:
    // a selection holding protected text is not dragged, the press only places the caret.
    const QTextCursor cursor = textCursor();
    if (event->button() == Qt::LeftButton && cursor.hasSelection() && SelectionProtection() != NotProtected) {
        // Moving the caret inside the selection clears it, so the base press that follows places
        // the caret instead of starting a drag.
        const int at = cursorForPosition(event->position().toPoint()).position();
        if (at >= cursor.selectionStart() && at <= cursor.selectionEnd()) {
            QTextCursor placed = cursor;
            placed.setPosition(at);
            setTextCursor(placed);
        }
    }
    QTextEdit::mousePressEvent(event);
}

void TQxRichEdit::dragMoveEvent(QDragMoveEvent *event)
{
    QTextEdit::dragMoveEvent(event);
    // Ignoring the move marks a position inside a protected run as not accepting the drop.
    const int at = cursorForPosition(event->position().toPoint()).position();
    if (touchesProtected(at, at))
        event->ignore();
}

void TQxRichEdit::dropEvent(QDropEvent *event)
{
    // Checked again at the drop itself, whatever the last move allowed.
    const int at = cursorForPosition(event->position().toPoint()).position();
    if (touchesProtected(at, at)) {
        event->ignore();
        return;
    }
    QTextEdit::dropEvent(event);
}

// ---------------------------------------------------------------------------------------------------
// The clipboard
// ---------------------------------------------------------------------------------------------------

QMimeData *TQxRichEdit::createMimeDataFromSelection() const
{
    // A plain QMimeData lists every format it holds (the text edit's own lists only its own).
    auto *data = new QMimeData;
    // Offers plain text, HTML and RTF. The RTF is written from a temporary document holding only
    // the selection.
    const QTextDocumentFragment fragment = textCursor().selection();
    data->setText(fragment.toPlainText());
    data->setHtml(fragment.toHtml());
    QTextDocument selection;
    QTextCursor(&selection).insertFragment(fragment);
    data->setData(QLatin1String(RtfMimeType), TppRtfWriter::Write(&selection));
    return data;
}

bool TQxRichEdit::canInsertFromMimeData(const QMimeData *source) const
{
    // RTF is accepted even where the base class would not accept it.
    return source->hasFormat(QLatin1String(RtfMimeType)) || QTextEdit::canInsertFromMimeData(source);
}

void TQxRichEdit::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source)
        return;
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // Room left once the selection is replaced; for example, MaxLength 50 with 45 characters and 5
    // selected gives 10.
    const int room = std::max(0, MaxLength() - (TextLength() - (end - start)));

    // RTF keeps its formatting, protected runs included: a merge field copied is a merge field pasted.
    if (source->hasFormat(QLatin1String(RtfMimeType))) {
        QTextDocument pasted;
        try {
            TppRtfReader::Read(source->data(QLatin1String(RtfMimeType)), &pasted, room);
        } catch (const Exception &) {
            pasted.clear(); // damaged RTF pastes as its plain text below
        }
        // characterCount includes the final paragraph end, hence −1; an empty document gives 0.
        const int length = pasted.characterCount() - 1;
        // RTF that reads as empty falls back to the plain text. Without any plain text, it still
        // goes ahead and replaces the selection with nothing.
        if (length > 0 || !source->hasText()) {
            if (!mayChange(start, end, length)) {
                QApplication::beep();
                return;
            }
            cursor.beginEditBlock();
            cursor.insertFragment(QTextDocumentFragment(&pasted));
            cursor.endEditBlock();
            setTextCursor(cursor);
            ensureCursorVisible();
            return;
        }
    }
    if (!source->hasText())
        return;
    // Plain text is shortened to the room rather than refused; for example, a room of 10 keeps the
    // first 10 characters of 25.
    const QString text = source->text().left(room);
    if (!mayChange(start, end, int(text.size()))) {
        QApplication::beep();
        return;
    }
    insertPlain(text);
}

void TQxRichEdit::insertPlain(const QString &text)
{
    QTextCursor cursor = textCursor();
    QTextCursor at(document());
    // The format comes from the first selected character, or from the caret, and is stripped of
    // protection so that inserted text is never protected.
    at.setPosition(cursor.hasSelection() ? cursor.selectionStart() + 1 : cursor.position());
    const QTextCharFormat format = unprotected(cursor.hasSelection() ? at.charFormat() : cursor.charFormat());
    QString lines = text;
    // CR LF and lone CR become LF, which insertText turns into paragraph breaks.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    cursor.beginEditBlock();
    cursor.insertText(lines, format);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

// ---------------------------------------------------------------------------------------------------
// Changes the program makes
// ---------------------------------------------------------------------------------------------------

bool TQxRichEdit::ReplaceSelection(const QString &text)
{
    if (!mayChange(SelStart(), SelStart() + SelLength(), int(text.size())))
        return false;
    insertPlain(text);
    return true;
}

bool TQxRichEdit::DeleteSelection()
{
    // Nothing to delete counts as success.
    if (SelLength() == 0)
        return true;
    if (!mayChange(SelStart(), SelStart() + SelLength(), 0))
        return false;
    QTextCursor cursor = textCursor();
    cursor.removeSelectedText();
    setTextCursor(cursor);
    return true;
}

bool TQxRichEdit::CutSelection()
{
    if (SelLength() == 0)
        return true;
    if (!mayChange(SelStart(), SelStart() + SelLength(), 0))
        return false;
    // Copied before removal; the clipboard gets the formats of createMimeDataFromSelection.
    copy();
    QTextCursor cursor = textCursor();
    cursor.removeSelectedText();
    setTextCursor(cursor);
    return true;
}

void TQxRichEdit::CopySelection()
{
    copy();
}

bool TQxRichEdit::PasteClipboard()
{
    // paste reports nothing, so success is judged by comparing the text before and after. A
    // refused paste gives false, and so does pasting text equal to the selection.
    const int lengthBefore = TextLength();
    const QString before = Text();
    paste(); // through insertFromMimeData, which asks
    return TextLength() != lengthBefore || Text() != before;
}

bool TQxRichEdit::CanPaste() const
{
    return canPaste();
}

bool TQxRichEdit::SetSelectionProtected(bool protect)
{
    // Sets only the protection property, and mergeCurrentCharFormat keeps the other attributes.
    // Like any format change, it asks first when the selection touches protected text.
    QTextCharFormat format;
    format.setProperty(ppRtfProtectedProperty, protect);
    return applyCharFormat(format);
}

bool TQxRichEdit::CanUndo() const
{
    return document()->isUndoAvailable();
}

void TQxRichEdit::Undo()
{
    undo();
}

void TQxRichEdit::EmptyUndoBuffer()
{
    document()->clearUndoRedoStacks();
}

void TQxRichEdit::BeginEdit()
{
    // Every BeginEdit needs a matching EndEdit so that the changes made between them undo as one
    // step.
    textCursor().beginEditBlock();
}

void TQxRichEdit::EndEdit()
{
    textCursor().endEditBlock();
}

// ---------------------------------------------------------------------------------------------------
// Character attributes
// ---------------------------------------------------------------------------------------------------

QTextCharFormat TQxRichEdit::SelectionFormat() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return cursor.charFormat();
    // position + 1 reads the first selected character.
    QTextCursor first(document());
    first.setPosition(cursor.selectionStart() + 1);
    return first.charFormat();
}

QString TQxRichEdit::SelectionFontName() const
{
    const QStringList families = SelectionFormat().fontFamilies().toStringList();
    // With no family set, the document's default font is used.
    return families.isEmpty() ? document()->defaultFont().family() : families.constFirst();
}

int TQxRichEdit::SelectionFontSize() const
{
    const QTextCharFormat format = SelectionFormat();
    const qreal points = format.hasProperty(QTextFormat::FontPointSize)
        ? format.fontPointSize()
        : document()->defaultFont().pointSizeF();
    // The absolute value rounded to nearest; for example, 10.5 gives 11.
    return static_cast<int>(std::lround(std::abs(points)));
}

TColor TQxRichEdit::SelectionFontColor() const
{
    const QTextCharFormat format = SelectionFormat();
    // Text with no colour set reports black.
    return format.hasProperty(QTextFormat::ForegroundBrush) ? ppQColorToColor(format.foreground().color())
                                                            : clBlack;
}

namespace {

bool hasStyle(const QTextCharFormat &format, TFontStyle style)
{
    switch (style) {
    case fsBold:
        // Any weight above Medium counts as bold, so DemiBold does too.
        return format.fontWeight() > QFont::Medium;
    case fsItalic:
        return format.fontItalic();
    case fsUnderline:
        return format.fontUnderline();
    case fsStrikeOut:
        return format.fontStrikeOut();
    }
    return false;
}

} // namespace

bool TQxRichEdit::SelectionHasStyle(TFontStyle style) const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return hasStyle(cursor.charFormat(), style);
    // True only when every run has the style; the scan stops at the first run without it.
    bool all = true;
    visitRuns(*document(), cursor.selectionStart(), cursor.selectionEnd(),
              [&all, style](const QTextCharFormat &format, int) {
                  all = hasStyle(format, style);
                  return all;
              });
    return all;
}

bool TQxRichEdit::applyCharFormat(const QTextCharFormat &format)
{
    const QTextCursor cursor = textCursor();
    // A format change to a selection is asked like a deletion with nothing inserted. Without a
    // selection, only the caret's typing format changes, so nothing is asked.
    if (cursor.hasSelection() && !mayChange(cursor.selectionStart(), cursor.selectionEnd(), 0))
        return false;
    mergeCurrentCharFormat(format);
    return true;
}

bool TQxRichEdit::SetSelectionFontName(const QString &name)
{
    QTextCharFormat format;
    format.setFontFamilies({name});
    return applyCharFormat(format);
}

bool TQxRichEdit::SetSelectionFontSize(int points)
{
    // Zero or negative sizes are refused.
    if (points <= 0)
        return false;
    QTextCharFormat format;
    format.setFontPointSize(points);
    return applyCharFormat(format);
}

bool TQxRichEdit::SetSelectionFontColor(TColor color)
{
    QTextCharFormat format;
    format.setForeground(ppColorToQColor(color));
    return applyCharFormat(format);
}

bool TQxRichEdit::SetSelectionStyle(TFontStyle style, bool on)
{
    QTextCharFormat format;
    switch (style) {
    case fsBold:
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        break;
    case fsItalic:
        format.setFontItalic(on);
        break;
    case fsUnderline:
        format.setFontUnderline(on);
        break;
    case fsStrikeOut:
        format.setFontStrikeOut(on);
        break;
    }
    return applyCharFormat(format);
}

// ---------------------------------------------------------------------------------------------------
// Paragraph format
// ---------------------------------------------------------------------------------------------------

namespace {

// A paragraph's lengths in rich edit terms: the first line's indent and the others' offset from it.
struct Indents
{
    int startTwips;
    int offsetTwips;
};

Indents indentsOf(const QTextBlockFormat &format)
{
    // Qt's left margin holds every line and textIndent moves the first line. For example, left
    // margin 36 pt and textIndent −18 pt give a start of 360 twips and an offset of 360 twips.
    return {toTwips(format.leftMargin() + format.textIndent()), toTwips(-format.textIndent())};
}

} // namespace

TQxRichEdit::tParaFormat TQxRichEdit::ParaFormat() const
{
    QTextCursor first(document());
    // Reports the paragraph of the selection start only.
    first.setPosition(SelStart());
    const QTextBlock block = first.block();
    const QTextBlockFormat format = block.blockFormat();
    tParaFormat para;
    para.alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    const Indents indents = indentsOf(format);
    para.startIndentTwips = indents.startTwips;
    para.offsetTwips = indents.offsetTwips;
    para.rightIndentTwips = toTwips(format.rightMargin());
    for (const QTextOption::Tab &tab : format.tabPositions())
        para.tabsTwips.append(toTwips(tab.position));
    // A paragraph counts as bulleted whenever it belongs to a list.
    para.bullet = block.textList() != nullptr;
    return para;
}

void TQxRichEdit::SetParaFormat(int mask, const tParaFormat &para)
{
    const int start = SelStart();
    const int end = start + SelLength();
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.setPosition(start);
    // The block holding the selection end; the loop stops after it.
    const QTextBlock last = document()->findBlock(end);
    for (QTextBlock block = cursor.block(); block.isValid(); block = block.next()) {
        cursor.setPosition(block.position());
        QTextBlockFormat format = block.blockFormat();
        if (mask & pmAlignment)
            format.setAlignment(para.alignment);
        Indents indents = indentsOf(format);
        if (mask & pmStartIndent)
            indents.startTwips = para.startIndentTwips;
        // Moves the start by startIndentTwips rather than replacing it.
        if (mask & pmOffsetIndent)
            indents.startTwips += para.startIndentTwips;
        if (mask & pmOffset)
            indents.offsetTwips = para.offsetTwips;
        // Neither the first line nor the others start left of the edge.
        indents.startTwips = std::max(0, indents.startTwips);
        // Keeps the other lines from going left of the edge; for example, start 100 with offset
        // −300 becomes offset −100, giving left margin 0 and the first line at 100.
        indents.offsetTwips = std::max(-indents.startTwips, indents.offsetTwips);
        // Converts back to Qt: leftMargin = start + offset and textIndent = −offset.
        format.setLeftMargin(toPoints(indents.startTwips + indents.offsetTwips));
        format.setTextIndent(toPoints(-indents.offsetTwips));
        if (mask & pmRightIndent)
            format.setRightMargin(toPoints(std::max(0, para.rightIndentTwips)));
        if (mask & pmTabStops) {
            QList<QTextOption::Tab> tabs;
            for (const int twips : para.tabsTwips)
                tabs.append(QTextOption::Tab(toPoints(twips), QTextOption::LeftTab));
            format.setTabPositions(tabs);
        }
        // Written before the list changes below, which alter the block format themselves.
        cursor.setBlockFormat(format);

        if (mask & pmNumbering) {
            QTextList *list = block.textList();
            if (para.bullet && !list) {
                // One list for a run of bulleted paragraphs, as the RTF reader makes them.
                QTextList *previous = block.previous().isValid() ? block.previous().textList() : nullptr;
                if (previous)
                    previous->add(block);
                else
                    cursor.createList(ppRtfBulletListFormat());
            } else if (!para.bullet && list) {
                list->remove(block);
                QTextBlockFormat plain = block.blockFormat();
                plain.setIndent(0); // the bullet's indent goes with it
                cursor.setBlockFormat(plain);
            }
        }
        // Stops at the last selected paragraph; with no selection, only the caret's paragraph is
        // changed.
        if (block == last)
            break;
    }
    cursor.endEditBlock();
}
