// Host/events/Communicator.cpp
//
// Keeps each communicator's listeners and delivers events to them, surviving listeners that register,
// unregister or are freed while an event is being delivered.
#include "Host/events/Communicator.h"

#include "Host/events/Scripting.h"

#include <algorithm>

TppCommunicator::TppCommunicator(TComponent *owner) : TComponent(owner) { }

TppCommunicator::~TppCommunicator()
{
    // Listeners learn of the removal through their free notification, not through an event.
    FListeners.clear();
}

void TppCommunicator::AddEventNotify(TppCommunicator *listener)
{
    if (!listener || HasEventNotify(listener))
        return;
    FListeners.append(Listener {listener, listener});
    FreeNotification(listener);
}

void TppCommunicator::RemoveEventNotify(TppCommunicator *listener)
{
    // The free notification stays: the listener may still refer to this communicator, and a notice
    // about a component nobody refers to is ignored anyway.
    FListeners.removeIf([listener](const Listener &known) { return known.communicator == listener; });
}

bool TppCommunicator::HasEventNotify(const TppCommunicator *listener) const
{
    return std::any_of(FListeners.cbegin(), FListeners.cend(),
                       [listener](const Listener &known) { return known.communicator == listener; });
}

void TppCommunicator::SendEventNotify(int eventId, void *params)
{
    // A listener may register or unregister others (or be freed) while it hears the event.
    const QList<Listener> listeners = FListeners;
    for (const Listener &entry : listeners) {
        if (HasEventNotify(entry.communicator) && entry.communicator->HearsEvent(eventId))
            entry.communicator->EventNotify(this, eventId, params);
    }
}

void TppCommunicator::SendEventNotify(TComponent *sender, int eventId, TraParamList *params)
{
    ::SendEventNotify(sender, eventId, params);
}

void TppCommunicator::EventNotify(TppCommunicator *, int, void *) { }

void TppCommunicator::Notification(TComponent *component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // The component may be half destroyed: only its address is compared.
    if (operation == opRemove)
        FListeners.removeIf([component](const Listener &known) { return known.component == component; });
}
