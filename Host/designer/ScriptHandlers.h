// Host/designer/ScriptHandlers.h
#pragma once
#include "Host/script/ScriptLanguage.h"

#include <QList>
#include <QString>

class TComponent;

// What the script page decides without widgets: which components of a design a script can handle
// events of, where a handler is declared in a script, and the declaration "go to handler" adds for one
// that is not there yet.

// The named components of the design that raise events a script can handle, as the script finds them
// while it prints: the root's components depth first, in the order they were made.
QList<TComponent *> ppScriptableComponents(TComponent *root);

// The line (from 0) of the declaration "function <handlerName>(" in script; -1 when there is none. A
// declaration inside a comment or a string does not count.
int ppHandlerLine(const QString &script, const QString &handlerName);

// Where a new handler went: the script with it appended, and the line (from 0) inside its body where
// the author starts writing.
struct TppAddedHandler
{
    QString Script;
    int BodyLine = 0;
};
// Appends an empty handler for event to script, after a blank line, its parameters listed in a comment
// (those it may change marked "var") so that the author sees what e holds.
TppAddedHandler ppAddHandler(const QString &script, const TraScriptEvent &event);
