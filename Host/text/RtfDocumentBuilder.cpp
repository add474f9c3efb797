// Host/text/RtfDocumentBuilder.cpp
//
// RTF describes each row by the right edges of its cells, and rows of one table may split the width
// differently; a QTextTable has one grid. The grid's columns lie between every edge any row names, and a
// cell spans the columns between its own edges. Where a row leaves part of the grid without a cell (it
// starts further right, or ends short), a cell without borders fills the gap.
#include "Host/text/RtfDocumentBuilder_p.h"

#include "Host/core/Cancellation.h"
#include "Host/text/RtfReader.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace {

// A cell of a row that RTF gives no \cellx for is an inch wide.
constexpr int defaultCellTwips = 1440;
// Edges closer than this are one edge: rows written a twip apart mean the same column.
constexpr int edgeToleranceTwips = 5;
// Word processors allow no more columns than this in a table.
constexpr int maxColumns = 63;

double points(int twips)
{
    return twips / 20.0;
}

// A cell placed on the grid.
struct PlacedCell
{
    int row = 0;
    int column = 0;
    int columnSpan = 1;
    int rowSpan = 1;
    const RtfCellDef *def = nullptr; // null for a cell that fills a gap
    const RtfRowDef *rowDef = nullptr;
    RtfFlow content;
    bool continuesAbove = false; // \clvmrg: part of the cell above
};

struct Span
{
    int left;
    int right;
    const RtfCellDef *def;
    RtfFlow content;
};

// Whether a flow holds anything to show: the empty paragraph a merged-away cell keeps does not.
bool showsSomething(const RtfFlow &flow)
{
    return std::any_of(flow.begin(), flow.end(),
                       [](const RtfItem &item) { return item.table || !item.paragraph.runs.isEmpty(); });
}

// The cells of a row with their edges, horizontally merged cells joined into the first.
std::vector<Span> spansOf(const RtfRow &row)
{
    static const RtfCellDef noDefinition;
    std::vector<Span> spans;
    int left = row.def.leftTwips;
    const qsizetype count = std::max(row.cells.size(), row.def.cells.size());
    for (qsizetype i = 0; i < count; ++i) {
        const RtfCellDef *def = i < row.def.cells.size() ? &row.def.cells.at(i) : &noDefinition;
        const int right = i < row.def.cells.size() ? std::max(def->rightTwips, left + edgeToleranceTwips * 2)
                                                   : left + defaultCellTwips;
        const RtfFlow content = i < row.cells.size() ? row.cells.at(i).content : RtfFlow();
        if (def->horizontal == RtfMerge::Continued && !spans.empty()) {
            // The merged cell's text stays, after the text of the cell it joins.
            spans.back().right = right;
            if (showsSomething(content))
                spans.back().content.append(content);
        } else {
            spans.push_back({left, right, def, content});
        }
        left = right;
    }
    return spans;
}

int edgeIndex(const std::vector<int> &edges, int twips)
{
    const auto nearest = std::min_element(edges.begin(), edges.end(), [twips](int a, int b) {
        return std::abs(a - twips) < std::abs(b - twips);
    });
    return int(nearest - edges.begin());
}

QTextFrameFormat::BorderStyle borderStyle(RtfBorder::Style style)
{
    switch (style) {
    case RtfBorder::Single:
        return QTextFrameFormat::BorderStyle_Solid;
    case RtfBorder::Double:
        return QTextFrameFormat::BorderStyle_Double;
    case RtfBorder::Dotted:
        return QTextFrameFormat::BorderStyle_Dotted;
    case RtfBorder::Dashed:
        return QTextFrameFormat::BorderStyle_Dashed;
    case RtfBorder::None:
        break;
    }
    return QTextFrameFormat::BorderStyle_None;
}

