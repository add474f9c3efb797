// tools/PrintProgress.h
#pragma once
#include "Host/events/Communicator.h"

#include <QElapsedTimer>
#include <QTextStream>

class TppReport;

// Shows on a terminal how far a print has come, one line rewritten in place: "pass 1: page 120" while
// a two-pass report learns its page count, then "pass 2: page 120 of 215". It listens to the report's
// engine for as long as it lives, and clears its line when it goes.
class PrintProgress : public TppCommunicator
{
public:
    PrintProgress(TppReport *report, QTextStream &terminal);
    ~PrintProgress() override;

    void EventNotify(TppCommunicator *sender, int eventId, void *params) override;

private:
    TppReport *FReport;
    QTextStream &FTerminal;
    QElapsedTimer FSinceShown;
    int FPass = 0; // the pass last shown; 0 before the first line
};
