// Host/output/PdfPaintEngine.cpp
#include "Host/output/PdfPaintEngine.h"

#include "Host/output/PdfDocument.h"
#include "Host/output/PdfFont.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextLayout>

#include <climits>
#include <cmath>

namespace {

// PDF measures in points, 72 to the inch, so this ratio and the device's pixels per inch turn
// painter pixels into points.
constexpr double pointsPerInch = 72.0;
// Enough for positions to a thousandth of a point on any paper.
constexpr int pointDecimals = 3;

// Every operand written through this helper ends with a space, so the operator can follow it
// directly; positions default to three decimals.
void appendNumber(QByteArray &out, double number, int decimals = pointDecimals)
{
    ppPdfAppendNumber(out, number, decimals);
    out.append(' ');
}

QByteArray colourOperands(const QColor &colour)
{
    // Each component rounded up to four decimals, so that a reader taking 255 times it, rounded or
    // cut off, arrives at the same byte: 192 is 0.753, not 0.7529 (191.99).
    QByteArray text;
    // Converting first gives RGB components for a colour given in any spec; alpha is not written,
    // and only decides elsewhere whether anything is painted.
    const QColor rgb = colour.toRgb();
    for (const int component : {rgb.red(), rgb.green(), rgb.blue()})
        appendNumber(text, std::ceil(component * 10000.0 / 255.0) / 10000.0, 4);
    return text;
}

// Writes the low 16 bits as four uppercase hex digits, the two-byte code an Identity-H string
// takes: glyph 300 becomes 012C.
void appendHex4(QByteArray &out, quint32 glyph)
{
    static const char digits[] = "0123456789ABCDEF";
    const char text[4] = {digits[(glyph >> 12) & 15], digits[(glyph >> 8) & 15], digits[(glyph >> 4) & 15],
                          digits[glyph & 15]};
    out.append(text, 4);
}

// The square root of the determinant's magnitude is the matrix's average linear scale: s for a
// uniform scale s, unchanged by rotation or a y flip. At 1200 pixels per inch, the pixel-to-point
// matrix gives 0.06.
double scaleOf(const QTransform &matrix)
{
    return std::sqrt(std::abs(matrix.determinant()));
}

} // namespace

// ---- TppPdfPageDevice ---------------------------------------------------------------------------

TppPdfPageDevice::TppPdfPageDevice(TppPdfDocument &document, const QSizeF &sizePoints, int pixelsPerInch)
    : FSizePoints(sizePoints), FPixelsPerInch(pixelsPerInch > 0 ? pixelsPerInch : 1200),
      FEngine(std::make_unique<TppPdfPaintEngine>(document, *this))
{
}

TppPdfPageDevice::~TppPdfPageDevice() = default;

// Hands over the page's content stream; the engine keeps none of it.
QByteArray TppPdfPageDevice::TakeContent()
{
    return FEngine->TakeContent();
}

// Every QPainter on this device draws through the one engine it owns.
QPaintEngine *TppPdfPageDevice::paintEngine() const
{
    return FEngine.get();
}

