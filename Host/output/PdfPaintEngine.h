// Host/output/PdfPaintEngine.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/text/GlyphRunSink.h"

#include <QByteArray>
#include <QColor>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QRawFont>
#include <QSizeF>
#include <QTransform>

#include <memory>

class TppPdfDocument;
class TppPdfFont;
class TppPdfPaintEngine;

// One page of a TppPdfDocument to paint on with QPainter: everything painted between QPainter::begin
// and end becomes the page's content stream, added to the document when painting ends.
class VANDREL_HOST_EXPORT TppPdfPageDevice : public QPaintDevice
{
public:
    TppPdfPageDevice(TppPdfDocument &document, const QSizeF &sizePoints, int pixelsPerInch);
    ~TppPdfPageDevice() override;

    QPaintEngine *paintEngine() const override;
    QSizeF SizePoints() const { return FSizePoints; }
    // The content painted, once the painter has ended; the caller adds it to the document.
    QByteArray TakeContent();
    int PixelsPerInch() const { return FPixelsPerInch; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSizeF FSizePoints;
    int FPixelsPerInch;
    std::unique_ptr<TppPdfPaintEngine> FEngine;
};

// Writes what QPainter draws as PDF operators: paths and rectangles as path operators with the pen
// and brush set only when they change, images as image objects, and each line of text as one
// positioned run (TJ with the gaps between glyphs given as adjustments) in an embedded subset font.
// Coordinates are turned into points here, so the content stream carries no transformations.
class TppPdfPaintEngine : public QPaintEngine, public TppGlyphRunSink
{
public:
    explicit TppPdfPaintEngine(TppPdfDocument &document, TppPdfPageDevice &page);
    ~TppPdfPaintEngine() override;

    bool begin(QPaintDevice *device) override;
    bool end() override;
    void updateState(const QPaintEngineState &state) override;
    void drawPath(const QPainterPath &path) override;
    void drawRects(const QRectF *rects, int rectCount) override;
    void drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode) override;
    void drawPixmap(const QRectF &rect, const QPixmap &pixmap, const QRectF &sourceRect) override;
    void drawImage(const QRectF &rect, const QImage &image, const QRectF &sourceRect,
                   Qt::ImageConversionFlags flags = Qt::AutoColor) override;
    void drawTextItem(const QPointF &position, const QTextItem &textItem) override;
    Type type() const override { return QPaintEngine::User; }

    void SetNextGlyphRun(const QGlyphRun &run) override { FNextRun = run; }
    // The page's content stream, once painting has ended.
    QByteArray TakeContent();

private:
    void drawGlyphRun(const QGlyphRun &run, const QPointF &offset);
    // A font the file cannot carry: its glyphs as filled paths.
    void drawGlyphOutlines(const QGlyphRun &run, const QPointF &offset);
    void applyClip();
    void resetGraphicsState();
    // Sets the fill and stroke state for painting with the current pen and brush; false when neither
    // paints anything.
    bool preparePaint(bool &fill, bool &stroke, bool fillAllowed = true);
    void setFillColour(const QColor &colour);
    void setStrokeColour(const QColor &colour);
    void appendPoint(const QPointF &point);
    void appendPath(const QPainterPath &path);
    void paintOperator(bool fill, bool stroke, bool evenOdd);
    void fillWithPattern(const QPainterPath &path);

    TppPdfDocument &FDocument;
    TppPdfPageDevice &FPage;
    QByteArray FContent;
    QTransform FToPoints; // device pixels to PDF points
    QTransform FMatrix; // painter coordinates to PDF points
    QPen FPen;
    QBrush FBrush;
    bool FClipDirty = false;
    bool FClipOpen = false;
    // What the content stream has set, so that a change is written only once.
    QColor FFillColour;
    QColor FStrokeColour;
    double FLineWidth = -1;
    QByteArray FLineStyle;
    // The same as they were when the open clip's q saved them.
    QColor FFillColourBeforeClip;
    QColor FStrokeColourBeforeClip;
    double FLineWidthBeforeClip = -1;
    QByteArray FLineStyleBeforeClip;
    QGlyphRun FNextRun;
    // The font the last text was written in, and its resource name.
    QRawFont FLastRawFont;
    TppPdfFont *FLastFont = nullptr;
    QByteArray FLastFontName;
};
