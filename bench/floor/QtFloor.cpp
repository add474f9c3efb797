// bench/floor/QtFloor.cpp — the fastest program Qt allows for the listing: rows through SQLite's C API,
// every glyph and advance looked up once per character, each page's texts gathered into one glyph run
// and drawn with one QPainter call on a QPdfWriter in points, with the engine's font (Liberation Sans,
// embedded) at the listing's 9 pt and a plain black pen. What `vandrel print` costs beyond this is what
// our engine and writer cost beyond the best use of Qt's.
#include "bench/floor/QtFloor.h"

#include "bench/floor/ListingFloor.h"

#include <QFile>
#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>

#include <array>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace listing_floor {
namespace {

// Qt keeps glyph positions in 64ths of a pixel. At 72 dpi a glyph lands up to 0.015 pt from where the
// engine puts it; 144 dpi keeps every glyph within 0.01 pt (a 64th of its pixel is 0.008 pt), and
// measured faster than finer resolutions (600 dpi took 10-30 % longer).
constexpr int pixelsPerInch = 144;
constexpr double pixelsPerPoint = pixelsPerInch / 72.0;

// Draws each page's texts as one glyph run.
class GlyphRunPages
{
public:
    GlyphRunPages(QPdfWriter &writer, QPainter &painter, const QRawFont &font)
        : FWriter(writer), FPainter(painter), FFont(font)
    {
        // The listing's texts are ASCII: one table lookup a character. Advances are read in the font's
        // own units, since Qt rounds them to 64ths of a pixel at the printed size.
        QRawFont design = FFont;
        design.setPixelSize(FFont.unitsPerEm());
        const double scale = FFont.pixelSize() / FFont.unitsPerEm();
        for (char16_t c = 32; c < 127; ++c) {
            quint32 glyph = 0;
            int count = 1;
            const QChar character(c);
            FFont.glyphIndexesForChars(&character, 1, &glyph, &count);
            QPointF advance;
            design.advancesForGlyphIndexes(&glyph, &advance, 1, QRawFont::UseDesignMetrics);
            FGlyphs[c] = glyph;
            FAdvances[c] = advance.x() * scale;
        }
    }

    void Text(double left, double baseline, const char *text, int size)
    {
        double x = left * pixelsPerPoint;
        const double y = baseline * pixelsPerPoint;
        for (int i = 0; i < size; ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            const int slot = c >= 32 && c < 127 ? c : '?';
            FPageGlyphs.append(FGlyphs[slot]);
            FPagePositions.append(QPointF(x, y));
            x += FAdvances[slot];
        }
    }

    void EndPage()
    {
        QGlyphRun run;
        run.setRawFont(FFont);
        run.setGlyphIndexes(FPageGlyphs);
        run.setPositions(FPagePositions);
        FPainter.drawGlyphRun(QPointF(0, 0), run);
        FPageGlyphs.clear();
        FPagePositions.clear();
        FPendingPage = true;
    }

    // QPdfWriter starts a page by itself; every later one is asked for before its first text.
    void BeforeNextPage()
    {
        if (FPendingPage)
            FWriter.newPage();
        FPendingPage = false;
    }

private:
    QPdfWriter &FWriter;
    QPainter &FPainter;
    QRawFont FFont;
    std::array<quint32, 128> FGlyphs {};
    std::array<double, 128> FAdvances {};
    QList<quint32> FPageGlyphs;
    QList<QPointF> FPagePositions;
    bool FPendingPage = false;
};

// GlyphRunPages with the page started on the first text after a page ended.
class QtWriter
{
public:
    explicit QtWriter(GlyphRunPages &pages) : FPages(pages) { }
    void Text(double left, double baseline, const char *text, int size)
    {
        FPages.BeforeNextPage();
        FPages.Text(left, baseline, text, size);
    }
    void EndPage() { FPages.EndPage(); }

private:
    GlyphRunPages &FPages;
};

} // namespace

int printWithQt(const char *databasePath, const std::string &orderBy, const QString &pdfPath)
{
    const int pageCount = layOutListing<QtWriter>(databasePath, orderBy, nullptr, 0);
    if (pageCount < 0)
        return -1;
    QPdfWriter writer(pdfPath);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(pixelsPerInch);
    writer.setCreator(QStringLiteral("bench_pdf_floor"));
    QPainter painter(&writer);
    painter.setPen(QPen(Qt::black));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(int(fontPoints * pixelsPerPoint));
    font.setHintingPreference(QFont::PreferNoHinting);
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return -1;
    GlyphRunPages pages(writer, painter, raw);
    QtWriter qtWriter(pages);
    const int printed = layOutListing(databasePath, orderBy, &qtWriter, pageCount);
    painter.end();
    // On the disk before the program ends, as `vandrel print` leaves its output.
    const int file = ::open(QFile::encodeName(pdfPath).constData(), O_RDONLY);
    if (file >= 0) {
        ::fsync(file);
        ::close(file);
    }
    return printed;
}

} // namespace listing_floor
