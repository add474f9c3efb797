// Host/script/ScriptLanguage.h
#pragma once
#include "Host/core/HostExport.h"

#include <QList>
#include <QString>
#include <QStringList>

class TComponent;

// The report's scripting language: JavaScript (Qt's QJSEngine) with nothing of the outside world in
// reach: no files, network, processes or timers. A report's Script declares handlers named after a
// component and one of its events, "Label1OnGetText", each called with one object that holds the
// event's parameters by name; see docs/scripting.md.

// Installs the language into the engine (ppSetScriptRunFactory): from then on a report with a script
// runs it while it prints. A program calls it beside ppHostStartUnits (the component set, loaded as a
// package from anywhere, does not depend on this library). Counted: the last raEndScripting takes it
// out again.
VANDREL_HOST_EXPORT void raStartScripting();
VANDREL_HOST_EXPORT void raEndScripting();

// The name of the function that handles the component's event: its name followed by the event's,
// "Label1" and "OnGetText" giving "Label1OnGetText".
VANDREL_HOST_EXPORT QString raHandlerName(const TComponent *component, const QString &eventName);

// One event a component raises, as an author writes a handler for it.
struct VANDREL_HOST_EXPORT TraScriptEvent
{
    QString EventName; // "OnGetText"
    QString HandlerName; // "Label1OnGetText"
    QStringList Parameters; // "Text", each a handler may change marked "var Text"
};
// The events of the component's scripting description (through its class chain), in its order.
VANDREL_HOST_EXPORT QList<TraScriptEvent> raScriptEvents(const TComponent *component);

// A script that does not compile: the line (from 1) and what is wrong there.
struct VANDREL_HOST_EXPORT TraScriptProblem
{
    int Line = 0; // from 1
    QString Message; // the engine's message, "SyntaxError: ..."
};
// Compiles the script without running any of it; empty when it compiles. The engine reports the first
// error it finds.
VANDREL_HOST_EXPORT QList<TraScriptProblem> raCheckScript(const QStringList &script);
