// Host/output/ScreenDevice.cpp
//
// The screen device: pages painted on a preview's painter through the common page renderer, so the
// preview shows what the PDF and the printer will show.
#include "Host/output/ScreenDevice.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace {

// Uses the device's horizontal logical resolution for both axes, and falls back to 96 pixels per
// inch when the painter has no device or the device reports none.
double painterPixelsPerInch(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    return device && device->logicalDpiX() > 0 ? device->logicalDpiX() : 96.0;
}

} // namespace

TppScreenDevice::TppScreenDevice(TComponent *owner) : TppDevice(owner) { }

TppScreenDevice::~TppScreenDevice()
{
    CancelUnfinishedJob();
}

void TppScreenDevice::PaintPage(QPainter &painter, const TppPage &page, const QPointF &originPixels)
{
    const double pixelsPerInch = painterPixelsPerInch(painter);
    painter.save();
    // The paper is filled white first, so DrawPage draws onto the page and not onto whatever the
    // painter already shows beneath it.
    painter.fillRect(QRectF(originPixels, QSizeF(PageSizePixels(page, pixelsPerInch))), Qt::white);
    painter.restore();
    DrawPage(painter, page, pixelsPerInch, FZoom, originPixels);
}

QSize TppScreenDevice::PageSizePixels(const TppPage &page, double pixelsPerInch) const
{
    // 25400 thousandths of a millimetre make an inch; at 96 dpi and zoom 1, an A4 width of 210000
    // gives 210000 × 96 / 25400 ≈ 793.7, rounded to 794.
    const double scale = pixelsPerInch / 25400.0 * FZoom;
    return QSize(static_cast<int>(std::lround(page.PageWidth() * scale)),
                 static_cast<int>(std::lround(page.PageHeight() * scale)));
}

QList<QPoint> TppScreenDevice::ScaleVertices(const QList<QPoint> &pointsMMThou, double pixelsPerInch,
                                             double zoom, const QPointF &originPixels)
{
    // Takes the renderer's own transform, so outlines land on the same pixels DrawPage uses.
    const QTransform toPixels = TppPageRenderer::MMThouToPixels(pixelsPerInch, zoom, originPixels);
    QList<QPoint> pixels;
    pixels.reserve(pointsMMThou.size());
    for (const QPoint &point : pointsMMThou)
        pixels.append(toPixels.map(QPointF(point)).toPoint());
    return pixels;
}

void TppScreenDevice::startJob(const QString &) { }

void TppScreenDevice::receivePage(const TppPage &page)
{
    // Without a callback the page is dropped, since this device keeps no pages.
    if (OnPageReceived)
        OnPageReceived(page);
}

void TppScreenDevice::endJob() { }

void TppScreenDevice::cancelJob() { }
