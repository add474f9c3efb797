// Host/PlainText.cpp
//
// Word wrap, line fitting, tab stops and justification of plain text. Measuring and drawing share one
// measure (TextMeasure) at the reference resolution, so a line that was measured to fit is drawn to
// fit on every device, whatever its own resolution or hinting.
#include "Host/PlainText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>

namespace {

constexpr double mmThouPerReferencePixel = 25400.0 / TppPlainText::ReferencePixelsPerInch;
constexpr double defaultTabSpacingPixels = TppPlainText::ReferencePixelsPerInch / 2.0;
constexpr int maxTabStops = 100;
constexpr int maxFontPoints = 1000;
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

// Widths of text in reference pixels, with tabs advanced to the stops the text was given.
class TextMeasure
{
public:
    TextMeasure(const TFont &font, const QList<int> &tabStopsMMThou)
        : FMetrics(TppPlainText::ReferenceFont(font)),
          FTabStops(TppPlainText::ConvertTabStopPos(tabStopsMMThou, TppPlainText::ReferencePixelsPerInch))
    {
    }

    const QFontMetricsF &metrics() const { return FMetrics; }

    double advance(QStringView text) const
    {
        return text.isEmpty() ? 0.0 : FMetrics.horizontalAdvance(text.toString());
    }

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
    QFontMetricsF FMetrics;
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
    LineBreak fit(qsizetype lineStart, qsizetype paragraphEnd) const
    {
        qsizetype fittedEnd = -1;
        LineWidth width(*this, lineStart);
        qsizetype i = lineStart;
        for (;;) {
            const qsizetype blanksStart = i;
            while (i < paragraphEnd && isBlank(FText[i]))
                ++i;
            const qsizetype wordStart = i;
            while (i < paragraphEnd && !isBlank(FText[i]))
                ++i;
            const qsizetype wordEnd = i;

            if (wordEnd == wordStart) // only blanks were left: they end the paragraph unseen
                return {std::max(blanksStart, lineStart), paragraphEnd};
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
    // Sizes beyond any printable letter are held to one, keeping pixel sizes within an int.
    const int points = std::clamp(font.Size(), 1, maxFontPoints);
    reference.setPixelSize(points * ReferencePixelsPerInch / 72);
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
    const LineBreaker breaker(text, measure, availableWidthPixels(rectMMThou.width(), printerPixelsPerInch));

    while (position < text.size()) {
        const qsizetype paragraphEnd = paragraphEndFrom(text, position);
        qsizetype lineStart = position;
        do {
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
    const QFontMetricsF metrics(ReferenceFont(font));
    const qint64 height = qint64(toMMThou(metrics.height())) + leadingMMThou;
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
                             const QList<int> &tabStopsMMThou, bool justifyParagraphEnds)
{
    if (lines.isEmpty())
        return;
    const TextMeasure measure(font, tabStopsMMThou);
    const double lineHeightPixels = toReferencePixels(LineHeightMMThou(font, leadingMMThou));
    const double available = availableWidthPixels(rectMMThou.width(), 0);

    painter.save();
    // Draw in reference pixels, where the measurement was made.
    painter.translate(rectMMThou.left(), rectMMThou.top());
    painter.scale(mmThouPerReferencePixel, mmThouPerReferencePixel);
    painter.setFont(ReferenceFont(font));
    painter.setPen(ppColorToQColor(font.Color()));

    for (qsizetype row = 0; row < lines.size(); ++row) {
        const QString &raw = lines[row];
        const bool endsParagraph = raw.contains(EndOfParagraphMark);
        const QString line = StringStrip(raw);
        const double baseline = row * lineHeightPixels + measure.metrics().ascent();
        const double width = measure.tabbedWidth(line);

        double left = 0.0;
        if (alignment == taRightJustified)
            left = available - width;
        else if (alignment == taCentered)
            left = (available - width) / 2.0;

        const int gaps = countBlankRunsBetweenWords(line);
        const bool stretch = alignment == taFullJustified && (!endsParagraph || justifyParagraphEnds)
            && gaps > 0 && width < available && !line.contains(u'\t');
        if (!stretch) {
            measure.layOut(line, [&](QStringView segment, double x) {
                if (!segment.isEmpty())
                    painter.drawText(QPointF(left + x, baseline), segment.toString());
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
            painter.drawText(QPointF(x, baseline), line.mid(wordStart, i - wordStart));
            seenWord = true;
        }
    }
    painter.restore();
}