QTextTableCellFormat cellFormat(const PlacedCell &cell)
{
    QTextTableCellFormat format;
    const RtfRowDef *row = cell.rowDef;
    const auto padding = [&](int side, int fallback) {
        if (cell.def && cell.def->paddingTwips[side] >= 0)
            return points(cell.def->paddingTwips[side]);
        if (row && row->paddingTwips[side] >= 0)
            return points(row->paddingTwips[side]);
        return points(fallback);
    };
    const int gap = row ? row->gapTwips : 0;
    format.setLeftPadding(padding(0, gap));
    format.setTopPadding(padding(1, 0));
    format.setRightPadding(padding(2, gap));
    format.setBottomPadding(padding(3, 0));
    if (!cell.def)
        return format;
    struct Side
    {
        const RtfBorder &border;
        void (QTextTableCellFormat::*width)(qreal);
        void (QTextTableCellFormat::*style)(QTextFrameFormat::BorderStyle);
        void (QTextTableCellFormat::*brush)(const QBrush &);
    };
    const Side sides[] = {
        {cell.def->top, &QTextTableCellFormat::setTopBorder, &QTextTableCellFormat::setTopBorderStyle,
         &QTextTableCellFormat::setTopBorderBrush},
        {cell.def->left, &QTextTableCellFormat::setLeftBorder, &QTextTableCellFormat::setLeftBorderStyle,
         &QTextTableCellFormat::setLeftBorderBrush},
        {cell.def->bottom, &QTextTableCellFormat::setBottomBorder,
         &QTextTableCellFormat::setBottomBorderStyle, &QTextTableCellFormat::setBottomBorderBrush},
        {cell.def->right, &QTextTableCellFormat::setRightBorder, &QTextTableCellFormat::setRightBorderStyle,
         &QTextTableCellFormat::setRightBorderBrush},
    };
    for (const Side &side : sides) {
        if (!side.border.shown()) {
            (format.*side.width)(0);
            (format.*side.style)(QTextFrameFormat::BorderStyle_None);
            continue;
        }
        (format.*side.width)(points(side.border.widthTwips));
        (format.*side.style)(borderStyle(side.border.style));
        (format.*side.brush)(side.border.color.isValid() ? side.border.color : QColor(Qt::black));
    }
    if (cell.def->background.isValid())
        format.setBackground(cell.def->background);
    return format;
}

} // namespace

void RtfDocumentBuilder::build(const RtfFlow &flow)
{
    const bool undo = FDocument->isUndoRedoEnabled();
    FDocument->setUndoRedoEnabled(false);
    FDocument->clear();
    QTextCursor cursor(FDocument);
    cursor.beginEditBlock();
    addFlow(cursor, flow);
    cursor.endEditBlock();
    FDocument->setUndoRedoEnabled(undo);
}

void RtfDocumentBuilder::addFlow(QTextCursor &cursor, const RtfFlow &flow)
{
    bool inEmptyBlock = true; // the block the cursor stands in is new: the next paragraph takes it
    QTextList *bullets = nullptr; // the list that consecutive bulleted paragraphs share
    for (const RtfItem &item : flow) {
        ppThrowIfCancelled();
        if (item.table) {
            bullets = nullptr;
            addTable(cursor, *item.table);
            inEmptyBlock = true;
            continue;
        }
        const RtfParagraph &paragraph = item.paragraph;
        if (inEmptyBlock)
            cursor.setBlockFormat(paragraph.format);
        else
            cursor.insertBlock(paragraph.format);
        inEmptyBlock = false;
        if (!paragraph.bullet)
            bullets = nullptr;
        else if (bullets)
            bullets->add(cursor.block());
        else
            bullets = cursor.createList(ppRtfBulletListFormat());
        addRuns(cursor, paragraph.runs);
    }
}

void RtfDocumentBuilder::addRuns(QTextCursor &cursor, const QList<RtfRun> &runs)
{
    for (const RtfRun &run : runs) {
        if (!run.isPicture()) {
            cursor.insertText(run.text, run.format);
            continue;
        }
        QTextImageFormat format = run.format.toImageFormat();
        const QString name = QStringLiteral("rtf-picture-%1").arg(++FPictures);
        FDocument->addResource(QTextDocument::ImageResource, QUrl(name), run.image);
        format.setName(name);
        cursor.insertImage(format);
    }
}

