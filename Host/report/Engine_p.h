// Host/report/Engine_p.h
//
// The engine's private state, shared by its files: Engine.cpp runs the passes, pages, steps and the
// record cursor, Engine_Bands.cpp lays bands and their components out on a page.
#pragma once
#include "Host/core/Variant.h"
#include "Host/output/DrawCommandPool.h"
#include "Host/report/Engine.h"
#include "Host/report/PrintErrors.h"
#include "Host/report/Report.h"
#include "Host/report/ReportComponent.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QRect>

#include <memory>

class TppBand;
class TppDataPipeline;
class TppDetailBand;
class TppDrawCommand;
class TppGroup;
class TppRegion;
class TppStretchable;

namespace ppEngineDetail {

enum class StepKind { Band, GroupStart, GroupEnd, Lookahead, Move };

struct Step
{
    StepKind kind;
    TppBand *band = nullptr;
    int groupIndex = -1;
    bool newPageBefore = false; // a group start that must begin on a fresh page
    bool resetsPageNo = false; // a group start whose page numbers count from 1 again
    // Bursting: a group start where a document's first record is current (the document is named
    // here), and one that begins a document after the first (its pages are numbered anew).
    bool namesDocument = false;
    bool startsDocument = false;
};

enum class Phase { NotStarted, Records, Finished };

// A component a page break sent on to the page where its band continues, and the band-relative top it
// prints at there: its designed distance below the break's top.
struct SentOnComponent
{
    TppComponent *component = nullptr;
    int topMMThou = 0;
};

// Where the run stands at the start of a page.
struct RunState
{
    Phase phase = Phase::NotStarted;
    QList<Step> steps;
    int recordIndex = -1;
    int recordCount = 0;
    bool bandContinuing = false; // the band of the first step overflowed onto this page
    QList<SentOnComponent> sentOn; // what a page break in that band sent to this page
    int continuationMinHeightMMThou = 0; // the band's designed height below that page break
    bool newPageBeforeNextPrint = false; // a page break ended its band: what prints next starts a page
    QList<Variant> groupValues;
    QList<bool> groupOpen;
    QList<int> groupFirstPageIndex;
    QList<int> bandPrintCounts;
    int completedBandPrints = 0; // in the whole run, every band
    int pageNo = 0;
    int sectionIndex = 0;
    // The burst document the page belongs to (from 1; the one document of a run without bursting)
    // and the index of its first page.
    int documentNo = 1;
    int documentFirstPageIndex = 0;
};

enum class BandResult {
    Fit,
    NoRoom,
    Overflow,
    FitThenNewPage, // the band ended with a page break: what prints next goes on the next page
};

// The rows (across) or columns (down) a multi-column detail band has filled so far on the page. It
// closes when any other band prints, and every page starts without one, so that it never needs to
// be part of a page's saved state.
struct ColumnBlock
{
    bool open = false;
    int column = 0; // where the next print goes, from 0
    int topMMThou = 0; // the page y the block (across: the current row) starts at
    int columnCursorMMThou = 0; // down: where the next print in the current column goes
    int bottomMMThou = 0; // the lowest point anything of the block reached
};

// The left edge and width of what a band prints in: the page body, or one column of a detail band.
struct Strip
{
    int leftMMThou = 0;
    int widthMMThou = 0;
};

// A band's part on the page, or a region's inside it: where it starts on the page, how wide it is
// and how high it was designed. Its components' places are measured from it.
struct ParentArea
{
    int leftMMThou = 0;
    int topMMThou = 0;
    int widthMMThou = 0;
    int designedHeightMMThou = 0;

    // The component's print rectangle for a print topMMThou into the parent (ParentWidth: the
    // parent's whole width from its left edge).
    QRect place(const TppComponent *component, int componentTopMMThou, int heightMMThou) const
    {
        if (component->ParentWidth())
            return {leftMMThou, topMMThou + componentTopMMThou, widthMMThou, heightMMThou};
        return {leftMMThou + component->Left(), topMMThou + componentTopMMThou, component->Width(),
                heightMMThou};
    }
    // ParentHeight: the component takes the parent's designed height below its top.
    int parentHeightBelow(int componentTopMMThou) const
    {
        return std::max(0, designedHeightMMThou - componentTopMMThou);
    }
};

} // namespace ppEngineDetail

using namespace ppEngineDetail;

struct TppEngine::Private
{
    TppEngine *engine;
    TppReport *report;

