// Host/designer/ScriptHighlighter.cpp
//
// One pass over each line, left to right, as the language reads it: a quote inside a comment starts no
// string, and "//" inside a string starts no comment. What a line leaves open (a block comment, a
// template string) is its block state, where the next line starts.
#include "Host/designer/ScriptHighlighter.h"

#include <QSet>

namespace {

const QSet<QString> &keywords()
{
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

bool startsIdentifier(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool continuesIdentifier(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

QTextCharFormat coloured(const QColor &colour, bool bold = false, bool italic = false)
{
    QTextCharFormat format;
    format.setForeground(colour);
    if (bold)
        format.setFontWeight(QFont::Bold);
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
    return {};
}

void TppScriptHighlighter::highlightBlock(const QString &text)
{
    const qsizetype length = text.size();
    qsizetype i = 0;
    setCurrentBlockState(Nothing);

    // Whatever the line before left open goes on first.
    const int open = previousBlockState();
    if (open == InBlockComment || open == InTemplateString) {
        const QString closing = open == InBlockComment ? QStringLiteral("*/") : QStringLiteral("`");
        qsizetype end = open == InBlockComment ? text.indexOf(closing) : -1;
        if (open == InTemplateString) {
            for (qsizetype j = 0; j < length; ++j) {
                if (text.at(j) == QLatin1Char('\\'))
                    ++j;
                else if (text.at(j) == QLatin1Char('`')) {
                    end = j;
                    break;
                }
            }
        }
        if (end < 0) {
            setFormat(0, int(length), open == InBlockComment ? FComment : FString);
            setCurrentBlockState(open);
            return;
        }
        i = end + closing.size();
        setFormat(0, int(i), open == InBlockComment ? FComment : FString);
    }

    bool afterFunction = false; // the next name is the one a declaration gives its function
    while (i < length) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < length ? text.at(i + 1) : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            setFormat(int(i), int(length - i), FComment);
            return;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0) {
                setFormat(int(i), int(length - i), FComment);
                setCurrentBlockState(InBlockComment);
                return;
            }
            setFormat(int(i), int(end + 2 - i), FComment);
            i = end + 2;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
            qsizetype j = i + 1;
            while (j < length && text.at(j) != c) {
                if (text.at(j) == QLatin1Char('\\'))
                    ++j;
                ++j;
            }
            if (j >= length && c == QLatin1Char('`')) {
                setFormat(int(i), int(length - i), FString);
                setCurrentBlockState(InTemplateString);
                return;
            }
            j = qMin(j + 1, length);
            setFormat(int(i), int(j - i), FString);
            i = j;
            afterFunction = false;
            continue;
        }
        if (c.isDigit() || (c == QLatin1Char('.') && next.isDigit())) {
            qsizetype j = i + 1;
            while (j < length && (text.at(j).isLetterOrNumber() || text.at(j) == QLatin1Char('.')))
                ++j;
            setFormat(int(i), int(j - i), FNumber);
            i = j;
            afterFunction = false;
            continue;
        }
        if (startsIdentifier(c)) {
            qsizetype j = i + 1;
            while (j < length && continuesIdentifier(text.at(j)))
                ++j;
            const QString word = text.mid(i, j - i);
            if (afterFunction)
                setFormat(int(i), int(j - i), FFunctionName);
            else if (keywords().contains(word))
                setFormat(int(i), int(j - i), FKeyword);
            afterFunction = word == QLatin1String("function");
            i = j;
            continue;
        }
        if (!c.isSpace())
            afterFunction = false;
        ++i;
    }
}
