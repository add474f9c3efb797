// Host/report/ReportCheck.h
#pragma once
#include "Host/core/HostExport.h"

#include <QStringList>

class TComponent;
class TppReport;

// The largest length, in mm-thou, a report may give a page side, a band or a component's place and
// size: 5080 mm, the largest page a PDF can hold. Keeping every length below it keeps the engine's
// sums of lengths far from the limits of int.
constexpr int ppMaxLengthMMThou = 5'080'000;
// The most columns a detail band may have.
constexpr int ppMaxColumns = 1000;
// The most pages one print job may have, every copy counted: far beyond any real report, so a run
// that reaches it has a band that never finishes or a copy count no one meant.
constexpr int ppMaxPagesPerJob = 100'000;

// Refuses, before anything prints, a report whose page or bands cannot print: more copies than a job
// may have pages, paper too small or too large, negative margins, margins or header and footer that leave no
// room, band heights, component places and column settings outside what a page can hold, a visible detail
// band without height, and a subreport whose child report prints from a pipeline an enclosing report already
// traverses (it would never end). Raises Exception naming the setting, band or component; child reports are
// checked with their parent.
VANDREL_HOST_EXPORT void ppCheckReportCanPrint(const TppReport &report);

// Raises Exception, naming component, when a band's height or a component's width or height
// (sizeName: "height", "width") of lengthMMThou cannot print. The setters refuse such a size at once,
// so the inspector, a template being read and code all meet the rule the check before printing applies.
VANDREL_HOST_EXPORT void ppRefuseSize(const TComponent &component, const char *sizeName, int lengthMMThou);
// What prints wrong without stopping the print, one line naming the component for each: a page count
// in a report of one pass (the count is known only after the last page, so "Page 1 of 0" prints), and a
// component outside the printable area — below the height of a band that does not stretch, past the
// right margin, or at a negative place. Child reports are looked through with their parent.
VANDREL_HOST_EXPORT QStringList ppReportCheckWarnings(const TppReport &report);

// Whether component prints the number of pages, which only a report of two passes knows.
VANDREL_HOST_EXPORT bool ppNeedsPageCount(const TComponent *component);
