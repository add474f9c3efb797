// Host/text/RtfTableReader.cpp
#include "Host/text/RtfTableReader_p.h"

#include <QHash>

#include <algorithm>

namespace {

// The kinds of row definition word the reader knows; controlWord switches on the kind and takes
// the side or style from the word's DefInfo.
enum class DefWord {
    RowDefault,
    RowLeft,
    RowGap,
    RowPadding, // parameter index in Info::side
    CellPadding,
    CellRight,
    CellBorder,
    RowBorder,
    ParagraphBorder,
    BorderStyle,
    BorderWidth,
    BorderColor,
    CellBackground,
    CellPatternColor,
    CellShading,
    MergeFirst,
    MergeContinued,
    VerticalMergeFirst,
    VerticalMergeContinued,
};

// One entry of the word table: the word's kind and, for side and style words, the number that
// picks the side or the style.
struct DefInfo
{
    DefWord word;
    int side = 0; // padding and borders: which side; border styles: the style
};

// Looked up by the word's letters without its parameter; a word missing here makes controlWord
// return false. Border sides are numbered 0 top, 1 left, 2 bottom, 3 right; row borders 4 and 5
// are the inner horizontal and vertical ones.
const QHash<QByteArray, DefInfo> &definitionWords()
{
    // A function-local static, built once on first use and shared by every reader.
    static const QHash<QByteArray, DefInfo> table {
        {"trowd", {DefWord::RowDefault}},
        {"trleft", {DefWord::RowLeft}},
        {"trgaph", {DefWord::RowGap}},
        {"trpaddl", {DefWord::RowPadding, 0}},
        {"trpaddt", {DefWord::RowPadding, 1}},
        {"trpaddr", {DefWord::RowPadding, 2}},
        {"trpaddb", {DefWord::RowPadding, 3}},
        {"clpadl", {DefWord::CellPadding, 0}},
        {"clpadt", {DefWord::CellPadding, 1}},
        {"clpadr", {DefWord::CellPadding, 2}},
        {"clpadb", {DefWord::CellPadding, 3}},
        {"cellx", {DefWord::CellRight}},
        {"clbrdrt", {DefWord::CellBorder, 0}},
        {"clbrdrl", {DefWord::CellBorder, 1}},
        {"clbrdrb", {DefWord::CellBorder, 2}},
        {"clbrdrr", {DefWord::CellBorder, 3}},
        {"trbrdrt", {DefWord::RowBorder, 0}},
        {"trbrdrl", {DefWord::RowBorder, 1}},
        {"trbrdrb", {DefWord::RowBorder, 2}},
        {"trbrdrr", {DefWord::RowBorder, 3}},
        {"trbrdrh", {DefWord::RowBorder, 4}},
        {"trbrdrv", {DefWord::RowBorder, 5}},
        // A paragraph's own borders are not drawn; their \brdr words must not change a cell's.
        {"brdrt", {DefWord::ParagraphBorder}},
        {"brdrl", {DefWord::ParagraphBorder}},
        {"brdrb", {DefWord::ParagraphBorder}},
        {"brdrr", {DefWord::ParagraphBorder}},
        {"brdrbtw", {DefWord::ParagraphBorder}},
        {"brdrbar", {DefWord::ParagraphBorder}},
        {"box", {DefWord::ParagraphBorder}},
        {"chbrdr", {DefWord::ParagraphBorder}},
        {"brdrs", {DefWord::BorderStyle, RtfBorder::Single}},
        {"brdrth", {DefWord::BorderStyle, RtfBorder::Single}},
        {"brdrsh", {DefWord::BorderStyle, RtfBorder::Single}},
        {"brdrhair", {DefWord::BorderStyle, RtfBorder::Single}},
        {"brdrinset", {DefWord::BorderStyle, RtfBorder::Single}},
        {"brdroutset", {DefWord::BorderStyle, RtfBorder::Single}},
        {"brdremboss", {DefWord::BorderStyle, RtfBorder::Single}},
        {"brdrengrave", {DefWord::BorderStyle, RtfBorder::Single}},
        {"brdrframe", {DefWord::BorderStyle, RtfBorder::Single}},
        {"brdrdb", {DefWord::BorderStyle, RtfBorder::Double}},
        {"brdrtriple", {DefWord::BorderStyle, RtfBorder::Double}},
        {"brdrdot", {DefWord::BorderStyle, RtfBorder::Dotted}},
        {"brdrdash", {DefWord::BorderStyle, RtfBorder::Dashed}},
        {"brdrdashsm", {DefWord::BorderStyle, RtfBorder::Dashed}},
        {"brdrdashd", {DefWord::BorderStyle, RtfBorder::Dashed}},
        {"brdrdashdd", {DefWord::BorderStyle, RtfBorder::Dashed}},
        {"brdrnone", {DefWord::BorderStyle, RtfBorder::None}},
        {"brdrnil", {DefWord::BorderStyle, RtfBorder::None}},
        {"brdrtbl", {DefWord::BorderStyle, RtfBorder::None}},
        {"brdrw", {DefWord::BorderWidth}},
        {"brdrcf", {DefWord::BorderColor}},
        {"clcbpat", {DefWord::CellBackground}},
        {"clcfpat", {DefWord::CellPatternColor}},
        {"clshdng", {DefWord::CellShading}},
        {"clmgf", {DefWord::MergeFirst}},
        {"clmrg", {DefWord::MergeContinued}},
        {"clvmgf", {DefWord::VerticalMergeFirst}},
        {"clvmrg", {DefWord::VerticalMergeContinued}},
    };
    return table;
}

// Word processors offer borders up to 6 points wide (120 twips); a larger width is a damaged file's.
constexpr int maxBorderTwips = 120;
// Edges are clamped to plus or minus this bound; gaps and paddings to a quarter of it.
constexpr int maxEdgeTwips = ppMaxRtfEdgeTwips;

// Blends each channel linearly from background toward foreground by share, rounding half up: white
// toward black at share 0.25 gives int(255 - 63.75 + 0.5) = 191.
QColor mixed(const QColor &background, const QColor &foreground, double share)
{
    const auto channel = [share](int from, int to) { return int(from + (to - from) * share + 0.5); };
    return QColor(channel(background.red(), foreground.red()),
                  channel(background.green(), foreground.green()),
                  channel(background.blue(), foreground.blue()));
}

} // namespace

