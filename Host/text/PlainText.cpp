// Host/text/PlainText.cpp
//
// Word wrap, line fitting, tab stops and justification of plain text. Measuring and drawing share one
// measure (TextMeasure) at the reference resolution, so a line that was measured to fit is drawn to
// fit on every device, whatever its own resolution or hinting.
#include "Host/text/PlainText.h"

#include "Host/core/Cancellation.h"

#include "Host/text/FontProbeCache_p.h"
#include "Host/text/GlyphRunSink.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

using namespace ppTextEnums;

namespace {

constexpr double mmThouPerReferencePixel = 25400.0 / TppPlainText::ReferencePixelsPerInch;
constexpr double defaultTabSpacingPixels = TppPlainText::ReferencePixelsPerInch / 2.0;
constexpr int maxTabStops = 100;
// Widths are sums of fractional advances; a line that fits exactly must not fail by rounding noise.
constexpr double widthTolerancePixels = 1e-6;

double toReferencePixels(double mmThou)
{
    return mmThou / mmThouPerReferencePixel;
}

int toMMThou(double referencePixels)
{
    return static_cast<int>(std::lround(referencePixels * mmThouPerReferencePixel));
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Text that needs shaping is measured and drawn a piece of about this many characters at a time: the
// shaper holds several times the text's size for its glyphs, and a line many pages long must not need
// that all at once.
constexpr qsizetype shapingPieceLength = 4096;

// Where the piece of text that starts at start ends: after a blank in the second half of the piece
// when there is one, otherwise between characters, never inside a surrogate pair and, within reason,
// not before a combining mark.
qsizetype shapingPieceEnd(QStringView text, qsizetype start)
{
    constexpr qsizetype maxMarksKept = 32;
    if (text.size() - start <= shapingPieceLength)
        return text.size();
    qsizetype end = start + shapingPieceLength;
    for (qsizetype blank = end - 1; blank > start + shapingPieceLength / 2; --blank) {
        if (text[blank] == u' ')
            return blank + 1;
    }
    for (qsizetype kept = 0; end < text.size() && kept < maxMarksKept; ++end, ++kept) {
        const QChar c = text[end];
        if (!c.isLowSurrogate() && !c.isMark() && c != QChar(0x200d) && c != QChar(0x200c))
            break;
    }
    return end;
}

// The ascent and line height of a reference font, in its pixels. Qt finds them in 26.6 fixed point from
// the font's units times the pixel size, which overflows past some 16,000 pixels (160 points here) for
// many fonts: large fonts are measured smaller and scaled, as an unhinted font's metrics scale exactly.
std::pair<double, double> ascentAndHeight(const QFont &reference)
{
    constexpr int exactPixels = 8192;
    QFont measured = reference;
    measured.setPixelSize(std::min(reference.pixelSize(), exactPixels));
    const QFontMetricsF metrics(measured);
    const double scale = double(reference.pixelSize()) / measured.pixelSize();
    return {metrics.ascent() * scale, metrics.height() * scale};
}

// What the text services derive from one font, computed once per thread and kept: building a font
// and its metrics for every text was most of the cost of printing.
//
// Text made only of common Latin characters is measured and drawn from per-character advances and
// glyphs, without shaping, when the font is known to give exactly what shaping would: no two of those
// characters substitute or move each other's glyphs. Other text, and other fonts, are shaped as usual.
class FontData
{
public:
    explicit FontData(const TFont &font) : FReference(TppPlainText::ReferenceFont(font)), FMetrics(FReference)
    {
        std::tie(FAscent, FHeight) = ascentAndHeight(FReference);
        if (FReference.underline() || FReference.strikeOut())
            return; // decorations follow drawText's pieces; keep drawing them that way
        FRaw = QRawFont::fromFont(FReference);
        // A font Qt could not load at this size has no engine behind it: shaped as usual.
        if (!FRaw.isValid() || FRaw.pixelSize() <= 0 || !charactersAreIndependent(FReference, FRaw))
            return;
        const QString alphabet = fastAlphabet();
        const QList<quint32> glyphs = FRaw.glyphIndexesForString(alphabet);
        if (glyphs.size() != alphabet.size())
            return;
        for (qsizetype i = 0; i < alphabet.size(); ++i) {
            if (glyphs[i] == 0)
                continue; // a character the font lacks is drawn from another font
            Glyph &glyph = FGlyphs[alphabet[i].unicode()];
            glyph.index = glyphs[i];
            glyph.advance = FMetrics.horizontalAdvance(QString(alphabet[i]));
            glyph.inkMMThou = scaled(FRaw.boundingRect(glyphs[i]), mmThouPerReferencePixel);
            glyph.known = true;
        }
        // Glyphs are drawn in the painter's own units, thousandths of a millimetre, so drawing a text
        // never has to change the painter's transformation.
        FDrawingRaw = FRaw;
        FDrawingRaw.setPixelSize(FRaw.pixelSize() * mmThouPerReferencePixel);
        FFast = FDrawingRaw.isValid() && FDrawingRaw.pixelSize() > 0;
    }

    const QFont &reference() const { return FReference; }
    const QFontMetricsF &metrics() const { return FMetrics; }
    // The font glyphs are drawn with: sized in thousandths of a millimetre.
    const QRawFont &drawingFont() const { return FDrawingRaw; }
    double ascent() const { return FAscent; }
    double height() const { return FHeight; }

    // Whether text can be measured and drawn glyph by glyph.
    bool isFast(QStringView text) const
    {
        if (!FFast)
            return false;
        for (const QChar c : text) {
            if (c.unicode() >= glyphTableSize || !FGlyphs[c.unicode()].known)
                return false;
        }
        return true;
    }

    // Only for characters of text isFast accepted.
    quint32 glyphIndex(QChar c) const { return FGlyphs[c.unicode()].index; }
    double glyphAdvance(QChar c) const { return FGlyphs[c.unicode()].advance; }
    // Where the glyph leaves ink, in thousandths of a millimetre from its origin on the baseline.
    const QRectF &glyphInkMMThou(QChar c) const { return FGlyphs[c.unicode()].inkMMThou; }

    double advance(QStringView text) const
    {
        if (text.isEmpty())
            return 0.0;
        if (!isFast(text)) {
            double width = 0.0;
            for (qsizetype start = 0; start < text.size();) {
                const qsizetype end = shapingPieceEnd(text, start);
                width += FMetrics.horizontalAdvance(text.mid(start, end - start).toString());
                start = end;
            }
            return width;
        }
        double width = 0.0;
        for (const QChar c : text)
            width += FGlyphs[c.unicode()].advance;
        return width;
    }

    // The advance of text, or some width beyond limit as soon as the text is known to pass it: a word
    // many lines long is measured only as far as a line reaches.
    double advanceWithin(QStringView text, double limit) const
    {
        double width = 0.0;
        for (qsizetype start = 0; start < text.size() && width <= limit;) {
            const qsizetype end = shapingPieceEnd(text, start);
            width += advance(text.mid(start, end - start));
            start = end;
        }
        return width;
    }

    // The font data of font, shared until the thread ends or the application goes away.
    static std::shared_ptr<const FontData> of(const TFont &font);

private:
    static constexpr char16_t glyphTableSize = 0x100;

    struct Glyph
    {
        quint32 index = 0;
        double advance = 0.0;
        QRectF inkMMThou;
        bool known = false;
    };

    static QRectF scaled(const QRectF &rect, double factor)
    {
        return QRectF(rect.topLeft() * factor, rect.size() * factor);
    }

    // Printable ASCII and Latin-1 (without the soft hyphen, which shaping hides).
    static QString fastAlphabet()
    {
        QString alphabet;
        for (char16_t c = 0x20; c < glyphTableSize; ++c) {
            if (c < 0x7f || (c >= 0xa0 && c != 0xad))
                alphabet.append(QChar(c));
        }
        return alphabet;
    }

    // Whether shaping text of the fast alphabet gives each character its own glyph and advance, as
    // probed once per font file and remembered across runs. raw is the reference font's.
    static bool charactersAreIndependent(const QFont &reference, const QRawFont &raw);
    // The probe: every pair of characters is tried once, in a de Bruijn sequence, at a small size (the
    // answer does not depend on the size) so the long probe stays within the shaper's range.
    static bool shapesEveryPairAlone(const QFont &probeFont);

    QFont FReference;
    QFontMetricsF FMetrics;
    QRawFont FRaw;
    QRawFont FDrawingRaw;
    double FAscent = 0.0;
    double FHeight = 0.0;
    bool FFast = false;
    std::array<Glyph, glyphTableSize> FGlyphs {};
};

// Every ordered pair of symbols 0..n-1 once (cyclically), the classic recursive construction.
void appendDeBruijnPairs(int n, std::vector<int> &sequence)
{
    std::vector<int> a(3, 0);
    std::function<void(int, int)> db = [&](int t, int p) {
        if (t > 2) {
            if (2 % p == 0)
                sequence.insert(sequence.end(), a.begin() + 1, a.begin() + p + 1);
            return;
        }
        a[t] = a[t - p];
        db(t + 1, p);
        for (int j = a[t - p] + 1; j < n; ++j) {
            a[t] = j;
            db(t + 1, t);
        }
    };
    db(1, 1);
}

bool FontData::charactersAreIndependent(const QFont &reference, const QRawFont &raw)
{
    // Keyed by what shapes alike at every size.
    static thread_local QHash<QString, bool> known;
    const QString key = reference.key().section(u',', 0, 0) + u'/' + QString::number(reference.weight())
        + u'/' + QString::number(int(reference.style()));
    if (const auto it = known.constFind(key); it != known.cend())
        return *it;

    QFont probeFont = reference;
    probeFont.setPixelSize(20);
    // Shaping every pair is most of the cost of starting to print: a font file is probed once. The
    // reference font's tables and names are those of the probe's font, whatever the size.
    const FontProbeCache cache(FontProbeCache::DefaultFolder(), QStringLiteral("latin-pairs-2"), probeFont,
                               raw);
    bool independent = false;
    if (const std::optional<bool> answer = cache.Find()) {
        independent = *answer;
    } else {
        independent = shapesEveryPairAlone(probeFont);
        cache.Store(independent);
    }
    known.insert(key, independent);
    return independent;
}

bool FontData::shapesEveryPairAlone(const QFont &probeFont)
{
    // Shaped a piece at a time, so that the probe never holds the layout of the whole sequence; the
    // pieces overlap by a character, so every pair is still shaped side by side.
    constexpr qsizetype pieceLength = 2048;

    const QString alphabet = fastAlphabet();
    std::vector<int> order;
    appendDeBruijnPairs(static_cast<int>(alphabet.size()), order);
    QString probe;
    probe.reserve(static_cast<qsizetype>(order.size()) + 1);
    for (const int i : order)
        probe.append(alphabet[i]);
    probe.append(probe.front()); // close the cycle's last pair

    const QRawFont raw = QRawFont::fromFont(probeFont);
    if (!raw.isValid())
        return false;
    const QFontMetricsF metrics(probeFont);
    std::array<double, glyphTableSize> advances {};
    for (const QChar c : alphabet)
        advances[c.unicode()] = metrics.horizontalAdvance(QString(c));

    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    for (qsizetype start = 0; start + 1 < probe.size(); start += pieceLength - 1) {
        const QString piece = probe.mid(start, pieceLength);
        QTextLayout layout(piece, probeFont);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        if (!line.isValid())
            return false;
        // More than one run: some character came from another font.
        const QList<QGlyphRun> runs = line.glyphRuns();
        if (runs.size() != 1 || runs.front().glyphIndexes() != raw.glyphIndexesForString(piece))
            return false;
        // Each glyph starts where the one before it ends, by that character's own advance.
        const QList<QPointF> positions = runs.front().positions();
        for (qsizetype i = 0; i + 1 < positions.size(); ++i) {
            const QPointF step = positions[i + 1] - positions[i];
            if (std::abs(step.x() - advances[piece[i].unicode()]) > 1e-9 || step.y() != 0.0)
                return false;
        }
    }
    return true;
}

// Per thread, as fonts are: they must not be shared between threads. The main thread's cache is
// emptied when the application goes, before the font database does.
struct FontCache
{
    struct Key
    {
        QString name;
        int points;
        int style;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash
    {
        size_t operator()(const Key &key) const { return qHashMulti(0, key.name, key.points, key.style); }
    };
    std::unordered_map<Key, std::shared_ptr<const FontData>, KeyHash> entries;
};

FontCache &threadFontCache()
{
    static thread_local FontCache cache;
    return cache;
}

void clearThreadFontCache()
{
    threadFontCache().entries.clear();
}

std::shared_ptr<const FontData> FontData::of(const TFont &font)
{
    constexpr size_t maxCachedFonts = 256;
    FontCache &cache = threadFontCache();
    const FontCache::Key key {font.Name(), font.Size(), static_cast<int>(font.Style().toInt())};
    if (const auto it = cache.entries.find(key); it != cache.entries.end())
        return it->second;
    if (cache.entries.size() >= maxCachedFonts)
        cache.entries.clear(); // holders keep their own reference
    if (cache.entries.empty())
        qAddPostRoutine(clearThreadFontCache); // each application runs its routines once
    auto data = std::make_shared<const FontData>(font);
    cache.entries.emplace(key, data);
    return data;
}

// Widths of text in reference pixels, with tabs advanced to the stops the text was given.
class TextMeasure
{
public:
    TextMeasure(const TFont &font, const QList<int> &tabStopsMMThou)
        : FFont(FontData::of(font)),
          FTabStops(TppPlainText::ConvertTabStopPos(tabStopsMMThou, TppPlainText::ReferencePixelsPerInch))
    {
    }

    const FontData &font() const { return *FFont; }
    const std::shared_ptr<const FontData> &sharedFont() const { return FFont; }

    double advance(QStringView text) const { return FFont->advance(text); }
    double advanceWithin(QStringView text, double limit) const { return FFont->advanceWithin(text, limit); }

    // The first stop strictly right of x (both measured from the line's left edge).
    double nextTabStop(double x) const
    {
        for (const int stop : FTabStops) {
            if (stop > x + widthTolerancePixels)
                return stop;
        }
        return (std::floor(x / defaultTabSpacingPixels) + 1.0) * defaultTabSpacingPixels;
    }

    // Calls place(segment, x) for each run of text between tabs, then returns the line's width.
    template<typename Place> double layOut(QStringView line, Place place) const
    {
        double x = 0.0;
        qsizetype segmentStart = 0;
        for (qsizetype i = 0; i <= line.size(); ++i) {
            if (i < line.size() && line[i] != u'\t')
                continue;
            const QStringView segment = line.mid(segmentStart, i - segmentStart);
            place(segment, x);
            x += advance(segment);
            if (i < line.size())
                x = nextTabStop(x);
            segmentStart = i + 1;
        }
        return x;
    }

    double tabbedWidth(QStringView line) const
    {
        return layOut(line, [](QStringView, double) {});
    }

private:
    std::shared_ptr<const FontData> FFont;
    QList<int> FTabStops;
};

// Where one line of a paragraph ends and where the next one starts.
struct LineBreak
{
    qsizetype textEnd; // the line is text[lineStart, textEnd)
    qsizetype nextStart; // blanks at the break are skipped
};

class LineBreaker
{
public:
    LineBreaker(const QString &text, const TextMeasure &measure, double availablePixels)
        : FText(text), FMeasure(measure), FAvailable(availablePixels)
    {
    }

    // The longest run of whole words from lineStart that fits; a first word too long for a line is
    // broken between characters instead.
    LineBreak fit(qsizetype lineStart, qsizetype paragraphEnd)
    {
        qsizetype fittedEnd = -1;
        LineWidth width(*this, lineStart);
        qsizetype i = lineStart;
        for (;;) {
            const qsizetype blanksStart = i;
            while (i < paragraphEnd && isBlank(FText[i]))
                ++i;
            const qsizetype wordStart = i;
            const qsizetype wordEnd = wordEndFrom(wordStart, paragraphEnd);
            i = wordEnd;

            if (wordEnd == wordStart) // only blanks were left: they end the paragraph unseen
                return {std::max(blanksStart, lineStart), paragraphEnd};
            if (!longWordFits(wordStart, wordEnd)) {
                if (fittedEnd > lineStart)
                    return {fittedEnd, wordStart};
                const qsizetype split = characterBreak(lineStart, wordEnd);
                return {split, split};
            }
            if (width.extendTo(wordEnd)) {
                fittedEnd = wordEnd;
                if (wordEnd == paragraphEnd)
                    return {wordEnd, paragraphEnd};
                continue;
            }
            if (fittedEnd > lineStart)
                return {fittedEnd, wordStart};
            const qsizetype split = characterBreak(lineStart, wordEnd);
            return {split, split};
        }
    }

private:
    // The width of a growing line, measured piece by piece: without kerning, advances simply add up.
    // A tab makes the width depend on where the text before it ends, so tabbed lines are measured whole.
    class LineWidth
    {
    public:
        LineWidth(const LineBreaker &breaker, qsizetype lineStart)
            : FBreaker(breaker), FLineStart(lineStart), FMeasuredEnd(lineStart)
        {
        }

        // Whether the line still fits when it reaches end; if it does, end becomes the line's end.
        bool extendTo(qsizetype end)
        {
            const QStringView text(FBreaker.FText);
            const QStringView piece = text.mid(FMeasuredEnd, end - FMeasuredEnd);
            FTabbed = FTabbed || piece.contains(u'\t');
            const double width = FTabbed
                ? FBreaker.FMeasure.tabbedWidth(text.mid(FLineStart, end - FLineStart))
                : FWidth + FBreaker.FMeasure.advance(piece);
            if (width > FBreaker.FAvailable + widthTolerancePixels)
                return false;
            FWidth = width;
            FMeasuredEnd = end;
            return true;
        }

    private:
        const LineBreaker &FBreaker;
        qsizetype FLineStart;
        qsizetype FMeasuredEnd;
        double FWidth = 0.0;
        bool FTabbed = false;
    };

    // Where the word through position at ends. Remembered: a word broken over many lines is met again
    // at the start of each of them, and finding its end each time would read it once per line.
    qsizetype wordEndFrom(qsizetype at, qsizetype paragraphEnd)
    {
        if (at >= FWordStart && at < FWordEnd)
            return FWordEnd;
        qsizetype end = at;
        while (end < paragraphEnd && !isBlank(FText[end]))
            ++end;
        FWordStart = at;
        FWordEnd = end;
        return end;
    }

    // A word longer than a line is wider than the line on its own, whatever precedes it: that is found
    // out from as much of it as a line holds, where measuring the line up to its end would take as long
    // as the word is, for every line the word is broken into. Shorter words are measured as they are.
    bool longWordFits(qsizetype wordStart, qsizetype wordEnd) const
    {
        if (wordEnd - wordStart <= shapingPieceLength)
            return true;
        const QStringView word = QStringView(FText).mid(wordStart, wordEnd - wordStart);
        return FMeasure.advanceWithin(word, FAvailable + widthTolerancePixels)
            <= FAvailable + widthTolerancePixels;
    }

    bool fits(qsizetype start, qsizetype end) const
    {
        return FMeasure.tabbedWidth(QStringView(FText).mid(start, end - start))
            <= FAvailable + widthTolerancePixels;
    }

    // The most characters from start that fit, never fewer than one character (or surrogate pair), so
    // every line makes progress however narrow the rectangle.
    qsizetype characterBreak(qsizetype start, qsizetype wordEnd) const
    {
        qsizetype end = start + characterLength(start);
        for (;;) {
            if (end >= wordEnd)
                return wordEnd;
            const qsizetype next = end + characterLength(end);
            if (!fits(start, next))
                return end;
            end = next;
        }
    }

    qsizetype characterLength(qsizetype at) const
    {
        return FText[at].isHighSurrogate() && at + 1 < FText.size() && FText[at + 1].isLowSurrogate() ? 2 : 1;
    }

    const QString &FText;
    const TextMeasure &FMeasure;
    double FAvailable;
    qsizetype FWordStart = 0; // the last word found, [FWordStart, FWordEnd)
    qsizetype FWordEnd = 0;
};

qsizetype paragraphEndFrom(const QString &text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && !isLineBreak(text[end]))
        ++end;
    return end;
}

// Position after the line break at `at` (CR LF counts as one break).
qsizetype skipLineBreak(const QString &text, qsizetype at)
{
    if (at >= text.size())
        return at;
    if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n')
        return at + 2;
    return at + 1;
}

double availableWidthPixels(int widthMMThou, int printerPixelsPerInch)
{
    const double widthInches = std::max(0, widthMMThou) / 25400.0;
    if (printerPixelsPerInch <= 0)
        return widthInches * TppPlainText::ReferencePixelsPerInch;
    const double printerPixels = std::floor(widthInches * printerPixelsPerInch + widthTolerancePixels);
    return printerPixels * TppPlainText::ReferencePixelsPerInch / printerPixelsPerInch;
}

int countBlankRunsBetweenWords(QStringView line)
{
    int gaps = 0;
    bool seenWord = false;
    bool inBlanks = false;
    for (const QChar c : line) {
        if (c == u' ') {
            inBlanks = seenWord;
            continue;
        }
        if (inBlanks)
            ++gaps;
        inBlanks = false;
        seenWord = true;
    }
    return gaps;
}

// What drawing one text paints, placed at the advances the measurement used. Lines of the fast alphabet
// become glyphs in the painter's own units: the same glyphs drawText would show, without shaping the
// text again and without a change of transformation per text. Glyph positions are whole thousandths of
// a millimetre, far finer than any device shows, which keeps the numbers a PDF stores short. Lines that
// need shaping are drawn with drawText at the reference resolution.
//
// With a clip, only what can show is kept: glyphs whose ink lies wholly outside the clip, and pieces of
// shaped text that lie wholly outside it, are left out, with a margin of a line's height for what
// smoothing or overhanging letters could still bring inside. A line far longer than its rectangle then
// costs memory and output for what shows, not for every character.
class TextPlacement
{
public:
    TextPlacement(const FontData &font, const QPoint &originMMThou, std::optional<QRect> clipMMThou)
        : FFont(font), FOrigin(originMMThou)
    {
        if (clipMMThou) {
            const double margin = FFont.height() * mmThouPerReferencePixel;
            FKeepMMThou = QRectF(*clipMMThou).adjusted(-margin, -margin, margin, margin);
        }
    }

    bool isFast(QStringView line) const
    {
        for (qsizetype start = 0; start <= line.size();) {
            qsizetype end = line.indexOf(u'\t', start);
            if (end < 0)
                end = line.size();
            if (!FFont.isFast(line.mid(start, end - start)))
                return false;
            start = end + 1;
        }
        return true;
    }

    // text with its first character's origin at x on the baseline, both in reference pixels from the
    // text's top-left corner; fast only for lines isFast accepted.
    void add(QStringView text, double x, double baseline, bool fast)
    {
        if (!fast) {
            addShaped(text, x, baseline);
            return;
        }
        const double y = std::round(FOrigin.y() + baseline * mmThouPerReferencePixel);
        makeRoom(FIndexes, text.size());
        makeRoom(FPositions, text.size());
        for (const QChar c : text) {
            const QPointF at(std::round(FOrigin.x() + x * mmThouPerReferencePixel), y);
            x += FFont.glyphAdvance(c);
            const QRectF ink = FFont.glyphInkMMThou(c).translated(at);
            if (FKeepMMThou && !(ink.isEmpty() ? FKeepMMThou->contains(at) : FKeepMMThou->intersects(ink)))
                continue;
            FIndexes.append(FFont.glyphIndex(c));
            FPositions.append(at);
            FInkMMThou |= ink;
        }
    }

    bool hasShapedText() const { return !FShaped.empty(); }
    const QList<quint32> &glyphIndexes() const { return FIndexes; }
    const QList<QPointF> &glyphPositions() const { return FPositions; }

    // Whether every glyph's ink lies within rectMMThou, so that a clip would change nothing. Shaped
    // text is not measured glyph by glyph and never counts as inside.
    bool liesInside(const QRect &rectMMThou) const
    {
        if (hasShapedText())
            return false;
        return FInkMMThou.isNull() || QRectF(rectMMThou).contains(FInkMMThou);
    }

    void draw(QPainter &painter) const
    {
        drawGlyphs(painter, FFont, FIndexes, FPositions);
        if (FShaped.empty())
            return;
        painter.save();
        painter.translate(FOrigin);
        painter.scale(mmThouPerReferencePixel, mmThouPerReferencePixel);
        painter.setFont(FFont.reference());
        for (const ShapedPiece &piece : FShaped)
            painter.drawText(piece.atReferencePixels, piece.text);
        painter.restore();
    }

    static void drawGlyphs(QPainter &painter, const FontData &font, const QList<quint32> &indexes,
                           const QList<QPointF> &positionsMMThou)
    {
        if (indexes.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(font.drawingFont());
        run.setGlyphIndexes(indexes);
        run.setPositions(positionsMMThou);
        auto *sink = dynamic_cast<TppGlyphRunSink *>(painter.paintEngine());
        if (sink)
            sink->SetNextGlyphRun(run);
        painter.drawGlyphRun(QPointF(0, 0), run);
        if (sink)
            sink->SetNextGlyphRun(QGlyphRun());
    }

private:
    struct ShapedPiece
    {
        QPointF atReferencePixels;
        QString text;
    };

    // Room for `more` glyphs (one a character at most), made once for a piece of text rather than
    // grown glyph by glyph, and at least doubling so that many lines still cost few reallocations.
    template<typename T> static void makeRoom(QList<T> &list, qsizetype more)
    {
        const qsizetype needed = list.size() + more;
        if (needed > list.capacity())
            list.reserve(std::max(needed, 2 * list.capacity()));
    }

    // Without a clip, or when short, the text is one piece, shaped whole as drawText shapes it.
    void addShaped(QStringView text, double x, double baseline)
    {
        if (!FKeepMMThou || text.size() <= shapingPieceLength) {
            FShaped.push_back({QPointF(x, baseline), text.toString()});
            return;
        }
        for (qsizetype start = 0; start < text.size();) {
            const qsizetype end = shapingPieceEnd(text, start);
            const QStringView piece = text.mid(start, end - start);
            const double width = FFont.advance(piece);
            const QRectF lineBox(FOrigin.x() + x * mmThouPerReferencePixel,
                                 FOrigin.y() + (baseline - FFont.ascent()) * mmThouPerReferencePixel,
                                 width * mmThouPerReferencePixel, FFont.height() * mmThouPerReferencePixel);
            if (FKeepMMThou->intersects(lineBox))
                FShaped.push_back({QPointF(x, baseline), piece.toString()});
            x += width;
            start = end;
        }
    }

    const FontData &FFont;
    QPoint FOrigin;
    std::optional<QRectF> FKeepMMThou;
    QList<quint32> FIndexes;
    QList<QPointF> FPositions;
    QRectF FInkMMThou;
    std::vector<ShapedPiece> FShaped;
};

// Places lines as WordWrap produced them, top down from the top of the text's rectangle.
void placeLines(TextPlacement &placement, const TextMeasure &measure, const QStringList &lines,
                int widthMMThou, double lineHeightPixels, TppTextAlignment alignment,
                bool justifyParagraphEnds)
{
    const double available = availableWidthPixels(widthMMThou, 0);
    for (qsizetype row = 0; row < lines.size(); ++row) {
        const QString &raw = lines[row];
        const bool endsParagraph = raw.contains(TppPlainText::EndOfParagraphMark);
        const QString line = endsParagraph ? TppPlainText::StringStrip(raw) : raw;
        const double baseline = row * lineHeightPixels + measure.font().ascent();
        const bool fast = placement.isFast(line);
        // Left-aligned lines do not need their width.
        const bool needsWidth = alignment != taLeftJustified;
        const double width = needsWidth ? measure.tabbedWidth(line) : 0.0;

        double left = 0.0;
        if (alignment == taRightJustified)
            left = available - width;
        else if (alignment == taCentered)
            left = (available - width) / 2.0;

        const int gaps = alignment == taFullJustified ? countBlankRunsBetweenWords(line) : 0;
        const bool stretch = alignment == taFullJustified && (!endsParagraph || justifyParagraphEnds)
            && gaps > 0 && width < available && !line.contains(u'\t');
        if (!stretch) {
            measure.layOut(line, [&](QStringView segment, double x) {
                if (!segment.isEmpty())
                    placement.add(segment, left + x, baseline, fast);
            });
            continue;
        }

        // Every blank run between words grows by the same amount; words keep their measured widths.
        const double extraPerGap = (available - width) / gaps;
        int gapsBefore = 0;
        bool seenWord = false;
        qsizetype i = 0;
        while (i < line.size()) {
            if (line[i] == u' ') {
                while (i < line.size() && line[i] == u' ')
                    ++i;
                if (seenWord && i < line.size())
                    ++gapsBefore;
                continue;
            }
            const qsizetype wordStart = i;
            while (i < line.size() && line[i] != u' ')
                ++i;
            const double x = measure.advance(QStringView(line).left(wordStart)) + gapsBefore * extraPerGap;
            placement.add(QStringView(line).mid(wordStart, i - wordStart), x, baseline, fast);
            seenWord = true;
        }
    }
}

} // namespace

void ppInstallFontSubstitutes()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Helvetica"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Times"), QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        QFont::insertSubstitution(QStringLiteral("Courier"), QStringLiteral("Liberation Mono"));
    });
}