// QPainter works in device pixels at FPixelsPerInch, so sizes are the page's points times that
// over 72. An A4 width of 595.28 points at 1200 per inch reports 9921 pixels and 210 millimetres.
int TppPdfPageDevice::metric(PaintDeviceMetric metric) const
{
    const double pixelsPerPoint = FPixelsPerInch / pointsPerInch;
    switch (metric) {
    case PdmWidth:
        return int(std::lround(FSizePoints.width() * pixelsPerPoint));
    case PdmHeight:
        return int(std::lround(FSizePoints.height() * pixelsPerPoint));
    case PdmWidthMM:
        return int(std::lround(FSizePoints.width() * 25.4 / pointsPerInch));
    case PdmHeightMM:
        return int(std::lround(FSizePoints.height() * 25.4 / pointsPerInch));
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return FPixelsPerInch;
    // Logical and device pixels are the same, so no high-DPI scaling applies to this device.
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    // Any metric not listed reads as zero.
    return 0;
}

// ---- TppPdfPaintEngine --------------------------------------------------------------------------

TppPdfPaintEngine::TppPdfPaintEngine(TppPdfDocument &document, TppPdfPageDevice &page)
    : QPaintEngine(QPaintEngine::AllFeatures), FDocument(document), FPage(page)
{
}

TppPdfPaintEngine::~TppPdfPaintEngine() = default;

// The pixel-to-point matrix scales by 72 over the resolution, flips y and puts pixel row 0 at the
// page's top. At 1200 per inch on an 842-point page, pixel (0, 12000) lands at point (0, 122). The
// cached colours and line settings start at a fresh stream's values, so the setters' comparisons
// hold from the first operator.
bool TppPdfPaintEngine::begin(QPaintDevice *)
{
    const double pointsPerPixel = pointsPerInch / FPage.PixelsPerInch();
    // PDF's y axis goes up from the bottom of the page.
    FToPoints = QTransform(pointsPerPixel, 0, 0, -pointsPerPixel, 0, FPage.SizePoints().height());
    FMatrix = FToPoints;
    FContent.clear();
    FContent.reserve(64 * 1024);
    FPen = QPen();
    FBrush = QBrush();
    FClipDirty = false;
    FClipOpen = false;
    resetGraphicsState();
    return true;
}

// Closing a clip still open keeps every q in the stream matched by a Q.
bool TppPdfPaintEngine::end()
{
    if (FClipOpen)
        FContent += "Q\n";
    FClipOpen = false;
    return true;
}

// Content taken before end() lacks the Q of a clip still open.
QByteArray TppPdfPaintEngine::TakeContent()
{
    return std::exchange(FContent, {});
}

// These fields mirror what the stream has in force, so the setters write an operator only on a
// change. The line style is the exact text preparePaint builds for a plain solid pen, so such a
// pen writes nothing.
void TppPdfPaintEngine::resetGraphicsState()
{
    // The initial graphics state: black, one unit wide, solid, butt caps, mitre joins.
    FFillColour = Qt::black;
    FStrokeColour = Qt::black;
    FLineWidth = 1.0;
    FLineStyle = "[] 0 d 0 J 0 j";
}

// Nothing is written here; the state is only recorded, and operators follow when something is
// drawn. The painter's transform maps to pixels and FToPoints maps pixels to points. Clip changes
// only set the flag, because applyClip reads the clip from the painter itself.
void TppPdfPaintEngine::updateState(const QPaintEngineState &state)
{
    const DirtyFlags flags = state.state();
    if (flags & DirtyTransform)
        FMatrix = state.transform() * FToPoints;
    if (flags & DirtyPen)
        FPen = state.pen();
    if (flags & DirtyBrush)
        FBrush = state.brush();
    if (flags & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled))
        FClipDirty = true;
}

void TppPdfPaintEngine::applyClip()
{
    if (!FClipDirty)
        return;
    FClipDirty = false;
    // A clip can only be taken back by restoring the state saved before it.
    if (FClipOpen) {
        // Q brings back the colours and line settings of the q, not the initial ones.
        FContent += "Q\n";
        FFillColour = FFillColourBeforeClip;
        FStrokeColour = FStrokeColourBeforeClip;
        FLineWidth = FLineWidthBeforeClip;
        FLineStyle = FLineStyleBeforeClip;
        FClipOpen = false;
    }
    QPainter *p = painter();
    // With clipping off or no painter, ending the previous clip was all there was to do.
    if (!p || !p->hasClipping())
        return;
    const QPainterPath clip = p->clipPath();
    FContent += "q\n";
    FClipOpen = true;
    // The cached settings are saved so that the Q ending this clip can set them back to what the
    // stream will then have.
    FFillColourBeforeClip = FFillColour;
    FStrokeColourBeforeClip = FStrokeColour;
    FLineWidthBeforeClip = FLineWidth;
    FLineStyleBeforeClip = FLineStyle;
    // The clip is in the painter's logical coordinates, so it is mapped with the painter's
    // combined transform, and the drawing matrix is restored afterwards.
    const QTransform saved = FMatrix;
    FMatrix = p->combinedTransform() * FToPoints;
    // An empty clip becomes a zero-size rectangle, which clips everything away. W or W* followed
    // by n makes the path the clip without painting it.
    if (clip.isEmpty())
        FContent += "0 0 0 0 re ";
    else
        appendPath(clip);
    FMatrix = saved;
    FContent += clip.fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n";
}

