// Host/designer/DesignSurface_Paint.cpp
//
// Painting the surface: bands and their dividers, the grid, each component through its own design
// painting, and the selection's handles or, while the mouse drags, where things would go.
#include "Host/designer/DesignSurface.h"
#include "Host/designer/DesignSurface_p.h"

#include "Host/report/Band.h"
#include "Host/report/ReportComponent.h"

#include <QPaintEvent>
#include <QPainter>

using namespace ppDesignSurface;

// ---- Painting ------------------------------------------------------------------------------------

void TppDesignSurface::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Only the region being repainted is cleared to white, so an update of one component never
    // repaints the whole surface.
    painter.fillRect(event->rect(), Qt::white);
    if (FLayout.Bands().isEmpty()) {
        // A report without bands has nothing to click on: say where they come from.
        painter.setPen(QColor(90, 90, 100));
        painter.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("This report has no bands yet.\nAdd one with Report > Add Band, or "
                                        "start from File > New."));
        return;
    }
    // Bands are painted in layout order, and the selection comes last with no band clip, so
    // handles and drag outlines lie on top of every band, caption and divider.
    for (const TppDesignLayout::BandArea &band : FLayout.Bands())
        paintBand(painter, band, event->rect());
    paintSelection(painter);
}

void TppDesignSurface::paintBand(QPainter &painter, const TppDesignLayout::BandArea &band, const QRect &dirty)
{
    // The band's area, caption bar and divider are each tested against the dirty region on their
    // own, so a repaint of one divider leaves the band's components untouched.
    if (band.area.intersects(dirty)) {
        painter.save();
        // The clip keeps the grid, and components reaching past their band, out of the caption
        // bar, the divider and the neighbouring bands.
        painter.setClipRect(band.area);
        if (FGridVisible)
            paintGrid(painter, band.area);
        for (TppComponent *component : band.band->Objects()) {
            const QRect rect = FLayout.ComponentRect(component);
            if (!rect.intersects(dirty))
                continue;
            painter.save();
            // The extra pixel lets the component's own right and bottom edge lines show, since
            // QRect's right and bottom are inclusive. IntersectClip keeps the band clip as well.
            painter.setClipRect(rect.adjusted(0, 0, 1, 1), Qt::IntersectClip);
            painter.translate(rect.topLeft());
            // The component paints in its own unzoomed coordinates with the origin at its top-left
            // corner. The scale makes that drawing fill the zoomed rectangle the layout gave it.
            painter.scale(FZoom, FZoom);
            component->PaintDesignControl(painter);
            // Restoring before drawing the frame puts it back in surface pixels, outside the
            // component's clip and zoom.
            painter.restore();
            // Every component shows where it is, also one that paints nothing.
            painter.setPen(QPen(FrameColour, 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
        }
        // The band clip must be gone before the caption bar and divider are painted, because they
        // lie outside band.area.
        painter.restore();
    }
    if (band.captionBar.intersects(dirty)) {
        painter.fillRect(band.captionBar, CaptionColour);
        painter.setPen(QColor(150, 160, 180));
        painter.drawLine(band.captionBar.topLeft(), band.captionBar.topRight());
        QFont font = painter.font();
        font.setPointSizeF(7.5);
        painter.setFont(font);
        painter.setPen(QColor(40, 50, 70));
        painter.drawText(band.captionBar.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         QStringLiteral("\u25BC %1").arg(band.caption));
    }
    if (band.divider.intersects(dirty)) {
        painter.fillRect(band.divider, DividerColour);
        painter.setPen(QColor(120, 120, 130));
        painter.drawLine(band.divider.topLeft(), band.divider.topRight());
        // A grip in the middle says the bar can be dragged.
        const QPoint middle = band.divider.center();
        // Seven dots, from -12 to +12 in steps of 4 around the centre, one pixel below the
        // divider's middle line.
        for (int dx = -12; dx <= 12; dx += 4)
            painter.drawPoint(middle.x() + dx, middle.y() + 1);
    }
}

void TppDesignSurface::paintGrid(QPainter &painter, const QRect &area)
{
    // Ten grid spacings are converted and then divided by ten. If ToPixels rounds, this keeps the
    // spacing to a tenth of a pixel instead of a whole pixel.
    const double step = FLayout.ToPixels(FGridMMThou * 10) / 10.0;
    // Too dense a grid is noise: show every second or fifth point instead.
    int every = 1;
    // every runs 1, 2, 5, 12, 30… For example, with a step of 2.5 px, 2.5 and 5 are under 6, so
    // every becomes 5 and a dot is drawn each 12.5 px.
    while (step * every < 6)
        every = every == 1 ? 2 : every * 5 / 2;
    painter.setPen(GridColour);
    // Dots start at the band's top-left corner, so each band's grid lines up with its own origin.
    for (double y = area.top(); y <= area.bottom(); y += step * every) {
        for (double x = area.left(); x <= area.right(); x += step * every)
            painter.drawPoint(QPointF(x, y));
    }
}

QList<QRect> TppDesignSurface::handleRects(const QRect &rect) const
{
    const int h = HandleSize;
    const QPoint centre = rect.center();
    // The eight handle points are the corners and edge midpoints, clockwise from the top-left, in
    // the same order as the cases of draggedRect's switch.
    const QList<QPoint> points
        = {rect.topLeft(),     {centre.x(), rect.top()},    rect.topRight(),   {rect.right(), centre.y()},
           rect.bottomRight(), {centre.x(), rect.bottom()}, rect.bottomLeft(), {rect.left(), centre.y()}};
    QList<QRect> rects;
    for (const QPoint &point : points)
        rects.append(QRect(point.x() - h / 2, point.y() - h / 2, h, h));
    return rects;
}

QRect TppDesignSurface::draggedRect(const QRect &rect) const
{
    // The offset from where the mouse was pressed to where it is now.
    const QPoint delta = FDragPoint - FPressPoint;
    if (FDrag == Drag::Move)
        return rect.translated(delta);
    QRect result = rect;
    // A resize moves only the edges that the grabbed handle owns. With hRight and a delta of (10,
    // 4), the right edge moves 10 and the 4 is ignored.
    switch (FHandle) {
    case hTopLeft:
        result.setTopLeft(rect.topLeft() + delta);
        break;
    case hTop:
        result.setTop(rect.top() + delta.y());
        break;
    case hTopRight:
        result.setTopRight(rect.topRight() + delta);
        break;
    case hRight:
        result.setRight(rect.right() + delta.x());
        break;
    case hBottomRight:
        result.setBottomRight(rect.bottomRight() + delta);
        break;
    case hBottom:
        result.setBottom(rect.bottom() + delta.y());
        break;
    case hBottomLeft:
        result.setBottomLeft(rect.bottomLeft() + delta);
        break;
    case hLeft:
        result.setLeft(rect.left() + delta.x());
        break;
    case hNone:
        break;
    }
    // Normalising turns an edge dragged past the opposite one into a flipped rectangle with a
    // positive size.
    return result.normalized();
}

void TppDesignSurface::paintSelection(QPainter &painter)
{
    // The move preview starts only once the mouse has travelled more than ClickSlop (3) in
    // Manhattan length. A plain click on a selected component keeps its handles.
    const bool moving = FDrag == Drag::Move && (FDragPoint - FPressPoint).manhattanLength() > ClickSlop;
    for (TppComponent *component : Selection()) {
        const QRect rect = FLayout.ComponentRect(component);
        // While moving, every selected component shows its target outline. While resizing, only
        // the grabbed one does, and the rest keep their handles.
        if (moving || (FDrag == Drag::Resize && component == FDragComponent)) {
            painter.setPen(QPen(QColor(0, 90, 200), 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(draggedRect(rect));
            continue;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(20, 20, 20));
        for (const QRect &handle : handleRects(rect))
            painter.drawRect(handle);
    }
    if (FDrag == Drag::Rubber || FDrag == Drag::Place) {
        painter.setPen(QPen(QColor(0, 90, 200), 1, FDrag == Drag::Rubber ? Qt::DotLine : Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        // Normalising lets the rubber band or placement box be dragged in any direction from the
        // press point.
        painter.drawRect(QRect(FPressPoint, FDragPoint).normalized());
    }
    if (FDrag == Drag::BandHeight) {
        painter.setPen(QPen(QColor(0, 90, 200), 1, Qt::DashLine));
        // A band resize shows only a full-width line at the mouse's height.
        painter.drawLine(0, FDragPoint.y(), width(), FDragPoint.y());
    }
}
