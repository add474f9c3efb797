// tests/support/RecordEcho.h — a second source of the engine's record event, for tests that check a
// record is taken once however often it is announced.
#pragma once
#include "Host/events/Communicator.h"

namespace testing_support {

// Announces every record to the engine's listeners a second time, as a second source of the event would.
class RecordEcho : public TppCommunicator
{
public:
    void EventNotify(TppCommunicator *sender, int eventId, void *) override
    {
        if (eventId != ciEngineTraverse || FEchoing)
            return;
        FEchoing = true;
        sender->SendEventNotify(ciEngineTraverse);
        FEchoing = false;
    }

private:
    bool FEchoing = false;
};

} // namespace testing_support