// Index 0 and any index past the colour table give an invalid QColor, which finishCell reads as
// "not named".
QColor RtfRowDefinitionReader::color(int index) const
{
    return index > 0 && index < FColors.size() ? FColors.at(index) : QColor();
}

// Called when a cell's \cellx arrives: turns the pending shading into the cell's background,
// appends the cell to the definition and resets all per-cell state, so the next cell starts
// without the last one's borders, shading or merge.
void RtfRowDefinitionReader::finishCell(Building &building)
{
    RtfCellDef &cell = building.cell;
    // Shading lays the pattern colour (black unless named) over the background (white unless named) in
    // the given share.
    if (building.shading > 0) {
        const QColor background
            = building.patternBackground.isValid() ? building.patternBackground : QColor(Qt::white);
        const QColor foreground = building.patternColor.isValid() ? building.patternColor : QColor(Qt::black);
        // Example: \clshdng2500 with no colours named blends white toward black at 0.25, a grey of
        // 191 in each channel.
        cell.background = mixed(background, foreground, std::min(building.shading, 10000) / 10000.0);
    } else {
        // Without shading the background is just \clcbpat, invalid when none was named.
        cell.background = building.patternBackground;
    }
    if (building.def.cells.size() < 64) // as many cells as word processors allow in a row
        building.def.cells.append(cell);
    cell = RtfCellDef();
    // The border pointer would now address the fresh cell's side; clearing it keeps stray \brdr
    // words from describing a side no \clbrdr word named.
    building.border = nullptr;
    building.shading = 0;
    building.patternColor = QColor();
    building.patternBackground = QColor();
}

