// tests/host/RtfTableTest.cpp — tables, text boxes, pictures and fields in RTF written here by hand: read
// into the document, printed page by page as a report prints them, and checked on the PDF's words and
// on the pixels drawn.
#include "Host/text/RichEdit.h"
#include "Host/text/RichTextEngine.h"
#include "Host/text/RtfReader.h"
#include "Host/text/RtfWriter.h"

#include "tests/support/GuiTestApplication.h"
#include "tests/support/RichTextPrinting.h"
#include "tests/support/TextDocumentParts.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

constexpr double mmPerPoint = 25.4 / 72;

// Two rows: a cell two rows tall, a cell two columns wide, borders, a background and a shading.
const QByteArray MergedTable
    = "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;\\red200\\green220\\blue255;}\r\n"
      "\\pard Before\\par\r\n"
      "\\trowd\\trgaph100\\trleft0\\clbrdrt\\brdrs\\brdrw20\\brdrcf1\\clbrdrb\\brdrs\\brdrw20\\clcbpat2"
      "\\clvmgf\\cellx2000\\clmgf\\cellx4000\\clmrg\\cellx6000\r\n"
      "\\pard\\intbl Tall\\cell\\pard\\intbl Wide\\cell\\pard\\intbl\\cell\\row\r\n"
      "\\trowd\\trgaph100\\trleft0\\clvmrg\\cellx2000\\clshdng5000\\cellx4000\\cellx6000\r\n"
      "\\pard\\intbl\\cell\\pard\\intbl Half\\cell\\pard\\intbl Right\\cell\\row\r\n"
      "\\pard After\\par}";

QTextTable *firstTable(const QTextDocument &document)
{
    for (QTextFrame *frame : document.rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame))
            return table;
    return nullptr;
}

QString cellText(const QTextTableCell &cell)
{
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

// A two-column table of rows, each a label and a value of valueWords words.
QByteArray labelledRows(int rows, int valueWords)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs20\r\n";
    for (int r = 0; r < rows; ++r) {
        rtf += "\\trowd\\trgaph80\\cellx2000\\cellx9000\\pard\\intbl Label" + QByteArray::number(r)
            + "\\cell\\pard\\intbl ";
        for (int w = 0; w < valueWords; ++w)
            rtf += "Value" + QByteArray::number(r) + "w" + QByteArray::number(w) + " ";
        rtf += "\\cell\\row\r\n";
    }
    return rtf + "\\pard End\\par}";
}

QByteArray pngHex(const QColor &color, int width, int height, const char *format = "PNG")
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toHex();
}

class RtfTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureGuiTestApplication();
        ASSERT_TRUE(FDir.isValid());
    }

    QString pdfPath(const char *name) const { return FDir.filePath(QLatin1String(name)); }

    QTemporaryDir FDir;
};

} // namespace

TEST_F(RtfTable, RowsBecomeOneTableWithMergedCellsBordersAndShading)
{
    QTextDocument document;
    TppRtfReader::Read(MergedTable, &document);
    QTextTable *table = firstTable(document);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3);
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 3);
    for (const QTextLength &width : widths)
        EXPECT_DOUBLE_EQ(width.rawValue(), 100.0); // 2000 twips

    const QTextTableCell tall = table->cellAt(0, 0);
    EXPECT_EQ(cellText(tall), QStringLiteral("Tall"));
    EXPECT_EQ(tall.rowSpan(), 2);
    const QTextTableCellFormat tallFormat = tall.format().toTableCellFormat();
    EXPECT_DOUBLE_EQ(tallFormat.topBorder(), 1.0);
    EXPECT_EQ(tallFormat.topBorderBrush().color(), QColor(255, 0, 0));
    EXPECT_EQ(tallFormat.bottomBorderBrush().color(), QColor(Qt::black)); // the automatic colour
    EXPECT_EQ(tallFormat.leftBorderStyle(), QTextFrameFormat::BorderStyle_None);
    EXPECT_EQ(tallFormat.background().color(), QColor(200, 220, 255));
    EXPECT_DOUBLE_EQ(tallFormat.leftPadding(), 5.0); // \trgaph100

    const QTextTableCell wide = table->cellAt(0, 1);
    EXPECT_EQ(cellText(wide), QStringLiteral("Wide"));
    EXPECT_EQ(wide.columnSpan(), 2);
    const QTextTableCell half = table->cellAt(1, 1);
    EXPECT_EQ(cellText(half), QStringLiteral("Half"));
    EXPECT_TRUE(coloursNear(half.format().background().color(), QColor(128, 128, 128), 2));
    EXPECT_EQ(cellText(table->cellAt(1, 2)), QStringLiteral("Right"));

    // The paragraphs around the table stay before and after it.
    EXPECT_EQ(document.firstBlock().text(), QStringLiteral("Before"));
    EXPECT_EQ(document.lastBlock().text(), QStringLiteral("After"));
}

