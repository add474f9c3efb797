// tools/ErrorTexts.h
#pragma once
#include "Host/events/Communicator.h"
#include "tools/ComponentCommandHook.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

class TppComponent;
class TppDrawCommand;
class TppPage;
class TppReport;

// Finds the "ERROR: " texts a print puts on its pages (an unknown pipeline or field in a merge field, a
// value its format option cannot take, a picture that cannot be read, data a barcode cannot encode) and
// says where each came from: the page, the component that printed it and the pipeline and field it
// reads. For batch jobs that must not send out a letter with an error in it (print --strict).
class ErrorTextWatch : public TppCommunicator
{
public:
    // Watches every component of module while it lives; report is the module's report.
    ErrorTextWatch(TComponent *module, TppReport *report);
    ~ErrorTextWatch() override;

    // Looks through a page the output receives; only those pages count.
    void CheckPage(const TppPage &page);
    // One line for each error text found, in page order; the same text of a component printed again
    // on a page is one line that says how often ("(3 times)").
    QStringList Findings() const;
    // Every error text found, counting each printing.
    int ErrorTextCount() const { return FErrorTextCount; }

    void EventNotify(TppCommunicator *sender, int eventId, void *params) override;

private:
    void noteCommand(TppComponent *maker, TppDrawCommand *command);
    QString describeSource(const TppComponent *component) const;

    TComponent *FModule;
    TppReport *FReport;
    ComponentCommandHook FHook;
    // The component that made each error text of the page being laid out.
    QHash<const TppDrawCommand *, QPointer<TppComponent>> FMadeBy;
    QStringList FFindings;
    QList<int> FTimes; // how often each finding was printed
    int FErrorTextCount = 0;
};
