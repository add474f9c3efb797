// Host/model/DesignCommands.cpp
//
// The registry of the commands packages offer on their components in the designer.
#include "Host/model/DesignCommands.h"

#include "Host/model/Component.h"

#include <QMetaObject>

namespace {

// One registration: a command together with the exact class it was offered on, so that a lookup
// can walk a component's class chain and match each class in turn.
struct Registered
{
    const QMetaObject *componentClass;
    TppDesignCommand command;
};

QList<Registered> &registered()
{
    static QList<Registered> commands;
    return commands;
}

} // namespace

void ppRegisterDesignCommand(const QMetaObject *componentClass, const TppDesignCommand &command)
{
    // A command without a class or without run is dropped silently, so every stored entry has
    // something to run.
    if (!componentClass || !command.run)
        return;
    // A replacement keeps the entry's place, so a re-registered command keeps its position in the
    // order ppDesignCommandsFor returns.
    for (Registered &entry : registered()) {
        if (entry.componentClass == componentClass && entry.command.name == command.name) {
            entry.command = command;
            return;
        }
    }
    registered().append({componentClass, command});
}

void ppUnRegisterDesignCommands(const QMetaObject *componentClass)
{
    registered().removeIf([&](const Registered &entry) { return entry.componentClass == componentClass; });
}

QList<TppDesignCommand> ppDesignCommandsFor(const TComponent *component)
{
    QList<TppDesignCommand> commands;
    if (!component)
        return commands;
    // Walks from the component's own class up through superClass until it is null. Looping over
    // classes on the outside is what puts the own class's commands before its ancestors'.
    for (const QMetaObject *cls = component->metaObject(); cls; cls = cls->superClass()) {
        for (const Registered &entry : std::as_const(registered())) {
            if (entry.componentClass == cls)
                commands.append(entry.command);
        }
    }
    return commands;
}

namespace {

QList<TppDataComponentKind> &registeredKinds()
{
    static QList<TppDataComponentKind> kinds;
    return kinds;
}

} // namespace

void ppRegisterDataComponentKind(const TppDataComponentKind &kind)
{
    // A kind lacking a class, a caption or a base name is ignored.
    if (!kind.componentClass || kind.caption.isEmpty() || kind.baseName.isEmpty())
        return;
    // Kinds are keyed by class alone, so registering a class again replaces its caption and base
    // name in place.
    for (TppDataComponentKind &entry : registeredKinds()) {
        if (entry.componentClass == kind.componentClass) {
            entry = kind;
            return;
        }
    }
    registeredKinds().append(kind);
}

void ppUnRegisterDataComponentKind(const QMetaObject *componentClass)
{
    registeredKinds().removeIf(
        [&](const TppDataComponentKind &entry) { return entry.componentClass == componentClass; });
}

QList<TppDataComponentKind> ppDataComponentKinds()
{
    return registeredKinds();
}