TEST_F(RtfTable, ATableInACellIsATableInTheCell)
{
    const QByteArray rtf = "{\\rtf1\\ansi \\trowd\\cellx4000\\cellx8000"
                           "\\pard\\intbl Outer\\par"
                           "\\pard\\intbl\\itap2 In1\\nestcell In2\\nestcell"
                           "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2500\\nestrow}{\\nonesttables\\par}"
                           "\\pard\\intbl Tail\\cell\\pard\\intbl Second\\cell\\row\\pard After\\par}";
    QTextDocument document;
    TppRtfReader::Read(rtf, &document);
    QTextTable *outer = firstTable(document);
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->columns(), 2);
    QTextTable *inner = nullptr;
    for (QTextFrame *frame : outer->childFrames())
        inner = qobject_cast<QTextTable *>(frame);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->columns(), 2);
    EXPECT_EQ(cellText(inner->cellAt(0, 0)), QStringLiteral("In1"));
    EXPECT_EQ(cellText(inner->cellAt(0, 1)), QStringLiteral("In2"));
    EXPECT_DOUBLE_EQ(inner->format().columnWidthConstraints().value(1).rawValue(), 75.0);
    EXPECT_TRUE(cellText(outer->cellAt(0, 0)).startsWith(QStringLiteral("Outer")));
    EXPECT_TRUE(cellText(outer->cellAt(0, 0)).endsWith(QStringLiteral("Tail")));
    EXPECT_EQ(cellText(outer->cellAt(0, 1)), QStringLiteral("Second"));
    // The text for readers without nested tables is not read as well.
    EXPECT_EQ(document.toPlainText().count(QStringLiteral("In1")), 1);
}

TEST_F(RtfTable, CellsPrintSideBySideAndRowsMoveToTheNextPageWhole)
{
    const int rows = 30;
    const QRect frame(20000, 20000, 170000, 90000);
    const QString path = pdfPath("rows.pdf");
    const int pages = printRichTextPages(labelledRows(rows, 25), frame, path);
    ASSERT_GE(pages, 3);
    const std::vector<PdfWord> words = pdfWords(path);
    int previousPage = 0;
    double previousY = -1;
    for (int r = 0; r < rows; ++r) {
        const QString label = QStringLiteral("Label%1").arg(r);
        const PdfWord *labelWord = pdfWord(words, label);
        const PdfWord *first = pdfWord(words, QStringLiteral("Value%1w0").arg(r));
        const PdfWord *last = pdfWord(words, QStringLiteral("Value%1w24").arg(r));
        ASSERT_TRUE(labelWord && first && last) << "row " << r << " is missing";
        // Side by side: the value starts on the label's line, in the second column (2000 twips on).
        EXPECT_NEAR(first->y, labelWord->y, 1.0) << label.toStdString();
        EXPECT_NEAR(first->x - labelWord->x, 100.0, 2.0) << label.toStdString();
        // A row that fits a page is never split: its last word prints on its label's page.
        EXPECT_EQ(last->page, labelWord->page) << label.toStdString();
        // Rows in order, page after page.
        EXPECT_TRUE(labelWord->page > previousPage
                    || (labelWord->page == previousPage && labelWord->y > previousY))
            << label.toStdString();
        previousPage = labelWord->page;
        previousY = labelWord->y;
        // Every row's words print within the frame.
        EXPECT_GE(labelWord->y, frame.top() / 1000.0 / mmPerPoint - 1);
        EXPECT_LE(last->y, frame.bottom() / 1000.0 / mmPerPoint);
    }
    EXPECT_NE(pdfWord(words, QStringLiteral("End")), nullptr);
}

