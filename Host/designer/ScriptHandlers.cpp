// Host/designer/ScriptHandlers.cpp
//
// Handlers in a script's text: finding a declaration the way an author reads the script (comments and
// strings skipped), and adding an empty one.
#include "Host/designer/ScriptHandlers.h"

#include "Host/designer/ScriptLexer.h"
#include "Host/model/Component.h"

namespace {

void collectScriptable(TComponent *owner, QList<TComponent *> &found)
{
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        TComponent *component = owner->Components(i);
        if (!raScriptEvents(component).isEmpty())
            found.append(component);
        collectScriptable(component, found);
    }
}

// The script with every comment and string literal blanked out (line breaks kept), so that a search for
// a declaration sees code only and line numbers stay where they were.
QString codeOnly(const QString &script)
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

} // namespace

QList<TComponent *> ppScriptableComponents(TComponent *root)
{
    QList<TComponent *> found;
    if (root)
        collectScriptable(root, found);
    return found;
}

int ppHandlerLine(const QString &script, const QString &handlerName)
{
    if (handlerName.isEmpty())
        return -1;
    const QString code = codeOnly(script);
    const QString keyword = QStringLiteral("function");
    for (qsizetype at = code.indexOf(keyword); at >= 0; at = code.indexOf(keyword, at + 1)) {
        if (at > 0 && ppContinuesScriptIdentifier(code.at(at - 1)))
            continue;
        qsizetype name = at + keyword.size();
        if (name >= code.size() || !code.at(name).isSpace())
            continue;
        while (name < code.size() && code.at(name).isSpace())
            ++name;
        // Handler names are matched exactly: the engine binds them case for case.
        if (code.mid(name, handlerName.size()) != handlerName)
            continue;
        qsizetype after = name + handlerName.size();
        if (after < code.size() && ppContinuesScriptIdentifier(code.at(after)))
            continue;
        while (after < code.size() && code.at(after).isSpace())
            ++after;
        if (after < code.size() && code.at(after) == QLatin1Char('('))
            return int(code.left(at).count(QLatin1Char('\n')));
    }
    return -1;
}

TppAddedHandler ppAddHandler(const QString &script, const TraScriptEvent &event)
{
    QString text = script;
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (!text.isEmpty())
        text += QStringLiteral("\n\n");
    text += QStringLiteral("function %1(e) {\n").arg(event.HandlerName);
    if (!event.Parameters.isEmpty())
        text += QStringLiteral("    // e: %1\n").arg(event.Parameters.join(QStringLiteral(", ")));
    const int bodyLine = int(text.count(QLatin1Char('\n')));
    text += QStringLiteral("    \n}\n");
    return {text, bodyLine};
}
