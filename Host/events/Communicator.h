// Host/events/Communicator.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/model/Component.h"

#include <QList>
#include <QSet>

class TraParamList;

// The report engine's events. Pipelines use their own ids (101 and up) so a listener of both can tell
// them apart.
inline constexpr int ciReportPrintStart = 1; // a print run (or a pass of a two-pass run) begins
inline constexpr int ciReportPageStart = 21; // a new page begins
inline constexpr int ciGroupEnd = 27; // a reset group ended: listeners clear what they accumulated
inline constexpr int ciEngineTraverse = 35; // the engine moved to the next record: listeners compute

// What a linked object tells the components that use it through Notify.
inline constexpr int ppopDataChange = 0; // its data changed (opened, closed, refreshed)
inline constexpr int ppopRemove = 1; // it is going away
inline constexpr int ppopRecordMove = 2; // it moved to another record

// A component that tells listening components of what happens to it, and hears what others tell it.
// A listener registers with AddEventNotify and is forgotten when it is freed. It hears every event,
// unless it has named the events it listens for with AddEventToNotify: then it hears only those.
class VANDREL_HOST_EXPORT TppCommunicator : public TComponent
{
    Q_OBJECT

public:
    explicit TppCommunicator(TComponent *owner = nullptr);
    ~TppCommunicator() override;

    // Each adds, removes or asks about a listener that hears this component's events (SendEventNotify).
    void AddEventNotify(TppCommunicator *listener);
    void RemoveEventNotify(TppCommunicator *listener);
    bool HasEventNotify(const TppCommunicator *listener) const;

    // Tells each listener that hears eventId; params points at whatever the event carries, or nullptr.
    void SendEventNotify(int eventId, void *params = nullptr);
    // The scripting layer's delivery (Host/Scripting.h), which this class's own would hide from
    // subclasses.
    void SendEventNotify(TComponent *sender, int eventId, TraParamList *params);

    // What this component does on hearing another one's event; the default does nothing.
    virtual void EventNotify(TppCommunicator *sender, int eventId, void *params);

    // Each adds, removes or asks about an event this component listens for; while none is added it
    // hears every event.
    void AddEventToNotify(int eventId) { FEventsToNotify.insert(eventId); }
    void RemoveEventToNotify(int eventId) { FEventsToNotify.remove(eventId); }
    bool HearsEvent(int eventId) const
    {
        return FEventsToNotify.isEmpty() || FEventsToNotify.contains(eventId);
    }

    void Notification(TComponent *component, TOperation operation) override;

protected:
    // Forgets every listener at once, for destructors that must not tell them of what follows.
    void ClearEventNotifies() { FListeners.clear(); }

private:
    // The component side is kept apart so a listener being freed is found by address alone.
    struct Listener
    {
        TComponent *component;
        TppCommunicator *communicator;
    };
    QList<Listener> FListeners;
    QSet<int> FEventsToNotify;
};
