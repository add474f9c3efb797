// Host/text/GlyphCoverage.h
#pragma once
#include "Host/core/HostExport.h"

#include <QString>

class TFont;

// Whether the fonts a text is drawn with have a glyph for each of its characters: the text's own font,
// or the fallback Qt takes for a character it lacks. A character none of them has prints as a box.
// Answers are kept per font and character, and a font that has every Latin-1 letter answers for text
// of those alone without looking at a character, so asking for every text of a print costs little.
class VANDREL_HOST_EXPORT TppGlyphCoverage
{
public:
    // The first character of text (a whole code point) no font has for font; 0 when there is none.
    // Control characters, line and paragraph breaks and other characters that draw nothing never count.
    static char32_t FirstMissing(const QString &text, const TFont &font);

    // "U+4E2D (中)": how a report names a character.
    static QString Describe(char32_t character);
};
