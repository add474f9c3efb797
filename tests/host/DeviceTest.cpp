// tests/host/DeviceTest.cpp — pages printed to PDF, PNG, printer, screen and archive, read back from
// the output itself: PDF text and page sizes through poppler, pixels through QImage.
#include "Host/core/Exception.h"
#include "Host/model/ClassRegistry.h"
#include "Host/output/ArchiveDevice.h"
#include "Host/output/DrawCommand.h"
#include "Host/output/ImageDevice.h"
#include "Host/output/Page.h"
#include "Host/output/PdfDevice.h"
#include "Host/output/PrinterDevice.h"
#include "Host/output/ScreenDevice.h"

#include "tests/support/GuiTestApplication.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMetaProperty>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

using namespace ppColors;
using namespace ppDrawEnums;
using namespace ppGraphicsEnums;
using namespace ppPageEnums;
using namespace ppTextEnums;

namespace {

// Paper sizes in thousandths of a millimetre, the unit of every bounds rectangle in these tests:
// 210000 is 210 mm.
constexpr int a4Width = 210000;
constexpr int a4Height = 297000;
// Letter paper is 215.9 by 279.4 mm, which is 8.5 by 11 inches.
constexpr int letterWidth = 215900;
constexpr int letterHeight = 279400;
// Small paper keeps high-resolution images quick where only positions on the page matter.
constexpr int postcardWidth = 160000;
constexpr int postcardHeight = 110000;

using Pages = std::vector<std::unique_ptr<TppPage>>;

// The page number and the absolute page number get the same value. ScreenDevicePaintsAtItsZoom
// reads AbsolutePageNo back from each page it receives.
std::unique_ptr<TppPage> newPage(int number, int paperWidth = a4Width, int paperHeight = a4Height,
                                 TppPrinterOrientation orientation = poPortrait)
{
    auto page = std::make_unique<TppPage>();
    page->SetPageNo(number);
    page->SetAbsolutePageNo(number);
    page->SetPaperSize(paperWidth, paperHeight);
    page->SetOrientation(orientation);
    return page;
}

// Every text gets the font name Arial and the given point size, 12 unless the caller asks for
// another. The returned pointer lets the caller change any other setting.
TppDrawText *addText(TppPage &page, const QString &text, const QRect &boundsMMThou, int points = 12)
{
    auto *command = page.AddDrawCommand<TppDrawText>();
    command->SetText(text);
    command->SetBoundsMMThou(boundsMMThou);
    command->Font()->SetName(QStringLiteral("Arial"));
    command->Font()->SetSize(points);
    return command;
}

// With the pen set to psClear only the brush paints, so no outline changes the pixels that tests
// probe near the edges.
TppDrawShape *addFilledRectangle(TppPage &page, const QRect &boundsMMThou, TColor color)
{
    auto *shape = page.AddDrawCommand<TppDrawShape>();
    shape->SetBoundsMMThou(boundsMMThou);
    shape->Brush()->SetColor(color);
    shape->Pen()->SetStyle(psClear);
    return shape;
}

// Runs a job in the order devices require: StartJob, ReceivePage for each page in turn, then
// EndJob. JobStepsOutOfOrderRaise shows that steps out of this order throw.
void printJob(TppDevice &device, const Pages &pages, const QString &documentName = QStringLiteral("Test job"))
{
    device.StartJob(documentName);
    for (const auto &page : pages)
        device.ReceivePage(*page);
    device.EndJob();
}

Pages onePage(std::unique_ptr<TppPage> page)
{
    Pages pages;
    pages.push_back(std::move(page));
    return pages;
}

// What a PDF file holds, as poppler reads it.
struct PrintedPdf
{
    // Poppler::Document::load gives null for a file it cannot read, so isValid checks the pointer
    // before anything asks for pages.
    explicit PrintedPdf(const QString &path) : document(Poppler::Document::load(path)) { }

    bool isValid() const { return document && !document->isLocked(); }
    int pageCount() const { return isValid() ? document->numPages() : 0; }
    // simplified collapses whitespace and line breaks into single spaces, so text compares without
    // regard to how poppler splits lines. Like the accessors below, it assumes a valid document
    // and index.
    QString text(int index) const { return document->page(index)->text(QRectF()).simplified(); }
    QSizeF sizePoints(int index) const { return document->page(index)->pageSizeF(); }
    // Renders at the same resolution across and down, so the image lines up pixel for pixel with a
    // PNG the image device writes at that resolution.
    QImage image(int index, double pixelsPerInch) const
    {
        return document->page(index)->renderToImage(pixelsPerInch, pixelsPerInch);
    }