// Colours are compared as packed ARGB values; rg sets the fill colour, which text uses too.
void TppPdfPaintEngine::setFillColour(const QColor &colour)
{
    if (colour.rgb() == FFillColour.rgb())
        return;
    FFillColour = colour;
    FContent += colourOperands(colour) + "rg\n";
}

void TppPdfPaintEngine::setStrokeColour(const QColor &colour)
{
    if (colour.rgb() == FStrokeColour.rgb())
        return;
    FStrokeColour = colour;
    FContent += colourOperands(colour) + "RG\n";
}

// Returns whether anything is painted. Only solid brushes fill here: hatched brushes go through
// fillWithPattern, and other brush styles are not filled. A fully transparent pen or brush paints
// nothing.
bool TppPdfPaintEngine::preparePaint(bool &fill, bool &stroke, bool fillAllowed)
{
    applyClip();
    fill = fillAllowed && FBrush.style() == Qt::SolidPattern && FBrush.color().alpha() > 0;
    stroke = FPen.style() != Qt::NoPen && FPen.brush().style() != Qt::NoBrush && FPen.color().alpha() > 0;
    if (fill)
        setFillColour(FBrush.color());
    if (!stroke)
        return fill;
    setStrokeColour(FPen.color());
    // A cosmetic pen is as wide on every device, in pixels; width 0 is the thinnest line there is.
    const double pointsPerPixel = pointsPerInch / FPage.PixelsPerInch();
    // At 1200 per inch, a cosmetic pen of width 2 comes to 0.12 points, and a pen of width 10
    // under an identity painter transform comes to 0.6 points.
    const double width
        = FPen.isCosmetic() ? FPen.widthF() * pointsPerPixel : FPen.widthF() * scaleOf(FMatrix);
    if (width != FLineWidth) {
        FLineWidth = width;
        appendNumber(FContent, width);
        FContent += "w\n";
    }
    QByteArray style = "[";
    // Qt gives dash lengths in pen widths. They become points through the width, but never less
    // than one device pixel, so a zero-width pen still shows its dashes: DashLine's 4 and 2 at
    // width 0.6 write 2.4 and 1.2.
    if (FPen.style() != Qt::SolidLine) {
        const double unit = std::max(width, pointsPerPixel);
        for (const qreal dash : FPen.dashPattern())
            appendNumber(style, dash * unit);
    }
    style += "] 0 d ";
    // Square caps give 2 J. Any join that is not round or bevel, miter included, gives 0 j.
    style += FPen.capStyle() == Qt::FlatCap ? "0 J " : FPen.capStyle() == Qt::RoundCap ? "1 J " : "2 J ";
    style += FPen.joinStyle() == Qt::RoundJoin ? "1 j" : FPen.joinStyle() == Qt::BevelJoin ? "2 j" : "0 j";
    if (style != FLineStyle) {
        FLineStyle = style;
        FContent += style + '\n';
    }
    return true;
}

// Points go through FMatrix, the painter transform followed by the pixel-to-point matrix.
void TppPdfPaintEngine::appendPoint(const QPointF &point)
{
    const QPointF mapped = FMatrix.map(point);
    appendNumber(FContent, mapped.x());
    appendNumber(FContent, mapped.y());
}