QFont TppPlainText::ReferenceFont(const TFont &font)
{
    ppInstallFontSubstitutes();
    QFont reference = font.toQFont();
    // Within what Qt can measure whatever size code set.
    reference.setPixelSize(font.PrintedPoints() * ReferencePixelsPerInch / 72);
    return reference;
}

TppPlainText::WrapResult TppPlainText::WordWrap(const QString &text, int startPosition,
                                                const QRect &rectMMThou, const TFont &font,
                                                TppTextAlignment alignment, int leadingMMThou,
                                                const QList<int> &tabStopsMMThou, int printerPixelsPerInch)
{
    WrapResult result;
    qsizetype position = std::max(0, startPosition);
    if (position >= text.size())
        return result;

    const int maxLines = MaxLinesFit(font, leadingMMThou, rectMMThou.height());
    const TextMeasure measure(font, tabStopsMMThou);
    LineBreaker breaker(text, measure, availableWidthPixels(rectMMThou.width(), printerPixelsPerInch));

    while (position < text.size()) {
        const qsizetype paragraphEnd = paragraphEndFrom(text, position);
        qsizetype lineStart = position;
        do {
            ppThrowIfCancelled();
            if (result.lines.size() >= maxLines) {
                result.nextPosition = static_cast<int>(lineStart);
                return result;
            }
            const LineBreak lineBreak = breaker.fit(lineStart, paragraphEnd);
            QString line = text.mid(lineStart, lineBreak.textEnd - lineStart);
            if (alignment == taFullJustified && lineBreak.nextStart >= paragraphEnd)
                line += EndOfParagraphMark;
            result.lines.append(line);
            lineStart = lineBreak.nextStart;
        } while (lineStart < paragraphEnd);
        // A break that ends the text closes the last paragraph rather than opening an empty one.
        position = skipLineBreak(text, paragraphEnd);
    }
    return result;
}

