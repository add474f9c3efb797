// tests/components/GraphicTest.cpp
//
// The shape and line components: how a figure is fitted into its component, what a printed page shows
// (read back from PNG pixels), how a line looks in the designer, the designer's colour tools and what
// templates keep of them.
#include "Source/components/VandrelControls.h"

#include "Host/output/ImageDevice.h"
#include "Host/report/Band.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"
#include "Source/VandrelStrings.h"

#include "tests/support/GuiTestApplication.h"
#include "tests/support/PrintedReport.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ppColors;
using namespace ppDrawEnums;
using namespace ppGraphicsEnums;

namespace {

using namespace testing_support;

// Counts a pixel as dark when its weighted grey level from qGray, on a 0 to 255 scale, is below
// 110, so black line pixels match and white paper does not. Saturated colours can match too: pure
// red gives about 87, so paths scanned with it must avoid the coloured fills.
bool isDark(QColor c)
{
    return qGray(c.rgb()) < 110;
}

// Lengths of the runs of pixels matching wanted along a straight path.
QList<int> runLengths(const QImage &image, QPoint from, QPoint step, int count,
                      const std::function<bool(QColor)> &wanted)
{
    // Walks count pixels from `from`, one step at a time, and closes a run at the first
    // non-matching pixel after a match. For example, dark, dark, light, dark gives {2, 1}. The
    // caller keeps the whole path inside the image.
    QList<int> runs;
    int current = 0;
    for (int i = 0; i < count; ++i) {
        const QPoint p = from + step * i;
        if (wanted(image.pixelColor(p))) {
            ++current;
        } else if (current > 0) {
            runs.append(current);
            current = 0;
        }
    }
    // Without this, a run still open at the path's end would be lost, such as a line touching the
    // last scanned pixel.
    if (current > 0)
        runs.append(current);
    return runs;
}

// The positions along a path whose pixels match wanted.
QList<int> matchingPositions(const QImage &image, QPoint from, QPoint step, int count,
                             const std::function<bool(QColor)> &wanted)
{
    // Positions are step indices counted from `from`, not image coordinates. Dark pixels at steps
    // 14 and 15 give {14, 15}, whatever the step's direction.
    QList<int> positions;
    for (int i = 0; i < count; ++i)
        if (wanted(image.pixelColor(from + step * i)))
            positions.append(i);
    return positions;
}

// newReport must run before addGraphic, because addGraphic parents each graphic to the title band
// that newReport stores in FTitle. Reports are owned by FOwner, and page images are written into
// FDir.
class GraphicTest : public PrintedReportTest
{
protected:
    // The first page of the report printed as a PNG image.
    QImage printToImage(TppReport *report, int pixelsPerInch)
    {
        // The device writes each page to a file named from "page" in FDir. If nothing was written,
        // value(0) is an empty path and the returned image is null, which callers check with
        // ASSERT_FALSE(isNull()).
        TppImageDevice device;
        device.SetFileName(FDir.filePath(QStringLiteral("page")));
        device.SetPixelsPerInch(pixelsPerInch);
        report->Print(&device);
        return QImage(device.FileNames().value(0));
    }

    // A report whose title band starts 10 mm from the paper's top-left corner.
    TppReport *newReport(int paperWidthMMThou, int paperHeightMMThou, int titleHeightMMThou)
    {
        // All lengths are thousandths of a millimetre. With 10 mm margins on every side, the title
        // band's origin lies at (10 mm, 10 mm) on the paper.
        auto *report = new TppReport(&FOwner);
        TppPrinterSetup *setup = report->PrinterSetup();
        setup->SetPaperWidth(paperWidthMMThou);
        setup->SetPaperHeight(paperHeightMMThou);
        setup->SetMarginLeft(10 * mm);
        setup->SetMarginTop(10 * mm);
        setup->SetMarginRight(10 * mm);
        setup->SetMarginBottom(10 * mm);
        // Each call replaces FTitle, so graphics added afterwards go onto the newest report's
        // title band.
        FTitle = addBand<TppTitleBand>(report, titleHeightMMThou);
        return report;
    }

    // Bounds are relative to the band and given in thousandths of a millimetre. The caller passes
    // the graphic type, which must take the band as its parent.
    template<typename Graphic> Graphic *addGraphic(const QRect &boundsMMThou)
    {
        auto *graphic = new Graphic(FTitle);
        graphic->SetBoundsMMThou(boundsMMThou.x(), boundsMMThou.y(), boundsMMThou.width(),
                                 boundsMMThou.height());
        return graphic;
    }

