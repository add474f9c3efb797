// tests/host/RtfShapeTest.cpp — text boxes in RTF written here by hand: their fill and line drawn (read
// back from the pixels), floating boxes printed over the text without moving it (read back from the PDF's
// words), and paragraph styles from the style sheet.
#include "Host/text/RichEdit.h"
#include "Host/text/RichTextEngine.h"
#include "Host/text/RtfReader.h"
#include "Host/text/RtfWriter.h"

#include "tests/support/GuiTestApplication.h"
#include "tests/support/RichTextPrinting.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

constexpr double pointsPerMm = 72 / 25.4;
constexpr double pixelsPerMm = 4;

QColor pixelAtMm(const QImage &image, double xMm, double yMm)
{
    return image.pixelColor(int(xMm * pixelsPerMm), int(yMm * pixelsPerMm));
}

// Whether some pixel of the row at yMm, within a millimetre of xMm, has colour.
bool colourNear(const QImage &image, double xMm, double yMm, const QColor &colour)
{
    for (double x = xMm - 1; x <= xMm + 1; x += 1 / pixelsPerMm)
        if (coloursNear(pixelAtMm(image, x, yMm), colour))
            return true;
    return false;
}

double twipsToMm(int twips)
{
    return twips / 20.0 / pointsPerMm;
}

class RtfShape : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureGuiTestApplication();
        ASSERT_TRUE(FDir.isValid());
    }

    // The words of text printed into frame on A4 pages.
    std::vector<PdfWord> printed(const QByteArray &rtf, const char *name) const
    {
        const QString path = FDir.filePath(QLatin1String(name));
        printRichTextPages(rtf, Frame, path);
        return pdfWords(path);
    }

    static constexpr QRect Frame {20000, 20000, 170000, 257000};
    QTemporaryDir FDir;
};

// A box in the flow, an inch from the left, two wide and one high, its text at its top left: what is
// left of the box below the text shows only its fill.
QByteArray boxInFlow(const QByteArray &instructions, bool drawingObject = false)
{
    const QByteArray box = drawingObject
        ? "{\\*\\do\\dobxcolumn\\dobypara\\dpx1440\\dpy0\\dpxsize2880\\dpysize1440" + instructions
            + "\\dptxbx{\\dptxbxtext\\pard Box\\par}}"
        : "{\\shp{\\*\\shpinst\\shpleft1440\\shptop0\\shpright4320\\shpbottom1440\\shpbypara\\shpwr1"
            + instructions + "{\\shptxt\\pard Box\\par}}}";
    return "{\\rtf1\\ansi\\margl1134\\margt1134\\pard " + box + "\\pard After\\par}";
}

} // namespace

TEST_F(RtfShape, ABoxDrawsItsFillInsideAndItsLineOnItsEdge)
{
    const QColor white(Qt::white);
    const struct
    {
        const char *name;
        QByteArray rtf;
        QColor fill; // inside the box, below its text
        QColor line; // on its left edge
    } cases[] = {
        {"shape properties",
         boxInFlow("{\\sp{\\sn fillColor}{\\sv 16763523}}{\\sp{\\sn lineColor}{\\sv 255}}"
                   "{\\sp{\\sn lineWidth}{\\sv 38100}}"),
         QColor(131, 201, 255), QColor(255, 0, 0)},
        {"no fill, no line", boxInFlow("{\\sp{\\sn fFilled}{\\sv 0}}{\\sp{\\sn fLine}{\\sv 0}}"), white,
         white},
        {"defaults: white, lined black", boxInFlow("{\\sp{\\sn lineWidth}{\\sv 38100}}"), white, Qt::black},
        {"drawing object",
         boxInFlow("\\dpfillfgcr0\\dpfillfgcg128\\dpfillfgcb0\\dpfillpat1"
                   "\\dplinecor0\\dplinecog0\\dplinecob255\\dplinew60",
                   true),
         QColor(0, 128, 0), QColor(0, 0, 255)},
        {"drawing object, clear and hollow", boxInFlow("\\dplinehollow", true), white, white},
    };
    for (const auto &c : cases) {
        const QImage image = drawnRichText(c.rtf, QRect(0, 0, 170000, 60000), pixelsPerMm);
        const double left = twipsToMm(1440);
        EXPECT_TRUE(coloursNear(pixelAtMm(image, left + twipsToMm(2200), twipsToMm(1100)), c.fill)) << c.name;
        EXPECT_TRUE(coloursNear(pixelAtMm(image, left + twipsToMm(1400), twipsToMm(1300)), c.fill)) << c.name;
        if (c.line != white)
            EXPECT_TRUE(colourNear(image, left, twipsToMm(720), c.line)) << c.name;
        else
            EXPECT_FALSE(colourNear(image, left, twipsToMm(720), Qt::black)) << c.name;
    }
}

