// Host/text/GlyphRunSink.h
#pragma once
#include <QGlyphRun>

// A paint engine that writes glyphs as they are (a PDF writer) rather than as QPainter hands them to
// engines: QPainter::drawGlyphRun keeps the glyph numbers and positions from an engine of our own.
// Text painters tell such an engine the run they are about to draw; it is drawn with the painter's
// state as usual, and the engine takes its glyphs from here.
class TppGlyphRunSink
{
public:
    virtual ~TppGlyphRunSink() = default;
    // The run the next text item comes from, or an empty run once it is drawn.
    virtual void SetNextGlyphRun(const QGlyphRun &run) = 0;
};