TEST_F(RtfTable, ARowTallerThanAPageSplitsBetweenLines)
{
    const QRect frame(20000, 20000, 170000, 40000);
    const QString path = pdfPath("tall.pdf");
    const QByteArray rtf = labelledRows(1, 400);
    TppRichEdit edit;
    edit.LoadFromStream(rtf);
    // Mid-page a row that does not fit waits for a page of its own; at the top of a page it splits.
    int lastFit = 0;
    int height = 0;
    EXPECT_FALSE(TppRTFEngine::CheckRangeFit(*edit.Document(), 0, edit.TextLength() - 1, frame, lastFit,
                                             height, false));
    EXPECT_LT(lastFit, 0);
    EXPECT_FALSE(TppRTFEngine::CheckRangeFit(*edit.Document(), 0, edit.TextLength() - 1, frame, lastFit,
                                             height, true));
    EXPECT_GE(lastFit, 0);
    EXPECT_LE(height, frame.height());

    const int pages = printRichTextPages(rtf, frame, path);
    EXPECT_GE(pages, 3);
    const std::vector<PdfWord> words = pdfWords(path);
    // Every word once, in order, none cut between pages.
    int next = 0;
    for (const PdfWord &word : words)
        if (word.text == QStringLiteral("Value0w%1").arg(next))
            ++next;
    EXPECT_EQ(next, 400);
    int count = 0;
    for (const PdfWord &word : words)
        count += word.text.startsWith(QLatin1String("Value0w"));
    EXPECT_EQ(count, 400);
}

TEST_F(RtfTable, BordersAndShadingAreDrawn)
{
    const double pxPerMm = 4;
    const QImage image = drawnRichText(MergedTable, QRect(0, 0, 170000, 60000), pxPerMm);
    image.save(FDir.filePath(QStringLiteral("merged.png")));
    const double pxPerPoint = pxPerMm * mmPerPoint;
    // Inside the tall cell, right of its word: its background.
    int backgroundRows = 0;
    int redRows = 0;
    int grayRows = 0;
    for (int y = 0; y < image.height(); ++y) {
        backgroundRows += coloursNear(image.pixelColor(int(80 * pxPerPoint), y), QColor(200, 220, 255));
        redRows += coloursNear(image.pixelColor(int(50 * pxPerPoint), y), QColor(255, 0, 0), 60);
        grayRows += coloursNear(image.pixelColor(int(180 * pxPerPoint), y), QColor(128, 128, 128), 12);
    }
    EXPECT_GT(backgroundRows, int(20 * pxPerPoint)) << "the tall cell spans two rows of text";
    EXPECT_GE(redRows, 1) << "the tall cell's top border";
    EXPECT_LE(redRows, int(3 * pxPerPoint)) << "a border one point wide";
    EXPECT_GT(grayRows, int(8 * pxPerPoint)) << "the shaded cell";
    // Nothing is drawn right of the table's last column (300 points).
    for (int y = 0; y < image.height(); ++y)
        ASSERT_EQ(image.pixelColor(int(310 * pxPerPoint), y), QColor(Qt::white)) << y;
}

