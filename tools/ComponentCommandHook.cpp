// tools/ComponentCommandHook.cpp
#include "tools/ComponentCommandHook.h"

#include "Host/report/ReportComponent.h"

ComponentCommandHook::ComponentCommandHook(Listener listener) : FListener(std::move(listener)) { }

ComponentCommandHook::~ComponentCommandHook()
{
    Unhook();
}

void ComponentCommandHook::Hook(TComponent *module)
{
    // A second Hook without Unhook would wrap each handler again and record the wrapper as the
    // previous one.
    if (!FHooked.isEmpty())
        return;
    for (TppComponent *component : module->findChildren<TppComponent *>()) {
        FHooked.append({component, component->OnDrawCommandCreate});
        auto previous = component->OnDrawCommandCreate;
        // Captures this, so the hook must outlive any command the component creates. The maker is
        // null when the sender is not a TppComponent.
        component->OnDrawCommandCreate = [this, previous](QObject *sender, TppDrawCommand *command) {
            if (previous)
                previous(sender, command);
            FListener(qobject_cast<TppComponent *>(sender), command);
        };
    }
}

void ComponentCommandHook::Unhook()
{
    // The QPointer skips components destroyed since Hook.
    for (const Hooked &hooked : std::as_const(FHooked)) {
        if (hooked.component)
            hooked.component->OnDrawCommandCreate = hooked.previous;
    }
    FHooked.clear();
}
