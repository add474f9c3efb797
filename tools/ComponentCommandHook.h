// tools/ComponentCommandHook.h
#pragma once
#include <QList>
#include <QPointer>

#include <functional>

class TComponent;
class TppComponent;
class TppDrawCommand;

// Hears of each draw command the components of a module make, through their OnDrawCommandCreate, each
// after the handler the component had. Watches of printed pages use it to know which component made a
// command. Hooks are taken off in the reverse order they were put on, so that watches nest.
class ComponentCommandHook
{
public:
    using Listener = std::function<void(TppComponent *maker, TppDrawCommand *command)>;

    explicit ComponentCommandHook(Listener listener);
    ~ComponentCommandHook();
    ComponentCommandHook(const ComponentCommandHook &) = delete;
    ComponentCommandHook &operator=(const ComponentCommandHook &) = delete;

    // Every component module owns at any depth; does nothing while hooked already.
    void Hook(TComponent *module);
    // Gives each component back the handler it had.
    void Unhook();

private:
    struct Hooked
    {
        QPointer<TppComponent> component;
        std::function<void(QObject *, TppDrawCommand *)> previous;
    };
    Listener FListener;
    QList<Hooked> FHooked;
};