TEST_F(RtfTable, WrittenAndReadAgainTheTableIsTheSame)
{
    QTextDocument first;
    TppRtfReader::Read(MergedTable, &first);
    const QByteArray written = TppRtfWriter::Write(&first);
    QTextDocument second;
    TppRtfReader::Read(written, &second);
    EXPECT_EQ(second.toPlainText(), first.toPlainText()) << written.constData();
    EXPECT_EQ(second.characterCount(), first.characterCount());
    QTextTable *a = firstTable(first);
    QTextTable *b = firstTable(second);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(b->rows(), a->rows());
    ASSERT_EQ(b->columns(), a->columns());
    EXPECT_EQ(b->format().columnWidthConstraints(), a->format().columnWidthConstraints());
    for (int r = 0; r < a->rows(); ++r)
        for (int c = 0; c < a->columns(); ++c) {
            const QTextTableCell x = a->cellAt(r, c);
            const QTextTableCell y = b->cellAt(r, c);
            EXPECT_EQ(y.rowSpan(), x.rowSpan()) << r << "," << c;
            EXPECT_EQ(y.columnSpan(), x.columnSpan()) << r << "," << c;
            EXPECT_EQ(cellText(y), cellText(x));
            const QTextTableCellFormat fx = x.format().toTableCellFormat();
            const QTextTableCellFormat fy = y.format().toTableCellFormat();
            EXPECT_EQ(fy.background().color().rgb(), fx.background().color().rgb()) << r << "," << c;
            EXPECT_DOUBLE_EQ(fy.topBorder(), fx.topBorder());
            EXPECT_DOUBLE_EQ(fy.leftPadding(), fx.leftPadding());
        }
    // Laid out alike: a page breaks at the same character in both.
    const QRect rect(0, 0, 120000, 15000);
    int fitA = 0, fitB = 0, heightA = 0, heightB = 0;
    TppRTFEngine::CheckRangeFit(first, 0, first.characterCount() - 2, rect, fitA, heightA, true);
    TppRTFEngine::CheckRangeFit(second, 0, second.characterCount() - 2, rect, fitB, heightB, true);
    EXPECT_EQ(fitB, fitA);
    EXPECT_EQ(heightB, heightA);
}

TEST_F(RtfTable, TextBoxesAndFramesPrintOnceAtTheirPlaceAcrossThePage)
{
    const QByteArray rtf
        = "{\\rtf1\\ansi\\margl1134 \\pard{\\field{\\*\\fldinst SHAPE "
          "}{\\fldrslt{\\shp{\\*\\shpinst\\shpleft6000"
          "\\shptop0\\shpright8000\\shpbottom1000{\\sp{\\sn fillColor}{\\sv 255}}{\\shptxt \\pard Logo "
          "box\\par}}"
          "{\\shprslt{\\*\\do\\dobxcolumn\\dptxbx{\\dptxbxtext Logo box}}}}}}Sender\\par"
          "{\\*\\do\\dobxcolumn\\dpx1440\\dpxsize2880\\dptxbx{\\dptxbxtext\\pard Drawn box\\par}}"
          "\\pard\\posx2880\\absw2000 Framed\\par"
          "\\pard Plain\\par}";
    const QRect frame(20000, 20000, 170000, 200000);
    const QString path = pdfPath("boxes.pdf");
    printRichTextPages(rtf, frame, path);
    const std::vector<PdfWord> words = pdfWords(path);
    QStringList texts;
    for (const PdfWord &word : words)
        texts.append(word.text);
    EXPECT_EQ(texts.join(u' '), QStringLiteral("Logo box Sender Drawn box Framed Plain"));
    const double left = frame.left() / 1000.0 / mmPerPoint;
    const auto x = [&](const char *text) {
        const PdfWord *word = pdfWord(words, QLatin1String(text));
        return word ? word->x - left : -1000.0;
    };
    // The box's left edge, then its text a tenth of an inch in.
    EXPECT_NEAR(x("Logo"), 300 + 7.2, 1.5);
    EXPECT_NEAR(x("Drawn"), 72 + 7.2, 1.5);
    EXPECT_NEAR(x("Framed"), 144, 1.5);
    EXPECT_NEAR(x("Plain"), 0, 1.5);
    EXPECT_NEAR(x("Sender"), 0, 1.5);
}

