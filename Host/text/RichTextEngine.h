// Host/text/RichTextEngine.h
#pragma once
#include "Host/core/HostExport.h"

#include <QRect>

#include <memory>

class QPainter;
class QTextDocument;

// Measures and draws a character range of rich text. Both lay the text out the same way, at one fixed
// reference resolution with unhinted metrics, whatever the target: a page breaks at the same character
// in PDF, PNG, preview and on paper, and what was measured is what is drawn.
//
// Positions are those of TppRichEdit (0-based, a paragraph end counting as one character); ranges are
// inclusive. A range that continues on a later page starts with a whole line.
//
// A floating text box takes no room in the flow: it is drawn over the text, the rectangle standing for
// the page's text area — a box placed from the margin lies that far below the rectangle's top on the
// page its anchor paragraph prints on — and is kept within the rectangle.
class VANDREL_HOST_EXPORT TppRTFEngine
{
public:
    // A half point, the finest font size RTF writes, is a whole number of reference pixels (5), and a
    // text of about a thousand pages still lies within the coordinates Qt's text layout can hold; text
    // beyond them is not printed.
    static constexpr int ReferencePixelsPerInch = 720;

    // Whether the characters startPos..endPos fit the width and height of rectMMThou. lastCharFit is the
    // last character of the last whole line that fits (startPos - 1 when not even one does, unless
    // atLeastOneLine takes the first line regardless, for a text at the top of a page that can never
    // fit better); heightUsedMMThou the height those lines take.
    static bool CheckRangeFit(const QTextDocument &document, int startPos, int endPos,
                              const QRect &rectMMThou, int &lastCharFit, int &heightUsedMMThou,
                              bool atLeastOneLine = false);

    // Draws the lines holding startPos..endPos into rectMMThou on a painter whose coordinates are
    // thousandths of a millimetre, clipped to the rectangle. The background is the caller's.
    static void DrawRichText(QPainter &painter, const QTextDocument &document, int startPos, int endPos,
                             const QRect &rectMMThou);

    // What a page keeps of a long text: the lines that drawing startPos..endPos into rectMMThou shows
    // (and the line after them, so the last one breaks where it did), as a document of their own, with
    // the range's positions in it. Drawing the part's range into the rectangle shows what drawing the
    // range of the whole text does, so a page costs what it shows, however long the text.
    struct Part
    {
        std::unique_ptr<QTextDocument> document; // empty when the range shows nothing
        // These are the range's start and end positions in the part's document.
        int startPos = 0;
        int endPos = -1;
    };
    // The part of document that drawing startPos..endPos into rectMMThou needs.
    static Part PartForDrawing(const QTextDocument &document, int startPos, int endPos,
                               const QRect &rectMMThou);

    // The first character that cannot show in a box heightMMThou high however the text is laid out:
    // every paragraph before it takes at least its spacing and one line of its smallest font. The
    // text's length when all of it may show.
    static int FirstHiddenPosition(const QTextDocument &document, int heightMMThou);
};
