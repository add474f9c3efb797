// tools/MissingGlyphs.cpp
//
// Each text command is looked at as its component makes it, while the page is laid out; most texts are
// answered by the font's Latin-1 coverage alone. Only the commands found lacking are remembered until
// the page reaches the output, so a page a print leaves out (--pages) reports nothing.
#include "tools/MissingGlyphs.h"

#include "Host/output/DrawCommand.h"
#include "Host/output/Page.h"
#include "Host/report/Engine.h"
#include "Host/report/Report.h"
#include "Host/report/ReportComponent.h"
#include "Host/text/GlyphCoverage.h"

MissingGlyphWatch::MissingGlyphWatch(TComponent *module, TppReport *report)
    : FModule(module), FReport(report),
      FHook([this](TppComponent *maker, TppDrawCommand *command) { noteCommand(maker, command); })
{
    AddEventToNotify(ciReportPrintStart);
    report->Engine()->AddEventNotify(this);
}

MissingGlyphWatch::~MissingGlyphWatch() = default;

void MissingGlyphWatch::EventNotify(TppCommunicator *, int eventId, void *)
{
    if (eventId != ciReportPrintStart)
        return;
    FMissing.clear();
    // Only a pass that sends pages to the output is heard: a component that is heard makes its
    // commands in a counting pass too, which would cost that pass.
    if (FReport->SecondPass())
        FHook.Hook(FModule);
    else
        FHook.Unhook();
}

void MissingGlyphWatch::noteCommand(TppComponent *maker, TppDrawCommand *command)
{
    const auto *text = qobject_cast<const TppDrawText *>(command);
    if (!text || !maker)
        return;
    // The lines as wrapped are what prints; a text that was not wrapped prints whole.
    const QStringList &lines = text->WrappedText();
    const TFont &font = *text->Font();
    char32_t missing = lines.isEmpty() ? TppGlyphCoverage::FirstMissing(text->Text(), font) : 0;
    for (qsizetype i = 0; i < lines.size() && !missing; ++i)
        missing = TppGlyphCoverage::FirstMissing(lines[i], font);
    if (missing && !FReported.contains(maker))
        FMissing.insert(command, {maker, missing});
}

void MissingGlyphWatch::CheckPage(const TppPage &page)
{
    for (int i = 0; i < page.DrawCommandCount(); ++i) {
        const auto found = FMissing.constFind(page.DrawCommands(i));
        if (found == FMissing.constEnd() || !found->component || FReported.contains(found->component))
            continue;
        FReported.insert(found->component);
        FFindings.append(QStringLiteral("component %1 prints %2, which no installed font has")
                             .arg(found->component->Name(), TppGlyphCoverage::Describe(found->character)));
    }
    FMissing.clear();
}
