// tests/host/PlainTextTest.cpp — word wrap, line fitting and tab stops of plain text.
#include "Host/text/PlainText.h"

#include "tests/support/GuiTestApplication.h"
#include "tests/support/QtPrinters.h"

#include <QFontInfo>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <climits>

using namespace ppTextEnums;

namespace {

class PlainText : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureGuiTestApplication();
        ASSERT_TRUE(qobject_cast<QGuiApplication *>(QCoreApplication::instance()));
        font.SetName(QStringLiteral("Arial"));
        font.SetSize(10);
    }

    // A rectangle as wide as sample measures (plus a hair) and tall enough for `lines` lines.
    QRect rectFitting(const QString &sample, int lines = 1000) const
    {
        return QRect(0, 0, TppPlainText::GetTabbedTextWidth(sample, font, {}) + 5,
                     lines * TppPlainText::LineHeightMMThou(font, 0) + 10);
    }

    QStringList wrap(const QString &text, const QRect &rect,
                     TppTextAlignment alignment = taLeftJustified) const
    {
        return TppPlainText::WordWrap(text, 0, rect, font, alignment, 0, {}).lines;
    }

    TFont font;
};

TEST_F(PlainText, BreaksAtBlanksAndLineBreaks)
{
    const struct
    {
        const char *text;
        const char *widestLine; // the rectangle is just wide enough for this
        QStringList expected;
    } cases[] = {
        {"alpha beta gamma delta", "gamma delta", {"alpha beta", "gamma delta"}},
        {"alpha   beta", "alpha", {"alpha", "beta"}}, // blanks at a break belong to neither line
        {"one two three", "one two three", {"one two three"}},
        {"one\r\ntwo\nthree\rfour", "three", {"one", "two", "three", "four"}},
        {"one\r\n\r\ntwo", "one", {"one", "", "two"}}, // an empty paragraph is an empty line
        {"one\r\n", "one", {"one"}}, // a final break closes the paragraph
        {"  indented text", "  indented", {"  indented", "text"}}, // leading blanks of a paragraph stay
        {"trailing   ", "trailing", {"trailing"}},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(wrap(text, rectFitting(QString::fromLatin1(c.widestLine))), c.expected) << c.text;
    }
}

TEST_F(PlainText, BreaksAWordLongerThanALineBetweenCharacters)
{
    const QString word = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const QRect rect = rectFitting(QStringLiteral("abcdefghij"));
    const QStringList lines = wrap(QStringLiteral("xy ") + word, rect);

    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.first(), QStringLiteral("xy")); // the long word starts a line of its own
    EXPECT_EQ(lines[1], QStringLiteral("abcdefghij"));
    QString rejoined;
    for (int i = 1; i < lines.size(); ++i) {
        EXPECT_LE(TppPlainText::TextWidthMMThou(lines[i], font), rect.width()) << lines[i].toStdString();
        rejoined += lines[i];
    }
    EXPECT_EQ(rejoined, word);

    // However narrow the rectangle, every line takes at least one character.
    EXPECT_EQ(wrap(QStringLiteral("abc"), QRect(0, 0, 1, 100000)), (QStringList {"a", "b", "c"}));
}

// A word hundreds of lines long, alone, after a short word, and as shaped (Cyrillic) text: broken
// between characters into lines that each fill the width, none measured to the end of the word, which
// would make the work grow with the square of the word's length.
TEST_F(PlainText, BreaksAWordHundredsOfLinesLongIntoFullLines)
{
    const struct
    {
        const char *what;
        QString before;
        QString letters;
        int repeats; // shaping every line's candidates is slow; a few hundred lines show the breaks
    } cases[] = {
        {"alone", QString(), QStringLiteral("abcdefghij"), 10000},
        {"after a short word", QStringLiteral("xy "), QStringLiteral("abcdefghij"), 10000},
        {"shaped", QString(), QStringLiteral("абвгдежзий"), 500},
    };
    for (const auto &c : cases) {
        const QString word = c.letters.repeated(c.repeats);
        const QRect rect = rectFitting(c.letters.repeated(3), 100000);
        const QStringList lines = wrap(c.before + word, rect);

        const qsizetype first = c.before.isEmpty() ? 0 : 1;
        ASSERT_GT(lines.size(), first + 100) << c.what;
        if (first > 0) {
            EXPECT_EQ(lines.first(), c.before.trimmed()) << c.what;
        }
        EXPECT_EQ(lines.mid(first).join(QString()), word) << c.what;
        // Every line but the last is as full as the width allows: one more letter would not fit.
        for (qsizetype i = first; i + 1 < lines.size(); ++i) {
            const QString &line = lines[i];
            ASSERT_LE(TppPlainText::TextWidthMMThou(line, font), rect.width()) << c.what << " line " << i;
            ASSERT_GT(TppPlainText::TextWidthMMThou(line + lines[i + 1].front(), font), rect.width())
                << c.what << " line " << i;
        }
    }
}