    // Stays null until newReport runs; a graphic added before that gets a null parent.
    TppTitleBand *FTitle = nullptr;
};

// ---- Fitting the figure -------------------------------------------------------------------------

TEST_F(GraphicTest, ShapesAreFittedIntoTheirRectangleWithTruncatingDivisions)
{
    // CalculateDimensions gets everything it needs from its arguments, so one shape object serves
    // every case. For a circle in 100 by 60, the side is 60, the left offset is (100 - 60) / 2 =
    // 20, giving X 20 to 80, and the corners are 60 / 4 = 15. A pen of 3 adds 3 / 2 = 1 to the
    // top-left corner only; the corners then come from 80 - 21 = 59, and 59 / 4 = 14.
    TQxShape shape;
    // Remaining cases: 101 wide leaves 41, which halves to 20 on each side, so X runs 20 to 81 and
    // the extra pixel stays on the right. For 50000 by 30000, a pen of 265 (about 25400 / 96, one
    // pixel at 96 per inch) moves the top-left by 132, and (30000 - 132) / 4 = 7467.
    const struct
    {
        QRect rect;
        TShapeType shape;
        int penWidth;
        TQxShapeDimensions expected;
        const char *what;
    } cases[] = {
        {QRect(0, 0, 100, 60),
         TShapeType::stCircle,
         0,
         {20, 0, 80, 60, 15, 15},
         "circle centred as a square"},
        {QRect(0, 0, 100, 60),
         TShapeType::stRoundRect,
         0,
         {0, 0, 100, 60, 15, 15},
         "rounded corners of 60/4"},
        {QRect(0, 0, 100, 60),
         TShapeType::stEllipse,
         0,
         {0, 0, 100, 60, 15, 15},
         "ellipse fills the rectangle"},
        {QRect(10, 20, 100, 60),
         TShapeType::stRectangle,
         3,
         {11, 21, 110, 80, 14, 14},
         "pen of 3 moves only the top-left corner, by 1"},
        {QRect(0, 0, 60, 100), TShapeType::stSquare, 0, {0, 20, 60, 80, 15, 15}, "tall square centred down"},
        {QRect(0, 0, 101, 60),
         TShapeType::stRoundSquare,
         0,
         {20, 0, 81, 60, 15, 15},
         "odd remainder left on the right"},
        {QRect(-10, -10, 30, 20), TShapeType::stCircle, 0, {-5, -10, 15, 10, 5, 5}, "negative coordinates"},
        {QRect(0, 0, 50000, 30000),
         TShapeType::stCircle,
         265,
         {10132, 132, 40000, 30000, 7467, 7467},
         "thousandths of a millimetre with a one-pixel pen"},
    };
    for (const auto &c : cases) {
        const TQxShapeDimensions d = shape.CalculateDimensions(c.rect, c.shape, c.penWidth);
        // Building QRects from both corners compares all four coordinates in one check, and a
        // failure prints both rectangles.
        EXPECT_EQ(QRect(QPoint(d.X1, d.Y1), QPoint(d.X2, d.Y2)),
                  QRect(QPoint(c.expected.X1, c.expected.Y1), QPoint(c.expected.X2, c.expected.Y2)))
            << c.what;
        EXPECT_EQ(d.CornerWidth, c.expected.CornerWidth) << c.what;
        EXPECT_EQ(d.CornerHeight, c.expected.CornerHeight) << c.what;
    }
}

// ---- Printed output -----------------------------------------------------------------------------

TEST_F(GraphicTest, PrintedCircleSquareAndLinesShowWhereTheirComponentsAre)
{
    ensureGuiTestApplication();
    // A 170 mm title band fits inside the 180 mm of body left by 200 mm paper with 10 mm margins,
    // so everything prints on the first page.
    TppReport *report = newReport(150 * mm, 200 * mm, 170 * mm);

    // Band-relative positions; the band starts at (10 mm, 10 mm) on the paper.
    auto *circle = addGraphic<TQxShape>(QRect(10 * mm, 10 * mm, 60 * mm, 30 * mm));
    // A clear pen draws no outline, so the colours sampled below come from the brush alone.
    circle->SetShape(TShapeType::stCircle);
    circle->Brush()->SetColor(clRed);
    circle->Pen()->SetStyle(psClear);

    auto *square = addGraphic<TQxShape>(QRect(80 * mm, 10 * mm, 30 * mm, 60 * mm));
    square->SetShape(TShapeType::stSquare);
    square->Brush()->SetColor(clBlue);
    square->Pen()->SetStyle(psClear);

    auto *doubleLine = addGraphic<TQxLine>(QRect(10 * mm, 80 * mm, 60 * mm, 20 * mm));
    // With lpBottom, the line follows the lower edge of its rectangle: band y 80 + 20 = 100 mm,
    // which is 110 mm on the paper.
    doubleLine->SetPosition(lpBottom);
    doubleLine->SetStyle(lsDouble);
    // A width of 8 pixels at 96 per inch is 8 × 72 / 96 = 6 points.
    doubleLine->Pen()->SetWidth(8); // 6 points

    auto *inchLine = addGraphic<TQxLine>(QRect(10 * mm, 110 * mm, 60 * mm, 40 * mm));
    inchLine->Pen()->SetWidth(96); // an inch on a 96 pixels-per-inch screen: 72 points

    // At 200 dots per inch, at() truncates millimetres to pixels; 50 mm gives int(393.7) = 393.
    const int dpi = 200;
    const QImage page = printToImage(report, dpi);
    ASSERT_FALSE(page.isNull());
    const auto at
        = [dpi](double xMM, double yMM) { return QPoint(int(xMM / 25.4 * dpi), int(yMM / 25.4 * dpi)); };
    const auto colourAt = [&](double xMM, double yMM) { return page.pixelColor(at(xMM, yMM)); };

    // The circle: a 30 mm disc centred in a 60 by 30 mm rectangle at (20, 20) mm on the paper.
    EXPECT_EQ(colourAt(50, 35), QColor(Qt::red)) << "centre of the circle";
    // The circle spans x 35 to 65 mm on the paper, so 25 mm is inside the component's rectangle
    // but left of the disc.
    EXPECT_EQ(colourAt(25, 35), QColor(Qt::white)) << "left of the circle, inside its component";
    EXPECT_EQ(colourAt(36.5, 21.5), QColor(Qt::white)) << "corner of the circle's square";
    // At 64 mm the sample is 1 mm inside the disc's right edge at 65 mm, so the circle is not
    // drawn narrower than its square.
    EXPECT_EQ(colourAt(64, 35), QColor(Qt::red)) << "right edge of the circle";

    // The square: 30 mm, centred down a 30 by 60 mm rectangle at (90, 20) mm.
    EXPECT_EQ(colourAt(105, 50), QColor(Qt::blue)) << "centre of the square";
    // The square sits (60 - 30) / 2 = 15 mm down its component, at 90 to 120 mm across and 35 to
    // 65 mm down on the paper. These samples lie 1.5 mm inside two opposite corners.
    EXPECT_EQ(colourAt(91.5, 36.5), QColor(Qt::blue)) << "top-left corner of the square";
    EXPECT_EQ(colourAt(118.5, 63.5), QColor(Qt::blue)) << "bottom-right corner of the square";
    EXPECT_EQ(colourAt(105, 25), QColor(Qt::white)) << "above the square, inside its component";

    // The double line along the bottom edge (110 mm): two bands of 6 points with a gap as wide.
    const double sixPointsPixels = 6.0 / 72 * dpi;
    // Scans straight down from 100 mm for 18 mm (141 pixels). The path ends above the inch line,
    // which starts at 120 mm.
    const QList<int> bands = runLengths(page, at(50, 100), QPoint(0, 1), at(0, 18).y(), isDark);
    ASSERT_EQ(bands.size(), 2);
    for (const int band : bands)
        EXPECT_NEAR(band, sixPointsPixels, 2.0);
    const QList<int> rows = matchingPositions(page, at(50, 100), QPoint(0, 1), at(0, 18).y(), isDark);
    // rows.last() + 1 is the pixel count from 100 mm to the end of the last dark row; converted
    // back to millimetres, it must land within 0.3 mm of the band's 110 mm edge.
    EXPECT_NEAR(100 + (rows.last() + 1) * 25.4 / dpi, 110, 0.3) << "the outer band ends at the edge";
    // The first to last dark row covers band, gap and band, 3 × 16.7 ≈ 50 pixels, so the gap is as
    // wide as a band.
    EXPECT_NEAR(rows.last() - rows.first() + 1, 3 * sixPointsPixels, 3.0) << "band, gap, band";

    // The line of a 96-pixel pen is an inch thick, from the top edge (120 mm) down.
    const QList<int> inch = runLengths(page, at(50, 115), QPoint(0, 1), at(0, 40).y(), isDark);
    ASSERT_EQ(inch.size(), 1);
    // An inch at 200 dpi is 200 pixels, so the single run must be about dpi long.
    EXPECT_NEAR(inch.first(), dpi, 2.0);
}

// ---- Designer -----------------------------------------------------------------------------------

TEST_F(GraphicTest, DesignerDrawsThickAndDoubleLinesAsRowsOfOnePixelLines)
{
    // Design painting works in screen pixels. The canvas matches the line's 40 by 20 pixel size,
    // and each expected index is one dark row or column. For lpBottom, lsDouble and a pen of 2,
    // the outer band is rows 18 and 19, the gap is 16 and 17 (as wide as the pen), and the inner
    // band is 14 and 15.
    ensureGuiTestApplication();
    const int widthPixels = 40;
    const int heightPixels = 20;
    const struct
    {
        TppLinePosition position;
        TppLineStyle style;
        int penWidth;
        QList<int> darkRowsOrColumns;
    } cases[] = {
        {lpBottom, lsDouble, 2, {14, 15, 18, 19}}, // rows H-1, H-2 and H-5, H-6
        {lpTop, lsSingle, 3, {0, 1, 2}},           {lpTop, lsDouble, 1, {0, 2}},
        {lpLeft, lsDouble, 2, {0, 1, 4, 5}},       {lpRight, lsSingle, 2, {38, 39}},
    };
    for (const auto &c : cases) {
        TQxLine line;
        // The line is painted as the designer paints it, with the designing flag set.
        line.SetDesigning(true);
        line.SetSpWidth(widthPixels);
        line.SetSpHeight(heightPixels);
        line.SetPosition(c.position);
        line.SetStyle(c.style);
        line.Pen()->SetWidth(c.penWidth);

        QImage canvas(widthPixels, heightPixels, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        {
            QPainter painter(&canvas);
            line.PaintDesignControl(painter);
        }
        // Horizontal lines are read down the middle column; vertical lines are read across the
        // middle row.
        const bool horizontal = c.position == lpTop || c.position == lpBottom;
        const QList<int> dark = horizontal
            ? matchingPositions(canvas, QPoint(widthPixels / 2, 0), QPoint(0, 1), heightPixels, isDark)
            : matchingPositions(canvas, QPoint(0, heightPixels / 2), QPoint(1, 0), widthPixels, isDark);
        // Comparing QLists checks both the order and the exact positions, so a band shifted by one
        // pixel fails.
        EXPECT_EQ(dark, c.darkRowsOrColumns) << "position " << c.position << " style " << c.style;
    }
}

TEST_F(GraphicTest, DesignerShowsAShapeOnlyWhileDesigningAndNotPrinting)
{
    ensureGuiTestApplication();
    TQxShape shape;
    shape.SetSpWidth(60);
    shape.SetSpHeight(30);
    shape.SetShape(TShapeType::stCircle);
    shape.Brush()->SetColor(clRed);

    // The lambda holds the shape by reference, so the second call sees SetDesigning(true).
    const auto paint = [&shape] {
        QImage canvas(60, 30, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        shape.PaintDesignControl(painter);
        return canvas;
    };
    // Not in a designer, PaintDesignControl leaves the canvas untouched.
    EXPECT_EQ(paint().pixelColor(30, 15), QColor(Qt::white)) << "not in a designer";

    shape.SetDesigning(true);
    const QImage designed = paint();
    EXPECT_EQ(designed.pixelColor(30, 15), QColor(Qt::red)) << "centre of the circle";
    // The 30 pixel circle is centred across 60 pixels, spanning x 15 to 45, so x = 5 lies outside
    // it.
    EXPECT_EQ(designed.pixelColor(5, 15), QColor(Qt::white)) << "beside the circle";
    EXPECT_EQ(designed.pixelColor(16, 1), QColor(Qt::white)) << "corner of the circle's square";
}

TEST_F(GraphicTest, ColourAndLineToolsWorkOnPenAndBrushAndRepaintAtOnce)
{
    TQxShape shape;
    int repaints = 0;
    int announcements = 0;
    // Counts every designer repaint request and every property announcement the shape emits.
    QObject::connect(&shape, &TppComponent::DesignControlInvalidated, [&repaints] { ++repaints; });
    QObject::connect(&shape, &TppComponent::PropertyChanged, [&announcements] { ++announcements; });

    shape.SetForegroundColor(clRed);
    EXPECT_EQ(shape.Pen()->Color(), clRed);
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(announcements, 1);

    shape.SetForegroundColor(clRed);
    // Setting a value equal to the current one emits neither signal.
    EXPECT_EQ(repaints, 1) << "the same colour changes nothing";

    shape.SetBackgroundColor(clYellow);
    shape.SetPenWidth(4);
    shape.Brush()->SetStyle(bsClear);
    // Background colour, pen width and brush style each emit one repaint: 1 + 3 = 4.
    EXPECT_EQ(repaints, 4);
    EXPECT_EQ(shape.Pen()->Width(), 4);

    TColor colour = clNone;
    bool clear = false;
    // The background query reports the brush colour and whether the brush is clear; bsClear was
    // set above, so clear is true. The foreground query reports the pen colour.
    shape.GetBackgroundColor(colour, clear);
    EXPECT_EQ(colour, clYellow);
    EXPECT_TRUE(clear);
    shape.GetForegroundColor(colour, clear);
    EXPECT_EQ(colour, clRed);
    EXPECT_FALSE(clear);

    TPen pen;
    pen.SetColor(clGreen);
    // The shape takes on the given pen's values and repaints once, so the count goes to 5.
    shape.SetPen(&pen);
    EXPECT_EQ(shape.Pen()->Color(), clGreen) << "the pen is copied";
    EXPECT_EQ(repaints, 5);

    // While the loading state is set, pen changes emit no repaint. It is reset afterwards so that
    // the shape does not stay silent.
    shape.SetLoadingState(true);
    shape.Pen()->SetColor(clBlue);
    EXPECT_EQ(repaints, 5) << "a template being read tells the designer nothing";
    shape.SetLoadingState(false);
}

TEST_F(GraphicTest, DesignerEditBoxOffersTheEnumerationCaptionsInOrder)
{
    QStringList names;
    TQxShape shape;
    // The names come in the enumeration's order, and each call replaces the list rather than
    // adding to it, as the line's list below shows.
    shape.GetDefaultPropEnumNames(names);
    EXPECT_EQ(shape.DefaultPropName(), QStringLiteral("Shape"));
    EXPECT_EQ(
        names,
        QStringList({"Rectangle", "Square", "Rounded Rectangle", "Rounded Square", "Ellipse", "Circle"}));

    TQxLine line;
    line.GetDefaultPropEnumNames(names);
    EXPECT_EQ(line.DefaultPropName(), QStringLiteral("Position"));
    EXPECT_EQ(names, QStringList({"Across Top", "Across Bottom", "Along Left Side", "Along Right Side"}));

    EXPECT_TRUE(line.CanOptimizeDesignPainting());
    // Once the pen is white, design painting can no longer be optimised.
    line.Pen()->SetColor(clWhite);
    EXPECT_FALSE(line.CanOptimizeDesignPainting()) << "a white line must always be repainted";
}

// ---- Templates ----------------------------------------------------------------------------------

// The lines of one object's block in a template, without its nested objects.
QStringList objectBlock(const QString &templateText, const QString &objectName)
{
    // Finds the line that starts "object Name:" and collects the trimmed lines after it, up to its
    // "end" or the first nested "object". The colon keeps "Shape" from matching "PlainShape". An
    // unknown name gives an empty list.
    const QStringList lines = templateText.split(QLatin1Char('\n'));
    QStringList block;
    bool inside = false;
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (!inside) {
            // The header line itself is never collected, because the loop continues past it.
            inside = trimmed.startsWith(QStringLiteral("object %1:").arg(objectName));
            continue;
        }
        if (trimmed == QLatin1String("end") || trimmed.startsWith(QLatin1String("object ")))
            break;
        block.append(trimmed);
    }
    return block;
}

TEST_F(GraphicTest, TemplatesKeepChangedPropertiesAndOmitDefaults)
{
    TppReport *report = newReport(100 * mm, 100 * mm, 50 * mm);
    report->SetName(QStringLiteral("Report"));
    FTitle->SetName(QStringLiteral("Title"));

    auto *plainShape = addGraphic<TQxShape>(QRect(0, 0, 10 * mm, 10 * mm));
    plainShape->SetName(QStringLiteral("PlainShape"));
    auto *plainLine = addGraphic<TQxLine>(QRect(0, 0, 10 * mm, 10 * mm));
    plainLine->SetName(QStringLiteral("PlainLine"));

    auto *shape = addGraphic<TQxShape>(QRect(0, 0, 10 * mm, 10 * mm));
    shape->SetName(QStringLiteral("Shape"));
    shape->SetShape(TShapeType::stRoundSquare);
    shape->Pen()->SetWidth(3);
    shape->Pen()->SetStyle(psDot);
    shape->Brush()->SetColor(clRed);
    shape->Brush()->SetStyle(bsDiagCross);
    shape->SetTransparent(true);
    shape->SetReprintOnOverflow(false);
    auto *line = addGraphic<TQxLine>(QRect(0, 0, 10 * mm, 10 * mm));
    line->SetName(QStringLiteral("Line"));
    line->SetPosition(lpRight);
    line->SetStyle(lsDouble);
    line->Pen()->SetColor(clBlue);
    line->SetParentHeight(true);

    // Plain objects keep every property at its default. Each prefix below ends in a space or a
    // dot, so "Shape " does not match a longer property name, while "Pen." catches every pen
    // sub-property.
    const QString text = ppWriteComponent(report);
    for (const char *name : {"PlainShape", "PlainLine"}) {
        for (const QString &entry : objectBlock(text, QLatin1String(name))) {
            for (const char *defaulted : {"Shape ", "Position ", "Style ", "Pen.", "Brush.", "Transparent ",
                                          "ReprintOnOverflow ", "ParentHeight ", "ParentWidth "})
                EXPECT_FALSE(entry.startsWith(QLatin1String(defaulted)))
                    << name << ": " << entry.toStdString();
        }
    }
    const QStringList shapeBlock = objectBlock(text, QStringLiteral("Shape"));
    for (const char *expected :
         {"Shape = stRoundSquare", "Pen.Width = 3", "Pen.Style = psDot", "Brush.Color = clRed",
          "Brush.Style = bsDiagCross", "Transparent = True", "ReprintOnOverflow = False"})
        EXPECT_TRUE(shapeBlock.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    const QStringList lineBlock = objectBlock(text, QStringLiteral("Line"));
    for (const char *expected :
         {"Position = lpRight", "Style = lsDouble", "Pen.Color = clBlue", "ParentHeight = True"})
        EXPECT_TRUE(lineBlock.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();

    // Reads the template back under a fresh owner and finds the components by name.
    TComponent owner;
    TComponent *read = ppReadComponent(text, &owner);
    auto *readShape = qobject_cast<TQxShape *>(findOwned(read, QStringLiteral("Shape")));
    auto *readLine = qobject_cast<TQxLine *>(findOwned(read, QStringLiteral("Line")));
    auto *readPlain = qobject_cast<TQxShape *>(findOwned(read, QStringLiteral("PlainShape")));
    ASSERT_TRUE(readShape && readLine && readPlain);
    EXPECT_EQ(readShape->Shape(), TShapeType::stRoundSquare);
    EXPECT_EQ(*readShape->Pen(), *shape->Pen());
    EXPECT_EQ(*readShape->Brush(), *shape->Brush());
    EXPECT_TRUE(readShape->Transparent());
    EXPECT_FALSE(readShape->ReprintOnOverflow());
    EXPECT_EQ(readLine->Position(), lpRight);
    EXPECT_EQ(readLine->Style(), lsDouble);
    EXPECT_EQ(*readLine->Pen(), *line->Pen());
    EXPECT_TRUE(readLine->ParentHeight());
    // A line's Transparent defaults to true, so it is not written and still reads back true.
    EXPECT_TRUE(readLine->Transparent()) << "a line is transparent unless told otherwise";
    EXPECT_EQ(readPlain->Shape(), TShapeType::stRectangle);
    EXPECT_TRUE(readPlain->ReprintOnOverflow());
    // A second write from the read copy must match the first template exactly, with nothing gained
    // or lost in the round trip.
    EXPECT_EQ(ppWriteComponent(read), text) << "a second write gives the same template";
}

} // namespace
