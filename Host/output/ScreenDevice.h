// Host/output/ScreenDevice.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/output/Device.h"

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QSize>

#include <functional>

class QPainter;

// Shows pages on screen: a preview paints a page on its widget's painter at a zoom, on white paper.
// Pages of a job are handed to OnPageReceived as they arrive; whoever shows them keeps the ones it wants
// (with TppPage::Assign), since a device keeps none.
class VANDREL_HOST_EXPORT TppScreenDevice : public TppDevice
{
    Q_OBJECT

public:
    explicit TppScreenDevice(TComponent *owner = nullptr);
    ~TppScreenDevice() override;

    // 1.0 shows the page at its printed size on the painter's device.
    double Zoom() const { return FZoom; }
    void SetZoom(double zoom) { FZoom = zoom > 0 ? zoom : 1.0; }

    // Called with each page the job receives, for whoever shows it.
    std::function<void(const TppPage &page)> OnPageReceived;

    // Paints page with its top-left corner at originPixels, at Zoom and the painter device's resolution.
    void PaintPage(QPainter &painter, const TppPage &page, const QPointF &originPixels = {});
    // The size PaintPage gives the page on a device of pixelsPerInch.
    QSize PageSizePixels(const TppPage &page, double pixelsPerInch) const;

    // Points in thousandths of a millimetre as pixels of a device of pixelsPerInch at zoom, rounded to the
    // nearest pixel; what a designer uses to outline shapes in the same place the renderer draws them.
    static QList<QPoint> ScaleVertices(const QList<QPoint> &pointsMMThou, double pixelsPerInch, double zoom,
                                       const QPointF &originPixels = {});

protected:
    void startJob(const QString &documentName) override;
    void receivePage(const TppPage &page) override;
    void endJob() override;
    void cancelJob() override;

private:
    double FZoom = 1.0;
};