int TppPlainText::LineHeightMMThou(const TFont &font, int leadingMMThou)
{
    const qint64 height = qint64(toMMThou(FontData::of(font)->height())) + leadingMMThou;
    return static_cast<int>(std::clamp<qint64>(height, INT_MIN, INT_MAX));
}

int TppPlainText::MaxLinesFit(const TFont &font, int leadingMMThou, int heightMMThou)
{
    const int lineHeight = LineHeightMMThou(font, leadingMMThou);
    if (lineHeight <= 0 || heightMMThou <= 0)
        return 0;
    return heightMMThou / lineHeight;
}

int TppPlainText::TextWidthMMThou(const QString &text, const TFont &font)
{
    return toMMThou(TextMeasure(font, {}).advance(text));
}

int TppPlainText::GetTabbedTextWidth(const QString &text, const TFont &font, const QList<int> &tabStopsMMThou)
{
    return toMMThou(TextMeasure(font, tabStopsMMThou).tabbedWidth(text));
}

QList<int> TppPlainText::ConvertTabStopPos(const QList<int> &tabStopsMMThou, double pixelsPerInch)
{
    QList<int> positions;
    for (const int stopMMThou : tabStopsMMThou) {
        if (positions.size() >= maxTabStops)
            break;
        const int pixels = static_cast<int>(std::lround(stopMMThou / 25400.0 * pixelsPerInch));
        if (pixels > 0 && (positions.isEmpty() || pixels > positions.last()))
            positions.append(pixels);
    }
    return positions;
}