void RtfDocumentBuilder::addTable(QTextCursor &cursor, const RtfTable &table)
{
    // The rows' cells with their edges; the grid's edges.
    std::vector<std::vector<Span>> rows;
    for (const RtfRow &row : table.rows)
        rows.push_back(spansOf(row));
    // A table reaching left of the margin (word processors put the first cell's gap there) starts at it;
    // no edge lies past the furthest one the reader takes, or the table written would read back narrower.
    int shift = 0;
    for (const std::vector<Span> &spans : rows)
        if (!spans.empty())
            shift = std::max(shift, -spans.front().left);
    for (std::vector<Span> &spans : rows)
        for (Span &span : spans) {
            span.left = std::min(span.left + shift, ppMaxRtfEdgeTwips);
            span.right = std::min(span.right + shift, ppMaxRtfEdgeTwips);
        }
    std::vector<int> edges;
    for (const std::vector<Span> &spans : rows) {
        for (const Span &span : spans) {
            for (const int edge : {span.left, span.right}) {
                const bool known = std::any_of(edges.begin(), edges.end(), [edge](int e) {
                    return std::abs(e - edge) < edgeToleranceTwips;
                });
                if (!known && edges.size() <= size_t(maxColumns))
                    edges.push_back(edge);
            }
        }
    }
    std::sort(edges.begin(), edges.end());
    if (edges.size() < 2)
        edges = {0, defaultCellTwips};

    const int columns = int(edges.size()) - 1;

    // Each row's cells on the grid, gaps filled.
    std::vector<PlacedCell> placed;
    for (size_t r = 0; r < rows.size(); ++r) {
        const RtfRowDef *rowDef = &table.rows.at(qsizetype(r)).def;
        int column = 0;
        const auto fillTo = [&](int end) {
            if (end > column)
                placed.push_back({int(r), column, end - column, 1, nullptr, rowDef, {}, false});
            column = std::max(column, end);
        };
        for (Span &span : rows[r]) {
            const int first = edgeIndex(edges, span.left);
            const int last = std::min(std::max(first + 1, edgeIndex(edges, span.right)), columns);
            // An edge the grid had to merge, or a cell past the grid's last edge: the text joins the cell
            // before rather than overlap it.
            if (first == columns)
                fillTo(columns);
            if (first < column || first == columns) {
                placed.back().content.append(span.content);
                continue;
            }
            fillTo(first);
            const bool continues = span.def->vertical == RtfMerge::Continued;
            placed.push_back({int(r), first, last - first, 1, span.def, rowDef, span.content, continues});
            column = last;
        }
        fillTo(columns);
    }
    // A cell that continues the one above makes that one a row taller; its text, if any, follows.
    for (size_t i = 0; i < placed.size(); ++i) {
        if (!placed[i].continuesAbove)
            continue;
        for (size_t j = i; j-- > 0;) {
            PlacedCell &above = placed[j];
            if (above.column == placed[i].column && above.columnSpan == placed[i].columnSpan
                && !above.continuesAbove && above.row + above.rowSpan == placed[i].row) {
                ++above.rowSpan;
                if (showsSomething(placed[i].content))
                    above.content.append(placed[i].content);
                placed[i].columnSpan = 0; // taken in
                break;
            }
        }
        if (placed[i].columnSpan != 0)
            placed[i].continuesAbove = false; // nothing above to join: a cell of its own
    }

    QTextTableFormat format;
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setBorderCollapse(true);
    format.setMargin(0);
    format.setAlignment(Qt::AlignLeft);
    format.setLeftMargin(points(edges.front()));
    QList<QTextLength> widths;
    for (size_t i = 1; i < edges.size(); ++i)
        widths.append(QTextLength(QTextLength::FixedLength, points(edges[i] - edges[i - 1])));
    format.setColumnWidthConstraints(widths);
    if (table.box) {
        format.setProperty(ppRtfTextBoxHeightProperty, points(table.box->heightTwips));
        format.setProperty(ppRtfTextBoxFloatingProperty, table.box->floating);
        format.setProperty(ppRtfTextBoxTopProperty, points(table.box->topTwips));
        format.setProperty(ppRtfTextBoxFromParagraphProperty, table.box->fromParagraph);
    }

    QTextTable *qtable = cursor.insertTable(int(rows.size()), columns, format);
    for (const PlacedCell &cell : placed)
        if (cell.columnSpan > 0 && (cell.rowSpan > 1 || cell.columnSpan > 1))
            qtable->mergeCells(cell.row, cell.column, cell.rowSpan, cell.columnSpan);
    for (const PlacedCell &cell : placed) {
        if (cell.columnSpan == 0)
            continue;
        QTextTableCell target = qtable->cellAt(cell.row, cell.column);
        target.setFormat(cellFormat(cell));
        QTextCursor inCell = target.firstCursorPosition();
        addFlow(inCell, cell.content);
    }
    cursor = qtable->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
}