    QList<TppBand *> bands;
    QList<TppGroup *> groups;
    QList<TppComponent *> components;
    TppDataPipeline *pipeline = nullptr;
    // Printing as a subreport's child: inside an area of the parent's page, without page bands.
    bool nested = false;

    RunState state;
    // Per page, or only the page under way (at 0) when the run does not keep them.
    QList<RunState> pageStates;
    bool pageStatesKept = false;
    int pagesGenerated = 0;

    // Which pass runs: whether it prints, and which copy.
    bool secondPass = false;
    int copyNo = 0;

    // How the report splits the run: the group whose values begin documents, and the group whose
    // values not printed are passed over; -1 for none.
    int burstGroupIndex = -1;
    int filterGroupIndex = -1;

    // Totals learnt by the first pass of a two-pass run.
    bool totalsKnown = false;
    QList<int> documentPageCounts;
    QList<int> sectionPageCounts;
    QHash<QPair<int, int>, int> groupLastPageIndex; // (group, first page) -> last page

    // Commands of pages already sent, to be used again, and which class each component's commands
    // are, learnt when it first made one. Both start anew with each run. A child of a subreport takes
    // from its parent's commands while it prints on the parent's pages.
    std::shared_ptr<TppDrawCommandPool> spareCommands = std::make_shared<TppDrawCommandPool>();
    QHash<const TppComponent *, const QMetaObject *> commandClasses;

    // The error texts of the run's printed pages; a subreport's child notes its commands in the log of
    // the report whose pages they go on.
    TppPrintErrorLog printErrors;
    TppPrintErrorLog &pageErrorLog();

    // The page being laid out.
    TppPage *page = nullptr;
    int pageIndex = 0;
    int cursor = 0;
    int bodyBottom = 0;
    int bodyLeft = 0;
    int bodyWidth = 0;
    bool bodyHasContent = false;
    bool bandAtPageTop = false;
    ColumnBlock columns;

    void prepareRun();
    QList<TppDataPipeline *> openPipelines();
    void startRunState();
    // Lays out every page once, sending them to device when given; pageBudget is how many pages the
    // job may still print.
    void runPass(TppDevice *device, int pageBudget);
    bool generatePage(TppPage &target, int index);
    void saveState(int index);
    void restoreState(int index);
    void printContinuedGroupHeaders();
    bool takeTitleStep();
    void takeSteps();
    bool takeBandStep(TppBand *band);
    void bookmarkGroupHeader(TppBand *band, int topMMThou);
    void bookmarkGroup(int groupIndex, int topMMThou);
    bool complete() const { return state.steps.isEmpty() && state.phase == Phase::Finished; }
    void startPageNumbers(int index);
    bool pageStartsWith(bool Step::*groupStartFlag) const;
    void updateGroupPages();
    void finishPage();

    void refill();
    void enqueueRecordStart();
    void lookahead();
    int passOverFilteredValues();
    void nameDocument();

    bool groupStartFits(int groupIndex) const;
    BandResult printBandStep(TppBand *band, bool continuing);
    BandResult printAcross(TppDetailBand *detail, bool continuing);
    BandResult printDown(TppDetailBand *detail, bool continuing);
    Strip bodyStrip() const { return {bodyLeft, bodyWidth}; }
    Strip columnStrip(const TppDetailBand *detail, int column) const;
    BandResult printBand(TppBand *band, bool continuing, Strip strip);
    bool onlyPageBreaksContinue(const QList<TppComponent *> &order,
                                const QList<TppStretchable *> &shifters) const;
    void endPageBreaksHere(TppBand *band, const QList<TppComponent *> &order, const ParentArea &parent,
                           int bandHeightMMThou);
    void printStaticBand(TppBand *band, Strip strip);
    TppDrawCommand *placeOnPage(TppComponent *component);
    void printRegionContents(TppRegion *region, bool staticBand, bool continuing,
                             QList<TppComponent *> &printed);
    int printShiftersAtBottom(const QList<TppStretchable *> &shifters, const ParentArea &parent,
                              int heightMMThou, int roomMMThou, QList<TppComponent *> &printed);
    QList<TppComponent *> printOrder(const TppBand *band) const;

    // The record cursor: the report's pipeline, or a single record when it has none.
    void firstRecord();
    void nextRecord();
    void priorRecord();
    bool atEnd() const;
    void restoreRecord(int recordIndex);
    int currentRecordIndex() const;

    int pageWidth() const { return report->PrinterSetup()->PageWidth(); }
    int pageHeight() const { return report->PrinterSetup()->PageHeight(); }
};
