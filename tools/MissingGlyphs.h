// tools/MissingGlyphs.h
#pragma once
#include "Host/events/Communicator.h"
#include "tools/ComponentCommandHook.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>

class TppComponent;
class TppDrawCommand;
class TppPage;
class TppReport;

// Finds the texts a print puts on its pages with characters no installed font has, which print as
// boxes: a name in a script the machine has no font for, a symbol the report's font lacks. Each
// component is named once, with the first such character it printed.
class MissingGlyphWatch : public TppCommunicator
{
public:
    // Watches every component of module while it lives; report is the module's report.
    MissingGlyphWatch(TComponent *module, TppReport *report);
    ~MissingGlyphWatch() override;

    // Looks through a page the output receives; only those pages count.
    void CheckPage(const TppPage &page);
    // "component Name1 prints U+4E2D (中), which no installed font has", one for each component.
    const QStringList &Findings() const { return FFindings; }

    void EventNotify(TppCommunicator *sender, int eventId, void *params) override;

private:
    void noteCommand(TppComponent *maker, TppDrawCommand *command);

    struct Missing
    {
        QPointer<TppComponent> component;
        char32_t character = 0;
    };
    TComponent *FModule;
    TppReport *FReport;
    ComponentCommandHook FHook;
    // The texts of the page being laid out that lack a glyph, and what made them.
    QHash<const TppDrawCommand *, Missing> FMissing;
    QSet<const TppComponent *> FReported;
    QStringList FFindings;
};
