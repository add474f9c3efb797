// Host/text/GlyphCoverage.cpp
//
// A character is covered when shaping it in the font gives no glyph 0 (".notdef", the box) in any of
// the runs Qt makes of it: a run in a fallback font counts, since that is what prints.
#include "Host/text/GlyphCoverage.h"

#include "Host/model/Graphics.h"
#include "Host/text/PlainText.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QStringView>
#include <QTextLayout>

#include <memory>

namespace {

// What is known of one font: whether its own glyphs cover printable Latin-1, and each other character
// asked about so far.
struct FontCoverage
{
    QFont font;
    bool latin1Covered = false;
    QHash<char32_t, bool> covered;
};

bool drawsNothing(char32_t character)
{
    switch (QChar::category(character)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

bool shapesWithoutBox(const QFont &font, char32_t character)
{
    const char32_t characters[] = {character};
    QTextLayout layout(QString::fromUcs4(characters, 1), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun &run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes()) {
            if (glyph == 0)
                return false;
        }
    }
    return true;
}

bool coversLatin1(const QFont &font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return false;
    for (char32_t c = 0x20; c <= 0xFF; ++c) {
        if ((c < 0x7F || c > 0xA0) && !raw.supportsCharacter(c))
            return false;
    }
    return true;
}

FontCoverage &coverageOf(const TFont &font)
{
    // Per thread, as Qt's fonts are. Which glyphs a face has does not change with its size, so a font
    // is its name and style; the last one asked about is kept at hand, as a page's texts mostly share
    // one font.
    struct Known
    {
        QString name;
        int style = -1;
        std::shared_ptr<FontCoverage> coverage;
    };
    thread_local Known last;
    thread_local QHash<QString, std::shared_ptr<FontCoverage>> fonts;
    const int style = int(font.Style().toInt());
    if (last.coverage && last.style == style && last.name == font.Name())
        return *last.coverage;
    const QString key = font.Name() + QLatin1Char('\n') + QString::number(style);
    auto known = fonts.constFind(key);
    if (known == fonts.constEnd()) {
        auto coverage = std::make_shared<FontCoverage>();
        coverage->font = TppPlainText::ReferenceFont(font);
        coverage->latin1Covered = coversLatin1(coverage->font);
        known = fonts.insert(key, coverage);
    }
    last = {font.Name(), style, *known};
    return **known;
}

} // namespace

char32_t TppGlyphCoverage::FirstMissing(const QString &text, const TFont &font)
{
    if (text.isEmpty())
        return 0;
    FontCoverage &coverage = coverageOf(font);
    // Qt's own scan, vectorised: most of a print's texts end here.
    if (coverage.latin1Covered && QtPrivate::isLatin1(QStringView(text)))
        return 0;
    for (const char32_t character : QStringView(text).toUcs4()) {
        if (character < 0x20 || drawsNothing(character) || QChar::isSpace(character))
            continue;
        if (character <= 0xFF && coverage.latin1Covered)
            continue;
        auto known = coverage.covered.constFind(character);
        if (known == coverage.covered.constEnd())
            known = coverage.covered.insert(character, shapesWithoutBox(coverage.font, character));
        if (!*known)
            return character;
    }
    return 0;
}

QString TppGlyphCoverage::Describe(char32_t character)
{
    const char32_t characters[] = {character};
    return QStringLiteral("U+%1 (%2)")
        .arg(QString::number(quint32(character), 16).toUpper().rightJustified(4, QLatin1Char('0')),
             QString::fromUcs4(characters, 1));
}
