// Host/output/PdfFont.h
#pragma once
#include <QByteArray>
#include <QRawFont>
#include <QSet>

#include <memory>
#include <vector>

class TppPdfFile;

// One font of a PDF written by our own writer: the glyphs its pages used, embedded once when the
// document ends as a subset (HarfBuzz's subsetter) in a CID font whose CIDs are the font's own glyph
// numbers, with the widths of those glyphs and a ToUnicode map so that text copied from the PDF is the
// text printed. Glyphs keep their numbers in the subset, so content streams can be written before the
// subset exists.
class TppPdfFont
{
public:
    TppPdfFont(const QRawFont &font, int fontObjectId);
    ~TppPdfFont();
    TppPdfFont(const TppPdfFont &) = delete;
    TppPdfFont &operator=(const TppPdfFont &) = delete;

    // How the font goes into the file: a TrueType or a CFF font program embedded as a subset, or, for
    // a font program neither of those can carry (a CFF font keyed by CIDs, a bitmap font), no font at
    // all: its glyphs are drawn as filled outlines.
    enum class Kind { TrueType, Cff, Outlines };
    Kind FontKind() const { return FKind; }

    // The font dictionary's object, as pages refer to it.
    int ObjectId() const { return FObjectId; }
    // The glyph's advance in thousandths of the font size, the unit of a TJ adjustment.
    double AdvanceThousandths(quint32 glyph)
    {
        if (glyph < FAdvances.size() && FAdvances[glyph] >= 0)
            return FAdvances[glyph];
        return learnAdvance(glyph);
    }
    void UseGlyph(quint32 glyph)
    {
        if (glyph >= FSeen.size())
            FSeen.resize(glyph + 1, false);
        if (!FSeen[glyph]) {
            FSeen[glyph] = true;
            FUsed.insert(glyph);
        }
    }

    // Writes the font dictionary, its descendant, descriptor, subset font file and ToUnicode map.
    void Write(TppPdfFile &file) const;

    // The same font whatever the size it is drawn at.
    static QString Key(const QRawFont &font);

private:
    struct Face;
    double learnAdvance(quint32 glyph);
    double advanceOf(quint32 glyph) const;
    QByteArray subsetFontFile() const;
    QByteArray toUnicodeMap() const;
    QByteArray widthsArray() const;
    QByteArray cidSet() const;
    QByteArray subsetTag() const;

    QRawFont FFont;
    Kind FKind = Kind::TrueType;
    int FObjectId;
    std::unique_ptr<Face> FFace;
    QSet<quint32> FUsed;
    // By glyph number, for the millions of lookups a long report makes: whether FUsed holds the glyph,
    // and its advance (negative until asked).
    std::vector<bool> FSeen;
    std::vector<double> FAdvances;
};
