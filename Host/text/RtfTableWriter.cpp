// Host/text/RtfTableWriter.cpp
#include "Host/text/RtfTableWriter_p.h"

#include "Host/text/RtfReader.h"

#include <QTextTable>

#include <cmath>

namespace RtfTableWriter {

namespace {

// Rounds points times 20 to the nearest twip: 0.75 pt gives 15.
int twips(double points)
{
    return int(std::lround(points * 20.0));
}

// word("cellx", 1440) gives \cellx1440.
QByteArray word(const char *name, int parameter)
{
    return QByteArray("\\") + name + QByteArray::number(parameter);
}

// Dot-dash styles are written as dashes; any style not listed, solid included, is written as
// \brdrs.
const char *styleWord(QTextFrameFormat::BorderStyle style)
{
    switch (style) {
    case QTextFrameFormat::BorderStyle_Double:
        return "\\brdrdb";
    case QTextFrameFormat::BorderStyle_Dotted:
        return "\\brdrdot";
    case QTextFrameFormat::BorderStyle_Dashed:
    case QTextFrameFormat::BorderStyle_DotDash:
    case QTextFrameFormat::BorderStyle_DotDotDash:
        return "\\brdrdash";
    default:
        return "\\brdrs";
    }
}

// The right edge of each column, from the table's left edge, in points.
std::vector<double> columnEdges(const QTextTable &table)
{
    const QList<QTextLength> widths = table.format().columnWidthConstraints();
    std::vector<double> edges;
    double edge = 0;
    for (int c = 0; c < table.columns(); ++c) {
        // A column of no fixed width (a table not read from RTF) is written an inch wide.
        const QTextLength width = c < widths.size() ? widths.at(c) : QTextLength();
        // Example: a 100 pt fixed column and a column of no fixed width give edges 100 and 172.
        edge += width.type() == QTextLength::FixedLength ? width.rawValue() : 72.0;
        edges.push_back(edge);
    }
    return edges;
}

} // namespace

// Steps by each cell's span, so a spanning cell appears once: with columns 0 and 1 merged, cellAt
// returns the same cell for both and c jumps from 0 to 2. std::max keeps c moving even if a span
// of 0 is reported.
std::vector<QTextTableCell> cellsOfRow(const QTextTable &table, int row)
{
    std::vector<QTextTableCell> cells;
    for (int c = 0; c < table.columns();) {
        const QTextTableCell cell = table.cellAt(row, c);
        cells.push_back(cell);
        c = cell.column() + std::max(1, cell.columnSpan());
    }
    return cells;
}

// The gap is written as 0 because padding is written per cell. \cellx values are absolute, the
// table's left margin plus the column's right edge.
QByteArray rowDefinition(const QTextTable &table, int row,
                         const std::function<int(const QColor &)> &colorIndex)
{
    const std::vector<double> edges = columnEdges(table);
    const int left = twips(table.format().leftMargin());
    QByteArray out = "\\trowd" + word("trgaph", 0) + word("trleft", left);
    for (const QTextTableCell &cell : cellsOfRow(table, row)) {
        const QTextTableCellFormat format = cell.format().toTableCellFormat();
        // A cell that starts in this row begins the vertical merge; one reaching down from above
        // continues it.
        if (cell.rowSpan() > 1)
            out += cell.row() == row ? "\\clvmgf" : "\\clvmrg";
        const struct
        {
            const char *name;
            double points;
        } paddings[] = {{"clpadl", format.leftPadding()},
                        {"clpadt", format.topPadding()},
                        {"clpadr", format.rightPadding()},
                        {"clpadb", format.bottomPadding()}};
        for (const auto &padding : paddings)
            out += word(padding.name, twips(padding.points));
        const struct
        {
            const char *name;
            double width;
            QTextFrameFormat::BorderStyle style;
            QBrush brush;
        } sides[]
            = {{"\\clbrdrt", format.topBorder(), format.topBorderStyle(), format.topBorderBrush()},
               {"\\clbrdrl", format.leftBorder(), format.leftBorderStyle(), format.leftBorderBrush()},
               {"\\clbrdrb", format.bottomBorder(), format.bottomBorderStyle(), format.bottomBorderBrush()},
               {"\\clbrdrr", format.rightBorder(), format.rightBorderStyle(), format.rightBorderBrush()}};
        for (const auto &side : sides) {
            // A border of no width or no style is left out, so that side is written with no
            // border.
            if (side.width <= 0 || side.style == QTextFrameFormat::BorderStyle_None)
                continue;
            out += side.name;
            out += styleWord(side.style);
            // A nonzero width under 0.025 pt would round to 0 twips; it is written as 1 twip so
            // the border is kept.
            out += word("brdrw", std::max(1, twips(side.width)));
            if (side.brush.style() != Qt::NoBrush)
                out += word("brdrcf", colorIndex(side.brush.color()));
        }
        if (format.background().style() != Qt::NoBrush)
            out += word("clcbpat", colorIndex(format.background().color()));
        // \cellx takes the right edge of the cell's last column, so a cell spanning columns 1 and
        // 2 ends at edges[2].
        const int lastColumn = cell.column() + std::max(1, cell.columnSpan()) - 1;
        out += word("cellx", left + twips(edges[size_t(lastColumn)]));
    }
    return out;
}

// A one-cell table that carries the text-box height property.
bool isTextBox(const QTextTable &table)
{
    return table.rows() == 1 && table.columns() == 1
        && table.format().hasProperty(ppRtfTextBoxHeightProperty);
}

// Shape lengths such as lineWidth and the insets are in English Metric Units, 635 to a twip. The
// box's right edge is its left plus the width of its only column.
QByteArray textBoxInstructions(const QTextTable &table)
{
    constexpr int emuPerTwip = 635;
    const QTextTableFormat format = table.format();
    const QTextTableCellFormat cell = table.cellAt(0, 0).format().toTableCellFormat();
    const int left = twips(format.leftMargin());
    const int top = twips(format.doubleProperty(ppRtfTextBoxTopProperty));
    const bool floating = format.boolProperty(ppRtfTextBoxFloatingProperty);
    // A box in the flow is always placed from the paragraph; a floating one only when marked so,
    // otherwise from the margin. Horizontally it is always placed from the margin.
    const bool fromParagraph = !floating || format.boolProperty(ppRtfTextBoxFromParagraphProperty);
    QByteArray out = "{\\*\\shpinst" + word("shpleft", left) + word("shptop", top)
        + word("shpright", left + twips(columnEdges(table).back()))
        + word("shpbottom", top + twips(format.doubleProperty(ppRtfTextBoxHeightProperty))) + "\\shpbxmargin"
        + (fromParagraph ? "\\shpbypara" : "\\shpbymargin") + word("shpwr", floating ? 3 : 1);
    const auto property = [&out](const char *name, qint64 value) {
        out += QByteArray("{\\sp{\\sn ") + name + "}{\\sv " + QByteArray::number(value) + "}}";
    };
    // Shape colours are one number with red in the low byte and blue in the high one: pure red is
    // 255, pure blue 16711680.
    const auto shapeColor = [](const QColor &color) {
        const QColor rgb = color.toRgb();
        return qint64(rgb.red()) | qint64(rgb.green()) << 8 | qint64(rgb.blue()) << 16;
    };
    const bool filled = cell.background().style() != Qt::NoBrush;
    property("fFilled", filled);
    if (filled)
        property("fillColor", shapeColor(cell.background().color()));
    // The top border stands for the whole line of the box.
    const bool lined = cell.topBorder() > 0 && cell.topBorderStyle() != QTextFrameFormat::BorderStyle_None;
    property("fLine", lined);
    const int lineTwips = lined ? twips(cell.topBorder()) : 0;
    if (lined) {
        property("lineColor", shapeColor(cell.topBorderBrush().color()));
        property("lineWidth", qint64(lineTwips) * emuPerTwip);
    }
    // The reader keeps the inner half of the line out of the insets.
    const struct
    {
        const char *name;
        double points;
    } insets[] = {{"dxTextLeft", cell.leftPadding()},
                  {"dyTextTop", cell.topPadding()},
                  {"dxTextRight", cell.rightPadding()},
                  {"dyTextBottom", cell.bottomPadding()}};
    // Example: 7.2 pt padding with a 0.75 pt line gives 144 + 15 / 2 = 151 twips, written as
    // 95885.
    for (const auto &inset : insets)
        property(inset.name, qint64(twips(inset.points) + lineTwips / 2) * emuPerTwip);
    return out;
}

// Visits each cell once, at its top-left position, and lists the colour of every border and
// background brush it has. The same colour may be listed more than once.
std::vector<QColor> colorsOf(const QTextTable &table)
{
    std::vector<QColor> colors;
    for (int r = 0; r < table.rows(); ++r)
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            const QTextTableCellFormat format = cell.format().toTableCellFormat();
            for (const QBrush &brush :
                 {format.topBorderBrush(), format.leftBorderBrush(), format.bottomBorderBrush(),
                  format.rightBorderBrush(), format.background()})
                if (brush.style() != Qt::NoBrush)
                    colors.push_back(brush.color().toRgb());
        }
    return colors;
}

} // namespace RtfTableWriter