// h is written only when a subpath ends where it began, as closeSubpath leaves it, so that its two
// ends are joined. A curve element and its two data elements (second control point, end point) are
// consumed together; a curve lacking both is left out.
void TppPdfPaintEngine::appendPath(const QPainterPath &path)
{
    QPointF start;
    QPointF last;
    bool open = false;
    const auto close = [&] {
        if (open && start == last)
            FContent += "h ";
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            close();
            start = last = element;
            open = true;
            appendPoint(element);
            FContent += "m ";
            break;
        case QPainterPath::LineToElement:
            last = element;
            appendPoint(element);
            FContent += "l ";
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 >= path.elementCount())
                break;
            appendPoint(element);
            appendPoint(path.elementAt(i + 1));
            last = path.elementAt(i + 2);
            appendPoint(last);
            FContent += "c ";
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    close();
}

// The painting operator ends the path. When nothing shows, n ends it unpainted so it does not
// carry into the next path. Even-odd rules take the starred operators.
void TppPdfPaintEngine::paintOperator(bool fill, bool stroke, bool evenOdd)
{
    if (fill && stroke)
        FContent += evenOdd ? "B*\n" : "B\n";
    else if (fill)
        FContent += evenOdd ? "f*\n" : "f\n";
    else if (stroke)
        FContent += "S\n";
    else
        FContent += "n\n";
}

void TppPdfPaintEngine::fillWithPattern(const QPainterPath &path)
{
    // Hatched brushes: lines of the brush's colour eight device pixels at 96 per inch apart, clipped
    // to the shape, as screens show them.
    const Qt::BrushStyle style = FBrush.style();
    const bool horizontal = style == Qt::HorPattern || style == Qt::CrossPattern;
    const bool vertical = style == Qt::VerPattern || style == Qt::CrossPattern;
    const bool forward = style == Qt::BDiagPattern || style == Qt::DiagCrossPattern;
    const bool backward = style == Qt::FDiagPattern || style == Qt::DiagCrossPattern;
    if (!(horizontal || vertical || forward || backward) || FBrush.color().alpha() == 0)
        return;
    const QRectF box = FMatrix.map(path).boundingRect();
    // The box is in page points, so the lines are six points apart (8 × 72 / 96) whatever the
    // painter's scale.
    const double step = 8 * pointsPerInch / 96.0;
    FContent += "q\n";
    appendPath(path);
    FContent += path.fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n";
    FContent += colourOperands(FBrush.color()) + "RG 0.75 w [] 0 d\n";
    const auto line = [this](double x1, double y1, double x2, double y2) {
        appendNumber(FContent, x1);
        appendNumber(FContent, y1);
        FContent += "m ";
        appendNumber(FContent, x2);
        appendNumber(FContent, y2);
        FContent += "l\n";
    };
    // Offsets run over width plus height so that 45-degree diagonals starting a height to the left
    // still reach the box's far corner. Forward lines rise to the right and backward ones fall;
    // horizontal and vertical lines stop at the box's own extent.
    const double extent = box.width() + box.height();
    for (double offset = 0; offset <= extent; offset += step) {
        if (horizontal && offset <= box.height())
            line(box.left(), box.bottom() - offset, box.right(), box.bottom() - offset);
        if (vertical && offset <= box.width())
            line(box.left() + offset, box.top(), box.left() + offset, box.bottom());
        if (forward)
            line(box.left() + offset - box.height(), box.top(), box.left() + offset, box.bottom());
        if (backward)
            line(box.left() + offset - box.height(), box.bottom(), box.left() + offset, box.top());
    }
    // The colour and width set here end with the Q: what the stream had before is in force again.
    FContent += "S\nQ\n";
}

// The hatching is drawn first, under the shape; preparePaint does no fill for a hatched brush, so
// only the pen's outline follows.
void TppPdfPaintEngine::drawPath(const QPainterPath &path)
{
    applyClip();
    if (FBrush.style() > Qt::SolidPattern && FBrush.style() <= Qt::DiagCrossPattern)
        fillWithPattern(path);
    bool fill = false;
    bool stroke = false;
    if (!preparePaint(fill, stroke))
        return;
    appendPath(path);
    paintOperator(fill, stroke, path.fillRule() == Qt::OddEvenFill);
}