    std::unique_ptr<Poppler::Document> document;
};

QStringList filesIn(const QTemporaryDir &dir)
{
    // Hidden files are included so a leftover work file or manifest shows up in the list. Sorting
    // by name lets the list compare directly with an expected QStringList.
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// ---- pixels -------------------------------------------------------------------------------------

int toPixels(int mmThou, int pixelsPerInch)
{
    // Truncates toward zero. 25400 thousandths of a mm make one inch, so 50000 at 100 dpi is
    // 196.85 and lands on pixel 196.
    return static_cast<int>(mmThou / 25400.0 * pixelsPerInch);
}

bool isRed(QColor c)
{
    // The thresholds leave room for antialiased edges and for small colour differences between the
    // PNG and the poppler rendering of the same page.
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}
bool isWhite(QColor c)
{
    return c.red() > 240 && c.green() > 240 && c.blue() > 240;
}
bool isDark(QColor c)
{
    // qGray weights red, green and blue as 11:16:5 out of 32. Pure red gives 87 and so counts as
    // dark, while pure yellow gives 215 and does not.
    return qGray(c.rgb()) < 110;
}

QImage renderPageToPng(const TppPage &page, int pixelsPerInch)
{
    // The temporary folder and its files go when dir goes out of scope, after QImage has read the
    // file. If the device names no file, value(0) is an empty path and the image comes back null.
    QTemporaryDir dir;
    TppImageDevice device;
    device.SetFileName(dir.filePath(QStringLiteral("page.png")));
    device.SetPixelsPerInch(pixelsPerInch);
    device.StartJob(QStringLiteral("Pixels"));
    device.ReceivePage(page);
    device.EndJob();
    return QImage(device.FileNames().value(0));
}

// The page printed as a PNG and as a PDF drawn back by poppler: both must show the same thing.
struct PrintedImage
{
    const char *source;
    QImage image;
};
std::vector<PrintedImage> printAsPngAndPdf(const TppPage &page, int pixelsPerInch)
{
    // The PNG comes first and the PDF second. Callers pair images from two pages by index, relying
    // on this order.
    QTemporaryDir dir;
    const QString pdfPath = dir.filePath(QStringLiteral("page.pdf"));
    TppPdfDevice pdf;
    pdf.SetFileName(pdfPath);
    pdf.StartJob(QStringLiteral("Pixels"));
    pdf.ReceivePage(page);
    pdf.EndJob();
    return {{"png", renderPageToPng(page, pixelsPerInch)},
            {"pdf", PrintedPdf(pdfPath).image(0, pixelsPerInch)}};
}

QRect toPixels(const QRect &mmThou, int pixelsPerInch)
{
    // Both corners truncate the same way, so adjacent areas meet without overlap.
    const QPoint topLeft(toPixels(mmThou.left(), pixelsPerInch), toPixels(mmThou.top(), pixelsPerInch));
    const QPoint beyond(toPixels(mmThou.left() + mmThou.width(), pixelsPerInch),
                        toPixels(mmThou.top() + mmThou.height(), pixelsPerInch));
    // QRect's right and bottom are inclusive, so one pixel comes off the edge where the next area
    // would start: 0..25400 at 100 dpi covers pixels 0 to 99.
    return QRect(topLeft, beyond - QPoint(1, 1));
}

// The smallest rectangle holding every dark pixel of the image; null when there is none.
QRect inkBounds(const QImage &image)
{
    // Uniting a null QRect with a 1x1 rectangle gives that rectangle, so the first dark pixel
    // starts the bounds and later ones widen them.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isDark(image.pixelColor(x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

int countPixels(const QImage &image, const QRect &areaPixels, const std::function<bool(QColor)> &matches)
{
    int count = 0;
    // The area is clipped to the image first, so an area partly off the page counts only the part
    // that is on it.
    const QRect area = areaPixels & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += matches(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

// Runs of consecutive pixels along a line that satisfy inBand.
QList<int> bandWidths(const QImage &image, QPoint from, QPoint step, int count,
                      const std::function<bool(QColor)> &inBand)
{
    // Visits count points from from, moving by step each time. A point off the image ends a run
    // just as a non-matching pixel does, so inside, inside, outside, inside gives {2, 1}.
    QList<int> bands;
    int run = 0;
    for (int i = 0; i < count; ++i) {
        const QPoint at = from + step * i;
        const bool inside = image.rect().contains(at) && inBand(image.pixelColor(at));
        if (inside) {
            ++run;
        } else if (run > 0) {
            bands.append(run);
            run = 0;
        }
    }
    // A run still open at the last point is kept.
    if (run > 0)
        bands.append(run);
    return bands;
}

// The leftmost and rightmost columns with ink in a band of rows; {-1, -1} when there is none.
std::pair<int, int> inkColumns(const QImage &image, int top, int bottom)
{
    int left = -1;
    int right = -1;
    // Rows run from top up to but not including bottom, clipped to the image's height.
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!isDark(image.pixelColor(x, y)))
                continue;
            if (left < 0 || x < left)
                left = x;
            right = std::max(right, x);
        }
    }
    return {left, right};
}

class Devices : public ::testing::Test
{
protected:
    // Makes sure the GUI test application exists before any test paints or measures text. The test
    // fails at once if the temporary folder could not be made.
    void SetUp() override
    {
        ensureGuiTestApplication();
        ASSERT_TRUE(dir.isValid());
    }

    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

// ---- PDF ----------------------------------------------------------------------------------------

using PdfDevice = Devices;

TEST_F(PdfDevice, PrintsEachPageWithItsOwnTextAndPaper)
{
    Pages pages;
    pages.push_back(newPage(1));
    addText(*pages.back(), QStringLiteral("Invoice number 1001"), QRect(20000, 20000, 120000, 8000));
    pages.push_back(newPage(2, letterWidth, letterHeight, poLandscape));
    addText(*pages.back(), QStringLiteral("Summary of all invoices"), QRect(20000, 20000, 150000, 8000));

    TppPdfDevice device;
    device.SetFileName(path("report.pdf"));
    printJob(device, pages);

    const PrintedPdf pdf(path("report.pdf"));
    ASSERT_EQ(pdf.pageCount(), 2);
    EXPECT_EQ(pdf.text(0), QStringLiteral("Invoice number 1001"));
    EXPECT_EQ(pdf.text(1), QStringLiteral("Summary of all invoices"));

    // PDF sizes are in points of 1/72 inch, so 210 mm is 210 / 25.4 * 72 = 595.3 points.
    const QSizeF expectedPoints[] = {{595.3, 841.9}, {792.0, 612.0}}; // A4 upright, Letter turned
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(pdf.sizePoints(i).width(), expectedPoints[i].width(), 1.0) << "page " << i + 1;
        EXPECT_NEAR(pdf.sizePoints(i).height(), expectedPoints[i].height(), 1.0) << "page " << i + 1;
    }
    // After EndJob the folder holds only the finished PDF and no work file.
    EXPECT_EQ(filesIn(dir), QStringList {"report.pdf"});
}

// A one-line text far wider than its box is cut off at the box: what lies beyond shows nothing and is
// neither kept glyph by glyph nor written to the file, so the PDF of a line a hundred times longer is
// no larger. Latin text is drawn glyph by glyph, Cyrillic text is shaped.
TEST_F(PdfDevice, ALineFarWiderThanItsBoxCostsOnlyWhatShows)
{
    const struct
    {
        const char *script;
        QString words;
    } cases[] = {
        {"Latin", QStringLiteral("word ")},
        {"Cyrillic", QStringLiteral("слово ")},
    };
    // Each call writes a fresh file under the given name, overwriting any earlier case's file, and
    // returns the PDF's size in bytes.
    const auto printLine = [&](const QString &line, const char *name) {
        auto page = newPage(1);
        addText(*page, line, QRect(20000, 20000, 120000, 8000));
        TppPdfDevice device;
        device.SetFileName(path(name));
        printJob(device, onePage(std::move(page)));
        return QFileInfo(path(name)).size();
    };
    for (const auto &c : cases) {
        const QString shortLine = c.words.repeated(2000); // some 10,000 characters, 90 or so of them show
        const QString longLine = c.words.repeated(200000);
        const qint64 shortSize = printLine(shortLine, "short.pdf");
        const qint64 longSize = printLine(longLine, "long.pdf");
        // The long line has 100 times the characters of the short one, yet its PDF may be at most
        // 10% larger.
        EXPECT_LT(longSize, shortSize + shortSize / 10)
            << c.script << ": " << shortSize << " then " << longSize;
        // What shows is still all there.
        const QString shown = PrintedPdf(path("long.pdf")).text(0);
        // simplified drops the repeated words' trailing space. The first ten words must open the
        // text poppler reads, so cutting keeps what lies inside the box.
        EXPECT_TRUE(shown.startsWith(c.words.repeated(10).simplified()))
            << c.script << ": " << shown.left(80).toStdString();
    }
}

TEST_F(PdfDevice, AFailedJobLeavesTheEarlierFileIntact)
{
    const struct
    {
        const char *how;
        std::function<void(std::unique_ptr<TppPdfDevice> &)> fail;
    } cases[] = {
        {"cancelled", [](auto &device) { device->Cancel(); }},
        {"abandoned", [](auto &device) { device.reset(); }},
        {"refused a page",
         [](auto &device) {
             auto bad = newPage(2, 0, 0); // no paper
             EXPECT_THROW(device->ReceivePage(*bad), Exception);
             // A refused page ends the job by itself, so no Cancel or EndJob follows it.
             EXPECT_FALSE(device->JobActive());
         }},
    };
    for (const auto &c : cases) {
        auto earlier = newPage(1);
        addText(*earlier, QStringLiteral("Earlier report"), QRect(20000, 20000, 100000, 8000));
        auto device = std::make_unique<TppPdfDevice>();
        device->SetFileName(path("report.pdf"));
        printJob(*device, onePage(std::move(earlier)));

        auto newer = newPage(1);
        addText(*newer, QStringLiteral("Newer report"), QRect(20000, 20000, 100000, 8000));
        device->StartJob(QStringLiteral("Newer"));
        device->ReceivePage(*newer);
        c.fail(device);

        // In every case the file still holds the one earlier page.
        const PrintedPdf pdf(path("report.pdf"));
        ASSERT_EQ(pdf.pageCount(), 1) << c.how;
        EXPECT_EQ(pdf.text(0), QStringLiteral("Earlier report")) << c.how;
        EXPECT_EQ(filesIn(dir), QStringList {"report.pdf"}) << c.how; // no temporary file is left behind
    }
}

TEST_F(PdfDevice, JobStepsOutOfOrderRaise)
{
    TppPdfDevice device;
    device.SetFileName(path("report.pdf"));
    const auto page = newPage(1);
    // ReceivePage and EndJob before any StartJob throw, and so does a second StartJob while a job
    // runs.
    EXPECT_THROW(device.ReceivePage(*page), Exception);
    EXPECT_THROW(device.EndJob(), Exception);
    device.StartJob(QStringLiteral("Job"));
    EXPECT_THROW(device.StartJob(QStringLiteral("Again")), Exception);
    device.Cancel();
    // Cancelling a file's first job leaves no file at all, not an empty one.
    EXPECT_FALSE(QFile::exists(path("report.pdf")));

    TppPdfDevice unwritable;
    unwritable.SetFileName(path("no/such/folder/report.pdf"));
    // A folder that does not exist makes StartJob itself throw, and no job is left active
    // afterwards.
    EXPECT_THROW(unwritable.StartJob(QStringLiteral("Job")), Exception);
    EXPECT_FALSE(unwritable.JobActive());
}

// ---- PNG ----------------------------------------------------------------------------------------

using ImageDevice = Devices;

TEST_F(ImageDevice, FilledRectangleIsRedInsideAndWhiteOutside)
{
    auto page = newPage(1);
    const QRect red(50000, 60000, 40000, 30000);
    addFilledRectangle(*page, red, clRed);

    // The PDF of the same page, rendered by poppler, must show the rectangle in the same place.
    TppPdfDevice pdfDevice;
    pdfDevice.SetFileName(path("shape.pdf"));
    pdfDevice.StartJob(QStringLiteral("Shape"));
    pdfDevice.ReceivePage(*page);
    pdfDevice.EndJob();

    const int dpi = 100;
    const struct
    {
        const char *source;
        QImage image;
    } images[] = {
        {"png", renderPageToPng(*page, dpi)},
        {"pdf", PrintedPdf(path("shape.pdf")).image(0, dpi)},
    };
    // Inside points sit 1 mm in from the corners and outside points 2 mm beyond the edges. At 100
    // dpi 1 mm is about 3.9 pixels, so no probe lands on an antialiased edge pixel.
    const struct
    {
        int xMMThou;
        int yMMThou;
        bool red;
    } probes[] = {
        {70000, 75000, true}, // centre
        {51000, 61000, true}, // just inside the top-left corner
        {89000, 89000, true}, // just inside the bottom-right corner
        {48000, 75000, false}, // 2 mm left of it
        {70000, 92000, false}, // 2 mm below it
        {10000, 10000, false},
    };
    for (const auto &image : images) {
        ASSERT_FALSE(image.image.isNull()) << image.source;
        // A4 at 100 dpi is 210000 / 25400 * 100 = 826.8 pixels wide, and either rounding lies
        // within one pixel of it.
        EXPECT_NEAR(image.image.width(), a4Width / 25400.0 * dpi, 1.0) << image.source;
        for (const auto &probe : probes) {
            const QColor c
                = image.image.pixelColor(toPixels(probe.xMMThou, dpi), toPixels(probe.yMMThou, dpi));
            EXPECT_TRUE(probe.red ? isRed(c) : isWhite(c))
                << image.source << " at " << probe.xMMThou << "," << probe.yMMThou;
        }
    }
}

TEST_F(ImageDevice, LinesAreAsThickAsTheirWeightAndDoubleLinesHaveTwoBands)
{
    const int dpi = 300;
    const double weightPoints = 3.0;
    const double weightPixels = weightPoints / 72.0 * dpi; // 12.5
    const QRect bounds(40000, 40000, 80000, 30000);
    const struct
    {
        TppLinePosition position;
        TppLineStyle style;
        int expectedBands;
    } cases[] = {
        {lpTop, lsSingle, 1},  {lpTop, lsDouble, 2},   {lpBottom, lsDouble, 2},
        {lpLeft, lsDouble, 2}, {lpRight, lsDouble, 2}, {lpRight, lsSingle, 1},
    };
    for (const auto &c : cases) {
        // Postcard paper keeps a 300 dpi image small.
        auto page = newPage(1, postcardWidth, postcardHeight);
        auto *line = page->AddDrawCommand<TppDrawLine>();
        line->SetBoundsMMThou(bounds);
        line->SetLinePosition(c.position);
        line->SetLineStyle(c.style);
        line->SetWeight(weightPoints);
        const QImage image = renderPageToPng(*page, dpi);

        // Scan across the rectangle through its middle, perpendicular to the line.
        const bool horizontal = c.position == lpTop || c.position == lpBottom;
        const QPoint middle(toPixels(bounds.center().x(), dpi), toPixels(bounds.center().y(), dpi));
        // The scan starts 20 pixels before the rectangle and ends 20 pixels past its far side. A
        // line on either edge is crossed whole, with white on both sides.
        const QPoint from = horizontal ? QPoint(middle.x(), toPixels(bounds.top(), dpi) - 20)
                                       : QPoint(toPixels(bounds.left(), dpi) - 20, middle.y());
        const QPoint step = horizontal ? QPoint(0, 1) : QPoint(1, 0);
        const int length = toPixels(horizontal ? bounds.height() : bounds.width(), dpi) + 40;
        const QList<int> bands = bandWidths(image, from, step, length, isDark);

        ASSERT_EQ(bands.size(), c.expectedBands) << "position " << c.position << " style " << c.style;
        for (const int band : bands)
            EXPECT_NEAR(band, weightPixels, 2.0) << "position " << c.position << " style " << c.style;
        // A double line is two bands each as thick as the weight, with a gap of the same width, so
        // it spans about three weights: 37.5 pixels here.
        if (c.expectedBands == 2) {
            const QList<int> gaps
                = bandWidths(image, from, step, length, [](QColor col) { return isWhite(col); });
            // white before, the gap, white after: the gap is as wide as a band
            ASSERT_EQ(gaps.size(), 3);
            EXPECT_NEAR(gaps[1], weightPixels, 2.0) << "position " << c.position;
        }
    }
}

TEST_F(ImageDevice, TransparentTextLeavesTheBackgroundShowing)
{
    const int dpi = 150;
    const QRect textBounds(30000, 30000, 80000, 10000);
    const struct
    {
        bool transparent;
        bool expectYellowBehindText;
    } cases[] = {{true, true}, {false, false}};
    for (const auto &c : cases) {
        auto page = newPage(1);
        // The yellow rectangle extends 10 mm beyond the text box on every side.
        addFilledRectangle(*page, QRect(20000, 20000, 100000, 30000), clYellow);
        auto *text = addText(*page, QStringLiteral("Over a yellow band"), textBounds);
        text->SetTransparent(c.transparent);
        // This colour is the one behind the text, not the glyphs'. The opaque case expects it to
        // cover the yellow in white, while the glyphs stay dark enough to find as ink.
        text->SetColor(clWhite);
        const QImage image = renderPageToPng(*page, dpi);

        // A point inside the text's rectangle that no glyph covers: right of the short text.
        const QColor behind = image.pixelColor(toPixels(105000, dpi), toPixels(35000, dpi));
        const bool yellow = behind.red() > 200 && behind.green() > 200 && behind.blue() < 60;
        EXPECT_TRUE(c.expectYellowBehindText ? yellow : isWhite(behind)) << "transparent " << c.transparent;
        // Either way the text itself is drawn.
        const auto ink
            = inkColumns(image, toPixels(textBounds.top(), dpi), toPixels(textBounds.bottom(), dpi));
        // Both cases must also show glyphs, starting within 2 mm right of the box's left edge.
        EXPECT_GE(ink.first, toPixels(textBounds.left(), dpi)) << "transparent " << c.transparent;
        EXPECT_LT(ink.first, toPixels(textBounds.left() + 2000, dpi)) << "transparent " << c.transparent;
    }
}

TEST_F(ImageDevice, TextSitsWhereItsAlignmentPutsIt)
{
    const int dpi = 200;
    const QRect bounds(30000, 30000, 120000, 8000);
    // right is the first pixel past the box, so a gap of zero means ink in the box's last pixel
    // column.
    const int left = toPixels(bounds.left(), dpi);
    const int right = toPixels(bounds.left() + bounds.width(), dpi);
    // 0.8 mm is 6 pixels at 200 dpi (800 / 25400 * 200 = 6.3, truncated).
    const int tolerance = toPixels(800, dpi);
    for (const TppTextAlignment alignment : {taLeftJustified, taRightJustified, taCentered}) {
        auto page = newPage(1, postcardWidth, postcardHeight);
        addText(*page, QStringLiteral("Aligned words"), bounds)->SetAlignment(alignment);
        const QImage image = renderPageToPng(*page, dpi);
        const auto ink = inkColumns(image, toPixels(bounds.top(), dpi), toPixels(bounds.bottom(), dpi));
        ASSERT_GE(ink.first, 0) << "alignment " << alignment;
        const int leftGap = ink.first - left;
        const int rightGap = right - ink.second;
        // Left and right alignment must leave the far side at least ten tolerances, 60 pixels, of
        // blank. Centred text must leave gaps that differ by at most one tolerance.
        switch (alignment) {
        case taLeftJustified:
            EXPECT_LT(leftGap, tolerance);
            EXPECT_GT(rightGap, 10 * tolerance);
            break;
        case taRightJustified:
            EXPECT_LT(rightGap, tolerance);
            EXPECT_GT(leftGap, 10 * tolerance);
            break;
        default:
            EXPECT_NEAR(leftGap, rightGap, tolerance);
            break;
        }
    }
}

TEST_F(ImageDevice, LargeFontsPrintInProportionUpToTheLargestSize)
{
    // A letter's ink grows with its size, up to the largest size a font prints at; a size set from code
    // beyond that prints at the largest, never crashing the print.
    const int dpi = 40;
    // The box covers almost the whole A4 page, so even the largest letter fits and is not cut off.
    const QRect bounds(5000, 5000, 200000, 280000);
    // Returns one ink height per rendering, PNG then PDF, each the height of the bounds of every
    // dark pixel of a single capital H.
    const auto inkHeights = [&](int points) {
        auto page = newPage(1);
        addText(*page, QStringLiteral("H"), bounds, points);
        std::vector<std::pair<const char *, int>> heights;
        for (const PrintedImage &printed : printAsPngAndPdf(*page, dpi))
            heights.emplace_back(printed.source, inkBounds(printed.image).height());
        return heights;
    };
    const auto reference = inkHeights(60);
    const struct
    {
        int points;
        double scale; // of the 60 pt letter's ink
    } cases[] = {
        {200, 200 / 60.0},
        {400, 400 / 60.0},
        {TFont::MaxPoints, TFont::MaxPoints / 60.0},
        {TFont::MaxPoints + 1, TFont::MaxPoints / 60.0},
        {100000, TFont::MaxPoints / 60.0},
        {INT_MAX, TFont::MaxPoints / 60.0},
    };
    for (const auto &c : cases) {
        const auto heights = inkHeights(c.points);
        ASSERT_EQ(heights.size(), reference.size());
        for (size_t i = 0; i < heights.size(); ++i) {
            // The 60 pt reference must be more than 10 pixels tall, or the proportions would be
            // too coarse to judge. The allowance is 2 pixels plus 2% of the expected height.
            ASSERT_GT(reference[i].second, 10) << reference[i].first;
            EXPECT_NEAR(heights[i].second, reference[i].second * c.scale,
                        2 + 0.02 * reference[i].second * c.scale)
                << heights[i].first << " at " << c.points << " pt";
        }
    }
}

TEST_F(ImageDevice, JustifiedLinesReachTheRightEdgeExceptAtParagraphEnds)
{
    const int dpi = 200;
    const QRect bounds(20000, 20000, 90000, 60000);
    // No punctuation ends a line: a full stop's ink stops well short of its advance.
    const QString text
        = QStringLiteral("Justified text spreads the words of every line across the whole width "
                         "of its box so that both edges of the paragraph are straight\r\n"
                         "Short ending");
    for (const bool forceLastLine : {false, true}) {
        auto page = newPage(1, postcardWidth, postcardHeight);
        auto *memo = addText(*page, text, bounds, 11);
        memo->SetIsMemo(true);
        memo->SetTextAlignment(taFullJustified);
        memo->SetForceJustifyLastLine(forceLastLine);
        // The lines as the memo will draw them, so each can be checked in its own row. The last
        // must carry the end-of-paragraph mark.
        const QStringList lines = memo->LinesToDraw();
        ASSERT_GE(lines.size(), 3);
        ASSERT_TRUE(lines.last().endsWith(TppPlainText::EndOfParagraphMark));
        const QImage image = renderPageToPng(*page, dpi);

        const int lineHeight = TppPlainText::LineHeightMMThou(*memo->Font(), 0);
        const int right = toPixels(bounds.left() + bounds.width(), dpi);
        // 0.6 mm is 4 pixels at 200 dpi. An unstretched line must end at least 20 of these, 80
        // pixels, before the right edge.
        const int tolerance = toPixels(600, dpi);
        for (int i = 0; i < lines.size(); ++i) {
            const int top = toPixels(bounds.top() + i * lineHeight, dpi);
            const auto ink
                = inkColumns(image, top + 2, toPixels(bounds.top() + (i + 1) * lineHeight, dpi) - 2);
            const bool paragraphEnd = lines[i].endsWith(TppPlainText::EndOfParagraphMark);
            // A line ending a paragraph is stretched only when ForceJustifyLastLine is set; any
            // other line is always stretched to the right edge.
            const bool stretched = !paragraphEnd || forceLastLine;
            if (stretched)
                EXPECT_GT(ink.second, right - tolerance)
                    << "line " << i << " force " << forceLastLine << " " << lines[i].toStdString();
            else
                EXPECT_LT(ink.second, right - 20 * tolerance) << "line " << i << " force " << forceLastLine;
            // No line, stretched or not, may put ink past the box's right edge.
            EXPECT_LE(ink.second, right) << "line " << i;
        }
    }
}

TEST_F(Devices, TextIsCutOffAtItsRectangleOnlyWhereItOverflows)
{
    const int dpi = 200;
    const struct
    {
        const char *what;
        const char *text;
        QRect boundsMMThou;
        bool overflows;
    } cases[] = {
        {"fits", "Fits its box", QRect(20000, 20000, 60000, 8000), false},
        {"too wide", "A line far too long for its narrow box", QRect(20000, 20000, 30000, 8000), true},
        {"too low", "Tall letters", QRect(20000, 20000, 60000, 2500), true},
    };
    for (const auto &c : cases) {
        auto page = newPage(1, postcardWidth, postcardHeight);
        // Each text is printed twice: in its own box, and in a roomy 130 by 20 mm box at the same
        // top left, which shows all of its ink.
        addText(*page, QString::fromLatin1(c.text), c.boundsMMThou);
        // The same text with room to spare shows all of its ink.
        auto roomy = newPage(1, postcardWidth, postcardHeight);
        addText(*roomy, QString::fromLatin1(c.text), QRect(c.boundsMMThou.topLeft(), QSize(130000, 20000)));
        const auto printed = printAsPngAndPdf(*page, dpi);
        const auto whole = printAsPngAndPdf(*roomy, dpi);

        // Pixels along the box's edges may differ by antialiasing.
        const QRect box = toPixels(c.boundsMMThou, dpi);
        // inside is the box shrunk by 2 pixels and outside the box grown by 2. The ring between
        // them is skipped because antialiasing can differ there.
        const QRect inside = box.adjusted(2, 2, -2, -2);
        const QRect outside = box.adjusted(-2, -2, 2, 2);
        for (size_t i = 0; i < printed.size(); ++i) {
            const char *source = printed[i].source;
            const QImage &image = printed[i].image;
            const QImage &wholeImage = whole[i].image;
            ASSERT_EQ(image.size(), wholeImage.size()) << source;
            const QRect wholeInk = inkBounds(wholeImage);
            ASSERT_FALSE(wholeInk.isNull()) << c.what << " " << source;
            // The roomy print's ink leaves the box in just the cases marked as overflowing, so
            // each case really overflows or really fits.
            EXPECT_EQ(!box.contains(wholeInk), c.overflows) << c.what << " " << source;
            // Inside the box the text is all there; outside it nothing shows.
            int differentInside = 0;
            int inkOutside = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const bool dark = isDark(image.pixelColor(x, y));
                    if (inside.contains(x, y))
                        differentInside += dark != isDark(wholeImage.pixelColor(x, y)) ? 1 : 0;
                    else if (!outside.contains(x, y))
                        inkOutside += dark ? 1 : 0;
                }
            }
            // More than 50 dark pixels must lie inside, so a print with nothing in it cannot pass
            // the comparison by having nothing to differ.
            EXPECT_GT(countPixels(image, inside, isDark), 50) << c.what << " " << source;
            EXPECT_EQ(differentInside, 0) << c.what << " " << source;
            EXPECT_EQ(inkOutside, 0) << c.what << " " << source;
        }
    }
}

