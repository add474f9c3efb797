// Host/designer/ScriptEditor.h
#pragma once
#include <QMap>
#include <QPlainTextEdit>

class TppScriptHighlighter;

// The text editor of the script page: JavaScript in a fixed-width font, coloured as it is typed, line
// numbers in a gutter on the left, the line of the cursor lit, and the lines with a problem marked in
// red with their message as a tool tip. Tab indents by four spaces and a new line keeps the indent of
// the one before.
class TppScriptEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TppScriptEditor(QWidget *parent = nullptr);

    // Puts the cursor at the start of line (from 0), shows it and takes the focus.
    void GoToLine(int line, int column = 0);
    // Marks these lines (from 0) as having the problems given; an empty map takes every mark away.
    void MarkProblems(const QMap<int, QString> &problems);
    QMap<int, QString> MarkedProblems() const { return FProblems; }

    // The gutter's width in pixels for the document's line count.
    int GutterWidth() const;
    TppScriptHighlighter *Highlighter() const { return FHighlighter; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    class Gutter;
    friend class Gutter;

    void paintGutter(QPaintEvent *event);
    void updateGutter(const QRect &rect, int dy);
    void updateSelections();

    Gutter *FGutter;
    TppScriptHighlighter *FHighlighter;
    QMap<int, QString> FProblems;
};
