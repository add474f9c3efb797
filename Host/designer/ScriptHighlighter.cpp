// Host/designer/ScriptHighlighter.cpp
//
// Comments and strings come from the script lexer, a line at a time; what a line leaves open (a block
// comment, a template string) is its block state, where the next line starts.
#include "Host/designer/ScriptHighlighter.h"

#include "Host/script/ScriptLexer.h"

#include <QSet>

namespace {

const QSet<QString> &keywords()
{
    // Built once, on the first call, and shared by every highlighter.
    static const QSet<QString> words {
        QStringLiteral("break"),   QStringLiteral("case"),       QStringLiteral("catch"),
        QStringLiteral("class"),   QStringLiteral("const"),      QStringLiteral("continue"),
        QStringLiteral("default"), QStringLiteral("delete"),     QStringLiteral("do"),
        QStringLiteral("else"),    QStringLiteral("false"),      QStringLiteral("finally"),
        QStringLiteral("for"),     QStringLiteral("function"),   QStringLiteral("if"),
        QStringLiteral("in"),      QStringLiteral("instanceof"), QStringLiteral("let"),
        QStringLiteral("new"),     QStringLiteral("null"),       QStringLiteral("of"),
        QStringLiteral("return"),  QStringLiteral("switch"),     QStringLiteral("this"),
        QStringLiteral("throw"),   QStringLiteral("true"),       QStringLiteral("try"),
        QStringLiteral("typeof"),  QStringLiteral("undefined"),  QStringLiteral("var"),
        QStringLiteral("void"),    QStringLiteral("while"),
    };
    return words;
}

QTextCharFormat coloured(const QColor &colour, bool bold = false, bool italic = false)
{
    QTextCharFormat format;
    format.setForeground(colour);
    if (bold)
        format.setFontWeight(QFont::Bold);
    // Italic is always set, so each format states it; bold is set only when asked for.
    format.setFontItalic(italic);
    return format;
}

} // namespace

TppScriptHighlighter::TppScriptHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document), FKeyword(coloured(QColor(0, 0, 160), true)),
      FNumber(coloured(QColor(150, 80, 0))), FString(coloured(QColor(0, 128, 0))),
      FComment(coloured(QColor(120, 120, 120), false, true)),
      FFunctionName(coloured(QColor(128, 0, 128), true))
{
}

QTextCharFormat TppScriptHighlighter::Format(Kind kind) const
{
    switch (kind) {
    case Kind::Keyword:
        return FKeyword;
    case Kind::Number:
        return FNumber;
    case Kind::String:
        return FString;
    case Kind::Comment:
        return FComment;
    case Kind::FunctionName:
        return FFunctionName;
    }
    // Not reached for the listed kinds; an empty format otherwise.
    return {};
}

void TppScriptHighlighter::highlightBlock(const QString &text)
{
    QList<TppScriptSpan> spans;
    const TppScriptOpen open = ppScanScriptLine(text, TppScriptOpen(qMax(0, previousBlockState())), spans);
    setCurrentBlockState(int(open));

    // Comments and strings as the lexer found them; keywords, numbers and declared names in the code
    // between them.
    bool afterFunction = false; // the next name is the one a declaration gives its function
    qsizetype codeStart = 0;
    // The loop runs once more than there are spans, so that the code after the last span (or the
    // whole line when there are none) is coloured too.
    for (qsizetype s = 0; s <= spans.size(); ++s) {
        const qsizetype codeEnd = s < spans.size() ? spans.at(s).start : text.size();
        afterFunction = highlightCode(text, codeStart, codeEnd, afterFunction);
        if (s == spans.size())
            break;
        const TppScriptSpan &span = spans.at(s);
        const bool comment = span.kind == TppScriptSpan::Kind::Comment;
        setFormat(int(span.start), int(span.length), comment ? FComment : FString);
        if (!comment)
            afterFunction = false;
        codeStart = span.start + span.length;
    }
}

bool TppScriptHighlighter::highlightCode(const QString &text, qsizetype from, qsizetype to,
                                         bool afterFunction)
{
    qsizetype i = from;
    while (i < to) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < to ? text.at(i + 1) : QChar();
        // A number starts at a digit or at a dot followed by one and takes the letters, digits and
        // dots after it, so "0x1F", "1e5" and ".5" each become one span; "1e-5" stops at the
        // minus.
        if (c.isDigit() || (c == QLatin1Char('.') && next.isDigit())) {
            qsizetype j = i + 1;
            while (j < to && (text.at(j).isLetterOrNumber() || text.at(j) == QLatin1Char('.')))
                ++j;
            setFormat(int(i), int(j - i), FNumber);
            i = j;
            afterFunction = false;
            continue;
        }
        if (ppStartsScriptIdentifier(c)) {
            qsizetype j = i + 1;
            while (j < to && ppContinuesScriptIdentifier(text.at(j)))
                ++j;
            const QString word = text.mid(i, j - i);
            // The word after "function" takes the function name format even when it is a keyword.
            if (afterFunction)
                setFormat(int(i), int(j - i), FFunctionName);
            else if (keywords().contains(word))
                setFormat(int(i), int(j - i), FKeyword);
            afterFunction = word == QLatin1String("function");
            i = j;
            continue;
        }
        // Any character that is neither space nor part of a name or number ends the declaration,
        // so in "function(a)" the a is not coloured as a function name.
        if (!c.isSpace())
            afterFunction = false;
        ++i;
    }
    // The flag only carries across the spans of this line; each line starts again with false.
    return afterFunction;
}