TEST_F(RtfTable, PicturesPrintAtTheirSizeAndOtherKindsKeepTheirSpace)
{
    const QByteArray rtf
        = "{\\rtf1\\ansi \\pard {\\*\\shppict{\\pict\\pngblip\\picw20\\pich10\\picwgoal1440\\pichgoal720 "
        + pngHex(QColor(255, 0, 0), 20, 10)
        + "}}{\\nonshppict{\\pict\\wmetafile8\\picwgoal1440\\pichgoal720 0100}}"
        + "{\\pict\\jpegblip\\picscalex50\\picscaley100\\picwgoal2880\\pichgoal720 "
        + pngHex(QColor(0, 0, 255), 40, 10, "JPEG")
        + "}{\\pict\\emfblip\\picwgoal1440\\pichgoal720 0102}{\\pict\\pngblip\\picwgoal1440\\pichgoal720 "
        + pngHex(QColor(0, 160, 0), 20, 10) + "}\\par}";
    QTextDocument document;
    TppRtfReader::Read(rtf, &document);
    int pictures = 0;
    for (auto it = document.begin().begin(); !it.atEnd(); ++it)
        pictures += it.fragment().charFormat().isImageFormat() ? it.fragment().length() : 0;
    EXPECT_EQ(pictures, 4) << "the \\shppict picture, not its \\nonshppict twin; the JPEG, the EMF, the PNG";

    const double pxPerMm = 4;
    const QImage image = drawnRichText(rtf, QRect(0, 0, 170000, 40000), pxPerMm);
    image.save(FDir.filePath(QStringLiteral("pictures.png")));
    const double px = pxPerMm * mmPerPoint;
    // Along the pictures' middle: red for 72 points, blue for 72 (144 at half scale), 72 blank for the
    // EMF, then green for 72.
    int y = -1;
    for (int row = 0; row < image.height() && y < 0; ++row)
        if (coloursNear(image.pixelColor(int(36 * px), row), QColor(255, 0, 0)))
            y = row + int(18 * px);
    ASSERT_GE(y, 0) << "no red picture";
    EXPECT_TRUE(coloursNear(image.pixelColor(int(36 * px), y), QColor(255, 0, 0)));
    EXPECT_TRUE(coloursNear(image.pixelColor(int(108 * px), y), QColor(0, 0, 255), 40));
    EXPECT_EQ(image.pixelColor(int(180 * px), y), QColor(Qt::white));
    EXPECT_TRUE(coloursNear(image.pixelColor(int(252 * px), y), QColor(0, 160, 0), 40));
    EXPECT_EQ(image.pixelColor(int(300 * px), y), QColor(Qt::white));
    // 36 points tall.
    EXPECT_TRUE(coloursNear(image.pixelColor(int(36 * px), y - int(16 * px)), QColor(255, 0, 0)));
    EXPECT_FALSE(coloursNear(image.pixelColor(int(36 * px), y - int(20 * px)), QColor(255, 0, 0)));
}

TEST_F(RtfTable, FieldsPrintTheirResultNotTheirInstructions)
{
    const QByteArray rtf
        = "{\\rtf1\\ansi \\pard See {\\field{\\*\\fldinst HYPERLINK \"http://example.org\"}"
          "{\\fldrslt{\\ul the site}}} on page {\\field\\fldlock{\\*\\fldinst PAGE}{\\fldrslt 3}}"
          "{\\field{\\*\\fldinst MACROBUTTON None Your name}}.\\par}";
    const QString path = pdfPath("fields.pdf");
    printRichTextPages(rtf, QRect(20000, 20000, 170000, 100000), path);
    QStringList texts;
    for (const PdfWord &word : pdfWords(path))
        texts.append(word.text);
    EXPECT_EQ(texts.join(u' '), QStringLiteral("See the site on page 3."));
}