void TppPdfPaintEngine::drawRects(const QRectF *rects, int rectCount)
{
    // Under only translation and scaling, the y flip included, a rectangle stays upright and all
    // of them go out as re operands in one path; mapRect gives a positive width and height.
    // Otherwise, or with a hatched brush, each rectangle takes the path route.
    const bool upright = FMatrix.type() <= QTransform::TxScale;
    const bool patterned = FBrush.style() > Qt::SolidPattern && FBrush.style() <= Qt::DiagCrossPattern;
    if (!upright || patterned) {
        for (int i = 0; i < rectCount; ++i) {
            QPainterPath path;
            path.addRect(rects[i]);
            drawPath(path);
        }
        return;
    }
    bool fill = false;
    bool stroke = false;
    if (!preparePaint(fill, stroke))
        return;
    for (int i = 0; i < rectCount; ++i) {
        const QRectF mapped = FMatrix.mapRect(rects[i]);
        appendNumber(FContent, mapped.x());
        appendNumber(FContent, mapped.y());
        appendNumber(FContent, mapped.width());
        appendNumber(FContent, mapped.height());
        FContent += "re ";
    }
    paintOperator(fill, stroke, false);
}

void TppPdfPaintEngine::drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode)
{
    // Fewer than two points draw nothing.
    if (pointCount < 2)
        return;
    QPainterPath path(points[0]);
    for (int i = 1; i < pointCount; ++i)
        path.lineTo(points[i]);
    // A polyline is open, so it is only stroked and never filled.
    if (mode == PolylineMode) {
        bool fill = false;
        bool stroke = false;
        if (!preparePaint(fill, stroke, false))
            return;
        appendPath(path);
        paintOperator(false, stroke, false);
        return;
    }
    path.closeSubpath();
    path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
    drawPath(path);
}

void TppPdfPaintEngine::drawPixmap(const QRectF &rect, const QPixmap &pixmap, const QRectF &sourceRect)
{
    drawImage(rect, pixmap.toImage(), sourceRect);
}

void TppPdfPaintEngine::drawImage(const QRectF &rect, const QImage &image, const QRectF &sourceRect,
                                  Qt::ImageConversionFlags)
{
    if (image.isNull() || rect.isEmpty())
        return;
    applyClip();
    // The source is rounded out to whole pixels; the whole image is used when the source covers it
    // or is empty.
    const QRect source = sourceRect.toAlignedRect();
    const QImage shown = source == image.rect() || source.isEmpty() ? image : image.copy(source);
    const QByteArray name = FDocument.ImageResource(shown);
    // An image fills the unit square, its first row at the top.
    const QTransform placed
        = QTransform(rect.width(), 0, 0, -rect.height(), rect.x(), rect.y() + rect.height()) * FMatrix;
    // For rect (10, 20, 100, 50), image space (0, 1), the first row's left corner, maps to (10,
    // 20), and (1, 0) maps to (110, 70), before FMatrix takes them to points. The q and Q keep the
    // cm local to this image.
    FContent += "q ";
    for (const double value : {placed.m11(), placed.m12(), placed.m21(), placed.m22()})
        appendNumber(FContent, value, 5);
    appendNumber(FContent, placed.dx());
    appendNumber(FContent, placed.dy());
    FContent += "cm /" + name + " Do Q\n";
}

