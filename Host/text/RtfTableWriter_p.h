// Host/text/RtfTableWriter_p.h
//
// The row definitions of a QTextTable as RTF writes them: \trowd with the row's left edge, then for each
// cell its padding, borders, shading and vertical merging, closed by \cellx at its right edge. A cell that
// spans columns is one cell as wide as they are; one that spans rows is written in each, \clvmgf in the
// first and \clvmrg below it. A table that is a text box is written as the shape it was read from.
#pragma once
#include <QByteArray>
#include <QColor>

#include <functional>
#include <vector>

class QTextTable;
class QTextTableCell;

namespace RtfTableWriter {

// The cells row writes, left to right: each cell that starts in the row or reaches into it from above.
std::vector<QTextTableCell> cellsOfRow(const QTextTable &table, int row);

// The definition of row; colorIndex gives a colour's number in the document's colour table.
QByteArray rowDefinition(const QTextTable &table, int row,
                         const std::function<int(const QColor &)> &colorIndex);

// Whether the table is a text box, written as a shape (\shp) rather than as rows.
bool isTextBox(const QTextTable &table);

// A text box's shape instructions without its text: its place, how text wraps around it, its fill, line
// and insets, up to where \shptxt follows.
QByteArray textBoxInstructions(const QTextTable &table);

// Every colour the table's borders and shading use.
std::vector<QColor> colorsOf(const QTextTable &table);

} // namespace RtfTableWriter