TEST_F(ImageDevice, WritesOneFilePerPageWhenTheJobEnds)
{
    Pages pages;
    pages.push_back(newPage(1));
    pages.push_back(newPage(2, a4Width, a4Height, poLandscape));
    TppImageDevice device;
    device.SetFileName(path("sheet.png"));
    // 50 dpi keeps the A4 images small.
    device.SetPixelsPerInch(50);

    device.StartJob(QStringLiteral("Images"));
    for (const auto &page : pages)
        device.ReceivePage(*page);
    EXPECT_FALSE(QFile::exists(path("sheet-1.png"))); // not before the job is complete
    device.EndJob();

    // Page numbers join the base name with a hyphen, so sheet.png gives sheet-1.png and
    // sheet-2.png, listed in page order.
    EXPECT_EQ(device.FileNames(), (QStringList {path("sheet-1.png"), path("sheet-2.png")}));
    // Beside the pages, the hidden list of what the job wrote, which the next job under the name reads.
    EXPECT_EQ(filesIn(dir), (QStringList {".sheet.png.pages", "sheet-1.png", "sheet-2.png"}));
    const QSize sizes[] = {{414, 585}, {585, 414}}; // A4 at 50 dpi, upright then turned
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(QImage(device.FileNames()[i]).size(), sizes[i]) << "page " << i + 1;

    // A cancelled job leaves the earlier images as they were and nothing else.
    const QByteArray earlier = [&] {
        QFile file(path("sheet-1.png"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    auto blue = newPage(1);
    // The page is all blue, so any write to sheet-1.png by the cancelled job would change its
    // bytes.
    addFilledRectangle(*blue, QRect(0, 0, a4Width, a4Height), clBlue);
    device.StartJob(QStringLiteral("Cancelled"));
    device.ReceivePage(*blue);
    device.Cancel();
    QFile file(path("sheet-1.png"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), earlier);
    EXPECT_EQ(filesIn(dir), (QStringList {".sheet.png.pages", "sheet-1.png", "sheet-2.png"}));
}

// Leftovers of earlier jobs under the name sheet.png, and what a new job makes of each: the manifest
// of the last job says which pages it wrote, and only those go; hidden work files go only when the
// process that wrote them is gone.
TEST_F(ImageDevice, RemovesOnlyWhatEarlierJobsWroteAndLeftBehind)
{
    // A process id nobody runs under: a child that has ended and been waited for.
    const qint64 gone = [] {
        // Runs a command and waits for it to end, so its process id no longer belongs to a running
        // process.
        QProcess child;
        child.start(QStringLiteral("true"));
        child.waitForFinished();
        return child.processId() > 0 ? child.processId() : qint64(0x3ffffff0);
    }();
    // The test's own process is running, so work files carrying its id must survive.
    const qint64 running = QCoreApplication::applicationPid();
    // Hidden work files are named with a dot, the page file's name, -p and the writing process's
    // id, then a suffix. A name without the -p part, or under another output's name, is not
    // touched.
    const struct
    {
        QString name;
        bool kept;
    } files[] = {
        {QStringLiteral("sheet-2.png"), false}, // listed: the last job wrote it
        {QStringLiteral("sheet-3-copy2.png"), false}, // listed
        {QStringLiteral("sheet-4.png"), true}, // the user's own: not listed
        {QStringLiteral("sheet-10.png"), true}, // the user's own
        {QStringLiteral("notes.txt"), true}, // listed, but no page's name
        {QStringLiteral(".sheet-5.png-p%1-AbC123").arg(gone), false}, // a killed job's page
        {QStringLiteral(".sheet-1.png-p%1-XyZ789").arg(running), true}, // a running job's page
        {QStringLiteral(".other-1.png-p%1-AbC123").arg(gone), true}, // another output's
        {QStringLiteral(".sheet-1.png-AbC123"), true}, // no writer named
    };
    for (const auto &file : files)
        testing_support::writeFile(path(file.name.toUtf8().constData()), "earlier bytes");
    // Besides names the last job wrote, the manifest lists a name climbing out of the folder with
    // .. and an absolute path.
    testing_support::writeFile(
        path(".sheet.png.pages"),
        "# Page images of the last print to this name\nsheet-2.png\nsheet-3-copy2.png\nnotes.txt\n"
        "../sheet-1.png\n/etc/hostname\n");
    // A page a killed job had set aside while placing its own goes back where it was.
    testing_support::writeFile(
        path(QStringLiteral(".sheet-6.png-earlier-p%1-QwE456").arg(gone).toUtf8().constData()),
        "the page set aside");

    Pages pages;
    pages.push_back(newPage(1));
    TppImageDevice device;
    device.SetFileName(path("sheet.png"));
    device.SetPixelsPerInch(20);
    device.StartJob(QStringLiteral("Sheets"));
    device.ReceivePage(*pages.front());
    device.EndJob();

    for (const auto &file : files)
        EXPECT_EQ(QFile::exists(path(file.name.toUtf8().constData())), file.kept) << file.name.toStdString();
    // The set-aside page is restored under its own name, sheet-6.png, with its bytes unchanged.
    EXPECT_EQ(testing_support::fileBytes(path("sheet-6.png")), QByteArray("the page set aside"));
    EXPECT_FALSE(QImage(path("sheet-1.png")).isNull());
    // The new manifest replaces the old one and names only the page this job wrote.
    EXPECT_EQ(testing_support::fileBytes(path(".sheet.png.pages")),
              QByteArray("# Page images of the last print to this name\nsheet-1.png\n"));

    // The next job removes the page this one wrote, and nothing the user made.
    device.SetNameByPageNumber(true);
    auto second = newPage(2);
    device.StartJob(QStringLiteral("Sheets"));
    device.ReceivePage(*second);
    device.EndJob();
    EXPECT_FALSE(QFile::exists(path("sheet-1.png")));
    EXPECT_TRUE(QFile::exists(path("sheet-2.png")));
    EXPECT_TRUE(QFile::exists(path("sheet-4.png")));
    EXPECT_TRUE(QFile::exists(path("sheet-6.png")));
}

// ---- commands that draw themselves ---------------------------------------------------------------

// Paints its rectangle blue on the device's canvas instead of the text the default drawing would show.
class TBlueBoxText : public TppDrawText
{
public:
    using TppDrawText::TppDrawText;
    // Fills its bounds directly in the canvas's own units and returns true. The test below expects
    // its text never to show.
    bool Draw(TppDevice *device) override
    {
        device->Canvas()->fillRect(BoundsMMThou(), Qt::blue);
        return true;
    }
};

TEST_F(Devices, ACommandThatDrawsItselfReplacesTheDefaultDrawing)
{
    const int dpi = 100;
    auto page = newPage(1);
    auto *box = new TBlueBoxText;
    box->SetText(QStringLiteral("Never shown"));
    box->SetBoundsMMThou(QRect(100000, 100000, 50000, 20000));
    // Added before the plain text, so the plain command after it must still draw itself the
    // default way.
    page->AddDrawCommand(box);
    addText(*page, QStringLiteral("Shown"), QRect(20000, 20000, 50000, 8000));
    const QImage image = renderPageToPng(*page, dpi);

    // The centre of the box in thousandths of a mm. It is only blue if the canvas is set up in
    // those units.
    const QColor inside = image.pixelColor(toPixels(125000, dpi), toPixels(110000, dpi));
    EXPECT_TRUE(inside.blue() > 200 && inside.red() < 60) << "canvas is in thousandths of a mm";
    // 5 mm left of the box, outside the fill, the page stays white.
    EXPECT_TRUE(isWhite(image.pixelColor(toPixels(95000, dpi), toPixels(110000, dpi))));
    EXPECT_GE(inkColumns(image, toPixels(20000, dpi), toPixels(28000, dpi)).first, 0); // others still default
}

// Draws a thick line across its rectangle with the canvas's pen, in whatever colour that pen has.
class TCanvasPenLine : public TppDrawText
{
public:
    using TppDrawText::TppDrawText;
    // Keeps the canvas pen's colour and only widens it to 1500 thousandths of a mm, so the line
    // shows what colour the device left on the pen.
    bool Draw(TppDevice *device) override
    {
        QPainter &canvas = *device->Canvas();
        QPen pen = canvas.pen();
        pen.setWidth(1500);
        canvas.setPen(pen);
        const QRect bounds = BoundsMMThou();
        canvas.drawLine(bounds.left(), bounds.center().y(), bounds.right(), bounds.center().y());
        return true;
    }
};

TEST_F(Devices, LaterCommandsCoverEarlierTextAndEveryTextKeepsItsColour)
{
    const int dpi = 150;
    auto page = newPage(1, postcardWidth, postcardHeight);
    // row gives an 80 by 8 mm strip at the given top, and around grows an area 2 mm on each side.
    const auto row = [](int top) { return QRect(10000, top, 80000, 8000); };
    const auto around = [](const QRect &area) { return area.adjusted(-2000, -2000, 2000, 2000); };
    auto addColouredText = [&](const char *text, const QRect &bounds, TColor colour) {
        addText(*page, QString::fromLatin1(text), bounds)->Font()->SetColor(colour);
    };
    // Commands draw in the order added. A rectangle added after a text hides it; one added before
    // lies under it.
    addColouredText("Hidden under red", row(10000), clBlack);
    addFilledRectangle(*page, around(row(10000)), clRed);
    addFilledRectangle(*page, around(row(25000)), clRed);
    addColouredText("Shown over red", row(25000), clBlack);
    addColouredText("Hidden under blue", row(40000), clBlack);
    auto *box = new TBlueBoxText;
    box->SetBoundsMMThou(around(row(40000)));
    page->AddDrawCommand(box);
    addColouredText("Red words", row(55000), clRed);
    addColouredText("Black words", row(65000), clBlack);
    addColouredText("Red again", row(75000), clRed);
    auto *line = new TCanvasPenLine;
    line->SetBoundsMMThou(row(85000));
    // The line follows red text, yet must come out black: the pen a command finds does not carry
    // the last text's colour.
    page->AddDrawCommand(line);

    const struct
    {
        const char *what;
        QRect areaMMThou;
        bool black;
        bool red;
    } expectations[] = {
        {"text under a rectangle drawn after it", row(10000), false, true},
        {"text over a rectangle drawn before it", row(25000), true, true},
        {"text under a box a command painted itself", row(40000), false, false},
        {"red text", row(55000), false, true},
        {"black text after red", row(65000), true, false},
        {"red text after black", row(75000), false, true},
        {"a command painting with the page's pen, not the last text's", row(85000), true, false},
    };
    // Loose thresholds, because antialiased glyph edges blend ink with the paper or the red behind
    // it.
    const auto isBlack = [](QColor c) { return c.red() < 90 && c.green() < 90 && c.blue() < 90; };
    const auto isRedInk = [](QColor c) { return c.red() > 150 && c.green() < 100 && c.blue() < 100; };
    for (const auto &printed : printAsPngAndPdf(*page, dpi)) {
        for (const auto &e : expectations) {
            const QRect area = toPixels(e.areaMMThou, dpi);
            // More than 20 matching pixels count as present, so a few stray edge pixels decide
            // nothing.
            EXPECT_EQ(countPixels(printed.image, area, isBlack) > 20, e.black)
                << e.what << " " << printed.source;
            EXPECT_EQ(countPixels(printed.image, area, isRedInk) > 20, e.red)
                << e.what << " " << printed.source;
        }
    }
}

// ---- printer and screen -------------------------------------------------------------------------

TEST_F(Devices, PrinterDevicePrintsToAPdfPrinter)
{
    // A high-resolution printer writing PDF to a file lets the printer device's output be read
    // back like any other PDF.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path("printed.pdf"));

    Pages pages;
    pages.push_back(newPage(1));
    addText(*pages.back(), QStringLiteral("Printed first page"), QRect(20000, 20000, 120000, 8000));
    pages.push_back(newPage(2, letterWidth, letterHeight));
    addText(*pages.back(), QStringLiteral("Printed second page"), QRect(20000, 20000, 120000, 8000));
    TppPrinterDevice device(&printer);
    printJob(device, pages);

    const PrintedPdf pdf(path("printed.pdf"));
    ASSERT_EQ(pdf.pageCount(), 2);
    EXPECT_EQ(pdf.text(0), QStringLiteral("Printed first page"));
    EXPECT_EQ(pdf.text(1), QStringLiteral("Printed second page"));
    // Letter is 11 inches tall, 792 points, so page two keeps its own paper on the printer.
    EXPECT_NEAR(pdf.sizePoints(1).height(), 792.0, 1.0);
}

TEST_F(Devices, ScreenDevicePaintsAtItsZoom)
{
    auto page = newPage(1);
    addFilledRectangle(*page, QRect(25400, 25400, 25400, 25400), clRed); // one inch square, one inch in

    TppScreenDevice screen;
    // Zoom 2 on a 96 dpi canvas draws at 192 pixels per inch.
    screen.SetZoom(2.0);
    QImage canvas(screen.PageSizePixels(*page, 96), QImage::Format_RGB32);
    canvas.fill(Qt::gray);
    // 3780 dots per metre is 96.01 dpi.
    canvas.setDotsPerMeterX(3780); // 96 dpi
    canvas.setDotsPerMeterY(3780);
    {
        QPainter painter(&canvas);
        screen.PaintPage(painter, *page);
    }
    // A4 at 192 ppi: 210 / 25.4 * 192 = 1587.4 and 297 / 25.4 * 192 = 2245.0.
    EXPECT_EQ(canvas.size(), QSize(1587, 2245)); // A4 at 192 pixels per inch
    const struct
    {
        int x;
        int y;
        bool red;
    } probes[] = {{288, 288, true}, {197, 197, true}, {378, 378, true}, {186, 288, false}, {390, 288, false}};
    for (const auto &probe : probes) {
        const QColor c = canvas.pixelColor(probe.x, probe.y);
        EXPECT_TRUE(probe.red ? isRed(c) : isWhite(c))
            << "paper is white, the square red, at " << probe.x << "," << probe.y;
    }

    // One inch is 192 pixels at 96 dpi and zoom 2, so (25400, 12700) becomes (192, 96), then (202,
    // 116) after the offset. 254 thousandths give 1.92, rounded to 2, so the y of 20 becomes 22.
    const QList<QPoint> vertices = TppScreenDevice::ScaleVertices(
        {QPoint(0, 0), QPoint(25400, 12700), QPoint(-25400, 254)}, 96, 2.0, QPointF(10, 20));
    EXPECT_EQ(vertices, (QList<QPoint> {QPoint(10, 20), QPoint(202, 116), QPoint(-182, 22)}));

    // A job hands each page over as it arrives.
    QStringList received;
    screen.OnPageReceived = [&](const TppPage &p) { received.append(QString::number(p.AbsolutePageNo())); };
    Pages pages;
    pages.push_back(newPage(1));
    pages.push_back(newPage(2));
    printJob(screen, pages);
    EXPECT_EQ(received, (QStringList {"1", "2"}));
}

// ---- the page cache -----------------------------------------------------------------------------

TEST_F(Devices, AssignedPagesPrintLikeTheOriginalWhateverHappensToIt)
{
    auto original = newPage(3, letterWidth, letterHeight, poLandscape);
    auto *text = addText(*original, QStringLiteral("Cached page"), QRect(20000, 20000, 120000, 8000));
    TppPage copy;
    // The original's text is changed and its commands cleared after the copy, so the print shows
    // whether Assign copied the commands or shared them.
    copy.Assign(*original);
    text->SetText(QStringLiteral("Changed afterwards"));
    original->ClearDrawCommands();

    TppPdfDevice device;
    device.SetFileName(path("cached.pdf"));
    // The copy is assigned once more into a fresh page, so a copy of a copy must still hold the
    // first text on landscape Letter, 792 points wide.
    printJob(device, onePage([&] {
                 auto page = std::make_unique<TppPage>();
                 page->Assign(copy);
                 return page;
             }()));
    const PrintedPdf pdf(path("cached.pdf"));
    ASSERT_EQ(pdf.pageCount(), 1);
    EXPECT_EQ(pdf.text(0), QStringLiteral("Cached page"));
    EXPECT_NEAR(pdf.sizePoints(0).width(), 792.0, 1.0);
}

// ---- archives -----------------------------------------------------------------------------------

Pages archiveSample()
{
    // Two pages that set many kinds of property: fonts, memos with tab stops, a rounded shape, a
    // double line, rich text, margins and a justified paragraph. A round trip through the archive
    // must keep all of them.
    Pages pages;
    pages.push_back(newPage(1));
    auto *title = addText(*pages.back(), QStringLiteral("Archived invoice 1001"),
                          QRect(20000, 20000, 150000, 9000), 14);
    title->Font()->SetStyle(fsBold);
    auto *memo = addText(*pages.back(),
                         QStringLiteral("Item\tQuantity\tPrice\r\nWidgets\t12\t3.40\r\nGadgets\t5\t11.00"),
                         QRect(20000, 40000, 150000, 30000), 10);
    memo->SetIsMemo(true);
    memo->SetTabStopPositions({50000, 90000});
    memo->SetLeading(500);
    memo->SetTransparent(false);
    memo->SetColor(clSilver);
    memo->SetDataType(dtMemo);
    auto *shape = pages.back()->AddDrawCommand<TppDrawShape>();
    shape->SetBoundsMMThou(QRect(15000, 15000, 180000, 60000));
    shape->SetShapeType(stRoundRect);
    shape->SetXCornerRound(5000);
    shape->SetYCornerRound(4000);
    shape->Brush()->SetStyle(bsClear);
    shape->Pen()->SetColor(clNavy);
    shape->Pen()->SetWidth(2);
    auto *line = pages.back()->AddDrawCommand<TppDrawLine>();
    line->SetBoundsMMThou(QRect(20000, 80000, 150000, 5000));
    line->SetLineStyle(lsDouble);
    line->SetLinePosition(lpBottom);
    line->SetWeight(1.5);
    auto *rich = pages.back()->AddDrawCommand<TppDrawRichText>();
    rich->SetBoundsMMThou(QRect(20000, 90000, 150000, 20000));
    // The explicit length 19 keeps the zero byte and the bytes after it, which a plain C string
    // would cut off at the zero.
    rich->SetRichTextStream(QByteArray("{\\rtf1 Rich}\0binary", 19));
    rich->SetStartCharPos(2);
    rich->SetEndCharPos(7);
    rich->SetTransparent(false);

    pages.push_back(newPage(2, letterWidth, letterHeight, poLandscape));
    // Four different margins, so any two swapped on the way through would show.
    pages.back()->SetMargins(1000, 2000, 3000, 4000);
    auto *justified = addText(*pages.back(),
                              QStringLiteral("Second archived page, with a justified paragraph that needs a "
                                             "few lines to show itself."),
                              QRect(20000, 20000, 100000, 40000));
    justified->SetWordWrap(true);
    justified->SetTextAlignment(taFullJustified);
    justified->Font()->SetName(QStringLiteral("Times New Roman"));
    justified->Font()->SetStyle(fsItalic | fsUnderline);
    justified->Font()->SetColor(clMaroon);
    return pages;
}

// Every published property of an object and its sub-objects, by path.
QStringList describe(const QObject &object, const QString &prefix = QString())
{
    // Listing starts after QObject's own properties, so objectName is left out. Sub-objects
    // recurse with a dotted prefix, enums print as numbers and byte arrays as hex. Other values
    // print as their string list joined with | followed by their plain string, so lists and single
    // values both show.
    QStringList out;
    const QMetaObject *meta = object.metaObject();
    out.append(prefix + QString::fromLatin1(meta->className()));
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QVariant value = property.read(&object);
        const QString name = prefix + QString::fromLatin1(property.name());
        if (auto *child = value.value<QObject *>())
            out += describe(*child, name + QLatin1Char('.'));
        else if (property.isEnumType())
            out.append(name + QLatin1Char('=') + QString::number(value.toInt()));
        else if (value.metaType().id() == QMetaType::QByteArray)
            out.append(name + QLatin1Char('=') + QString::fromLatin1(value.toByteArray().toHex()));
        else
            out.append(name + QLatin1Char('=') + value.toStringList().join(QLatin1Char('|'))
                       + value.toString());
    }
    return out;
}

QByteArray writeArchive(const Pages &pages, const QString &fileName)
{
    TppArchiveDevice device;
    device.SetFileName(fileName);
    printJob(device, pages, QStringLiteral("Archived job"));
    QFile file(fileName);
    // Gives an empty array if the archive could not be written or opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void readEveryPage(const QByteArray &data)
{
    TppArchiveReader reader;
    // Reading every page finds damage inside page records, not only in the framing OpenData
    // checks. Every error must name sample.arc, the name given here.
    reader.OpenData(data, QStringLiteral("sample.arc"));
    for (int i = 0; i < reader.PageCount(); ++i)
        reader.ReadPage(i);
}

using Archive = Devices;

TEST_F(Archive, PrintsTheSamePagesAsTheJobItKept)
{
    const Pages pages = archiveSample();
    TppPdfDevice direct;
    direct.SetFileName(path("direct.pdf"));
    printJob(direct, pages);
    writeArchive(pages, path("job.arc"));

    TppArchiveReader reader;
    reader.Open(path("job.arc"));
    EXPECT_EQ(reader.DocumentName(), QStringLiteral("Archived job"));
    ASSERT_EQ(reader.PageCount(), 2);
    TppPdfDevice fromArchive;
    fromArchive.SetFileName(path("archived.pdf"));
    reader.PrintToDevice(fromArchive);

    const PrintedPdf expected(path("direct.pdf"));
    const PrintedPdf actual(path("archived.pdf"));
    ASSERT_EQ(expected.pageCount(), 2);
    ASSERT_EQ(actual.pageCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(expected.text(i).isEmpty());
        EXPECT_EQ(actual.text(i), expected.text(i)) << "page " << i + 1;
        EXPECT_EQ(actual.sizePoints(i), expected.sizePoints(i)) << "page " << i + 1;
        EXPECT_EQ(actual.image(i, 40), expected.image(i, 40)) << "page " << i + 1;
    }
    EXPECT_TRUE(expected.text(0).contains(QStringLiteral("Archived invoice 1001")));
}

TEST_F(Archive, KeepsEveryPublishedPropertyAndPageSetting)
{
    const Pages pages = archiveSample();
    TppArchiveReader reader;
    reader.OpenData(writeArchive(pages, path("job.arc")));
    ASSERT_EQ(reader.PageCount(), int(pages.size()));
    for (int p = 0; p < reader.PageCount(); ++p) {
        const auto read = reader.ReadPage(p);
        const TppPage &original = *pages[p];
        EXPECT_EQ(read->PageNo(), original.PageNo());
        EXPECT_EQ(read->AbsolutePageNo(), original.AbsolutePageNo());
        EXPECT_EQ(read->PageWidth(), original.PageWidth());
        EXPECT_EQ(read->PageHeight(), original.PageHeight());
        EXPECT_EQ(read->Orientation(), original.Orientation());
        EXPECT_EQ(
            QList<int>({read->MarginLeft(), read->MarginTop(), read->MarginRight(), read->MarginBottom()}),
            QList<int>({original.MarginLeft(), original.MarginTop(), original.MarginRight(),
                        original.MarginBottom()}));
        ASSERT_EQ(read->DrawCommandCount(), original.DrawCommandCount());
        for (int c = 0; c < original.DrawCommandCount(); ++c)
            EXPECT_EQ(describe(*read->DrawCommands(c)), describe(*original.DrawCommands(c)));
    }
}

// Builds archives byte by byte, the way a damaged or hostile file could be made.
class ArchiveBytes
{
public:
    // All integers are written little-endian. str writes a 32-bit length followed by the bytes.
    ArchiveBytes &u8(quint8 v)
    {
        FData.append(char(v));
        return *this;
    }
    ArchiveBytes &u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        FData.append(b, 4);
        return *this;
    }
    ArchiveBytes &f64(double v)
    {
        // Writes the double's IEEE bit pattern unchanged, so a NaN goes into the file as is.
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        char b[8];
        qToLittleEndian(bits, b);
        FData.append(b, 8);
        return *this;
    }
    ArchiveBytes &str(const QByteArray &s) { return u32(quint32(s.size())).raw(s); }
    ArchiveBytes &raw(const QByteArray &s)
    {
        FData.append(s);
        return *this;
    }
    QByteArray data() const { return FData; }

private:
    QByteArray FData;
};

QByteArray header()
{
    // Eight magic bytes, version 1 and the document name as a length-prefixed string.
    return ArchiveBytes().raw("VNDLARCH").u32(1).str("Doc").data();
}

// A page record on A4 with the given command bytes.
QByteArray pageRecord(quint32 commandCount, const QByteArray &commands, quint8 orientation = 0)
{
    // Two 32-bit ones, the A4 width and height, one orientation byte, four zero 32-bit values and
    // the command count, followed by the command bytes. The record is kind byte 1 with the body as
    // a length-prefixed string.
    const QByteArray body = ArchiveBytes()
                                .u32(1)
                                .u32(1)
                                .u32(a4Width)
                                .u32(a4Height)
                                .u8(orientation)
                                .u32(0)
                                .u32(0)
                                .u32(0)
                                .u32(0)
                                .u32(commandCount)
                                .raw(commands)
                                .data();
    return ArchiveBytes().u8(1).str(body).data();
}

QByteArray endRecord(quint32 pages)
{
    // Kind byte 2, a body length of 4 and the page count.
    return ArchiveBytes().u8(2).u32(4).u32(pages).data();
}

QByteArray archiveWithCommand(const QByteArray &command)
{
    // A whole archive with one A4 page holding one command.
    return header() + pageRecord(1, command) + endRecord(1);
}

// A TppDrawText command with one property.
QByteArray textCommand(const QByteArray &property)
{
    // Class name, a property count of 1, then the property's bytes.
    return ArchiveBytes().str("TppDrawText").u32(1).raw(property).data();
}

TEST_F(Archive, AJobStopsWhereTheWholeFileWouldOutgrowWhatAReaderAccepts)
{
    // Many small pages: each is far below the limit, together they are not.
    Pages pages;
    for (int pageNo = 1; pageNo <= 40; ++pageNo) {
        pages.push_back(newPage(pageNo));
        addText(*pages.back(), QStringLiteral("Page %1 of a long archive").arg(pageNo),
                QRect(20000, 20000, 150000, 9000));
    }
    const QByteArray whole = writeArchive(pages, path("whole.arc"));
    ASSERT_FALSE(whole.isEmpty());

    // The size of the archive written with no limit is the yardstick. One byte under it, or half
    // of it, must make the job throw and leave the earlier file's bytes unchanged.
    for (const qint64 limit : {whole.size() - 1, whole.size() / 2}) {
        testing_support::writeFile(path("limited.arc"), "an earlier archive");
        TppArchiveDevice device;
        device.SetFileName(path("limited.arc"));
        device.SetMaxFileBytes(limit);
        try {
            printJob(device, pages, QStringLiteral("Archived job"));
            ADD_FAILURE() << "a " << whole.size() << "-byte archive was written under a limit of " << limit;
        } catch (const Exception &error) {
            EXPECT_TRUE(error.Message().contains(QStringLiteral("would grow past %1 bytes").arg(limit)))
                << error.what();
        }
        EXPECT_EQ(testing_support::fileBytes(path("limited.arc")), QByteArray("an earlier archive")) << limit;
    }
    // Exactly as large as it may be, it is written and reads back whole.
    TppArchiveDevice device;
    device.SetFileName(path("exact.arc"));
    // A limit equal to the size is allowed, so the bound is inclusive.
    device.SetMaxFileBytes(whole.size());
    printJob(device, pages, QStringLiteral("Archived job"));
    TppArchiveReader reader;
    reader.Open(path("exact.arc"));
    EXPECT_EQ(reader.PageCount(), 40);
}

TEST_F(Archive, AFontLargerThanPrintsIsRefusedWhenRead)
{
    const struct
    {
        int points;
        bool accepted;
    } cases[] = {
        {TFont::MaxPoints + 1, false},
        {100000, false},
        {INT_MAX, false},
        {-TFont::MaxPoints - 1, false},
        {INT_MIN, false},
        {TFont::MaxPoints, true},
        {12, true},
    };
    for (const auto &c : cases) {
        auto page = newPage(1);
        addText(*page, QStringLiteral("Large"), QRect(20000, 20000, 150000, 9000), c.points);
        // The writer stores the size as set. Only reading refuses one out of range, with a message
        // naming the TFont Size property and the maximum.
        const QByteArray archive = writeArchive(onePage(std::move(page)), path("font.arc"));
        try {
            readEveryPage(archive);
            EXPECT_TRUE(c.accepted) << c.points;
        } catch (const Exception &error) {
            EXPECT_FALSE(c.accepted) << error.what();
            EXPECT_TRUE(error.Message().startsWith(
                QStringLiteral("The archive sample.arc is damaged: property Size of TFont")))
                << error.what();
            EXPECT_TRUE(error.Message().contains(QStringLiteral("at most %1").arg(TFont::MaxPoints)))
                << error.what();
        }
    }
}

TEST_F(Archive, DamagedOrHostileArchivesRaiseAClearError)
{
    // TFont may already be registered elsewhere, so it is unregistered at the end only if this
    // test registered it.
    const bool fontWasRegistered = ppFindClass(QStringLiteral("TFont")) != nullptr;
    ppRegisterClass<TFont>(); // registered, but no draw command
    // A TppDrawLine with no properties, the smallest command that reads without error, as the
    // assertion after it confirms.
    const QByteArray emptyCommand = ArchiveBytes().str("TppDrawLine").u32(0).data();
    ASSERT_NO_THROW(readEveryPage(archiveWithCommand(emptyCommand))); // the cases below differ from this

    const struct
    {
        const char *damage;
        QByteArray data;
    } cases[] = {
        {"empty file", QByteArray()},
        {"other file", QByteArray("%PDF-1.4 not an archive at all")},
        {"wrong magic", QByteArray("VNDLARCX") + header().mid(8) + endRecord(0)},
        {"future version", ArchiveBytes().raw("VNDLARCH").u32(99).str("Doc").data() + endRecord(0)},
        {"no end record", header() + pageRecord(1, emptyCommand)},
        {"end record miscounts", header() + pageRecord(1, emptyCommand) + endRecord(2)},
        {"data after the end", archiveWithCommand(emptyCommand) + "x"},
        {"record longer than the file", header() + ArchiveBytes().u8(1).u32(0xFFFFFFF0).data()},
        {"unknown record kind", header() + ArchiveBytes().u8(9).u32(0).data() + endRecord(0)},
        {"absurd document name", ArchiveBytes().raw("VNDLARCH").u32(1).u32(0x7FFFFFFF).data()},
        {"absurd command count", header() + pageRecord(0x7FFFFFFF, emptyCommand) + endRecord(1)},
        {"fewer commands than counted", header() + pageRecord(2, emptyCommand) + endRecord(1)},
        {"more commands than counted", header() + pageRecord(0, emptyCommand) + endRecord(1)},
        {"bad orientation", header() + pageRecord(1, emptyCommand, 7) + endRecord(1)},
        {"absurd class name length", archiveWithCommand(ArchiveBytes().u32(0xFFFFFFFF).data())},
        {"unknown class", archiveWithCommand(ArchiveBytes().str("TNoSuchCommand").u32(0).data())},
        {"class that draws nothing", archiveWithCommand(ArchiveBytes().str("TFont").u32(0).data())},
        {"absurd property count",
         archiveWithCommand(ArchiveBytes().str("TppDrawText").u32(0x10000000).data())},
        {"unknown property",
         archiveWithCommand(textCommand(ArchiveBytes().str("Colour").u8(2).u32(0).data()))},
        {"inherited object name",
         archiveWithCommand(textCommand(ArchiveBytes().str("objectName").u8(4).str("x").data()))},
        {"wrong value type",
         archiveWithCommand(textCommand(ArchiveBytes().str("Left").u8(4).str("ten").data()))},
        {"unknown value type",
         archiveWithCommand(textCommand(ArchiveBytes().str("Left").u8(42).u32(0).data()))},
        {"enumeration out of range",
         archiveWithCommand(textCommand(ArchiveBytes().str("Alignment").u8(2).u32(77).data()))},
        {"flags out of range",
         archiveWithCommand(
             textCommand(ArchiveBytes().str("Font").u8(7).u32(1).str("Style").u8(2).u32(0x100).data()))},
        {"object inside a sub-object",
         archiveWithCommand(
             textCommand(ArchiveBytes().str("Font").u8(7).u32(1).str("Name").u8(7).u32(0).data()))},
        {"object where a value belongs",
         archiveWithCommand(textCommand(ArchiveBytes().str("Text").u8(7).u32(0).data()))},
        {"boolean that is neither",
         archiveWithCommand(textCommand(ArchiveBytes().str("AutoSize").u8(1).u8(2).data()))},
        {"absurd string length",
         archiveWithCommand(textCommand(ArchiveBytes().str("Text").u8(4).u32(0x7FFFFFFF).data()))},
        {"absurd list length",
         archiveWithCommand(textCommand(ArchiveBytes().str("WrappedText").u8(5).u32(0x40000000).data()))},
        {"command far off the page",
         archiveWithCommand(textCommand(ArchiveBytes().str("Left").u8(2).u32(2'000'000'000).data()))},
        {"weight that is no number",
         archiveWithCommand(
             ArchiveBytes().str("TppDrawLine").u32(1).str("Weight").u8(3).f64(qQNaN()).data())},
    };
    // Every case must throw Exception, with a message saying damaged and naming sample.arc.
    // Reading without complaint is a failure.
    for (const auto &c : cases) {
        try {
            readEveryPage(c.data);
            ADD_FAILURE() << c.damage << " was read without complaint";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("damaged"))) << c.damage << ": " << e.what();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("sample.arc"))) << c.damage << ": " << e.what();
        }
    }
    // Restores the registry as it was before the test, so later tests see no extra class.
    if (!fontWasRegistered)
        ppUnregisterClass(&TFont::staticMetaObject);
}

TEST_F(Archive, AnArchiveCutShortAnywhereRaises)
{
    const QByteArray whole = writeArchive(archiveSample(), path("job.arc"));
    ASSERT_NO_THROW(readEveryPage(whole));
    // Every prefix of a valid archive, from empty to one byte short, must throw.
    for (qsizetype length = 0; length < whole.size(); ++length)
        EXPECT_THROW(readEveryPage(whole.left(length)), Exception) << "cut at byte " << length;
}

TEST_F(Archive, CorruptedBytesAreReadOrRefusedButNeverCrash)
{
    const QByteArray whole = writeArchive(archiveSample(), path("job.arc"));
    std::mt19937 random(20240611);
    std::uniform_int_distribution<qsizetype> position(0, whole.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    int refused = 0;
    // 1500 rounds, each overwriting 1 to 4 bytes (1 + round % 4) at random positions. A fixed seed
    // makes every run the same.
    for (int round = 0; round < 1500; ++round) {
        QByteArray damaged = whole;
        for (int flips = 1 + round % 4; flips > 0; --flips)
            damaged[position(random)] = char(byte(random));
        // A changed byte can still leave a valid archive, so reading may succeed. Any refusal must
        // be Exception saying damaged, and at least one round must be refused.
        try {
            readEveryPage(damaged);
        } catch (const Exception &e) {
            ++refused;
            EXPECT_TRUE(e.Message().contains(QStringLiteral("damaged"))) << e.what();
        }
    }
    EXPECT_GT(refused, 0);
}

TEST_F(Archive, ADamagedPageCancelsThePrintJob)
{
    // Page two names a class nobody registered; the framing is intact, so Open succeeds.
    const QByteArray goodPage = pageRecord(1, ArchiveBytes().str("TppDrawLine").u32(0).data());
    const QByteArray badPage = pageRecord(1, ArchiveBytes().str("TNoSuchCommand").u32(0).data());
    TppArchiveReader reader;
    reader.OpenData(header() + goodPage + badPage + endRecord(2));
    ASSERT_EQ(reader.PageCount(), 2);

    QFile earlier(path("report.pdf"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier contents");
    earlier.close();

    TppPdfDevice device;
    device.SetFileName(path("report.pdf"));
    // Page one is received before page two fails. The job is still cancelled, so report.pdf keeps
    // its earlier bytes and no work file remains.
    EXPECT_THROW(reader.PrintToDevice(device), Exception);
    EXPECT_FALSE(device.JobActive());
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier contents"));
    EXPECT_EQ(filesIn(dir), QStringList {"report.pdf"});
}

} // namespace
