// tools/PrintProgress.cpp
//
// Progress of a print on a terminal. Lines are rewritten at most ten times a second: a terminal that
// draws every page of a fast report would slow the report down.
#include "tools/PrintProgress.h"

#include "Host/report/Engine.h"
#include "Host/report/Report.h"

using namespace ppReportEnums;

PrintProgress::PrintProgress(TppReport *report, QTextStream &terminal) : FReport(report), FTerminal(terminal)
{
    AddEventToNotify(ciReportPageStart);
    FReport->Engine()->AddEventNotify(this);
}

PrintProgress::~PrintProgress()
{
    if (FPass > 0)
        FTerminal << "\r\x1b[K" << Qt::flush; // the summary takes the line's place
}

void PrintProgress::EventNotify(TppCommunicator *, int eventId, void *)
{
    if (eventId != ciReportPageStart)
        return;
    const bool twoPass = FReport->PassSetting() == psTwoPass;
    const int pass = twoPass && FReport->SecondPass() ? 2 : 1;
    if (pass == FPass && FSinceShown.isValid() && FSinceShown.elapsed() < 100)
        return; // a new pass always shows
    FPass = pass;
    QString line = QStringLiteral("pass %1: page %2").arg(pass).arg(FReport->AbsolutePageNo());
    if (FReport->AbsolutePageCount() > 0)
        line += QStringLiteral(" of %1").arg(FReport->AbsolutePageCount());
    FTerminal << "\r\x1b[K" << line << Qt::flush;
    FSinceShown.start();
}