TEST_F(PlainText, TextThatDoesNotFitVerticallyContinuesExactlyWhereItStopped)
{
    const QString text = QStringLiteral("The quick brown fox jumps over the lazy dog.\r\n"
                                        "Pack my box with five dozen liquor jugs.\r\n\r\n"
                                        "How vexingly quick daft zebras jump!");
    const QRect tall = rectFitting(QStringLiteral("The quick brown"));
    const QStringList all = wrap(text, tall);
    ASSERT_GT(all.size(), 6);

    for (int linesOnFirstPage = 1; linesOnFirstPage < all.size(); ++linesOnFirstPage) {
        const QRect page(0, 0, tall.width(), linesOnFirstPage * TppPlainText::LineHeightMMThou(font, 0) + 10);
        const auto first = TppPlainText::WordWrap(text, 0, page, font, taLeftJustified, 0, {});
        ASSERT_EQ(first.lines.size(), linesOnFirstPage);
        ASSERT_GT(first.nextPosition, 0);

        const auto rest
            = TppPlainText::WordWrap(text, first.nextPosition, tall, font, taLeftJustified, 0, {});
        EXPECT_EQ(first.lines + rest.lines, all) << "split after " << linesOnFirstPage << " lines";
        EXPECT_EQ(rest.nextPosition, -1);
        // The continuation starts with the next line's own text, not with blanks or a line break.
        EXPECT_TRUE(text.mid(first.nextPosition).startsWith(all[linesOnFirstPage]))
            << "split after " << linesOnFirstPage << " lines";
    }
}

TEST_F(PlainText, NothingFitsARectangleLowerThanOneLine)
{
    const QRect low(0, 0, 100000, TppPlainText::LineHeightMMThou(font, 0) - 1);
    const auto result
        = TppPlainText::WordWrap(QStringLiteral("some text"), 3, low, font, taLeftJustified, 0, {});
    EXPECT_TRUE(result.lines.isEmpty());
    EXPECT_EQ(result.nextPosition, 3);
}

TEST_F(PlainText, JustifiedLinesMarkTheEndOfEachParagraph)
{
    const QString text = QStringLiteral("one two three four\r\none two three four");
    const QRect rect = rectFitting(QStringLiteral("three four"));
    const QStringList lines = wrap(text, rect, taFullJustified);
    const QChar mark = TppPlainText::EndOfParagraphMark;

    ASSERT_EQ(lines.size(), 4);
    const bool endsParagraph[] = {false, true, false, true};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lines[i].endsWith(mark), endsParagraph[i]) << lines[i].toStdString();
    EXPECT_EQ(TppPlainText::StringStrip(lines[1]), QStringLiteral("three four"));

    // Lines cut off by the bottom of the rectangle end no paragraph.
    const QRect oneLine(0, 0, rect.width(), TppPlainText::LineHeightMMThou(font, 0));
    const auto cut = TppPlainText::WordWrap(text, 0, oneLine, font, taFullJustified, 0, {});
    ASSERT_EQ(cut.lines.size(), 1);
    EXPECT_FALSE(cut.lines[0].contains(mark));

    // Other alignments carry no marks.
    EXPECT_FALSE(wrap(text, rect, taLeftJustified).join(QString()).contains(mark));
}

