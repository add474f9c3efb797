// Host/output/Page.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/output/DrawCommand.h"

#include <QList>
#include <QObject>
#include <QPageLayout>

#include <memory>
#include <vector>

// The paper orientation enumeration, registered with Qt's meta-object system so that templates and designers
// read and show it by name.
namespace ppPageEnums {
Q_NAMESPACE_EXPORT(VANDREL_HOST_EXPORT)
// Portrait prints on the paper as held upright; landscape turns it.
enum TppPrinterOrientation { poPortrait, poLandscape };
Q_ENUM_NS(TppPrinterOrientation)
} // namespace ppPageEnums
using ppPageEnums::TppPrinterOrientation;

// A bookmark a page carries: where on the page something the reader may want to jump to begins (a
// group's header), its title, and how deep it lies among the bookmarks before it (0 outermost).
struct TppOutlineEntry
{
    // The text the reader sees in the outline.
    QString Title;
    // How deep the bookmark lies: 0 outermost, one more for each group inside another.
    int Level = 0;
    // Where on the page it begins, from the paper's top-left corner.
    int LeftMMThou = 0;
    // How far down the page it begins, from the paper's top edge.
    int TopMMThou = 0;

    friend bool operator==(const TppOutlineEntry &, const TppOutlineEntry &) = default;
};

// One printed page: its paper, its numbers and the draw commands on it, which it owns. Devices receive
// pages one at a time; whoever keeps a page (a preview, the page cache) keeps a copy made by Assign.
class VANDREL_HOST_EXPORT TppPage
{
public:
    TppPage();
    ~TppPage();
    TppPage(const TppPage &) = delete;
    TppPage &operator=(const TppPage &) = delete;

    // The page's number within its report section (reset by groups) and within the whole job.
    int PageNo() const { return FPageNo; }
    void SetPageNo(int pageNo) { FPageNo = pageNo; }
    // The page's number within the whole job, from 1.
    int AbsolutePageNo() const { return FAbsolutePageNo; }
    void SetAbsolutePageNo(int pageNo) { FAbsolutePageNo = pageNo; }

    // Which document of a burst run the page belongs to, from 1 (TppReport::BurstGroup); 0 in a run of
    // one document. AbsolutePageNo then counts within the document.
    int DocumentNo() const { return FDocumentNo; }
    void SetDocumentNo(int documentNo) { FDocumentNo = documentNo; }
    // On the page where a burst document's first record begins to print: the name the report gave the
    // document (TppReport::OnGetDocumentName). Empty on every other page.
    const QString &DocumentName() const { return FDocumentName; }
    void SetDocumentName(const QString &name) { FDocumentName = name; }

    // The paper as it is sized when held upright; Orientation turns it.
    int PaperWidth() const { return FPaperWidth; }
    // The paper's height as held upright.
    int PaperHeight() const { return FPaperHeight; }
    // Sets the paper's width and height as held upright.
    void SetPaperSize(int widthMMThou, int heightMMThou);
    // Portrait keeps the paper upright; landscape turns it.
    TppPrinterOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TppPrinterOrientation orientation) { FOrientation = orientation; }
    // The page as drawn: the paper's size with the orientation applied.
    int PageWidth() const { return FOrientation == ppPageEnums::poLandscape ? FPaperHeight : FPaperWidth; }
    // The page's height as drawn, orientation applied.
    int PageHeight() const { return FOrientation == ppPageEnums::poLandscape ? FPaperWidth : FPaperHeight; }
    // The paper as Qt's paged devices take it, without margins: draw commands are placed from the
    // paper's edge. Raises Exception for a paper size no device could use.
    QPageLayout PageLayout() const;

    // Margins of the printable area as the report laid it out; draw commands are placed from the
    // paper's corner regardless, so devices use these only to describe the page.
    int MarginLeft() const { return FMarginLeft; }
    // The top margin of the printable area.
    int MarginTop() const { return FMarginTop; }
    // The right margin of the printable area.
    int MarginRight() const { return FMarginRight; }
    // The bottom margin of the printable area.
    int MarginBottom() const { return FMarginBottom; }
    // Sets the four margins of the printable area.
    void SetMargins(int leftMMThou, int topMMThou, int rightMMThou, int bottomMMThou);

    // A page laid out only to count the pages (the first pass of a two-pass report) is never drawn, so
    // whoever lays it out may leave out the draw commands that nothing but drawing needs.
    bool CountingOnly() const { return FCountingOnly; }
    void SetCountingOnly(bool countingOnly) { FCountingOnly = countingOnly; }

    // Takes ownership of command (taking it from any QObject parent it had). Commands draw in order.
    TppDrawCommand *AddDrawCommand(TppDrawCommand *command);
    template<typename T> T *AddDrawCommand() { return static_cast<T *>(AddDrawCommand(new T)); }
    // How many draw commands the page holds.
    int DrawCommandCount() const { return static_cast<int>(FDrawCommands.size()); }
    // The draw command at index, from 0; the page keeps it.
    TppDrawCommand *DrawCommands(int index) const { return FDrawCommands.at(index).get(); }
    // Frees every draw command of the page.
    void ClearDrawCommands();
    // Hands over every command, leaving the page without any.
    std::vector<std::unique_ptr<TppDrawCommand>> TakeDrawCommands();

    // Bookmarks in the order they begin on the page; a document's outline is every page's in turn.
    const QList<TppOutlineEntry> &OutlineEntries() const { return FOutlineEntries; }
    // Adds a bookmark where it begins on the page, after those added before.
    void AddOutlineEntry(const TppOutlineEntry &entry) { FOutlineEntries.append(entry); }
    // Removes the page's bookmarks.
    void ClearOutlineEntries() { FOutlineEntries.clear(); }

    // Makes this page a copy of source, with copies of its draw commands.
    void Assign(const TppPage &source);

private:
    int FPageNo = 1;
    int FAbsolutePageNo = 1;
    int FDocumentNo = 0;
    QString FDocumentName;
    int FPaperWidth = 210000; // A4
    int FPaperHeight = 297000;
    TppPrinterOrientation FOrientation = ppPageEnums::poPortrait;
    int FMarginLeft = 6350;
    int FMarginTop = 6350;
    int FMarginRight = 6350;
    int FMarginBottom = 6350;
    bool FCountingOnly = false;
    std::vector<std::unique_ptr<TppDrawCommand>> FDrawCommands;
    QList<TppOutlineEntry> FOutlineEntries;
};
