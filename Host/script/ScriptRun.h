// Host/script/ScriptRun.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/report/ReportScript.h"

#include <QStringList>

#include <memory>

class TppReport;

// One run of a report's script: a JavaScript engine of its own in which the script's top level has
// run, and the script's handlers, bound to the events of the report's components while attached. The
// report makes one at each print (raStartScripting); an application may make one itself to hear
// events outside printing (the designer asks the properties-editor class of a component).
//
// Each call into the script is watched: past the report's time budget, or once the run's calls have
// grown the program's memory past its memory budget, the engine is interrupted. A handler that throws
// or is interrupted puts "ERROR: " with the handler's name and the reason where its value goes (the
// first parameter it may change that holds text or a value), and the report lists it in ScriptErrors.
// A script whose top level does not compile, throws or runs out of budget fails every handler it
// declares the same way.
class VANDREL_HOST_EXPORT TraScriptRun : public TppScriptRun
{
public:
    // Runs the top level of report's script in an engine of its own; binds nothing until Attach.
    explicit TraScriptRun(TppReport &report);
    ~TraScriptRun() override;
    TraScriptRun(const TraScriptRun &) = delete;
    TraScriptRun &operator=(const TraScriptRun &) = delete;

    // Binds each handler the script declares to its component's event.
    void Attach() override;
    // Gives the events back the handlers they had before Attach.
    void Detach() override;

    // The handlers the script declares for the components, in the order found.
    QStringList HandlerNames() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
