// Host/text/RtfReader.h
#pragma once
#include "Host/core/HostExport.h"

#include <QByteArray>
#include <QTextFormat>

#include <limits>

class QTextDocument;

// Limits that keep a damaged or hostile RTF file from exhausting the stack or memory.
inline constexpr int ppMaxRtfDepth = 128;
inline constexpr qsizetype ppMaxRtfSize = 64 * 1024 * 1024;
// Word processors allow no more tab stops than this on one paragraph; stops beyond it are ignored.
inline constexpr int ppMaxRtfTabStops = 64;
// Indents, spacing, line spacing and tab positions are held to 22 inches, the largest page word
// processors offer.
inline constexpr int ppMaxRtfParagraphTwips = 31680;

// A character format property, true on text the RTF marks \protect: an editor refuses to change such
// text unless its owner allows it.
inline constexpr int ppRtfProtectedProperty = QTextFormat::UserProperty + 0x52; // 'R'

// Table format properties of a table that is a text box: its height in points (text that needs more
// makes it taller); whether it floats — takes no room in the flow and prints over the text —; and for a
// floating box its top in points, from its anchor paragraph's top or from the top margin.
inline constexpr int ppRtfTextBoxHeightProperty = QTextFormat::UserProperty + 0x53;
inline constexpr int ppRtfTextBoxFloatingProperty = QTextFormat::UserProperty + 0x54;
inline constexpr int ppRtfTextBoxTopProperty = QTextFormat::UserProperty + 0x55;
inline constexpr int ppRtfTextBoxFromParagraphProperty = QTextFormat::UserProperty + 0x56;

// A bulleted paragraph is a list item (QTextList, disc style, one level) indented by this much more than
// its own left indent; its bullet hangs in that space, in front of the first line. RTF states the
// paragraph's indents with the bullet's space included, as word processors lay it out.
inline constexpr int ppRtfBulletIndentPoints = 18;
// The list format of bulleted paragraphs.
VANDREL_HOST_EXPORT QTextListFormat ppRtfBulletListFormat();

// Reads RTF, as word processors write it, into a rich text document.
//
// Lengths in the document (indents, spacing, line heights, tab stops) are in points; font sizes are in
// points. What it reads: the font and colour tables; code pages (\ansicpg, a font's \fcharset, \'hh)
// and Unicode (\uN with \ucN); bold, italic, underline, strike, super- and subscript, font, size, colour,
// highlight and \protect; paragraphs with alignment, indents, spacing, line spacing, tab stops and
// bullets (\pn with \pnlvlblt); paragraph styles from the style sheet (\sN); tables, pictures, text
// boxes (\shp, \do) with their fill and line, and field results; tabs, line breaks and the common special
// characters. The text a writer puts before a numbered paragraph for older readers (\pntext) is kept for
// numbering this reader does not follow, and dropped for a bullet, which it draws itself. Hidden text
// (\v), headers, footers, the document information and every destination marked \* that it does not know
// are skipped without losing the text around them.
class VANDREL_HOST_EXPORT TppRtfReader
{
public:
    // Replaces the document's content with the RTF's. Damaged RTF — not beginning with {\rtf, braces that
    // do not balance, a cut-off control word, binary bytes outside \bin, nesting deeper than
    // ppMaxRtfDepth, more than ppMaxRtfSize bytes — raises Exception naming the fault and its line, and
    // leaves the document as it was. Text past maxCharacters (a paragraph end counting as one), or past
    // the end of the maxParagraphs-th paragraph, is checked but not kept.
    static void Read(const QByteArray &rtf, QTextDocument *document,
                     qsizetype maxCharacters = std::numeric_limits<qsizetype>::max(),
                     qsizetype maxParagraphs = std::numeric_limits<qsizetype>::max());
};
