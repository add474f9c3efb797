// Host/designer/ScriptHandlers.cpp
//
// Handlers in a script's text: finding a declaration the way an author reads the script (comments and
// strings skipped), and adding an empty one.
#include "Host/designer/ScriptHandlers.h"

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

bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The script with every comment and string literal blanked out (newlines kept), so that a search for a
// declaration sees code only and line numbers stay where they were.
QString codeOnly(const QString &script)
{
    QString code = script;
    enum { Code, LineComment, BlockComment, Quoted } state = Code;
    QChar quote;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < script.size() ? script.at(i + 1) : QChar();
        switch (state) {
        case Code:
            if (c == QLatin1Char('/') && next == QLatin1Char('/'))
                state = LineComment;
            else if (c == QLatin1Char('/') && next == QLatin1Char('*'))
                state = BlockComment;
            else if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
                state = Quoted;
                quote = c;
            } else
                continue;
            break;
        case LineComment:
            if (c == QLatin1Char('\n')) {
                state = Code;
                continue;
            }
            break;
        case BlockComment:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                code[i] = code[i + 1] = QLatin1Char(' ');
                ++i;
                state = Code;
                continue;
            }
            break;
        case Quoted:
            if (c == QLatin1Char('\\') && i + 1 < script.size()) {
                code[i] = QLatin1Char(' ');
                if (next != QLatin1Char('\n'))
                    code[i + 1] = QLatin1Char(' ');
                ++i;
                continue;
            }
            if (c == quote || (c == QLatin1Char('\n') && quote != QLatin1Char('`')))
                state = Code;
            break;
        }
        if (c != QLatin1Char('\n'))
            code[i] = QLatin1Char(' ');
    }
    return code;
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
        if (at > 0 && isIdentifierChar(code.at(at - 1)))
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
        if (after < code.size() && isIdentifierChar(code.at(after)))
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
