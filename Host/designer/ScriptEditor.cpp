// Host/designer/ScriptEditor.cpp
//
// The gutter is a child widget over the editor's left margin, painted block by block from the first
// visible one, as Qt's code editor example does; it scrolls with the text through updateRequest.
#include "Host/designer/ScriptEditor.h"

#include "Host/designer/ScriptHighlighter.h"

#include <QFontDatabase>
#include <QHelpEvent>
#include <QPainter>
#include <QTextBlock>
#include <QToolTip>

// A child of the editor whose size the editor sets in resizeEvent; it paints nothing itself and
// hands each paint event to the editor's paintGutter, which a friend declaration lets it call.
class TppScriptEditor::Gutter : public QWidget
{
public:
    explicit Gutter(TppScriptEditor *editor) : QWidget(editor), FEditor(editor) { }
    QSize sizeHint() const override { return {FEditor->GutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent *event) override { FEditor->paintGutter(event); }

private:
    TppScriptEditor *FEditor;
};

namespace {

// The same red underlines a problem line in the text and fills its number in the gutter.
const QColor problemColour(200, 0, 0);

} // namespace

// The highlighter works on the editor's own document. The tab stop is four spaces wide, matching
// what the Tab key inserts.
TppScriptEditor::TppScriptEditor(QWidget *parent)
    : QPlainTextEdit(parent), FGutter(new Gutter(this)), FHighlighter(new TppScriptHighlighter(document()))
{
    setObjectName(QStringLiteral("ScriptEditor"));
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    setFont(font);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 4);
    // A new digit in the line count, as when going from 999 to 1000 lines, needs a wider margin,
    // so the margin is set again whenever the block count changes.
    connect(this, &QPlainTextEdit::blockCountChanged, this,
            [this] { setViewportMargins(GutterWidth(), 0, 0, 0); });
    connect(this, &QPlainTextEdit::updateRequest, this, &TppScriptEditor::updateGutter);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TppScriptEditor::updateSelections);
    connect(this, &QPlainTextEdit::textChanged, this, &TppScriptEditor::updateSelections);
    setViewportMargins(GutterWidth(), 0, 0, 0);
    // Run once here so the cursor's line is lit before any edit.
    updateSelections();
}

int TppScriptEditor::GutterWidth() const
{
    int digits = 1;
    // Counts the digits of the line count, so 1234 lines gives 4 digits.
    for (int lines = qMax(1, blockCount()); lines >= 10; lines /= 10)
        ++digits;
    // At least three digits are allowed for, so the width stays the same up to 999 lines; 12
    // pixels are added as padding on top of the digits.
    return 12 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * qMax(digits, 3);
}

void TppScriptEditor::GoToLine(int line, int column)
{
    const QTextBlock block = document()->findBlockByNumber(qBound(0, line, blockCount() - 1));
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, qBound(0, column, block.length() - 1));
    setTextCursor(cursor);
    centerCursor();
    setFocus(Qt::OtherFocusReason);
}

void TppScriptEditor::MarkProblems(const QMap<int, QString> &problems)
{
    // Replaces every earlier mark instead of adding to them.
    FProblems = problems;
    updateSelections();
}

void TppScriptEditor::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    // The gutter covers the left strip of the contents area at full height; the viewport margin
    // set elsewhere keeps the text clear of it.
    FGutter->setGeometry(QRect(area.left(), area.top(), GutterWidth(), area.height()));
}