TEST_F(RtfShape, AFloatingBoxPrintsAtItsPlaceWithoutMovingTheText)
{
    const QByteArray plain
        = "{\\rtf1\\ansi\\margl1134\\margt1134\\pard First\\par\\pard Anchor paragraph\\par"
          "\\pard After\\par}";
    const auto shape = [](const QByteArray &instructions) {
        return "{\\shp{\\*\\shpinst" + instructions
            + "{\\sp{\\sn fillColor}{\\sv 65535}}{\\shptxt\\pard Boxed text\\par}}}";
    };
    const auto withBox = [&](const QByteArray &box) {
        QByteArray rtf = plain;
        return rtf.replace("\\pard Anchor", "\\pard " + box + "Anchor");
    };
    const std::vector<PdfWord> without = printed(plain, "plain.pdf");
    const PdfWord *anchor = pdfWord(without, QStringLiteral("Anchor"));
    const PdfWord *after = pdfWord(without, QStringLiteral("After"));
    ASSERT_TRUE(anchor && after);
    const double frameLeft = Frame.left() / 1000.0 * pointsPerMm;
    const double frameTop = Frame.top() / 1000.0 * pointsPerMm;

    const struct
    {
        const char *name;
        QByteArray box;
        double boxLeft; // where the box's text starts, in points from the page's top left
        double boxTop;
    } cases[] = {
        // From the page's edges: the margins (1134 twips) come off.
        {"page",
         shape("\\shpleft5000\\shptop4000\\shpright8000\\shpbottom5000\\shpbxpage\\shpbypage\\shpwr3"),
         frameLeft + (5000 - 1134) / 20.0, frameTop + (4000 - 1134) / 20.0},
        {"margin", shape("\\shpleft3000\\shptop2000\\shpright6000\\shpbottom3000\\shpbxmargin\\shpbymargin"),
         frameLeft + 3000 / 20.0, frameTop + 2000 / 20.0},
        // From the anchor paragraph's top, the text flowing around it.
        {"paragraph",
         shape("\\shpleft3000\\shptop600\\shpright6000\\shpbottom1600\\shpbxcolumn\\shpbypara\\shpwr2"),
         frameLeft + 3000 / 20.0, anchor->y + 600 / 20.0},
        // Placed by its properties, as LibreOffice writes a box anchored to a character.
        {"properties",
         shape("\\shpleft3000\\shptop0\\shpright6000\\shpbottom1000\\shpbxignore\\shpbyignore"
               "{\\sp{\\sn posrelh}{\\sv 0}}{\\sp{\\sn posrelv}{\\sv 0}}"),
         frameLeft + 3000 / 20.0, frameTop},
        // An older drawing object, placed from the margins.
        {"drawing object",
         "{\\*\\do\\dobxmargin\\dobymargin\\dpx3000\\dpy2000\\dpxsize3000\\dpysize1000\\dptxbx"
         "{\\dptxbxtext\\pard Boxed text\\par}}",
         frameLeft + 3000 / 20.0, frameTop + 2000 / 20.0},
    };
    for (const auto &c : cases) {
        const std::vector<PdfWord> words = printed(withBox(c.box), "box.pdf");
        const PdfWord *boxed = pdfWord(words, QStringLiteral("Boxed"));
        const PdfWord *anchorNow = pdfWord(words, QStringLiteral("Anchor"));
        const PdfWord *afterNow = pdfWord(words, QStringLiteral("After"));
        ASSERT_TRUE(boxed && anchorNow && afterNow) << c.name;
        EXPECT_NEAR(anchorNow->y, anchor->y, 0.5) << c.name;
        EXPECT_NEAR(afterNow->y, after->y, 0.5) << c.name;
        EXPECT_NEAR(anchorNow->x, anchor->x, 0.5) << c.name;
        // The box's text sits inside it, a tenth of an inch from its left, a twentieth from its top.
        EXPECT_NEAR(boxed->x, c.boxLeft + 7.2, 1.5) << c.name;
        EXPECT_NEAR(boxed->y, c.boxTop + 3.6, 2.5) << c.name;
    }

    // A box the text stays above and below takes its room in the flow, as tall as it is.
    const std::vector<PdfWord> pushed = printed(
        withBox(shape("\\shpleft3000\\shptop0\\shpright6000\\shpbottom1440\\shpbxcolumn\\shpbypara\\shpwr1")),
        "pushed.pdf");
    const PdfWord *afterPushed = pdfWord(pushed, QStringLiteral("After"));
    ASSERT_TRUE(afterPushed);
    EXPECT_GE(afterPushed->y - after->y, 1440 / 20.0 - 1);
}