void TppPdfPaintEngine::drawTextItem(const QPointF &position, const QTextItem &textItem)
{
    // A run stored in FNextRun before this call is drawn in place of the item and then cleared, so
    // it serves one item only.
    if (!FNextRun.glyphIndexes().isEmpty()) {
        drawGlyphRun(FNextRun, position);
        FNextRun = QGlyphRun();
        return;
    }
    // Text QPainter laid out itself (rich text, complex scripts): its glyphs are shaped again from the
    // characters, large so that no hinting rounds them, then brought to the item's size. Justified
    // text is wider than its glyphs: the difference goes into its spaces, as justification put it.
    const QString text = textItem.text();
    if (text.isEmpty() || textItem.width() <= 0)
        return;
    QFont font = textItem.font();
    constexpr int layoutPixels = 1000;
    const int itemPixels = font.pixelSize();
    font.setPixelSize(layoutPixels);
    font.setHintingPreference(QFont::PreferNoHinting);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(textItem.renderFlags() & QTextItem::RightToLeft ? Qt::RightToLeft
                                                                            : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid() || line.horizontalAdvance() <= 0)
        return;
    // A 12-pixel item gives a factor of 0.012. Without a pixel size, the item's width over the
    // layout's width gives the factor instead.
    const double factor
        = itemPixels > 0 ? double(itemPixels) / layoutPixels : textItem.width() / line.horizontalAdvance();
    const double extra = textItem.width() - line.horizontalAdvance() * factor;
    const qsizetype spaces = text.count(QLatin1Char(' '));
    // For example, an item 66 pixels wide whose glyphs scale to 60 has 6 to spare; with three
    // spaces, each space adds 2.
    const double perSpace = spaces > 0 && std::abs(extra) > 1e-3 ? extra / spaces : 0.0;
    double shift = 0;
    for (const QGlyphRun &run : line.glyphRuns()) {
        QRawFont raw = run.rawFont();
        const quint32 space = raw.glyphIndexesForString(QStringLiteral(" ")).value(0, 0);
        raw.setPixelSize(raw.pixelSize() * factor);
        const QList<quint32> glyphs = run.glyphIndexes();
        QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < positions.size(); ++i) {
            // Layout positions measure from the line's top, so the ascent is taken off to measure
            // from the baseline the item's position gives. Each space glyph moves every later
            // glyph right by its share.
            positions[i]
                = QPointF(positions[i].x() * factor + shift, (positions[i].y() - line.ascent()) * factor);
            if (perSpace != 0.0 && i < glyphs.size() && glyphs[i] == space)
                shift += perSpace;
        }
        QGlyphRun scaled;
        scaled.setRawFont(raw);
        scaled.setGlyphIndexes(glyphs);
        scaled.setPositions(positions);
        drawGlyphRun(scaled, position);
    }
}