// The row being built and the published definition are kept apart for the table's own rows and for
// nested ones. After every recognised word the published definition is recomputed with the row
// borders merged in, so definition() reflects all the words read so far.
bool RtfRowDefinitionReader::controlWord(const QByteArray &word, bool hasParameter, int parameter,
                                         bool nested)
{
    const auto found = definitionWords().constFind(word);
    if (found == definitionWords().constEnd())
        return false;
    Building &b = nested ? FBuildingNested : FBuildingRow;
    const int n = parameter;
    const int side = found->side;
    // Indexed by the side numbers of the \clbrdr entries: 0 top, 1 left, 2 bottom, 3 right.
    RtfBorder *const cellSides[4] = {&b.cell.top, &b.cell.left, &b.cell.bottom, &b.cell.right};
    switch (found->word) {
    case DefWord::RowDefault:
        // \trowd starts over: the previous row's cells, row borders, pending shading and border
        // target are all dropped.
        b = Building();
        break;
    case DefWord::RowLeft:
        b.def.leftTwips = std::clamp(n, -maxEdgeTwips, maxEdgeTwips);
        break;
    case DefWord::RowGap:
        b.def.gapTwips = std::clamp(n, 0, maxEdgeTwips / 4);
        break;
    case DefWord::RowPadding:
        b.def.paddingTwips[side] = std::clamp(n, 0, maxEdgeTwips / 4);
        break;
    case DefWord::CellPadding:
        b.cell.paddingTwips[side] = std::clamp(n, 0, maxEdgeTwips / 4);
        break;
    case DefWord::CellRight:
        // \cellx both sets the cell's right edge and closes the cell, so all of a cell's words
        // must come before its \cellx.
        b.cell.rightTwips = std::clamp(n, -maxEdgeTwips, maxEdgeTwips);
        finishCell(b);
        break;
    case DefWord::CellBorder:
        // A side word resets that border, so the style, width and colour words after it describe
        // it from scratch.
        b.border = cellSides[side];
        *b.border = RtfBorder();
        break;
    case DefWord::RowBorder:
        b.border = &b.rowBorders[side];
        *b.border = RtfBorder();
        break;
    case DefWord::ParagraphBorder:
        // With no target, the style, width and colour words of a paragraph border fall through the
        // border cases below without touching any cell or row.
        b.border = nullptr;
        break;
    case DefWord::BorderStyle:
        if (b.border) {
            // For style words the table's side field holds the RtfBorder style value.
            b.border->style = RtfBorder::Style(side);
            // A later \brdrw replaces this width, since the width case sets it whatever it was.
            if (b.border->widthTwips == 0)
                b.border->widthTwips = 10; // a border without \brdrw is a hairline
        }
        break;
    case DefWord::BorderWidth:
        // Widths are clamped to 0 through 120 twips.
        if (b.border)
            b.border->widthTwips = std::clamp(n, 0, maxBorderTwips);
        break;
    case DefWord::BorderColor:
        if (b.border)
            b.border->color = color(n);
        break;
    case DefWord::CellBackground:
        b.patternBackground = color(n);
        break;
    case DefWord::CellPatternColor:
        b.patternColor = color(n);
        break;
    case DefWord::CellShading:
        // Shading is kept in hundredths of a percent, 0 to 10000.
        b.shading = std::clamp(n, 0, 10000);
        break;
    case DefWord::MergeFirst:
        b.cell.horizontal = RtfMerge::First;
        break;
    case DefWord::MergeContinued:
        b.cell.horizontal = RtfMerge::Continued;
        break;
    case DefWord::VerticalMergeFirst:
        b.cell.vertical = RtfMerge::First;
        break;
    case DefWord::VerticalMergeContinued:
        b.cell.vertical = RtfMerge::Continued;
        break;
    }
    Q_UNUSED(hasParameter);
    (nested ? FNested : FRow) = withRowBorders(b);
    return true;
}

// Copies the building states and published definitions, so a text box can read its own tables and
// the surrounding rows resume afterwards.
RtfRowDefinitionReader::Saved RtfRowDefinitionReader::saved() const
{
    Saved out {FBuildingRow, FBuildingNested, FRow, FNested};
    // The border being described points into the definition it belongs to, not into the copy.
    out.row.border = nullptr;
    out.nested.border = nullptr;
    return out;
}

// The restored building states carry no border target, so \brdr words after the restore describe
// nothing until the next side word.
void RtfRowDefinitionReader::restore(const Saved &saved)
{
    FBuildingRow = saved.row;
    FBuildingNested = saved.nested;
    FRow = saved.rowDefinition;
    FNested = saved.nestedDefinition;
}