TEST_F(PlainText, MaxLinesFitCountsWholeLinesIncludingLeading)
{
    const int lineHeight = TppPlainText::LineHeightMMThou(font, 0);
    // A 10 point font is a little taller than 10 points and well under 14.
    EXPECT_GT(lineHeight, 3528);
    EXPECT_LT(lineHeight, 4939);
    EXPECT_EQ(TppPlainText::LineHeightMMThou(font, 500), lineHeight + 500);

    const struct
    {
        int heightMMThou;
        int leadingMMThou;
        int expected;
    } cases[] = {
        {0, 0, 0},
        {lineHeight - 1, 0, 0},
        {lineHeight, 0, 1},
        {4 * lineHeight - 1, 0, 3},
        {4 * lineHeight, 0, 4},
        {4 * (lineHeight + 1000) - 1, 1000, 3},
        {-lineHeight, 0, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TppPlainText::MaxLinesFit(font, c.leadingMMThou, c.heightMMThou), c.expected)
            << c.heightMMThou << " with leading " << c.leadingMMThou;
}

TEST_F(PlainText, TabsAdvanceToTheNextStop)
{
    const int b = TppPlainText::TextWidthMMThou(QStringLiteral("b"), font);
    const int c = TppPlainText::TextWidthMMThou(QStringLiteral("c"), font);
    const int halfInch = 12700;
    const struct
    {
        const char *text;
        QList<int> stops;
        int expected;
    } cases[] = {
        {"a\tb", {}, halfInch + b}, // default stops every half inch
        {"a\tb", {20000}, 20000 + b},      {"a\tb\tc", {5000, 30000}, 30000 + c},
        {"a\tb\tc", {5000}, halfInch + c}, // past the last stop, half-inch stops again
        {"\t\tb", {}, 2 * halfInch + b},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(TppPlainText::GetTabbedTextWidth(QString::fromLatin1(c.text), font, c.stops), c.expected,
                    1)
            << c.text;
}

TEST_F(PlainText, TabStopsConvertToIncreasingPixelPositions)
{
    EXPECT_EQ(TppPlainText::ConvertTabStopPos({25400, 50800}, 96), (QList<int> {96, 192}));
    EXPECT_EQ(TppPlainText::ConvertTabStopPos({25400, 50800}, 600), (QList<int> {600, 1200}));
    EXPECT_EQ(TppPlainText::ConvertTabStopPos({10000, 5000, 20000, 0, -3}, 254), (QList<int> {100, 200}));

    QList<int> many;
    for (int i = 1; i <= 150; ++i)
        many.append(i * 1000);
    const QList<int> converted = TppPlainText::ConvertTabStopPos(many, 2540);
    ASSERT_EQ(converted.size(), 100);
    EXPECT_EQ(converted.last(), 10000);
}

TEST_F(PlainText, WidthsScaleWithTheFontSizeAlone)
{
    // Measurement at a fixed reference resolution without hinting: twice the size is twice the width.
    const QString text = QStringLiteral("Measured at the reference resolution, iiii WWWW");
    TFont large;
    large.Assign(&font);
    large.SetSize(font.Size() * 2);
    EXPECT_NEAR(TppPlainText::TextWidthMMThou(text, large), 2 * TppPlainText::TextWidthMMThou(text, font), 2);
}

TEST_F(PlainText, LinesOfLargeFontsAreAsTallAsTheirSize)
{
    // Up to the largest size a font prints at, a line is as tall as its size says; a size beyond that,
    // as code may set one, is measured at the largest.
    const struct
    {
        int points;
        int measuredAs;
    } cases[] = {
        {100, 100},
        {200, 200},
        {400, 400},
        {TFont::MaxPoints, TFont::MaxPoints},
        {TFont::MaxPoints + 1, TFont::MaxPoints},
        {100000, TFont::MaxPoints},
        {INT_MAX, TFont::MaxPoints},
    };
    const double tenPointLine = TppPlainText::LineHeightMMThou(font, 0);
    for (const auto &c : cases) {
        TFont large;
        large.Assign(&font);
        large.SetSize(c.points);
        EXPECT_NEAR(TppPlainText::LineHeightMMThou(large, 0), tenPointLine * c.measuredAs / 10, c.measuredAs)
            << c.points << " pt";
        EXPECT_GT(TppPlainText::TextWidthMMThou(QStringLiteral("Wide"), large), 0) << c.points << " pt";
    }
}

TEST_F(PlainText, WindowsFamiliesUseTheirMetricTwins)
{
    const struct
    {
        const char *family;
        const char *twin;
    } cases[] = {
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    for (const auto &c : cases) {
        TFont windowsFont;
        windowsFont.SetName(QString::fromLatin1(c.family));
        EXPECT_EQ(QFontInfo(TppPlainText::ReferenceFont(windowsFont)).family(), QString::fromLatin1(c.twin))
            << c.family;
    }
}

} // namespace
