// Host/report/ReportScript.cpp
//
// The one slot where the scripting language plugs into the engine.
#include "Host/report/ReportScript.h"

namespace {

TppScriptRunFactory &installedFactory()
{
    static TppScriptRunFactory factory;
    return factory;
}

} // namespace

TppScriptRun::~TppScriptRun() = default;

void ppSetScriptRunFactory(TppScriptRunFactory factory)
{
    installedFactory() = std::move(factory);
}

bool ppScriptLanguageInstalled()
{
    return static_cast<bool>(installedFactory());
}

std::unique_ptr<TppScriptRun> ppCreateScriptRun(TppReport &report)
{
    const TppScriptRunFactory &factory = installedFactory();
    return factory ? factory(report) : nullptr;
}
