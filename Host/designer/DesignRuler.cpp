// Host/designer/DesignRuler.cpp
//
// Tick marks every millimetre (labelled each centimetre) or every eighth of an inch (labelled each
// inch), thinned out when the zoom crowds them.
#include "Host/designer/DesignRuler.h"

#include "Host/core/Units.h"
#include "Host/designer/DesignDocument.h"
#include "Host/designer/DesignSurface.h"
#include "Host/report/Report.h"

#include <QPainter>

using namespace ppUnitEnums;

// Paints a ruler from the surface's current layout: across the whole layout width from zero when
// horizontal, or down each band from that band's own top when vertical, with the caption and
// divider bars shaded so the scales line up with the bands. The constructor ties repaints to the
// surface's LayoutChanged signal, so zoom and band height changes redraw the ticks. SetOffset
// records the scroll position, which every tick subtracts. paintScale picks millimetre or
// eighth-inch ticks from the report's units and spreads them apart until they are readable.
TppDesignRuler::TppDesignRuler(Qt::Orientation orientation, TppDesignSurface *surface, QWidget *parent)
    : QWidget(parent), FOrientation(orientation), FSurface(surface)
{
    if (orientation == Qt::Horizontal)
        setFixedHeight(Thickness);
    else
        setFixedWidth(Thickness);
    connect(surface, &TppDesignSurface::LayoutChanged, this, qOverload<>(&QWidget::update));
}

void TppDesignRuler::SetOffset(int pixels)
{
    FOffset = pixels;
    update();
}

QSize TppDesignRuler::sizeHint() const
{
    return FOrientation == Qt::Horizontal ? QSize(200, Thickness) : QSize(Thickness, 200);
}

void TppDesignRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(240, 240, 236));
    QFont font = painter.font();
    font.setPointSizeF(7);
    painter.setFont(font);
    const TppDesignLayout &layout = FSurface->Layout();
    if (FOrientation == Qt::Horizontal) {
        paintScale(painter, layout.Size().width(), 0);
    } else {
        for (const TppDesignLayout::BandArea &band : layout.Bands()) {
            // to is one past the band's last pixel row, so the scale runs the full band height,
            // and origin restarts the count at zero for each band.
            paintScale(painter, band.area.bottom() + 1, band.area.top());
            painter.fillRect(QRect(0, band.captionBar.top() - FOffset, Thickness, band.captionBar.height()),
                             QColor(226, 232, 242));
            painter.fillRect(QRect(0, band.divider.top() - FOffset, Thickness, band.divider.height()),
                             QColor(214, 214, 220));
        }
    }
    painter.setPen(QColor(150, 150, 150));
    if (FOrientation == Qt::Horizontal)
        painter.drawLine(0, height() - 1, width(), height() - 1);
    else
        painter.drawLine(width() - 1, 0, width() - 1, height());
}

void TppDesignRuler::paintScale(QPainter &painter, int to, int origin)
{
    const TppDesignLayout &layout = FSurface->Layout();
    TppReport *report = FSurface->Document()->Report();
    const bool inches = report && report->Units() == utInches;
    // One tick, and how many ticks make a labelled step.
    const int tickMMThou = inches ? 3175 : 1000;
    const int ticksPerLabel = inches ? 8 : 10;
    // ToPixels returns whole pixels, so converting a hundred ticks and dividing by 100 keeps the
    // fraction that one tick alone would round away.
    const double tickPixels = layout.ToPixels(tickMMThou * 100) / 100.0;
    int every = 1;
    // Doubles the spacing while ticks would be under 4 pixels apart, stopping once it reaches
    // ticksPerLabel: with a tick of 1.5 pixels, every goes 1 to 2 (3 px) to 4 (6 px).
    while (tickPixels * every < 4 && every < ticksPerLabel)
        every *= 2;
    painter.setPen(QColor(90, 90, 90));
    for (int tick = 0;; tick += every) {
        const int position = origin + static_cast<int>(tick * tickPixels) - FOffset;
        // The end test uses the unrounded position without the scroll offset, so scrolling never
        // changes where a scale stops.
        if (origin + tick * tickPixels > to)
            break;
        const bool labelled = tick % ticksPerLabel == 0;
        // Half a label step: 5 millimetres, or four eighths (half an inch).
        const bool half = tick % (ticksPerLabel / 2) == 0;
        const int length = labelled ? Thickness - 4 : half ? 8 : 4;
        if (FOrientation == Qt::Horizontal) {
            painter.drawLine(position, Thickness - length, position, Thickness - 1);
            // No label at zero; the first number is 1 at the first full centimetre or inch.
            if (labelled && tick > 0)
                painter.drawText(position + 2, 9, QString::number(tick / ticksPerLabel));
        } else {
            painter.drawLine(Thickness - length, position, Thickness - 1, position);
            if (labelled && tick > 0)
                painter.drawText(1, position + 9, QString::number(tick / ticksPerLabel));
        }
    }
}
