// Host/text/RtfContent_p.h
//
// What the RTF reader collects before it builds the document: a flow of paragraphs and tables, tables
// of rows of cells, each cell a flow of its own. Lengths are twips, as RTF states them; colours are
// resolved already. Nothing here knows RTF syntax or Qt's document structure.
#pragma once
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QTextFormat>

#include <memory>
#include <optional>
#include <vector>

// Cell edges beyond 22 inches lie past any page: the reader takes none further out, and a table's grid
// stays within them, so that what is written reads back the same.
inline constexpr int ppMaxRtfEdgeTwips = 31680;

// One side of a cell's border.
struct RtfBorder
{
    enum Style { None, Single, Double, Dotted, Dashed };
    Style style = None;
    int widthTwips = 0;
    QColor color; // invalid: the automatic colour, black
    bool shown() const { return style != None; }
};

// How a cell takes part in merging with its neighbours.
enum class RtfMerge { None, First, Continued };

// A cell as the row definition describes it (\clbrdrt ... \cellx).
struct RtfCellDef
{
    int rightTwips = 0; // \cellx: the cell's right edge, from the row's origin
    RtfBorder top, left, bottom, right;
    QColor background; // invalid: none
    RtfMerge horizontal = RtfMerge::None;
    RtfMerge vertical = RtfMerge::None;
    int paddingTwips[4] = {-1, -1, -1, -1}; // left, top, right, bottom; -1: the row's
};

// A row definition (\trowd ... \cellx ...).
struct RtfRowDef
{
    int leftTwips = 0; // \trleft: where the first cell's left edge lies
    int gapTwips = 0; // \trgaph: half the space between cells, kept inside each cell
    int paddingTwips[4] = {-1, -1, -1, -1}; // \trpaddl, t, r, b; -1: from \trgaph
    QList<RtfCellDef> cells;
};

struct RtfRun
{
    QString text;
    QTextCharFormat format;
    QImage image; // a picture run: text is one object character, format an image format
    bool isPicture() const { return format.isImageFormat(); }
};

struct RtfParagraph
{
    QTextBlockFormat format;
    bool bullet = false;
    QList<RtfRun> runs;
};

struct RtfTable;

// A paragraph, or a table (then the paragraph is unused).
struct RtfItem
{
    RtfParagraph paragraph;
    std::shared_ptr<RtfTable> table;
};

using RtfFlow = QList<RtfItem>;

struct RtfCell
{
    RtfFlow content;
};

struct RtfRow
{
    RtfRowDef def;
    QList<RtfCell> cells;
};

// Where a text box prints. A box in the flow takes room there like a table; a floating one takes none
// and lies over the text, its top measured from the top margin of the page its anchor prints on, or from
// its anchor paragraph's top.
struct RtfBoxPlacement
{
    bool floating = false;
    bool fromParagraph = true;
    int topTwips = 0;
    int heightTwips = 0; // the box's own height; text that needs more makes it taller
};

struct RtfTable
{
    QList<RtfRow> rows;
    std::optional<RtfBoxPlacement> box; // a text box, one cell holding its text
};
