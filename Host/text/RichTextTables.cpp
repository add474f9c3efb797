// Host/text/RichTextTables.cpp
#include "Host/text/RichTextTables_p.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <limits>

namespace RichTextTables {

namespace {

// Tolerance for comparing heights: two line bottoms closer than this count as one break, and a
// line must reach past a height by more than this on both sides to cross it.
constexpr double epsilon = 0.01;

// The vertical extent of one laid-out line in document coordinates.
struct Interval
{
    double top;
    double bottom;
};

QTextTableCellFormat cellFormatOf(const QTextTableCell &cell)
{
    return cell.format().toTableCellFormat();
}

// Where a cell's box begins: its first paragraph's top less the paragraph's space, the cell's padding
// and its top border.
double cellTop(const QTextDocument &document, const QTextTableCell &cell)
{
    const QTextBlock block = document.findBlock(cell.firstPosition());
    const QTextTableCellFormat format = cellFormatOf(cell);
    const double top = document.documentLayout()->blockBoundingRect(block).top();
    return top - block.blockFormat().topMargin() - format.topPadding() - format.topBorder();
}

// Where a cell's content ends, with its padding and bottom border: the least its row's bottom can be.
double cellBottom(const QTextDocument &document, const QTextTableCell &cell)
{
    const QTextBlock block = document.findBlock(cell.lastPosition());
    const QTextTableCellFormat format = cellFormatOf(cell);
    const double bottom = document.documentLayout()->blockBoundingRect(block).bottom();
    return bottom + block.blockFormat().bottomMargin() + format.bottomPadding() + format.bottomBorder();
}

// The lines of every paragraph in [start, end), nested tables' included, in document coordinates.
std::vector<Interval> linesIn(const QTextDocument &document, int start, int end)
{
    std::vector<Interval> lines;
    // findBlock(start) gives the block holding start, and the loop stops at the first block at or
    // past end, so blocks of nested tables inside the range are walked too.
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        const QTextLayout *layout = block.layout();
        const double top = document.documentLayout()->blockBoundingRect(block).top();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // QTextLine::y() is relative to its block's layout, so the block's top from the
            // document layout is added to reach document coordinates.
            lines.push_back({top + line.y(), top + line.y() + line.height()});
        }
    }
    return lines;
}

// The heights inside (top, bottom) where the bands may break: a line's bottom that no other line
// crosses.
std::vector<double> breaksIn(const std::vector<Interval> &lines, double top, double bottom)
{
    std::vector<double> breaks;
    for (const Interval &line : lines) {
        const double y = line.bottom;
        // Heights on or within epsilon of the row's own top or bottom are skipped, since those are
        // already band edges.
        if (y <= top + epsilon || y >= bottom - epsilon)
            continue;
        // A line in one cell can straddle a bottom in another. For example, lines [10, 22] and
        // [12, 26]: 22 is crossed by the second line (12 < 21.99 and 26 > 22.01), so it is no
        // break. 26 is crossed by neither, so it is a break.
        const bool crossed = std::any_of(lines.begin(), lines.end(), [y](const Interval &other) {
            return other.top < y - epsilon && other.bottom > y + epsilon;
        });
        if (!crossed)
            breaks.push_back(y);
    }
    std::sort(breaks.begin(), breaks.end());
    // Neighbouring cells whose lines end at the same height give near-equal bottoms; after
    // sorting, those within epsilon of each other collapse into the first.
    breaks.erase(std::unique(breaks.begin(), breaks.end(),
                             [](double a, double b) { return std::abs(a - b) < epsilon; }),
                 breaks.end());
    return breaks;
}

} // namespace

