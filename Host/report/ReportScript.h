// Host/report/ReportScript.h
#pragma once
#include "Host/core/HostExport.h"

#include <functional>
#include <memory>

class TppReport;

// What a report asks of the scripting language that runs its Script. The language lies above the
// engine (Host/script, a library of its own so that a program without scripts does not load a
// JavaScript engine); it installs a factory here. A report with a script asks for a run at the start
// of each print and keeps it until the next, so that a page laid out again later hears the same
// script in the same state.
class VANDREL_HOST_EXPORT TppScriptRun
{
public:
    virtual ~TppScriptRun();

    // Binds the script's handlers to the report's events while the report prints or lays a page out
    // again, and takes them back afterwards: outside printing no script runs.
    virtual void Attach() = 0;
    // Takes the handlers back from the events, giving them the handlers they had before.
    virtual void Detach() = 0;
};

// A run for report, which holds a script; nullptr when the script cannot run at all.
using TppScriptRunFactory = std::function<std::unique_ptr<TppScriptRun>(TppReport &report)>;

// Installs the scripting language (an empty factory uninstalls it).
VANDREL_HOST_EXPORT void ppSetScriptRunFactory(TppScriptRunFactory factory);
VANDREL_HOST_EXPORT bool ppScriptLanguageInstalled();
// A run of report's script from the installed language; nullptr when none is installed.
VANDREL_HOST_EXPORT std::unique_ptr<TppScriptRun> ppCreateScriptRun(TppReport &report);

// Attaches a run for as long as it lives; does nothing for nullptr.
class TppScriptAttachment
{
public:
    // Attaches run (nothing when nullptr) until this goes.
    explicit TppScriptAttachment(TppScriptRun *run) : FRun(run)
    {
        if (FRun)
            FRun->Attach();
    }
    ~TppScriptAttachment()
    {
        if (FRun)
            FRun->Detach();
    }
    TppScriptAttachment(const TppScriptAttachment &) = delete;
    TppScriptAttachment &operator=(const TppScriptAttachment &) = delete;

private:
    TppScriptRun *FRun;
};
