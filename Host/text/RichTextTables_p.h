// Host/text/RichTextTables_p.h
//
// Tables in laid-out rich text, as the page flow sees them. A table flows by row: a row, with the rows
// its vertically merged cells reach into, moves to a page whole. A row taller than a page splits between
// lines — at heights where no line of any of its cells is cut — into bands, each standing for one
// character position of the row, so a range of positions can end and go on inside it as it does inside
// a paragraph.
#pragma once
#include <QRectF>

#include <vector>

class QPainter;
class QTextDocument;
class QTextFrame;
class QTextTable;

namespace RichTextTables {

// The characters a document holds where a table (or one of its cells) begins, and where it ends.
inline constexpr char16_t BeginningOfFrame = 0xFDD0;
inline constexpr char16_t EndOfFrame = 0xFDD1;

struct Band
{
    int start; // the positions [start, end) the band stands for
    int end;
    double top;
    double bottom;
    int group; // the rows the band belongs to, numbered within the table
};

// The bands of a laid-out top-level table, in order, tiling the positions from its first cell to the
// position after it.
std::vector<Band> bandsOf(const QTextDocument &document, const QTextTable &table);

// Lengths of every table in the document (margins, column widths, paddings, borders) multiplied by scale.
void scaleTables(QTextDocument &document, double scale);

// Draws what lies between top and bottom of a laid-out table: its cells' backgrounds and borders clipped
// to that height, and the lines of its text that lie within it.
void drawBand(QPainter &painter, const QTextDocument &document, const QTextTable &table, double top,
              double bottom);

// The top-level table holding position, or null.
QTextTable *topLevelTableAt(const QTextDocument &document, int position);

} // namespace RichTextTables
