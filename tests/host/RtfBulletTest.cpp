// tests/host/RtfBulletTest.cpp — bulleted paragraphs: read from RTF as rich edits write them, written back,
// and printed with the bullet in front of the first line only, also on a page that goes on with the
// paragraph.
#include "Host/text/RichTextEngine.h"
#include "Host/text/RtfReader.h"
#include "Host/text/RtfWriter.h"

#include "tests/support/GuiTestApplication.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TextDocumentParts.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// As a rich edit control writes bullets: the bullet as text for older readers, then the numbering.
const QByteArray richEditBullets = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}"
                                   "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{"
                                   "\\pntxtb\\'B7}}\\fi-360\\li720\\f0 First\\par"
                                   "{\\pntext\\f1\\'B7\\tab}Second\\par"
                                   "\\pard Plain\\par}";

// Each test first makes sure the GUI test application exists before documents are laid out or
// drawn.
class RtfBullets : public ::testing::Test
{
protected:
    void SetUp() override { ensureGuiTestApplication(); }

    static QTextBlock blockHolding(const QTextDocument &document, const QString &text)
    {
        // Returns the first paragraph that contains the text. If none does, the test fails and an
        // invalid block is returned.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            if (block.text().contains(text))
                return block;
        ADD_FAILURE() << "no paragraph holds " << text.toStdString();
        return {};
    }

    // The document drawn at 144 pixels an inch into a box widthMM wide, black on white.
    static QImage drawn(const QTextDocument &document, int startPos, int endPos, int widthMM)
    {
        constexpr double pixelsPerInch = 144;
        // A 60 mm box gives 60 * 144 / 25.4 = 340.2, so 341 pixels across. The image is 400 rows
        // high whatever the text needs.
        QImage image(int(widthMM * pixelsPerInch / 25.4) + 1, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Thousandths of a millimetre to pixels: 144 / 25400 pixels per unit, so the 60000-unit
        // width fills the image.
        painter.scale(pixelsPerInch / 25400, pixelsPerInch / 25400);
        TppRTFEngine::DrawRichText(painter, document, startPos, endPos, QRect(0, 0, widthMM * 1000, 100000));
        return image;
    }

    // Whether anything is drawn in the columns [fromX, toX) of the rows [fromY, toY).
    static bool inked(const QImage &image, int fromX, int toX, int fromY, int toY)
    {
        // Both ranges are clipped to the image, so callers may pass bounds past its edges.
        for (int y = fromY; y < std::min(toY, image.height()); ++y)
            for (int x = fromX; x < std::min(toX, image.width()); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    }

    // The rows [top, bottom) that hold ink, one band per line of text.
    static QList<QPair<int, int>> lineBands(const QImage &image)
    {
        QList<QPair<int, int>> bands;
        int top = -1;
        for (int y = 0; y < image.height(); ++y) {
            const bool ink = inked(image, 0, image.width(), y, y + 1);
            if (ink && top < 0)
                top = y;
            // A band closes on the first blank row. A band still inked at the bottom row is never
            // added.
            if (!ink && top >= 0) {
                bands.append({top, y});
                top = -1;
            }
        }
        return bands;
    }
};

} // namespace

TEST_F(RtfBullets, ReadsBulletedParagraphsAsOneListWithoutTheBulletsText)
{
    QTextDocument document;
    TppRtfReader::Read(richEditBullets, &document);
    EXPECT_EQ(paragraphTexts(document), QStringLiteral("First\nSecond\nPlain"));
    const QTextBlock first = blockHolding(document, QStringLiteral("First"));
    const QTextBlock second = blockHolding(document, QStringLiteral("Second"));
    ASSERT_NE(first.textList(), nullptr);
    EXPECT_EQ(first.textList(), second.textList());
    EXPECT_EQ(first.textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(blockHolding(document, QStringLiteral("Plain")).textList(), nullptr);
    // The bullet's space (18 points) is the list's: the paragraph keeps the rest of its indents.
    EXPECT_EQ(first.blockFormat().leftMargin(), (720 - 360) / 20.0);
    EXPECT_EQ(first.blockFormat().textIndent(), 0.0);
}

TEST_F(RtfBullets, NumberingThisReaderDoesNotFollowKeepsItsText)
{
    QTextDocument document;
    TppRtfReader::Read(
        "{\\rtf1\\ansi\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta .}}"
        "\\fi-360\\li360 Numbered\\par}",
        &document);
    // Decimal numbering does not become a list, so its "1." and tab stay in the text.
    EXPECT_EQ(paragraphTexts(document), QStringLiteral("1.\tNumbered"));
    EXPECT_EQ(document.begin().textList(), nullptr);

    // A heading level that shows no number: LibreOffice still writes a lone tab as its text.
    QTextDocument heading;
    TppRtfReader::Read(
        "{\\rtf1\\ansi\\pard\\plain{\\listtext\\pard\\plain \\tab}\\ls1 Curriculum Vitae\\par}", &heading);
    // The \listtext holds only a tab, which is dropped, so nothing precedes the heading.
    EXPECT_EQ(paragraphTexts(heading), QStringLiteral("Curriculum Vitae"));
}

TEST_F(RtfBullets, WrittenBulletsReadBackAsTheyWere)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextBlockFormat indented;
    indented.setLeftMargin(10);
    indented.setTextIndent(5);
    cursor.setBlockFormat(indented);
    cursor.insertText(QStringLiteral("Alpha"));
    // Alpha keeps its 10-point margin and 5-point indent while it joins the list.
    QTextList *list = cursor.createList(ppRtfBulletListFormat());
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Beta"));
    cursor.insertBlock();
    // The third paragraph inherits list membership from insertBlock, so it is taken out and its
    // format reset before Gamma is typed.
    list->remove(cursor.block());
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.insertText(QStringLiteral("Gamma"));

    const QByteArray rtf = TppRtfWriter::Write(&document);
    // One \pnlvlblt for each bulleted paragraph, Alpha and Beta.
    EXPECT_EQ(rtf.count("\\pnlvlblt"), 2) << rtf.constData();
    QTextDocument read;
    TppRtfReader::Read(rtf, &read);
    EXPECT_EQ(paragraphTexts(read), QStringLiteral("Alpha\nBeta\nGamma"));
    const QTextBlock alpha = blockHolding(read, QStringLiteral("Alpha"));
    ASSERT_NE(alpha.textList(), nullptr);
    EXPECT_EQ(alpha.textList(), blockHolding(read, QStringLiteral("Beta")).textList());
    EXPECT_EQ(blockHolding(read, QStringLiteral("Gamma")).textList(), nullptr);
    // The margins survive the round trip as set, with no list indentation folded into them.
    EXPECT_EQ(alpha.blockFormat().leftMargin(), 10.0);
    EXPECT_EQ(alpha.blockFormat().textIndent(), 5.0);
}

TEST_F(RtfBullets, AWordProcessorReadsTheWrittenBulletsAsAList)
{
    QTextDocument document;
    TppRtfReader::Read(richEditBullets, &document);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.filePath(QStringLiteral("bullets.rtf")), TppRtfWriter::Write(&document));
    // LibreOffice Writer, with a profile of its own, turns it into HTML.
    QProcess office;
    // soffice must be found on the path. The profile directory is given as a file URL, and the
    // HTML lands beside the RTF as bullets.html.
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("-env:UserInstallation=")
                      + QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("html"),
                  QStringLiteral("--outdir"), dir.path(), dir.filePath(QStringLiteral("bullets.rtf"))});
    // The conversion may take up to 120 seconds and must exit with code 0.
    ASSERT_TRUE(office.waitForFinished(120000) && office.exitCode() == 0)
        << "LibreOffice (soffice) did not convert: " << office.readAllStandardError().toStdString();
    const QString html = QString::fromUtf8(fileBytes(dir.filePath(QStringLiteral("bullets.html"))));
    // First and Second must be two items of one bulleted list, and Plain must follow the list.
    const QRegularExpression list(
        QStringLiteral("<ul[^>]*>.*<li[^>]*>.*First.*<li[^>]*>.*Second.*</ul>.*Plain"),
        QRegularExpression::DotMatchesEverythingOption);
    EXPECT_TRUE(html.contains(list)) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("\u2022"))) << "the bullet is LibreOffice's own, not text";
}

