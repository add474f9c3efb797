// Host/text/RtfReaderState_p.h
//
// The state RTF keeps per group while it is read — where text goes, the character and paragraph
// properties in force — and how character and paragraph state become the document's formats, with the
// font and colour tables and the page margin they refer to.
#pragma once
#include "Host/text/RtfCodePages_p.h"
#include "Host/text/RtfReader.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextFormat>
#include <QTextOption>

#include <tuple>

// An indent or a line spacing held to what a page can show: larger values (a damaged file) would overflow
// the layout's coordinates.
inline int rtfParagraphLength(int twips)
{
    return qBound(-ppMaxRtfParagraphTwips, twips, ppMaxRtfParagraphTwips);
}

// Numbering is a paragraph's \pn group (how it is numbered), NumberingText the \pntext or \listtext group
// (the number or bullet as text, for readers that do not number paragraphs themselves). Picture is a \pict
// group; Shape the instructions of a text box (\shpinst) or a drawing object (\do), whose text (\shptxt,
// \dptxbxtext) is body text again, and ShapeProperty one of its {\sp{\sn name}{\sv value}} pairs;
// RowProperties the row definition of a nested table (\nesttableprops); StyleSheet the style definitions,
// each group one style.
enum class RtfDestination {
    Body,
    FontTable,
    ColorTable,
    Numbering,
    NumberingText,
    Picture,
    Shape,
    ShapeProperty,
    ShapePropertyName,
    ShapePropertyValue,
    RowProperties,
    StyleSheet,
    Skip
};

struct RtfCharState
{
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool protect = false;
    bool hidden = false;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
    int font = -1; // -1: the document's default font
    int halfPoints = 24; // RTF's default size is 12 points
    int foreground = 0; // colour table indexes; 0 is the automatic colour
    int background = 0;

    auto tied() const
    {
        return std::tie(bold, italic, strike, protect, hidden, underline, vertical, font, halfPoints,
                        foreground, background);
    }
    bool operator==(const RtfCharState &other) const { return tied() == other.tied(); }
    bool operator!=(const RtfCharState &other) const { return !(*this == other); }
};

struct RtfParaState
{
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftTwips = 0;
    int rightTwips = 0;
    int firstLineTwips = 0;
    int beforeTwips = 0;
    int afterTwips = 0;
    int lineTwips = 0; // \sl: 0 single, > 0 at least (or a multiple with \slmult1), < 0 exactly
    bool lineMultiple = false;
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType nextTabType = QTextOption::LeftTab; // \tqr, \tqc, \tqdec come before their \tx
    bool bullet = false; // \pnlvlblt in the paragraph's \pn group
    bool inTable = false; // \intbl
    int nesting = 1; // \itap: the table level of a paragraph in a table
    bool positioned = false; // \posx: a paragraph placed in a frame of its own
    int frameLeftTwips = 0;
    bool framePageRelative = false; // \phpg: frameLeftTwips from the page's edge, not the margin

    // The paragraph's table level, 0 outside tables.
    int level() const { return inTable ? std::max(1, nesting) : 0; }
};

struct RtfGroupState
{
    RtfDestination destination = RtfDestination::Body;
    RtfCharState chars;
    RtfParaState para;
    int unicodeSkip = 1; // \uc: bytes of fallback that follow each \uN
};

struct RtfFontEntry
{
    QString name;
    int codePage = RtfCodePages::Windows1252;
};

// A paragraph style (\sN): the character and paragraph properties a paragraph that names it starts from.
struct RtfStyle
{
    RtfCharState chars;
    RtfParaState para;
};

// The tables character and paragraph state refer to, and the formats they make.
class RtfFormats
{
public:
    QHash<int, RtfFontEntry> fonts;
    QHash<int, RtfStyle> styles;
    QList<QColor> colors; // invalid for the automatic colour
    int defaultFont = -1; // \deff; without it, text with no \f names no font
    int marginLeftTwips = 1800; // \margl; RTF's default is 1.25 inches
    int marginTopTwips = 1440; // \margt; RTF's default is an inch

    QColor color(int index) const;
    // The code page text in chars's font is written in.
    int codePage(const RtfCharState &chars, int documentCodePage) const;
    QTextCharFormat charFormat(const RtfCharState &chars) const;
    QTextBlockFormat blockFormat(const RtfParaState &para) const;
    // Starts chars and para from style number's properties; a paragraph keeps its place in tables.
    void applyStyle(int number, RtfCharState &chars, RtfParaState &para) const;
};
