// Host/text/RtfShapeReader_p.h
//
// Text boxes as word processors write them: a shape (\shp) whose instructions (\shpinst) give its place
// (\shpleft, \shptop, \shpright, \shpbottom, what they are measured from, how text wraps around it) and
// its drawing properties as {\sp{\sn name}{\sv value}} pairs, and whose \shptxt holds its text; or an
// older drawing object (\do) with \dpx, \dpy, \dpxsize, \dpysize, its fill and line words and
// \dptxbxtext. The box becomes a table of one cell: its fill the cell's background, its line the cell's
// border, its insets the cell's padding.
#pragma once
#include "Host/text/RtfContent_p.h"

#include <QByteArray>
#include <QColor>
#include <QString>

// The page's margins, which positions measured from the page are taken relative to.
struct RtfMargins
{
    int leftTwips = 1800; // \margl; RTF's default is 1.25 inches
    int topTwips = 1440; // \margt; RTF's default is an inch
};

class RtfShape
{
public:
    // A drawing object (\do) has no fill unless it names one; a shape is filled white by default.
    explicit RtfShape(bool drawingObject = false);

    // Takes a word of the shape's instructions or the drawing object's group; false when it is none.
    bool controlWord(const QByteArray &word, int parameter);
    // Takes one {\sp{\sn name}{\sv value}} property.
    void setProperty(const QString &name, const QString &value);

    // The box as the flow holds it: a table of one cell holding content.
    RtfItem item(RtfFlow content, const RtfMargins &margins) const;

    // Whether the box lies over the text rather than taking room in the flow: a box placed on the page
    // or its margins, or one the text flows around or past (which this layout cannot wrap text around:
    // the word processor gives it no room of its own either). A box the text stays above and below keeps
    // its room in the flow.
    bool floats() const;

private:
    enum class From { Margin, Page, Column, Paragraph, Character, Line };
    From horizontal() const;
    From vertical() const;

    int FLeftTwips = 0;
    int FTopTwips = 0;
    int FRightTwips = 0;
    int FBottomTwips = 0;
    From FHorizontal = From::Column;
    From FVertical = From::Paragraph;
    bool FHorizontalFromProperty = false; // \shpbxignore: posrelh says it
    bool FVerticalFromProperty = false;
    From FPropertyHorizontal = From::Column;
    From FPropertyVertical = From::Paragraph;
    int FWrap = 0; // \shpwr: 1 above and below, 2 around, 3 none (over or under the text), 4 tight, 5 through

    bool FFilled = true;
    QColor FFill = Qt::white;
    bool FLined = true;
    QColor FLine = Qt::black;
    int FLineTwips = 15; // three quarters of a point
    int FInsetTwips[4] = {144, 72, 144, 72}; // left, top, right, bottom: a tenth and a twentieth of an inch

    // A drawing object's fill and line colours come a component at a time.
    int FFillRgb[3] = {255, 255, 255};
    int FLineRgb[3] = {0, 0, 0};
};
