// tools/ErrorTexts.h
#pragma once
#include <QStringList>

class PageRanges;
class TComponent;
class TppReport;
struct TppPrintError;

// Says where the "ERROR: " texts a print put on its pages came from (TppReport::PrintErrors): the
// page, the component that printed it and the pipeline and field it reads. For batch jobs that must
// not send out a letter with an error in it (print --strict), and for the warning any other print
// gives.
class ErrorTextFindings
{
public:
    // The errors report printed on the pages of pages (every page when empty); module owns the report
    // and the pipelines its components read.
    ErrorTextFindings(TComponent *module, const TppReport &report, const PageRanges &pages);

    // One line for each error text, in page order; the same text of a component printed again on a
    // page is one line that says how often ("(3 times)"). Errors beyond those the report kept are
    // summed up in a last line.
    QStringList Lines() const { return FLines; }
    // Every error text printed on those pages, counting each printing.
    int Count() const { return FCount; }
    // "The report printed 3 error texts"
    QString Summary() const;

private:
    QString describeSource(const TppPrintError &error) const;

    TComponent *FModule;
    const TppReport &FReport;
    QStringList FLines;
    int FCount = 0;
};
