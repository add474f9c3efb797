// Host/script/ScriptLanguage.cpp
//
// The language's entry points: installing it into the engine, the handler-naming convention and the
// events an author can handle, and compiling a script without running it.
#include "Host/script/ScriptLanguage.h"

#include "Host/events/Scripting.h"
#include "Host/model/Component.h"
#include "Host/report/Report.h"
#include "Host/report/ReportScript.h"
#include "Host/script/ScriptRun.h"

#include <QJSEngine>

namespace {

int startCount = 0;

} // namespace

void raStartScripting()
{
    if (startCount++ > 0)
        return;
    ppSetScriptRunFactory([](TppReport &report) -> std::unique_ptr<TppScriptRun> {
        return std::make_unique<TraScriptRun>(report);
    });
}

void raEndScripting()
{
    if (startCount == 0 || --startCount > 0)
        return;
    ppSetScriptRunFactory({});
}

QString raHandlerName(const TComponent *component, const QString &eventName)
{
    return component ? component->Name() + eventName : QString();
}

QList<TraScriptEvent> raScriptEvents(const TComponent *component)
{
    QList<TraScriptEvent> events;
    const TraRTTI *description = component ? raGetRTTI(component->metaObject()) : nullptr;
    if (!description || component->Name().isEmpty())
        return events;
    for (const QString &eventName : description->GetEventNames()) {
        TraScriptEvent event {eventName, raHandlerName(component, eventName), {}};
        const TraParamList params = description->GetParams(eventName);
        for (int i = 0; i < params.Count(); ++i) {
            const TraParam &param = params.Params(i);
            event.Parameters.append(param.ByReference ? QStringLiteral("var ") + param.Name : param.Name);
        }
        events.append(event);
    }
    return events;
}

QList<TraScriptProblem> raCheckScript(const QStringList &script)
{
    // The script follows a statement that throws, on its first line: the engine compiles all of it
    // before it runs the first statement, which then stops it before any of the script's own runs. Only
    // its function declarations come to exist, in an engine that is thrown away.
    QJSEngine engine;
    const QJSValue result = engine.evaluate(QStringLiteral("throw 0;") + script.join(QLatin1Char('\n')),
                                            QStringLiteral("script"), 1);
    if (!result.isError())
        return {};
    return {TraScriptProblem {result.property(QStringLiteral("lineNumber")).toInt(), result.toString()}};
}
