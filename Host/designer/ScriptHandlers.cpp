// Host/designer/ScriptHandlers.cpp
//
// Handlers in a script's text: finding a declaration the way an author reads the script (comments and
// strings skipped), and adding an empty one.
#include "Host/designer/ScriptHandlers.h"

#include "Host/model/Component.h"
#include "Host/script/ScriptLexer.h"

namespace {

// Walks owner's components depth first: a component goes into found before its children, and its
// children are searched whether or not it raises any events itself.
void collectScriptable(TComponent *owner, QList<TComponent *> &found)
{
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        TComponent *component = owner->Components(i);
        if (!raScriptEvents(component).isEmpty())
            found.append(component);
        collectScriptable(component, found);
    }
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
    const QString code = ppScriptCodeOnly(script);
    const qsizetype at = ppHandlerDeclaration(code, handlerName);
    return at < 0 ? -1 : int(code.left(at).count(QLatin1Char('\n')));
}

TppAddedHandler ppAddHandler(const QString &script, const TraScriptEvent &event)
{
    QString text = script;
    // Trailing line breaks are dropped so that exactly one blank line separates the new handler
    // from the script; an empty script gets no blank line at all.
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