TEST_F(RtfTable, AnEmptyCellKeepsItsColumn)
{
    // As LibreOffice writes an address's second line: a row whose first cell holds no text.
    const QByteArray rtf = R"({\rtf1\ansi
\trowd\cellx2735\cellx9638\pard\plain\intbl{Address}\cell\pard\plain\intbl{42 Main Street}\cell\row
\pard\trowd\cellx2735\cellx9638\pard\plain \s19\intbl\ql\ltrpar\loch
\cell\pard\plain \s19\intbl\ql\ltrpar{\loch
258348 Anytown}\cell\row\pard\plain After\par})";
    QTextDocument document;
    TppRtfReader::Read(rtf, &document);
    QTextTable *table = firstTable(document);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows(), 2);
    ASSERT_EQ(table->columns(), 2);
    EXPECT_EQ(cellText(table->cellAt(1, 0)), QString());
    EXPECT_EQ(cellText(table->cellAt(1, 1)), QStringLiteral("258348 Anytown"));

    // Printing goes through the text written again, which must keep the empty cell too.
    QTextDocument again;
    TppRtfReader::Read(TppRtfWriter::Write(&document), &again);
    table = firstTable(again);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->columns(), 2);
    EXPECT_EQ(cellText(table->cellAt(1, 1)), QStringLiteral("258348 Anytown"));
}

namespace {

// The tables of a flow as rows of cells, each cell its place, its spans and its paragraphs; a table in
// a cell is described inside it.
QString tableCells(QTextFrame::iterator it, const QTextFrame::iterator &end)
{
    QString out;
    for (; it != end; ++it) {
        const auto *table = qobject_cast<const QTextTable *>(it.currentFrame());
        if (!table)
            continue;
        out += QStringLiteral("table %1x%2 {").arg(table->rows()).arg(table->columns());
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() != r || cell.column() != c)
                    continue;
                QStringList paragraphs;
                for (auto inCell = cell.begin(); inCell != cell.end(); ++inCell)
                    if (!inCell.currentFrame())
                        paragraphs.append(inCell.currentBlock().text());
                const QString nested = tableCells(cell.begin(), cell.end());
                out += QStringLiteral(" [%1,%2 %3x%4 %5%6]")
                           .arg(r)
                           .arg(c)
                           .arg(cell.rowSpan())
                           .arg(cell.columnSpan())
                           .arg(paragraphs.join(u'|'), nested.isEmpty() ? QString() : u' ' + nested);
            }
        out += QStringLiteral(" } ");
    }
    return out;
}

QString tableCells(const QTextDocument &document)
{
    return tableCells(document.rootFrame()->begin(), document.rootFrame()->end());
}

} // namespace

