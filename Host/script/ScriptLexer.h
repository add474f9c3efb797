// Host/script/ScriptLexer.h
#pragma once
#include "Host/core/HostExport.h"

#include <QList>
#include <QString>

// Where a report's script has comments and string literals, line by line, as JavaScript reads them: a
// quote inside a comment starts no string and "//" inside a string starts no comment. The designer's
// editor colours what it finds; the searches for handlers (the designer's "go to handler", a print
// reading ahead the fields a handler names) skip it, so that only code declares a handler.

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
VANDREL_HOST_EXPORT TppScriptOpen ppScanScriptLine(const QString &line, TppScriptOpen open,
                                                   QList<TppScriptSpan> &spans);

// The script with every comment and string literal blanked out (line breaks kept), so that a search sees
// code only and positions stay where they were.
VANDREL_HOST_EXPORT QString ppScriptCodeOnly(const QString &script);

// Where in code (a script's code only, see ppScriptCodeOnly) the declaration "function <handlerName>("
// begins; -1 when there is none. Handler names are matched exactly: the engine binds them case for case.
VANDREL_HOST_EXPORT qsizetype ppHandlerDeclaration(const QString &code, const QString &handlerName);

// Whether c may begin a name, and whether it may go on one.
inline bool ppStartsScriptIdentifier(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$');
}
inline bool ppContinuesScriptIdentifier(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}