// The row's own borders stand for the cells that name none on that side: its top and bottom for every
// cell (between rows as \trbrdrh says), its left and right for the outer cells, \trbrdrv between them.
RtfRowDef RtfRowDefinitionReader::withRowBorders(const Building &building)
{
    RtfRowDef def = building.def;
    const RtfBorder *row = building.rowBorders;
    // fill changes only a side the cell left unshown, taking first if it is shown, otherwise
    // second. A middle cell of three without a left border takes \trbrdrv; the first cell takes
    // \trbrdrl, or nothing if that is unshown.
    const auto fill = [](RtfBorder &side, const RtfBorder &first, const RtfBorder &second) {
        if (!side.shown())
            side = first.shown() ? first : second;
    };
    for (qsizetype i = 0; i < def.cells.size(); ++i) {
        RtfCellDef &cell = def.cells[i];
        // Every cell's top falls back to \trbrdrt, then to \trbrdrh, and its bottom to \trbrdrb,
        // then to \trbrdrh.
        fill(cell.top, row[0], row[4]);
        fill(cell.bottom, row[2], row[4]);
        fill(cell.left, i == 0 ? row[1] : row[5], RtfBorder());
        // A row of one cell is both first and last, so that cell takes the row's left and right
        // borders.
        fill(cell.right, i + 1 == def.cells.size() ? row[3] : row[5], RtfBorder());
    }
    return def;
}

// ---- RtfTableStack --------------------------------------------------------------------------------

RtfFlow &RtfTableStack::flowAt(RtfFlow &flow, int level)
{
    // The returned reference points into FOpen, so it stays valid only until FOpen grows or
    // shrinks.
    return level == 0 ? flow : FOpen[size_t(level - 1)].cell.content;
}

// Pushes empty tables until one is open at level; it never closes any.
void RtfTableStack::openTo(int level)
{
    while (int(FOpen.size()) < level)
        FOpen.emplace_back();
}

// Pops the innermost table first, so each closed table is appended into the current cell of the
// table just outside it. With levels 1 to 3 open, closing deeper than 1 puts table 3 into table
// 2's cell, then table 2 into table 1's cell.
void RtfTableStack::closeDeeperThan(RtfFlow &flow, int level)
{
    while (int(FOpen.size()) > level) {
        OpenTable open = std::move(FOpen.back());
        FOpen.pop_back();
        // A cell or row the file left unfinished keeps its text: it ends with the table, laid out as
        // the table's rows before it (not as another table's, whose cells it does not share).
        if (open.cellStarted)
            open.row.cells.append(std::move(open.cell));
        if (!open.row.cells.isEmpty()) {
            // A table whose rows were all left unfinished has a default-constructed
            // lastDefinition.
            open.row.def = open.lastDefinition;
            open.table.rows.append(std::move(open.row));
        }
        // A table opened but never given a cell leaves nothing in the flow.
        if (open.table.rows.isEmpty())
            continue;
        RtfItem item;
        item.table = std::make_shared<RtfTable>(std::move(open.table));
        // After pop_back, FOpen.size() is the level just outside the closed table.
        flowAt(flow, int(FOpen.size())).append(std::move(item));
    }
}

void RtfTableStack::place(RtfFlow &flow, RtfItem item, int level)
{
    // Closing deeper tables first puts the item after the nested tables it follows, not inside
    // them.
    closeDeeperThan(flow, level);
    openTo(level);
    // Marks the cell as holding content, so a missing \cell still leaves it in the row when the
    // row or table ends.
    if (level > 0)
        FOpen[size_t(level - 1)].cellStarted = true;
    flowAt(flow, level).append(std::move(item));
}

void RtfTableStack::endCell(RtfFlow &flow, int level)
{
    // A \cell or \row read outside any nesting level counts as level 1.
    level = std::max(1, level);
    closeDeeperThan(flow, level);
    openTo(level);
    OpenTable &open = FOpen[size_t(level - 1)];
    // The cell is appended even if nothing was placed in it, so an empty cell keeps its place in
    // the row.
    open.row.cells.append(std::move(open.cell));
    open.cell = RtfCell();
    open.cellStarted = false;
}

void RtfTableStack::endRow(RtfFlow &flow, int level, const RtfRowDef &definition)
{
    level = std::max(1, level);
    closeDeeperThan(flow, level);
    openTo(level);
    OpenTable &open = FOpen[size_t(level - 1)];
    // A cell that got text but no \cell is added before the row closes; if the last \cell already
    // came, nothing more is added.
    if (open.cellStarted) {
        open.row.cells.append(std::move(open.cell));
        open.cell = RtfCell();
        open.cellStarted = false;
    }
    open.row.def = definition;
    // Kept so a later row the file leaves unfinished can take this definition.
    open.lastDefinition = definition;
    open.table.rows.append(std::move(open.row));
    open.row = RtfRow();
}
