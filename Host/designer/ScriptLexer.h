// Host/designer/ScriptLexer.h
#pragma once
#include <QList>
#include <QString>

// Where a report's script has comments and string literals, line by line, as JavaScript reads them: a
// quote inside a comment starts no string and "//" inside a string starts no comment. The editor
// colours what it finds; the handler search skips it, so that only code declares a handler.

// What a line leaves open for the next one.
enum class TppScriptOpen {
    Nothing,
    BlockComment,
    TemplateString,
    SingleQuoted, // a '...' string whose line ended in a backslash
    DoubleQuoted, // the same for "..."
};

// A comment or a string literal (its quotes included) on one line.
struct TppScriptSpan
{
    enum class Kind { Comment, String };
    Kind kind;
    qsizetype start;
    qsizetype length;
};

// The comments and strings of line (without its line break), for a line that begins with open still
// open; returns what the line leaves open.
TppScriptOpen ppScanScriptLine(const QString &line, TppScriptOpen open, QList<TppScriptSpan> &spans);

// Whether c may begin a name, and whether it may go on one.
inline bool ppStartsScriptIdentifier(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$');
}
inline bool ppContinuesScriptIdentifier(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}