std::vector<Band> bandsOf(const QTextDocument &document, const QTextTable &table)
{
    const int rows = table.rows();
    const int columns = table.columns();
    // The rows that move together: a row and every row its cells reach down into.
    struct Group
    {
        int firstRow;
        int lastRow;
    };
    std::vector<Group> groups;
    for (int row = 0; row < rows;) {
        int last = row;
        // last grows while the loop runs, so the rows a spanning cell pulls in are scanned as
        // well. For example, a cell in row 0 spanning 2 rows makes last 1; a cell in row 1
        // spanning 2 then makes last 2, giving the group {0, 2}.
        for (int r = row; r <= last; ++r)
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table.cellAt(r, c);
                // cellAt on a merged cell returns the cell anchored at its top row, so a span is
                // counted only at that row; rows - 1 caps spans that reach past the table.
                if (cell.row() == r)
                    last = std::max(last, std::min(rows - 1, r + cell.rowSpan() - 1));
            }
        groups.push_back({row, last});
        row = last + 1;
    }

    // Each group's positions and extent.
    std::vector<int> starts;
    std::vector<double> tops;
    for (const Group &group : groups) {
        // A group's first position is that of the cell at its first row and column 0; the
        // positions up to the next group's start belong to it.
        starts.push_back(table.cellAt(group.firstRow, 0).firstPosition());
        double top = std::numeric_limits<double>::max();
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table.cellAt(group.firstRow, c);
            // Only cells whose top-left lies at this row and column set the group's top, so a cell
            // merged in from an earlier group does not pull it upward.
            if (cell.row() == group.firstRow && cell.column() == c)
                top = std::min(top, cellTop(document, cell));
        }
        tops.push_back(top);
    }
    // Expects a table with at least one row: tops.back() and groups.back() need a group. The
    // table's bottom is the lowest cell bottom of the last group's rows.
    double tableBottom = tops.back();
    for (int r = groups.back().firstRow; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            tableBottom = std::max(tableBottom, cellBottom(document, table.cellAt(r, c)));

    std::vector<Band> bands;
    for (size_t g = 0; g < groups.size(); ++g) {
        const int start = starts[g];
        const int end = g + 1 < groups.size() ? starts[g + 1] : table.lastPosition() + 1;
        const double top = tops[g];
        // A row ends where the next group begins; the max keeps a band from having negative
        // height.
        const double bottom = std::max(top, g + 1 < groups.size() ? tops[g + 1] : tableBottom);
        std::vector<double> breaks = breaksIn(linesIn(document, start, end), top, bottom);
        // No more bands than the row has positions to stand for them; the last ones join.
        breaks.resize(std::min(breaks.size(), size_t(std::max(0, end - start - 1))));
        double bandTop = top;
        for (size_t i = 0; i <= breaks.size(); ++i) {
            const double bandBottom = i < breaks.size() ? breaks[i] : bottom;
            // Every band but the last stands for one position, start + i; the last takes the rest
            // up to end. For example, start 100, end 140, breaks at 300 and 520, top 0 and bottom
            // 700 give [100,101) 0–300, [101,102) 300–520 and [102,140) 520–700.
            const int bandStart = start + int(i);
            const int bandEnd = i < breaks.size() ? bandStart + 1 : end;
            bands.push_back({bandStart, bandEnd, bandTop, bandBottom, int(g)});
            bandTop = bandBottom;
        }
    }
    return bands;
}