TEST_F(RtfShape, AFloatingBoxOnAPageOfItsOwnTextKeepsToItsPage)
{
    // The box lies below the text's end: it still prints, on the page its anchor prints on.
    QByteArray rtf = "{\\rtf1\\ansi\\margl1134\\margt1134";
    for (int i = 0; i < 80; ++i)
        rtf += "\\pard Line" + QByteArray::number(i) + "\\par";
    rtf += "\\pard {\\shp{\\*\\shpinst\\shpleft2000\\shptop9000\\shpright5000\\shpbottom10000\\shpbymargin"
           "{\\shptxt\\pard Late box\\par}}}Anchor\\par}";
    const std::vector<PdfWord> words = printed(rtf, "late.pdf");
    const PdfWord *anchor = pdfWord(words, QStringLiteral("Anchor"));
    const PdfWord *late = pdfWord(words, QStringLiteral("Late"));
    ASSERT_TRUE(anchor && late);
    EXPECT_EQ(late->page, anchor->page);
    EXPECT_NEAR(late->y, Frame.top() / 1000.0 * pointsPerMm + 9000 / 20.0 + 3.6, 2.5);
}

TEST_F(RtfShape, AParagraphTakesItsStylesCharacterAndParagraphProperties)
{
    const QByteArray rtf = "{\\rtf1\\ansi{\\stylesheet{\\s0\\fs20\\sa120 Normal;}"
                           "{\\s1\\sbasedon0\\qc\\b Heading;}{\\*\\cs5\\i Emphasis;}}"
                           "\\pard\\plain\\s1 Centred\\par\\pard\\plain\\s0 Body\\par"
                           "\\pard\\plain\\s1\\fs30 Bigger\\par\\pard\\plain Plain\\par}";
    QTextDocument document;
    TppRtfReader::Read(rtf, &document);
    const struct
    {
        int block;
        double points;
        bool bold;
        Qt::Alignment alignment;
        double after;
    } cases[] = {
        {0, 10, true, Qt::AlignHCenter, 6},
        {1, 10, false, Qt::AlignLeft, 6},
        {2, 15, true, Qt::AlignHCenter, 6}, // what follows \s overrides the style
        {3, 12, false, Qt::AlignLeft, 0}, // no style named: RTF's defaults
    };
    for (const auto &c : cases) {
        const QTextBlock block = document.findBlockByNumber(c.block);
        ASSERT_TRUE(block.isValid()) << c.block;
        const QTextCharFormat chars = block.begin().fragment().charFormat();
        EXPECT_DOUBLE_EQ(chars.fontPointSize(), c.points) << c.block;
        EXPECT_EQ(chars.fontWeight() == QFont::Bold, c.bold) << c.block;
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, c.alignment) << c.block;
        EXPECT_DOUBLE_EQ(block.blockFormat().bottomMargin(), c.after) << c.block;
    }
}

TEST_F(RtfShape, ABoxWrittenAndReadAgainKeepsItsPlaceFillAndLine)
{
    const QByteArray rtf
        = "{\\rtf1\\ansi\\margl1134\\margt1134\\pard {\\shp{\\*\\shpinst\\shpleft3000\\shptop2000"
          "\\shpright6000\\shpbottom3440\\shpbxmargin\\shpbymargin{\\sp{\\sn fillColor}{\\sv 65280}}"
          "{\\sp{\\sn lineColor}{\\sv 16711680}}{\\sp{\\sn lineWidth}{\\sv 25400}}"
          "{\\shptxt\\pard Boxed\\par}}}Anchor\\par}";
    QTextDocument first;
    TppRtfReader::Read(rtf, &first);
    QTextDocument second;
    TppRtfReader::Read(TppRtfWriter::Write(&first), &second);
    for (const QTextDocument *document : {&first, &second}) {
        const QList<QTextFrame *> frames = document->rootFrame()->childFrames();
        ASSERT_EQ(frames.size(), 1);
        const auto *table = qobject_cast<const QTextTable *>(frames.front());
        ASSERT_TRUE(table);
        const QTextTableFormat format = table->format();
        EXPECT_TRUE(format.boolProperty(ppRtfTextBoxFloatingProperty));
        EXPECT_FALSE(format.boolProperty(ppRtfTextBoxFromParagraphProperty));
        EXPECT_DOUBLE_EQ(format.doubleProperty(ppRtfTextBoxTopProperty), 100);
        EXPECT_DOUBLE_EQ(format.doubleProperty(ppRtfTextBoxHeightProperty), 72);
        EXPECT_DOUBLE_EQ(format.leftMargin(), 150);
        const QTextTableCellFormat cell = table->cellAt(0, 0).format().toTableCellFormat();
        EXPECT_EQ(cell.background().color(), QColor(0, 255, 0));
        EXPECT_EQ(cell.leftBorderBrush().color(), QColor(0, 0, 255));
        EXPECT_DOUBLE_EQ(cell.leftBorder(), 2);
        // The text inset a tenth of an inch, less the line's inner half.
        EXPECT_DOUBLE_EQ(cell.leftPadding(), 7.2 - 1);
        EXPECT_EQ(document->toPlainText().simplified(), QStringLiteral("Boxed Anchor"));
    }
}
