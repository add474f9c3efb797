// Host/text/PlainText.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/model/Graphics.h"

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

class QPainter;

// The text alignment enumeration, registered with Qt's meta-object system so that templates and designers
// read and show it by name.
namespace ppTextEnums {
Q_NAMESPACE_EXPORT(VANDREL_HOST_EXPORT)
// How the lines of a text sit between the left and right edges of its rectangle.
enum TppTextAlignment { taLeftJustified, taRightJustified, taCentered, taFullJustified };
Q_ENUM_NS(TppTextAlignment)
} // namespace ppTextEnums
using ppTextEnums::TppTextAlignment;

// Maps the Windows family names templates use (Arial, Times New Roman, Courier New) to their metric
// twins (Liberation Sans, Serif, Mono), so a layout measures the same on every machine. Safe to call
// more than once; the text services call it before they measure.
VANDREL_HOST_EXPORT void ppInstallFontSubstitutes();

// Breaks plain text into the lines that fit a rectangle, and draws those lines, the way every device
// will show them: measurement uses a fixed reference resolution, never the screen's, and drawing
// places each piece of text where the measurement said it would go.
class VANDREL_HOST_EXPORT TppPlainText
{
public:
    // The resolution every length is measured at; fonts are sized in its pixels (100 per point).
    static constexpr int ReferencePixelsPerInch = 7200;

    // Ends the last line of each paragraph when lines are wrapped for full justification, so drawing
    // knows which lines are not stretched.
    static constexpr QChar EndOfParagraphMark {u'\u2029'};

    // The lines that fitted, and where the rest of the text starts.
    struct WrapResult
    {
        // The lines that fitted, in order.
        QStringList lines;
        int nextPosition = -1; // where the text continues on the next page; -1 when it all fitted
    };

    // The lines of text, from startPosition on, that fit the width and height of rectMMThou. Lines break
    // at CR LF, LF or CR, then at blanks; a word longer than a line is broken between characters. Blanks
    // where a line breaks belong to neither line. When printerPixelsPerInch is given, the usable width is
    // rounded down to whole pixels of that printer.
    static WrapResult WordWrap(const QString &text, int startPosition, const QRect &rectMMThou,
                               const TFont &font, TppTextAlignment alignment, int leadingMMThou,
                               const QList<int> &tabStopsMMThou, int printerPixelsPerInch = 0);

    // Lines of this font that fit heightMMThou, and the height one line takes.
    static int MaxLinesFit(const TFont &font, int leadingMMThou, int heightMMThou);
    // The height one line of font takes, leading included.
    static int LineHeightMMThou(const TFont &font, int leadingMMThou);

    // Widths in thousandths of a millimetre; GetTabbedTextWidth advances each tab to the next stop.
    static int TextWidthMMThou(const QString &text, const TFont &font);
    static int GetTabbedTextWidth(const QString &text, const TFont &font, const QList<int> &tabStopsMMThou);

    // Tab stops (thousandths of a millimetre from the text's left edge) as positions in pixels of the given
    // resolution. Stops that do not lie to the right of the previous one are dropped; at most 100 are kept.
    // Past the last stop, tabs advance to the next multiple of half an inch.
    static QList<int> ConvertTabStopPos(const QList<int> &tabStopsMMThou, double pixelsPerInch);

    // text without any character equal to mark.
    static QString StringStrip(const QString &text, QChar mark = EndOfParagraphMark);

    // The font the text services measure and draw with: the font at the reference resolution.
    static QFont ReferenceFont(const TFont &font);

    // Whether drawing cuts off what would show outside the text's rectangle.
    enum class TextClip { None, ToRect };

    // Paints lines as WordWrap produced them, top down from the top of rectMMThou, on a painter whose
    // coordinates are thousandths of a millimetre, in the font's colour; the painter keeps that pen.
    // Fully justified lines are stretched to the width, except those ending a paragraph unless
    // justifyParagraphEnds is set. With TextClip::ToRect, ink outside rectMMThou is cut off, and text
    // lying wholly outside is not drawn at all, so a line far wider than its rectangle costs only what
    // shows; text whose glyphs all lie inside is drawn without a clip, which keeps a PDF small and quick
    // to write.
    static void DrawLines(QPainter &painter, const QStringList &lines, const QRect &rectMMThou,
                          const TFont &font, TppTextAlignment alignment, int leadingMMThou,
                          const QList<int> &tabStopsMMThou, bool justifyParagraphEnds = false,
                          TextClip clip = TextClip::None);
};

// Draws one text after another as TppPlainText::DrawLines does, but keeps the glyphs of consecutive
// texts in one font and colour that need no clip, and paints them together as one glyph run: a PDF
// then holds one text object for them instead of one per text. Anything else that paints on the
// painter must call Flush first, so that it still covers the texts drawn before it.
class VANDREL_HOST_EXPORT TppTextPainter
{
public:
    // Draws texts on painter, which must outlive this object.
    explicit TppTextPainter(QPainter &painter);
    ~TppTextPainter(); // flushes
    TppTextPainter(const TppTextPainter &) = delete;
    TppTextPainter &operator=(const TppTextPainter &) = delete;

    // Draws lines as TppPlainText::DrawLines does, keeping the glyphs for the next Flush where it can.
    void DrawLines(const QStringList &lines, const QRect &rectMMThou, const TFont &font,
                   TppTextAlignment alignment, int leadingMMThou, const QList<int> &tabStopsMMThou,
                   bool justifyParagraphEnds, TppPlainText::TextClip clip);
    // Paints the glyphs kept so far; the painter's pen is then the colour they were drawn in.
    void Flush();

private:
    struct PendingGlyphs;
    QPainter &FPainter;
    std::unique_ptr<PendingGlyphs> FPending;
};