namespace {

void scaleFrame(QTextFrame *frame, double scale)
{
    // Children are scaled first through recursion, so tables nested in cells are reached; frames
    // that are not tables are only descended into.
    for (QTextFrame *child : frame->childFrames()) {
        scaleFrame(child, scale);
        auto *table = qobject_cast<QTextTable *>(child);
        if (!table)
            continue;
        QTextTableFormat format = table->format();
        format.setLeftMargin(format.leftMargin() * scale);
        format.setRightMargin(format.rightMargin() * scale);
        format.setTopMargin(format.topMargin() * scale);
        format.setBottomMargin(format.bottomMargin() * scale);
        QList<QTextLength> widths = format.columnWidthConstraints();
        for (QTextLength &width : widths)
            if (width.type() == QTextLength::FixedLength)
                width = QTextLength(QTextLength::FixedLength, width.rawValue() * scale);
        format.setColumnWidthConstraints(widths);
        table->setFormat(format);
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                // Positions covered by a merged cell return its anchor cell, and scaling that
                // again would multiply its format twice; this check makes each cell scaled once.
                if (cell.row() != r || cell.column() != c)
                    continue;
                QTextTableCellFormat cellFormat = cellFormatOf(cell);
                cellFormat.setLeftPadding(cellFormat.leftPadding() * scale);
                cellFormat.setRightPadding(cellFormat.rightPadding() * scale);
                cellFormat.setTopPadding(cellFormat.topPadding() * scale);
                cellFormat.setBottomPadding(cellFormat.bottomPadding() * scale);
                cellFormat.setLeftBorder(cellFormat.leftBorder() * scale);
                cellFormat.setRightBorder(cellFormat.rightBorder() * scale);
                cellFormat.setTopBorder(cellFormat.topBorder() * scale);
                cellFormat.setBottomBorder(cellFormat.bottomBorder() * scale);
                cell.setFormat(cellFormat);
            }
    }
}

} // namespace

void scaleTables(QTextDocument &document, double scale)
{
    // Walking from the root frame reaches every table through the frame tree.
    scaleFrame(document.rootFrame(), scale);
}

namespace {

// The left edge of a cell's box: its first paragraph's left less the paragraph's indent, the cell's
// padding and its left border.
double cellLeft(const QTextDocument &document, const QTextTableCell &cell)
{
    const QTextBlock block = document.findBlock(cell.firstPosition());
    const QTextTableCellFormat format = cellFormatOf(cell);
    const double left = document.documentLayout()->blockBoundingRect(block).left();
    return left - block.blockFormat().leftMargin() - format.leftPadding() - format.leftBorder();
}

void drawBorder(QPainter &painter, const QRectF &line, const QBrush &brush,
                QTextFrameFormat::BorderStyle style)
{
    // Zero-sized strips and unstyled sides draw nothing. Every other style is filled solid, in
    // black when the side has no brush.
    if (line.width() <= 0 || line.height() <= 0 || style == QTextFrameFormat::BorderStyle_None)
        return;
    painter.fillRect(line, brush.style() == Qt::NoBrush ? QBrush(Qt::black) : brush);
}

// The cells' backgrounds and borders of table and the tables inside it.
void drawDecorations(QPainter &painter, const QTextDocument &document, const QTextTable &table)
{
    const int rows = table.rows();
    const int columns = table.columns();
    if (rows == 0 || columns == 0)
        return;
    // rowTops has rows + 1 entries; the last holds the table's bottom, so row r runs from
    // rowTops[r] to rowTops[r + 1].
    std::vector<double> rowTops(size_t(rows) + 1, std::numeric_limits<double>::max());
    double bottom = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.row() == r && cell.column() == c)
                rowTops[size_t(r)] = std::min(rowTops[size_t(r)], cellTop(document, cell));
            // Bottom is taken over every grid position, covered ones included, so a tall merged
            // cell can lower the table's bottom.
            bottom = std::max(bottom, cellBottom(document, cell));
        }
    rowTops[size_t(rows)] = bottom;
    // Walking upward, a row with no anchored cell, still at max, takes the next row's top, and no
    // row top ends below the one after it.
    for (int r = rows; r-- > 0;)
        rowTops[size_t(r)] = std::min(rowTops[size_t(r)], rowTops[size_t(r) + 1]);
    // Column edges start at cell (0, 0)'s left and add the raw width constraints; a column beyond
    // the constraint list adds zero width.
    std::vector<double> columnLefts {cellLeft(document, table.cellAt(0, 0))};
    const QList<QTextLength> widths = table.format().columnWidthConstraints();
    for (int c = 0; c < columns; ++c)
        columnLefts.push_back(columnLefts.back() + (c < widths.size() ? widths.at(c).rawValue() : 0));

    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            const QTextTableCellFormat f = cellFormatOf(cell);
            // The box runs from the cell's own row and column to the edges after its spans, capped
            // at the grid's last edge.
            const QRectF box(QPointF(columnLefts[size_t(c)], rowTops[size_t(r)]),
                             QPointF(columnLefts[size_t(std::min(columns, c + cell.columnSpan()))],
                                     rowTops[size_t(std::min(rows, r + cell.rowSpan()))]));
            if (f.background().style() != Qt::NoBrush)
                painter.fillRect(box, f.background());
            // Each border is a strip drawn inside the box along its side, as wide as that side's
            // border width.
            drawBorder(painter, QRectF(box.left(), box.top(), box.width(), f.topBorder()), f.topBorderBrush(),
                       f.topBorderStyle());
            drawBorder(painter,
                       QRectF(box.left(), box.bottom() - f.bottomBorder(), box.width(), f.bottomBorder()),
                       f.bottomBorderBrush(), f.bottomBorderStyle());
            drawBorder(painter, QRectF(box.left(), box.top(), f.leftBorder(), box.height()),
                       f.leftBorderBrush(), f.leftBorderStyle());
            drawBorder(painter,
                       QRectF(box.right() - f.rightBorder(), box.top(), f.rightBorder(), box.height()),
                       f.rightBorderBrush(), f.rightBorderStyle());
        }
    // Nested tables are drawn by the same recursion under the same clip.
    for (QTextFrame *child : table.childFrames())
        if (const auto *inner = qobject_cast<const QTextTable *>(child))
            drawDecorations(painter, document, *inner);
}

} // namespace