QString TppPlainText::StringStrip(const QString &text, QChar mark)
{
    QString stripped = text;
    stripped.remove(mark);
    return stripped;
}

void TppPlainText::DrawLines(QPainter &painter, const QStringList &lines, const QRect &rectMMThou,
                             const TFont &font, TppTextAlignment alignment, int leadingMMThou,
                             const QList<int> &tabStopsMMThou, bool justifyParagraphEnds, TextClip clip)
{
    TppTextPainter textPainter(painter);
    textPainter.DrawLines(lines, rectMMThou, font, alignment, leadingMMThou, tabStopsMMThou,
                          justifyParagraphEnds, clip);
}

// ---- TppTextPainter -----------------------------------------------------------------------------

// Glyphs of consecutive texts in one font and colour, not yet painted.
struct TppTextPainter::PendingGlyphs
{
    std::shared_ptr<const FontData> font;
    QColor colour;
    QList<quint32> indexes;
    QList<QPointF> positionsMMThou;
};

TppTextPainter::TppTextPainter(QPainter &painter) : FPainter(painter), FPending(new PendingGlyphs) { }

TppTextPainter::~TppTextPainter()
{
    Flush();
}

void TppTextPainter::DrawLines(const QStringList &lines, const QRect &rectMMThou, const TFont &font,
                               TppTextAlignment alignment, int leadingMMThou,
                               const QList<int> &tabStopsMMThou, bool justifyParagraphEnds,
                               TppPlainText::TextClip clip)
{
    if (lines.isEmpty())
        return;
    const TextMeasure measure(font, tabStopsMMThou);
    const bool clipping = clip == TppPlainText::TextClip::ToRect;
    TextPlacement placement(measure.font(), rectMMThou.topLeft(),
                            clipping ? std::optional<QRect>(rectMMThou) : std::nullopt);
    placeLines(placement, measure, lines, rectMMThou.width(),
               toReferencePixels(TppPlainText::LineHeightMMThou(font, leadingMMThou)), alignment,
               justifyParagraphEnds);

    const QColor colour = ppColorToQColor(font.Color());
    const bool clipped = clipping && !placement.liesInside(rectMMThou);
    if (!clipped && !placement.hasShapedText()) {
        if (FPending->font != measure.sharedFont() || FPending->colour != colour) {
            Flush();
            FPending->font = measure.sharedFont();
            FPending->colour = colour;
        }
        FPending->indexes += placement.glyphIndexes();
        FPending->positionsMMThou += placement.glyphPositions();
        return;
    }

    Flush();
    FPainter.setPen(colour);
    if (clipped) {
        FPainter.save();
        FPainter.setClipRect(rectMMThou, Qt::IntersectClip);
    }
    placement.draw(FPainter);
    if (clipped)
        FPainter.restore();
}

void TppTextPainter::Flush()
{
    if (FPending->indexes.isEmpty())
        return;
    FPainter.setPen(FPending->colour);
    TextPlacement::drawGlyphs(FPainter, *FPending->font, FPending->indexes, FPending->positionsMMThou);
    FPending->indexes.clear();
    FPending->positionsMMThou.clear();
}
