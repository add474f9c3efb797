// Host/script/ScriptLexer.cpp
//
// Comments and strings found in one pass over a line, left to right. A string or comment that the line
// does not close stays open for the next: a block comment, a template string, and a quoted string whose
// line ends in a backslash (a line continuation); any other quoted string ends with its line. From that
// scan, a script's code only and the handlers declared in it.
#include "Host/script/ScriptLexer.h"

#include <QStringList>

namespace {

QChar closingQuote(TppScriptOpen open)
{
    switch (open) {
    case TppScriptOpen::TemplateString:
        return QLatin1Char('`');
    case TppScriptOpen::SingleQuoted:
        return QLatin1Char('\'');
    case TppScriptOpen::DoubleQuoted:
        return QLatin1Char('"');
    case TppScriptOpen::Nothing:
    case TppScriptOpen::BlockComment:
        break;
    }
    return {};
}

TppScriptOpen openQuote(QChar quote)
{
    if (quote == QLatin1Char('`'))
        return TppScriptOpen::TemplateString;
    return quote == QLatin1Char('\'') ? TppScriptOpen::SingleQuoted : TppScriptOpen::DoubleQuoted;
}

// The end of the string that begins (or goes on) at from, just past its closing quote; what stays open
// when the line ends first.
qsizetype stringEnd(const QString &line, qsizetype from, QChar quote, TppScriptOpen &open)
{
    for (qsizetype i = from; i < line.size(); ++i) {
        if (line.at(i) == QLatin1Char('\\')) {
            if (i + 1 == line.size()) {
                open = openQuote(quote); // a line continuation
                return line.size();
            }
            ++i;
        } else if (line.at(i) == quote) {
            open = TppScriptOpen::Nothing;
            return i + 1;
        }
    }
    open = quote == QLatin1Char('`') ? TppScriptOpen::TemplateString : TppScriptOpen::Nothing;
    return line.size();
}

} // namespace

TppScriptOpen ppScanScriptLine(const QString &line, TppScriptOpen open, QList<TppScriptSpan> &spans)
{
    const qsizetype length = line.size();
    qsizetype i = 0;
    // Whatever the line before left open goes on first.
    if (open == TppScriptOpen::BlockComment) {
        const qsizetype end = line.indexOf(QStringLiteral("*/"));
        i = end < 0 ? length : end + 2;
        spans.append({TppScriptSpan::Kind::Comment, 0, i});
        if (end < 0)
            return open;
    } else if (open != TppScriptOpen::Nothing) {
        i = stringEnd(line, 0, closingQuote(open), open);
        spans.append({TppScriptSpan::Kind::String, 0, i});
        if (open != TppScriptOpen::Nothing)
            return open;
    }

    while (i < length) {
        const QChar c = line.at(i);
        const QChar next = i + 1 < length ? line.at(i + 1) : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            spans.append({TppScriptSpan::Kind::Comment, i, length - i});
            return TppScriptOpen::Nothing;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = line.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? length : end + 2;
            spans.append({TppScriptSpan::Kind::Comment, i, stop - i});
            if (end < 0)
                return TppScriptOpen::BlockComment;
            i = stop;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
            const qsizetype stop = stringEnd(line, i + 1, c, open);
            spans.append({TppScriptSpan::Kind::String, i, stop - i});
            if (open != TppScriptOpen::Nothing)
                return open;
            i = stop;
            continue;
        }
        ++i;
    }
    return TppScriptOpen::Nothing;
}

QString ppScriptCodeOnly(const QString &script)
{
    QStringList lines = script.split(QLatin1Char('\n'));
    TppScriptOpen open = TppScriptOpen::Nothing;
    QList<TppScriptSpan> spans;
    for (QString &line : lines) {
        spans.clear();
        open = ppScanScriptLine(line, open, spans);
        for (const TppScriptSpan &span : spans)
            line.replace(span.start, span.length, QString(span.length, QLatin1Char(' ')));
    }
    return lines.join(QLatin1Char('\n'));
}

qsizetype ppHandlerDeclaration(const QString &code, const QString &handlerName)
{
    if (handlerName.isEmpty())
        return -1;
    const QString keyword = QStringLiteral("function");
    for (qsizetype at = code.indexOf(keyword); at >= 0; at = code.indexOf(keyword, at + 1)) {
        if (at > 0 && ppContinuesScriptIdentifier(code.at(at - 1)))
            continue;
        qsizetype name = at + keyword.size();
        if (name >= code.size() || !code.at(name).isSpace())
            continue;
        while (name < code.size() && code.at(name).isSpace())
            ++name;
        if (code.mid(name, handlerName.size()) != handlerName)
            continue;
        qsizetype after = name + handlerName.size();
        if (after < code.size() && ppContinuesScriptIdentifier(code.at(after)))
            continue;
        while (after < code.size() && code.at(after).isSpace())
            ++after;
        if (after < code.size() && code.at(after) == QLatin1Char('('))
            return at;
    }
    return -1;
}
