// tests/host/MissingGlyphTest.cpp — which characters of a text no installed font draws: the text's own
// font, Qt's fallback for what it lacks, and characters that draw nothing at all.
#include "Host/model/Graphics.h"
#include "Host/text/GlyphCoverage.h"

#include "tests/support/GuiTestApplication.h"

#include <QFontDatabase>
#include <QRawFont>

#include <gtest/gtest.h>

namespace {

// Whether any installed font has the character, asked of the font database directly.
bool anyFontHas(char32_t character)
{
    for (const QString &family : QFontDatabase::families()) {
        const QRawFont raw = QRawFont::fromFont(QFont(family));
        if (raw.isValid() && raw.supportsCharacter(character))
            return true;
    }
    return false;
}

class MissingGlyphTest : public ::testing::Test
{
protected:
    void SetUp() override { ensureGuiTestApplication(); }
};

TEST_F(MissingGlyphTest, FindsTheFirstCharacterNoFontDraws)
{
    const char32_t han = 0x4E2D; // 中
    const char32_t gothic = 0x10330; // beyond the 16-bit range: a surrogate pair in a QString
    const char32_t snowman = 0x2603; // not in Liberation Sans, but in DejaVu Sans, Qt's fallback here
    for (const char32_t character : {han, gothic})
        if (anyFontHas(character))
            GTEST_SKIP() << "a font for U+" << std::hex << quint32(character) << " is installed";
    ASSERT_TRUE(anyFontHas(snowman));

    const auto text = [](std::initializer_list<char32_t> characters) {
        return QString::fromUcs4(std::data(characters), qsizetype(characters.size()));
    };
    const struct
    {
        QString text;
        const char *fontName;
        char32_t expected;
    } cases[] = {
        {QStringLiteral("M\u00fcller \u00a9 & Co. \u00bd"), "Arial", 0},
        {QStringLiteral("Name ") + text({han, 'x', gothic}), "Arial", han},
        {QStringLiteral("Gothic ") + text({gothic}) + QStringLiteral(" then ") + text({han}), "Arial",
         gothic},
        {QStringLiteral("Weather ") + text({snowman}), "Arial", 0},
        {QStringLiteral("Greek \u03a9 in Times"), "Times New Roman", 0},
        // Tabs, line breaks, soft hyphens and zero-width marks draw nothing, so lack nothing.
        {QStringLiteral("a\tb\r\nc\u200bd\u00ade\u2028f"), "Arial", 0},
        {QString(), "Arial", 0},
        // Another font, the same box.
        {QStringLiteral("Bold ") + text({han}), "Courier New", han},
    };
    for (const auto &c : cases) {
        TFont font;
        font.SetName(QString::fromLatin1(c.fontName));
        font.SetSize(10);
        EXPECT_EQ(TppGlyphCoverage::FirstMissing(c.text, font), c.expected) << c.text.toStdString();
        // Asked again, the kept answer is the same.
        EXPECT_EQ(TppGlyphCoverage::FirstMissing(c.text, font), c.expected) << c.text.toStdString();
    }
}

TEST_F(MissingGlyphTest, NamesACharacterByCodePointAndItself)
{
    EXPECT_EQ(TppGlyphCoverage::Describe(0x4E2D), QStringLiteral("U+4E2D (\u4e2d)"));
    EXPECT_EQ(TppGlyphCoverage::Describe(0xE9), QStringLiteral("U+00E9 (\u00e9)"));
    const char32_t gothic[] = {0x10330};
    EXPECT_EQ(TppGlyphCoverage::Describe(0x10330),
              QStringLiteral("U+10330 (%1)").arg(QString::fromUcs4(gothic, 1)));
}

} // namespace
