// Host/text/RtfShapeReader.cpp
//
// A shape's properties are written as text, numbers in decimal: colours as 0x00BBGGRR, lengths in EMU
// (914400 to the inch, 635 to the twip), switches as 0 or 1. Properties this system does not draw
// (shadows, gradients, rotation) are ignored; a gradient or pattern fill prints in its main colour.
#include "Host/text/RtfShapeReader_p.h"

#include "Host/text/RtfReader.h"

#include <algorithm>
#include <memory>

namespace {

// RtfShape gathers a text box's or drawing object's geometry, position reference, fill and line as
// it is read, then turns it into a document item. controlWord takes the \shp… and \dp… control
// words and setProperty the {\sp} name/value pairs, in whatever order they arrive; item is called
// last, once the box's text is read as a flow. \shpbxignore and \shpbyignore make the position
// reference come from the posrelh and posrelv properties instead of the control words. The result
// is a table of one row and one cell whose box placement says whether it floats, where its top
// lies and how tall it is.
constexpr int emuPerTwip = 635;

// Holds a coordinate to the same bound as paragraph lengths, so a damaged file cannot push the box
// past the layout's range.
int boxLength(int twips)
{
    return std::clamp(twips, -ppMaxRtfParagraphTwips, ppMaxRtfParagraphTwips);
}

// A shape's colour: the low byte is red, then green, then blue.
QColor shapeColor(qint64 value)
{
    // For example 0x00336699 gives red 0x99, green 0x66, blue 0x33; bits above the third byte are
    // dropped.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace

RtfShape::RtfShape(bool drawingObject)
{
    // A drawing object starts unfilled and with wrap 0, so whether it floats depends only on its
    // vertical reference.
    if (drawingObject) {
        FFilled = false; // \dpfillpat names a fill; without it the object is clear
        FWrap = 0;
    }
}

// Returns false for a word it does not handle, leaving it to the caller; every word it handles
// returns true.
bool RtfShape::controlWord(const QByteArray &word, int parameter)
{
    const int n = parameter;
    const auto component = [&](int *rgb, int index) { rgb[index] = std::clamp(n, 0, 255); };
    // \dpx moves the box and keeps its width: left 100 and right 500, then \dpx1000, gives left
    // 1000 and right 1400. \shpleft leaves the right edge alone, since \shpright gives it on its
    // own.
    if (word == "shpleft" || word == "dpx") {
        const int width = FRightTwips - FLeftTwips;
        FLeftTwips = boxLength(n);
        if (word == "dpx")
            FRightTwips = FLeftTwips + std::max(0, width);
    } else if (word == "shptop" || word == "dpy") {
        const int height = FBottomTwips - FTopTwips;
        FTopTwips = boxLength(n);
        if (word == "dpy")
            FBottomTwips = FTopTwips + std::max(0, height);
    } else if (word == "shpright") {
        FRightTwips = boxLength(n);
    } else if (word == "shpbottom") {
        FBottomTwips = boxLength(n);
    } else if (word == "dpxsize") {
        // Size counts from the current left, so \dpxsize after \dpx measures from the new place; a
        // negative size becomes 0.
        FRightTwips = FLeftTwips + std::clamp(n, 0, ppMaxRtfParagraphTwips);
    } else if (word == "dpysize") {
        FBottomTwips = FTopTwips + std::clamp(n, 0, ppMaxRtfParagraphTwips);
    } else if (word == "shpbxpage" || word == "dobxpage") {
        FHorizontal = From::Page;
    } else if (word == "shpbxmargin" || word == "dobxmargin") {
        FHorizontal = From::Margin;
    } else if (word == "shpbxcolumn" || word == "dobxcolumn") {
        FHorizontal = From::Column;
    } else if (word == "shpbxignore") {
        FHorizontalFromProperty = true;
    } else if (word == "shpbypage" || word == "dobypage") {
        FVertical = From::Page;
    } else if (word == "shpbymargin" || word == "dobymargin") {
        FVertical = From::Margin;
    } else if (word == "shpbypara" || word == "dobypara") {
        FVertical = From::Paragraph;
    } else if (word == "shpbyignore") {
        FVerticalFromProperty = true;
    } else if (word == "shpwr") {
        FWrap = n;
    } else if (word == "dpfillpat") {
        FFilled = n != 0; // 0 is clear; every pattern prints in its foreground colour
    } else if (word == "dpfillfgcr" || word == "dpfillfgcg" || word == "dpfillfgcb") {
        // Each word sets one channel and rebuilds the colour from all three, so the r, g and b
        // words may come in any order.
        component(FFillRgb, word.endsWith('r') ? 0 : word.endsWith('g') ? 1 : 2);
        FFill = QColor(FFillRgb[0], FFillRgb[1], FFillRgb[2]);
    } else if (word == "dplinecor" || word == "dplinecog" || word == "dplinecob") {
        component(FLineRgb, word.endsWith('r') ? 0 : word.endsWith('g') ? 1 : 2);
        FLine = QColor(FLineRgb[0], FLineRgb[1], FLineRgb[2]);
    } else if (word == "dplinew") {
        // The line is at most an inch wide.
        FLineTwips = std::clamp(n, 0, 1440);
    } else if (word == "dplinehollow") {
        FLined = false;
    } else if (word == "dplinesolid" || word == "dplinedash" || word == "dplinedot" || word == "dplinedado"
               || word == "dplinedadodo") {
        FLined = true;
    } else {
        return false;
    }
    return true;
}

void RtfShape::setProperty(const QString &name, const QString &value)
{
    bool ok = false;
    // A value that is not a whole number, such as a fraction or a name, leaves the shape
    // unchanged.
    const qint64 number = value.trimmed().toLongLong(&ok);
    if (!ok)
        return;
    // 0 means the margin and 1 the page; 2 means the column across and the paragraph down; any
    // other number means the character across and the line down.
    const auto from = [number](bool horizontal) {
        switch (number) {
        case 0:
            return From::Margin;
        case 1:
            return From::Page;
        case 2:
            return horizontal ? From::Column : From::Paragraph;
        default:
            return horizontal ? From::Character : From::Line;
        }
    };
    const auto inset = [number](int &twips) {
        // EMU become twips by whole division: 91440 EMU is 144 twips. Negative insets become 0.
        twips = int(std::clamp<qint64>(number / emuPerTwip, 0, ppMaxRtfParagraphTwips));
    };
    if (name == QLatin1String("fillColor"))
        FFill = shapeColor(number);
    else if (name == QLatin1String("fFilled"))
        FFilled = number != 0;
    else if (name == QLatin1String("lineColor"))
        FLine = shapeColor(number);
    else if (name == QLatin1String("fLine"))
        FLined = number != 0;
    else if (name == QLatin1String("lineWidth"))
        FLineTwips = int(std::clamp<qint64>(number / emuPerTwip, 0, 1440));
    else if (name == QLatin1String("posrelh"))
        FPropertyHorizontal = from(true);
    else if (name == QLatin1String("posrelv"))
        FPropertyVertical = from(false);
    else if (name == QLatin1String("dxTextLeft"))
        inset(FInsetTwips[0]);
    else if (name == QLatin1String("dyTextTop"))
        inset(FInsetTwips[1]);
    else if (name == QLatin1String("dxTextRight"))
        inset(FInsetTwips[2]);
    else if (name == QLatin1String("dyTextBottom"))
        inset(FInsetTwips[3]);
}

RtfShape::From RtfShape::horizontal() const
{
    return FHorizontalFromProperty ? FPropertyHorizontal : FHorizontal;
}

RtfShape::From RtfShape::vertical() const
{
    return FVerticalFromProperty ? FPropertyVertical : FVertical;
}

bool RtfShape::floats() const
{
    const From from = vertical();
    // The box floats when it is placed from the page or the margin, or when its wrap is 2 to 5.
    return from == From::Page || from == From::Margin || (FWrap >= 2 && FWrap <= 5);
}

RtfItem RtfShape::item(RtfFlow content, const RtfMargins &margins) const
{
    // Places across the page are measured from the left margin, as the flow's are.
    const int left = horizontal() == From::Page ? margins.leftTwips : 0;
    RtfRow row;
    // With a page-relative left of 2000 and a left margin of 1800, the box starts 200 twips into
    // the flow.
    row.def.leftTwips = std::max(0, FLeftTwips - left);
    // The line lies on the box's edge, half of it inside.
    const int lineInside = FLined ? FLineTwips / 2 : 0;
    for (int side = 0; side < 4; ++side)
        row.def.paddingTwips[side] = std::max(0, FInsetTwips[side] - lineInside);
    RtfCellDef cell;
    // The cell always reaches past both side insets plus 20 twips, so a box with no width still
    // has room for its text.
    cell.rightTwips = std::max(row.def.leftTwips + FInsetTwips[0] + FInsetTwips[2] + 20, FRightTwips - left);
    if (FFilled)
        cell.background = FFill;
    if (FLined && FLineTwips > 0)
        for (RtfBorder *border : {&cell.top, &cell.left, &cell.bottom, &cell.right})
            *border = {RtfBorder::Single, FLineTwips, FLine};
    row.def.cells.append(cell);
    row.cells.append(RtfCell {std::move(content)});

    RtfItem item;
    item.table = std::make_shared<RtfTable>();
    item.table->rows.append(std::move(row));
    RtfBoxPlacement &box = item.table->box.emplace();
    box.floating = floats();
    const From from = vertical();
    // Only a box placed from the page or margin is positioned independently of its anchor
    // paragraph. A page-relative top is measured from the top margin, and any other top is taken
    // as written.
    box.fromParagraph = from != From::Page && from != From::Margin;
    box.topTwips = FTopTwips - (from == From::Page ? margins.topTwips : 0);
    // A bottom above the top gives a height of 0.
    box.heightTwips = std::max(0, FBottomTwips - FTopTwips);
    return item;
}
