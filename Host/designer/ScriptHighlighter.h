// Host/designer/ScriptHighlighter.h
#pragma once
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// Colours a report's script as JavaScript: keywords, numbers, strings (template strings across lines
// too), comments (block comments across lines too) and the names of the functions it declares.
class TppScriptHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit TppScriptHighlighter(QTextDocument *document);

    // What each kind of text is drawn with; public so that a test can tell the kinds apart.
    enum class Kind { Keyword, Number, String, Comment, FunctionName };
    QTextCharFormat Format(Kind kind) const;

protected:
    void highlightBlock(const QString &text) override;

private:
    // Colours the code of text between from and to; afterFunction says the last word was "function".
    // Returns whether it still is.
    bool highlightCode(const QString &text, qsizetype from, qsizetype to, bool afterFunction);

    QTextCharFormat FKeyword;
    QTextCharFormat FNumber;
    QTextCharFormat FString;
    QTextCharFormat FComment;
    QTextCharFormat FFunctionName;
};