// Printing reads each page's text written again: the tables must come back cell for cell.
TEST_F(RtfTable, WrittenAndReadAgainTablesKeepTheirCells)
{
    const struct
    {
        const char *name;
        QByteArray body;
        QString cells;
    } cases[] = {
        // RTF rows with nothing between them are one table: the empty paragraph between two tables
        // must be written, or the second table's rows join the first.
        {"two tables an empty paragraph apart",
         "\\trowd\\trleft-100\\clvmgf\\cellx20\\clmgf\\cellx4000\\clmrg\\cellx6000\r\n"
         "\\pard\\intbl A\\cell Wide\\cell\\cell\\row\r\n"
         "\\trowd\\clvmrg\\cellx2000\\cellx4000\\cellx6000\\pard\\par\r\n"
         "\\pard\\intbl Half\\cell Right\\cell\\cell\\row\r\n",
         "table 1x2 { [0,0 1x1 A] [0,1 1x1 Wide] } "
         "table 1x3 { [0,0 1x1 Half] [0,1 1x1 Right] [0,2 1x1 ] } "},
        // A table reaching left of the margin starts at it; a cell past the furthest edge the reader takes
        // joins the cell before. The edges written must read back the same.
        {"edges left of the margin and past the page",
         "\\trowd\\trleft-100\\cellx2000\\cellx200000\\pard\\intbl A\\cell B\\cell C\\cell\\row\r\n"
         "\\trowd\\cellx1000\\pard\\intbl D\\cell\\row\r\n",
         "table 2x4 { [0,0 1x3 A] [0,3 1x1 B|C] [1,0 1x1 ] [1,1 1x1 D] [1,2 1x2 ] } "},
        // A table goes at the end of the paragraph before it: an empty paragraph there is the text's own.
        {"an empty paragraph before a table",
         "\\pard Invoice\\par\\pard\\par\\trowd\\cellx2000\\pard\\intbl A\\cell\\row\r\n",
         "table 1x1 { [0,0 1x1 A] } "},
        {"two nested tables in one cell",
         "\\trowd\\cellx3000\\cellx6000\\pard\\intbl\\itap2 "
         "One\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000"
         "\\nestrow}{\\nonesttables\\par}\\pard\\intbl\\par"
         "\\pard\\intbl\\itap2 "
         "Two\\nestcell{\\*\\nesttableprops\\trowd\\cellx2000\\nestrow}{\\nonesttables\\par}"
         "\\pard\\intbl Left\\cell Right\\cell\\row\r\n",
         "table 1x2 { [0,0 1x1 ||Left table 1x1 { [0,0 1x1 One] } table 1x1 { [0,0 1x1 Two] } ] "
         "[0,1 1x1 Right] } "},
        // A text box anchored in a nested table's cell stays in that cell.
        {"a text box in a nested table",
         "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Left\\cell\\pard\\intbl\\itap2 {\\shp{\\*\\shpinst"
         "\\shpleft0\\shptop0\\shpright2000\\shpbottom500\\shpwr1{\\shptxt Box\\par}}}\\nestcell"
         "{\\*\\nesttableprops\\trowd\\cellx2500\\nestrow}{\\nonesttables\\par}\\pard\\intbl "
         "Right\\cell\\row\r\n",
         "table 1x2 { [0,0 1x1 Left] [0,1 1x1 |Right table 1x1 { [0,0 1x1 | table 1x1 { [0,0 1x1 Box] } ] } "
         "] } "},
        // A table in a text box has its own row definition; the row the box is in keeps its own.
        {"a table in a text box in a table",
         "\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl A\\cell\\pard\\intbl {\\shp{\\*\\shpinst"
         "\\shpleft0\\shptop0\\shpright2000\\shpbottom500\\shpwr1{\\shptxt \\trowd\\cellx500\\pard\\intbl "
         "In\\cell"
         "\\row\\pard\\par}}}B\\cell C\\cell\\row\r\n",
         "table 1x3 { [0,0 1x1 A] [0,1 1x1 |B table 1x1 { [0,0 1x1 | table 1x1 { [0,0 1x1 In] } ] } ] [0,2 "
         "1x1 C] } "},
        // A nested row the file leaves without \nestrow is laid out as a row of its own table, not as
        // the outer table's last row.
        {"a nested row left unfinished",
         "\\trowd\\cellx1000\\cellx3000\\cellx5000\\pard\\intbl A\\cell B\\cell C\\cell\\row\r\n"
         "\\trowd\\cellx5000\\pard\\intbl\\itap2 Nested\\nestcell\\pard\\intbl\\itap1 Right\\cell\\row\r\n",
         "table 2x3 { [0,0 1x1 A] [0,1 1x1 B] [0,2 1x1 C] [1,0 1x3 |Right table 1x1 { [0,0 1x1 Nested] } ] "
         "} "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray rtf = "{\\rtf1\\ansi\r\n" + c.body + "\\pard After\\par}";
        QTextDocument first;
        TppRtfReader::Read(rtf, &first);
        EXPECT_EQ(tableCells(first).toStdString(), c.cells.toStdString());
        const QByteArray written = TppRtfWriter::Write(&first);
        QTextDocument second;
        TppRtfReader::Read(written, &second);
        EXPECT_EQ(tableCells(second).toStdString(), c.cells.toStdString()) << written.constData();
        EXPECT_EQ(paragraphTexts(second).toStdString(), paragraphTexts(first).toStdString())
            << written.constData();
        const QTextTable *a = firstTable(first);
        const QTextTable *b = firstTable(second);
        ASSERT_TRUE(a && b);
        EXPECT_DOUBLE_EQ(b->format().leftMargin(), a->format().leftMargin());
        EXPECT_EQ(b->format().columnWidthConstraints(), a->format().columnWidthConstraints());
    }
}