void TppScriptEditor::keyPressEvent(QKeyEvent *event)
{
    // Only a plain Tab with no selection is handled here; Shift+Tab or Tab over a selection goes
    // on to the base class.
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier && !textCursor().hasSelection()) {
        // Spaces, so that the script reads the same in any editor.
        const int column = textCursor().positionInBlock();
        // Pads to the next multiple of four: from column 6 two spaces are inserted, from column 8
        // four.
        insertPlainText(QString(4 - column % 4, QLatin1Char(' ')));
        return;
    }
    // The only modifier allowed is the keypad's, so Enter on the number pad counts; Shift+Return
    // and the like go to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & ~Qt::KeypadModifier)) {
        // The new line starts where the one before started, one step further in after an opening brace.
        const QString line = textCursor().block().text().left(textCursor().positionInBlock());
        // Only leading spaces count as indent, and only the text left of the cursor is looked at;
        // for "  if (x) {" the new line gets 2 + 4 = 6 spaces.
        qsizetype indent = 0;
        while (indent < line.size() && line.at(indent) == QLatin1Char(' '))
            ++indent;
        if (line.trimmed().endsWith(QLatin1Char('{')))
            indent += 4;
        textCursor().insertText(QLatin1Char('\n') + QString(indent, QLatin1Char(' ')));
        ensureCursorVisible();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool TppScriptEditor::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // A marked line tells its problem under the mouse.
        auto *help = static_cast<QHelpEvent *>(event);
        // The global mouse position is mapped into the viewport, where cursorForPosition works, to
        // find the line under the mouse.
        const QTextBlock block = cursorForPosition(viewport()->mapFromGlobal(help->globalPos())).block();
        const auto problem = FProblems.constFind(block.blockNumber());
        if (problem != FProblems.constEnd())
            QToolTip::showText(help->globalPos(), problem.value(), this);
        else
            QToolTip::hideText();
        // The event is always taken, so the base class shows no tip of its own; moving onto an
        // unmarked line hides the one shown before.
        return true;
    }
    return QPlainTextEdit::event(event);
}

void TppScriptEditor::updateGutter(const QRect &rect, int dy)
{
    // A non-zero dy means the text scrolled, so the gutter's pixels scroll by the same amount;
    // otherwise only the strip the text repainted is repainted.
    if (dy)
        FGutter->scroll(0, dy);
    else
        FGutter->update(0, rect.y(), FGutter->width(), rect.height());
}

void TppScriptEditor::updateSelections()
{
    QList<QTextEdit::ExtraSelection> selections;
    if (!document()->isEmpty()) { // the placeholder text shows through an empty editor
        QTextEdit::ExtraSelection current;
        current.format.setBackground(QColor(255, 250, 205));
        current.format.setProperty(QTextFormat::FullWidthSelection, true);
        current.cursor = textCursor();
        // Clearing the copy's selection lights the whole line of the cursor, not the selected
        // text.
        current.cursor.clearSelection();
        selections.append(current);
    }
    for (auto problem = FProblems.cbegin(); problem != FProblems.cend(); ++problem) {
        const QTextBlock block = document()->findBlockByNumber(problem.key());
        // Marks for lines past the end are skipped, as after a script is shortened from 40 lines
        // to 30.
        if (!block.isValid())
            continue;
        QTextEdit::ExtraSelection marked;
        marked.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        marked.format.setUnderlineColor(problemColour);
        marked.format.setBackground(QColor(255, 228, 228));
        marked.format.setProperty(QTextFormat::FullWidthSelection, true);
        marked.cursor = QTextCursor(block);
        // The cursor spans from the start of the block to its end, and the full-width property
        // carries the background across the editor.
        marked.cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        selections.append(marked);
    }
    setExtraSelections(selections);
    FGutter->update(); // the current line's number is drawn bold
}

void TppScriptEditor::paintGutter(QPaintEvent *event)
{
    QPainter painter(FGutter);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    QTextBlock block = firstVisibleBlock();
    // The first visible block's top is found in viewport coordinates by shifting its geometry by
    // the content offset, and each later block starts where the one before ended.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    const int current = textCursor().blockNumber();
    // Painting stops at the first block below the area to repaint; blocks above it are walked past
    // without drawing.
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top()) {
            const int number = block.blockNumber();
            const bool problem = FProblems.contains(number);
            if (problem)
                painter.fillRect(QRect(0, top, FGutter->width(), bottom - top), problemColour);
            QFont font = this->font();
            font.setBold(number == current || problem);
            painter.setFont(font);
            // A problem line's number is white on the red fill, the cursor's line uses the normal
            // text colour, and the rest are dark grey; numbers are shown from 1 and kept 6 pixels
            // clear of the right edge.
            painter.setPen(problem
                               ? Qt::white
                               : (number == current ? palette().color(QPalette::WindowText) : Qt::darkGray));
            painter.drawText(QRect(0, top, FGutter->width() - 6, bottom - top),
                             Qt::AlignRight | Qt::AlignVCenter, QString::number(number + 1));
        }
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
    }
}