void TppPdfPaintEngine::drawGlyphRun(const QGlyphRun &run, const QPointF &offset)
{
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    // Text is filled in the pen's colour, so a run without a visible pen draws nothing.
    if (glyphs.isEmpty() || FPen.style() == Qt::NoPen || FPen.color().alpha() == 0)
        return;
    applyClip();
    const QRawFont raw = run.rawFont();
    // Texts come in runs of one font: the last one is asked first, without building its key.
    if (!FLastFont || raw != FLastRawFont) {
        FLastFont = &FDocument.Font(raw, FLastFontName);
        FLastRawFont = raw;
    }
    TppPdfFont &font = *FLastFont;
    // A font that cannot be embedded is drawn as filled paths instead of text.
    if (font.FontKind() == TppPdfFont::Kind::Outlines) {
        drawGlyphOutlines(run, offset);
        return;
    }

    // The size is written in points and the positions worked out from the size as written, so that
    // the glyphs land where the reader will put them.
    const double scale = scaleOf(FMatrix);
    // A 12-pixel font at the 0.06 scale is 0.72 points, and 12 painter units again once divided
    // back.
    const double sizePoints = ppPdfRounded(raw.pixelSize() * scale, 4);
    if (sizePoints <= 0)
        return;
    const double size = sizePoints / scale; // in painter units
    setFillColour(FPen.color());
    FContent += "BT /";
    FContent += FLastFontName;
    FContent += ' ';
    ppPdfAppendNumber(FContent, sizePoints, 4);
    FContent += " Tf\n";

    QByteArray linear;
    // The text matrix is FMatrix's linear part divided by the scale, since Tf carries the scale.
    // The y terms are negated because glyph space points up while painter y points down, so under
    // the plain pixel-to-point matrix the text matrix is the identity.
    for (const double value :
         {FMatrix.m11() / scale, FMatrix.m12() / scale, -FMatrix.m21() / scale, -FMatrix.m22() / scale})
        appendNumber(linear, value, 5);

    constexpr int adjustmentDecimals = 2;
    // Glyphs come placed to a thousandth of a millimetre and the reader's own advances put them within
    // that: a gap of less than a hundredth of a point is left to the reader, instead of an adjustment
    // written for nearly every glyph. The pen follows where the reader is, so gaps never add up.
    constexpr double ignoredGapPoints = 0.01;
    // At 10 points, this is one thousandth.
    const double ignoredGap = ignoredGapPoints * 1000.0 / sizePoints; // in thousandths of the size
    bool inRun = false;
    bool inHex = false;
    double runY = 0;
    double penX = 0; // where the reader's next glyph goes, in painter units along the run
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
        const QPointF at = positions[i] + offset;
        // The gap is in thousandths of the size: size 10 painter units, a glyph at 105.3 and the
        // pen at 105.0 give 30.
        const double gap = (at.x() - penX) * 1000.0 / size;
        // A new line, or a glyph to the left of the last: a new run starts at its position.
        if (!inRun || std::abs(at.y() - runY) > 1e-6 || gap < -2000.0) {
            if (inRun)
                FContent += inHex ? ">]TJ\n" : "]TJ\n";
            const QPointF origin = FMatrix.map(at);
            FContent += linear;
            appendNumber(FContent, origin.x());
            appendNumber(FContent, origin.y());
            FContent += "Tm[";
            inRun = true;
            inHex = false;
            runY = at.y();
            penX = at.x();
        } else if (std::abs(gap) >= ignoredGap) {
            // A positive TJ number moves the next glyph left, so the gap is written negated. The
            // pen moves by the rounded amount: in the example, -30 moves it to 105.3.
            const double written = ppPdfRounded(-gap, adjustmentDecimals);
            if (written != 0.0) {
                if (inHex)
                    FContent += '>';
                inHex = false;
                ppPdfAppendNumber(FContent, written, adjustmentDecimals);
                penX -= written * size / 1000.0;
            }
        }
        // Glyph codes go in hex strings, and a new string opens after any number.
        if (!inHex)
            FContent += '<';
        inHex = true;
        appendHex4(FContent, glyphs[i]);
        // Each glyph is marked for the subset. The pen advances by the font's own advance, the
        // width the reader takes from the font's W array.
        font.UseGlyph(glyphs[i]);
        penX += font.AdvanceThousandths(glyphs[i]) * size / 1000.0;
    }
    // The last run's open string and array close before ET ends the text object.
    if (inRun)
        FContent += inHex ? ">]TJ\n" : "]TJ\n";
    FContent += "ET\n";
}

void TppPdfPaintEngine::drawGlyphOutlines(const QGlyphRun &run, const QPointF &offset)
{
    const QRawFont raw = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    // Each glyph's outline is placed at its run position plus the offset; the winding rule fills
    // overlapping contours solid.
    QPainterPath outlines;
    outlines.setFillRule(Qt::WindingFill);
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
        outlines.addPath(raw.pathForGlyph(glyphs[i]).translated(positions[i] + offset));
    // Filled in the pen's colour, as text is.
    const QPen pen = FPen;
    const QBrush brush = FBrush;
    // drawPath fills with the brush, so pen and brush are swapped for it and then restored,
    // leaving later drawing with the painter's own state.
    FPen = QPen(Qt::NoPen);
    FBrush = QBrush(pen.color());
    drawPath(outlines);
    FPen = pen;
    FBrush = brush;
}