TEST_F(RtfBullets, TheBulletPrintsInFrontOfTheFirstLineOnlyAndNotOnAPageThatGoesOn)
{
    QTextDocument document;
    // The numbering group names the bullet level but has no bullet text group, and \fs24 makes the
    // text 12 points.
    TppRtfReader::Read("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"
                       "\\pard{\\*\\pn\\pnlvlblt\\pnindent0}\\fi-360\\li360\\f0\\fs24 "
                       "A bulleted paragraph long enough to wrap onto a second line in a narrow box\\par}",
                       &document);
    ASSERT_NE(document.begin().textList(), nullptr);
    // characterCount counts the closing separator, so the last printable character is at count -
    // 2.
    const int end = document.characterCount() - 2;
    const QImage whole = drawn(document, 0, end, 60);
    const QList<QPair<int, int>> lines = lineBands(whole);
    ASSERT_GE(lines.size(), 2);
    // The bullet's space: the first 18 points (36 pixels); the text starts after it.
    constexpr int bulletSpace = 36;
    // Columns up to bulletSpace - 2 leave two pixels between the bullet's space and the text, so
    // glyphs that reach a little left of their start are not counted as a bullet.
    EXPECT_TRUE(inked(whole, 0, bulletSpace - 2, lines[0].first, lines[0].second)) << "the bullet";
    EXPECT_FALSE(inked(whole, 0, bulletSpace - 2, lines[1].first, lines[1].second)) << "no bullet below it";
    EXPECT_TRUE(inked(whole, bulletSpace, whole.width(), lines[1].first, lines[1].second));

    // A page that goes on with the paragraph draws its lines where they were, without a bullet.
    int lastFit = -1;
    int height = 0;
    // A box 60 mm wide and 6 mm high, so the paragraph cannot fit whole and lastFit marks where
    // the page ends.
    const QRect firstLineOnly(0, 0, 60000, 6000);
    ASSERT_FALSE(TppRTFEngine::CheckRangeFit(document, 0, end, firstLineOnly, lastFit, height));
    // The rest of the paragraph starts on the character after the last that fitted. The returned
    // part carries its own document and the range to draw from it.
    const TppRTFEngine::Part rest
        = TppRTFEngine::PartForDrawing(document, lastFit + 1, end, QRect(0, 0, 60000, 100000));
    ASSERT_TRUE(rest.document);
    const QImage continued = drawn(*rest.document, rest.startPos, rest.endPos, 60);
    const QList<QPair<int, int>> continuedLines = lineBands(continued);
    ASSERT_FALSE(continuedLines.isEmpty());
    EXPECT_FALSE(inked(continued, 0, bulletSpace - 2, continuedLines[0].first, continuedLines[0].second));
    EXPECT_TRUE(
        inked(continued, bulletSpace, continued.width(), continuedLines[0].first, continuedLines[0].second));
}