// The table is drawn here, not by Qt's layout: that draws a paragraph's lines from the last one above
// the clip on, and hidden lines must not reach a PDF's text layer.
void drawBand(QPainter &painter, const QTextDocument &document, const QTextTable &table, double top,
              double bottom)
{
    constexpr double wide = 1e7; // the caller's clip holds the width
    // Lines that only touch the band's edges belong to the band next to them; the layout places lines
    // to a 64th of a pixel.
    constexpr double touching = 0.5;
    painter.save();
    // Only the vertical extent is clipped, intersected with whatever clip the painter already has.
    painter.setClipRect(QRectF(-wide, top, 2 * wide, bottom - top), Qt::IntersectClip);
    // Backgrounds and borders go first so the text is painted over them.
    drawDecorations(painter, document, table);
    painter.setPen(Qt::black); // text whose format names no colour
    // The block range covers the table's first to last position, so lines in nested tables are
    // drawn here too.
    for (QTextBlock block = document.findBlock(table.firstPosition());
         block.isValid() && block.position() <= table.lastPosition(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const QPointF origin = document.documentLayout()->blockBoundingRect(block).topLeft();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const double lineTop = origin.y() + line.y();
            // Each line loses half a pixel at both ends before the test. With a band from 100 to
            // 200, a line at 186–200 is drawn, but a line at 199.8–213.8 is not, because 213.3
            // exceeds 200.
            if (lineTop + touching >= top && lineTop + line.height() - touching <= bottom)
                line.draw(&painter, origin);
        }
    }
    // Undoes the clip and the pen, so the caller's painter state holds again.
    painter.restore();
}

QTextTable *topLevelTableAt(const QTextDocument &document, int position)
{
    // frameAt gives the innermost frame at the position; climbing stops at the frame whose parent
    // is the root.
    QTextFrame *frame = document.frameAt(position);
    while (frame && frame->parentFrame() && frame->parentFrame() != document.rootFrame())
        frame = frame->parentFrame();
    // A position outside every frame leaves the root, and a top-level frame that is not a table
    // fails the cast; both give null.
    return frame && frame != document.rootFrame() ? qobject_cast<QTextTable *>(frame) : nullptr;
}

} // namespace RichTextTables
