// Host/designer/DesignSurface.cpp
//
// The layout editor. While the mouse drags, nothing in the report changes: the surface shows where
// things would go, and the release makes the whole move, resize or placement one change of the
// document (one step of undo).
#include "Host/designer/DesignSurface.h"

#include "Host/core/Exception.h"
#include "Host/data/DataPipeline.h"
#include "Host/designer/DataTree.h"
#include "Host/designer/DesignClipboard.h"
#include "Host/designer/DesignDocument.h"
#include "Host/designer/PopupMenuWidget.h"
#include "Host/model/ClassRegistry.h"
#include "Host/report/Band.h"
#include "Host/report/HostComponents.h"
#include "Host/report/PopupMenu.h"
#include "Host/report/Report.h"
#include "Host/report/ReportComponent.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMetaProperty>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int HandleSize = 6;
// A press and release closer than this is a click, not a drag.
constexpr int ClickSlop = 3;
// The size a component placed with a click takes.
constexpr int DefaultWidthMMThou = 30000;
constexpr int DefaultHeightMMThou = 6000;
constexpr int MinimumSizeMMThou = 500;

const QColor DividerColour(214, 214, 220);
const QColor GridColour(190, 190, 200);
const QColor FrameColour(170, 170, 180);

void showError(QWidget *parent, const Exception &error)
{
    QMessageBox::warning(parent, QStringLiteral("Designer"), error.Message());
}

} // namespace

TppDesignSurface::TppDesignSurface(TppDesignDocument *document, QWidget *parent)
    : QWidget(parent), FDocument(document)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    setAutoFillBackground(false);
    connect(FDocument, &TppDesignDocument::RootReplaced, this, [this] {
        FSelection.clear();
        FDrag = Drag::None;
        restoreSelection();
        relayout();
    });
    connect(FDocument, &TppDesignDocument::Changed, this, [this] {
        dropVanished();
        relayout();
    });
    relayout();
}

// ---- Settings ------------------------------------------------------------------------------------

void TppDesignSurface::SetZoom(double zoom)
{
    FZoom = std::clamp(zoom, 0.25, 8.0);
    relayout();
}

void TppDesignSurface::SetGridVisible(bool visible)
{
    FGridVisible = visible;
    update();
}

void TppDesignSurface::SetGridMMThou(int stepMMThou)
{
    FGridMMThou = std::max(stepMMThou, 100);
    update();
}

void TppDesignSurface::SetPlacingClass(const QMetaObject *componentClass)
{
    FPlacingClass = componentClass;
    setCursor(componentClass ? Qt::CrossCursor : Qt::ArrowCursor);
}

void TppDesignSurface::relayout()
{
    FLayout = TppDesignLayout(FDocument->Report(), FZoom);
    setFixedSize(FLayout.Size());
    update();
    Q_EMIT LayoutChanged();
}

int TppDesignSurface::snap(int mmThou) const
{
    if (!FGridVisible)
        return mmThou;
    return static_cast<int>(std::lround(static_cast<double>(mmThou) / FGridMMThou)) * FGridMMThou;
}

// ---- Selection -----------------------------------------------------------------------------------

QList<TppComponent *> TppDesignSurface::Selection() const
{
    QList<TppComponent *> selection;
    for (const QPointer<TppComponent> &component : FSelection) {
        if (component)
            selection.append(component);
    }
    return selection;
}

void TppDesignSurface::Select(const QList<TppComponent *> &components)
{
    FSelection.clear();
    for (TppComponent *component : components)
        FSelection.append(component);
    rememberSelection();
    update();
    Q_EMIT SelectionChanged();
}

void TppDesignSurface::SelectAll()
{
    QList<TppComponent *> all;
    for (const TppDesignLayout::BandArea &band : FLayout.Bands())
        all.append(band.band->Objects());
    Select(all);
}

void TppDesignSurface::rememberSelection()
{
    FSelectionNames.clear();
    for (TppComponent *component : Selection())
        FSelectionNames.append(
            {component->Band() ? component->Band()->Name() : QString(), component->Name()});
}

void TppDesignSurface::restoreSelection()
{
    TppReport *report = FDocument->Report();
    QList<TppComponent *> found;
    for (const auto &[bandName, componentName] : std::as_const(FSelectionNames)) {
        auto *band = report ? qobject_cast<TppBand *>(report->FindComponent(bandName)) : nullptr;
        if (auto *component
            = band ? qobject_cast<TppComponent *>(band->FindComponent(componentName)) : nullptr)
            found.append(component);
    }
    Select(found);
}

void TppDesignSurface::dropVanished()
{
    const qsizetype before = FSelection.size();
    FSelection.removeAll(QPointer<TppComponent>());
    rememberSelection();
    if (FSelection.size() != before)
        Q_EMIT SelectionChanged();
}

// ---- Commands ------------------------------------------------------------------------------------

void TppDesignSurface::DeleteSelection()
{
    const QList<TppComponent *> doomed = Selection();
    if (doomed.isEmpty())
        return;
    FDocument->Change(doomed.size() == 1 ? QStringLiteral("Delete %1").arg(doomed.first()->Name())
                                         : QStringLiteral("Delete %1 components").arg(doomed.size()),
                      [&doomed] { qDeleteAll(doomed); });
    Select({});
}

void TppDesignSurface::CopySelection()
{
    const QList<TppComponent *> selection = Selection();
    if (selection.isEmpty())
        return;
    const QString text = ppComponentsToText(selection);
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(ppComponentsMimeType), text.toUtf8());
    mime->setText(text);
    QGuiApplication::clipboard()->setMimeData(mime);
    FPasteCount = 0;
}

void TppDesignSurface::CutSelection()
{
    CopySelection();
    DeleteSelection();
}

TppBand *TppDesignSurface::pasteBand() const
{
    const QList<TppComponent *> selection = Selection();
    if (!selection.isEmpty() && selection.first()->Band())
        return selection.first()->Band();
    TppReport *report = FDocument->Report();
    if (report && report->DetailBand())
        return report->DetailBand();
    return FLayout.Bands().isEmpty() ? nullptr : FLayout.Bands().first().band;
}

void TppDesignSurface::Paste()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return;
    const QString text = mime->hasFormat(QLatin1String(ppComponentsMimeType))
        ? QString::fromUtf8(mime->data(QLatin1String(ppComponentsMimeType)))
        : mime->text();
    TppBand *band = pasteBand();
    if (text.trimmed().isEmpty() || !band)
        return;
    const int offset = (FGridVisible ? FGridMMThou : 2000) * ++FPasteCount;
    QList<TppComponent *> pasted;
    try {
        FDocument->Change(QStringLiteral("Paste"), [&] {
            pasted = ppPasteComponents(text, band, FDocument->Root());
            for (TppComponent *component : pasted)
                component->SetBoundsMMThou(component->Left() + offset, component->Top() + offset,
                                           component->Width(), component->Height());
        });
    } catch (const Exception &error) {
        showError(this, error);
        return;
    }
    Select(pasted);
}

void TppDesignSurface::AlignSelection(TppAlignment alignment)
{
    const QList<TppComponent *> selection = Selection();
    if (selection.size() < 2)
        return;
    const TppComponent *lead = selection.first();
    const int left = lead->Left();
    const int top = lead->Top();
    const int right = lead->Left() + lead->Width();
    const int bottom = lead->Top() + lead->Height();
    FDocument->Change(QStringLiteral("Align"), [&] {
        for (TppComponent *component : selection.mid(1)) {
            int x = component->Left();
            int y = component->Top();
            int width = component->Width();
            int height = component->Height();
            switch (alignment) {
            case alLeft:
                x = left;
                break;
            case alRight:
                x = right - width;
                break;
            case alTop:
                y = top;
                break;
            case alBottom:
                y = bottom - height;
                break;
            case alCentreHorizontally:
                x = left + (lead->Width() - width) / 2;
                break;
            case alCentreVertically:
                y = top + (lead->Height() - height) / 2;
                break;
            case alSameWidth:
                width = lead->Width();
                break;
            case alSameHeight:
                height = lead->Height();
                break;
            }
            component->SetBoundsMMThou(x, y, width, height);
        }
    });
}

void TppDesignSurface::moveSelection(int dxMMThou, int dyMMThou, int dwMMThou, int dhMMThou,
                                     const QString &description)
{
    const QList<TppComponent *> selection = Selection();
    if (selection.isEmpty())
        return;
    FDocument->Change(description, [&] {
        for (TppComponent *component : selection) {
            component->SetBoundsMMThou(component->Left() + dxMMThou, component->Top() + dyMMThou,
                                       std::max(MinimumSizeMMThou, component->Width() + dwMMThou),
                                       std::max(MinimumSizeMMThou, component->Height() + dhMMThou));
        }
    });
}

TppComponent *TppDesignSurface::placeComponent(const QMetaObject *componentClass, TppBand *band, QRect mmThou)
{
    TppComponent *placed = nullptr;
    const QString className = QString::fromLatin1(componentClass->className());
    FDocument->Change(QStringLiteral("Place %1").arg(className), [&] {
        std::unique_ptr<TPersistent> created(ppCreateObject(className, band));
        placed = qobject_cast<TppComponent *>(created.get());
        if (!placed)
            throw Exception(QStringLiteral("%1 is not a report component").arg(className));
        created.release();
        placed->SetName(ppUniqueComponentName(componentClass, FDocument->Root()));
        placed->SetBoundsMMThou(mmThou.left(), mmThou.top(), mmThou.width(), mmThou.height());
        // A text shows its name until the user types its own.
        const int caption = placed->metaObject()->indexOfProperty("Caption");
        if (caption >= 0 && placed->Caption().isEmpty())
            placed->metaObject()->property(caption).write(placed, placed->Name());
        placed->SetDesigning(true);
    });
    return placed;
}

// ---- Painting ------------------------------------------------------------------------------------

void TppDesignSurface::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    for (const TppDesignLayout::BandArea &band : FLayout.Bands())
        paintBand(painter, band, event->rect());
    paintSelection(painter);
}

void TppDesignSurface::paintBand(QPainter &painter, const TppDesignLayout::BandArea &band, const QRect &dirty)
{
    if (band.area.intersects(dirty)) {
        painter.save();
        painter.setClipRect(band.area);
        if (FGridVisible)
            paintGrid(painter, band.area);
        for (TppComponent *component : band.band->Objects()) {
            const QRect rect = FLayout.ComponentRect(component);
            if (!rect.intersects(dirty))
                continue;
            painter.save();
            painter.setClipRect(rect.adjusted(0, 0, 1, 1), Qt::IntersectClip);
            painter.translate(rect.topLeft());
            painter.scale(FZoom, FZoom);
            component->PaintDesignControl(painter);
            painter.restore();
            // Every component shows where it is, also one that paints nothing.
            painter.setPen(QPen(FrameColour, 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
        }
        painter.restore();
    }
    if (band.divider.intersects(dirty)) {
        painter.fillRect(band.divider, DividerColour);
        painter.setPen(QColor(120, 120, 130));
        painter.drawLine(band.divider.topLeft(), band.divider.topRight());
        QFont font = painter.font();
        font.setPointSizeF(8);
        painter.setFont(font);
        painter.setPen(QColor(40, 40, 50));
        painter.drawText(band.divider.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         QStringLiteral("\u25B2 %1").arg(band.caption));
    }
}

void TppDesignSurface::paintGrid(QPainter &painter, const QRect &area)
{
    const double step = FLayout.ToPixels(FGridMMThou * 10) / 10.0;
    // Too dense a grid is noise: show every second or fifth point instead.
    int every = 1;
    while (step * every < 6)
        every = every == 1 ? 2 : every * 5 / 2;
    painter.setPen(GridColour);
    for (double y = area.top(); y <= area.bottom(); y += step * every) {
        for (double x = area.left(); x <= area.right(); x += step * every)
            painter.drawPoint(QPointF(x, y));
    }
}

QList<QRect> TppDesignSurface::handleRects(const QRect &rect) const
{
    const int h = HandleSize;
    const QPoint centre = rect.center();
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
    const QPoint delta = FDragPoint - FPressPoint;
    if (FDrag == Drag::Move)
        return rect.translated(delta);
    QRect result = rect;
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
    return result.normalized();
}

void TppDesignSurface::paintSelection(QPainter &painter)
{
    const bool moving = FDrag == Drag::Move && (FDragPoint - FPressPoint).manhattanLength() > ClickSlop;
    for (TppComponent *component : Selection()) {
        const QRect rect = FLayout.ComponentRect(component);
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
        painter.drawRect(QRect(FPressPoint, FDragPoint).normalized());
    }
    if (FDrag == Drag::BandHeight) {
        painter.setPen(QPen(QColor(0, 90, 200), 1, Qt::DashLine));
        painter.drawLine(0, FDragPoint.y(), width(), FDragPoint.y());
    }
}

// ---- Mouse ---------------------------------------------------------------------------------------

TppDesignSurface::Handle TppDesignSurface::handleAt(const QPoint &point, TppComponent **component) const
{
    for (TppComponent *selected : Selection()) {
        const QList<QRect> handles = handleRects(FLayout.ComponentRect(selected));
        for (int i = 0; i < handles.size(); ++i) {
            if (handles.at(i).adjusted(-1, -1, 1, 1).contains(point)) {
                *component = selected;
                return static_cast<Handle>(i);
            }
        }
    }
    return hNone;
}

void TppDesignSurface::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    FPressPoint = FDragPoint = point;
    FDrag = Drag::None;
    if (FPlacingClass) {
        if (const TppDesignLayout::BandArea *band = FLayout.BandAt(point)) {
            FDrag = Drag::Place;
            FDragBand = band->band;
        }
        return;
    }
    if (const TppDesignLayout::BandArea *divider = FLayout.DividerAt(point)) {
        FDrag = Drag::BandHeight;
        FDragBand = divider->band;
        return;
    }
    TppComponent *handleOwner = nullptr;
    const Handle handle = handleAt(point, &handleOwner);
    if (handle != hNone) {
        FDrag = Drag::Resize;
        FHandle = handle;
        FDragComponent = handleOwner;
        return;
    }
    const bool adding = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (TppComponent *component = FLayout.ComponentAt(point)) {
        QList<TppComponent *> selection = Selection();
        if (adding) {
            if (selection.contains(component))
                selection.removeAll(component);
            else
                selection.append(component);
            Select(selection);
            return;
        }
        if (!selection.contains(component))
            Select({component});
        else if (selection.first() != component) {
            // The component grabbed leads: moves snap it to the grid, and alignment follows it.
            selection.removeAll(component);
            selection.prepend(component);
            Select(selection);
        }
        FDrag = Drag::Move;
        FDragComponent = component;
        return;
    }
    if (!adding)
        Select({});
    FDrag = Drag::Rubber;
}

void TppDesignSurface::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (const TppDesignLayout::BandArea *band = FLayout.BandAt(point))
        Q_EMIT CursorMoved(band->caption, FLayout.ToMMThou(point.x()),
                           FLayout.ToMMThou(point.y() - band->area.top()));
    if (FDrag == Drag::None) {
        TppComponent *owner = nullptr;
        if (FPlacingClass)
            setCursor(Qt::CrossCursor);
        else if (FLayout.DividerAt(point))
            setCursor(Qt::SizeVerCursor);
        else if (const Handle handle = handleAt(point, &owner); handle != hNone)
            setCursor(handle == hTop || handle == hBottom                ? Qt::SizeVerCursor
                          : handle == hLeft || handle == hRight          ? Qt::SizeHorCursor
                          : handle == hTopLeft || handle == hBottomRight ? Qt::SizeFDiagCursor
                                                                         : Qt::SizeBDiagCursor);
        else
            setCursor(Qt::ArrowCursor);
        return;
    }
    FDragPoint = point;
    update();
}

void TppDesignSurface::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || FDrag == Drag::None)
        return;
    FDragPoint = event->position().toPoint();
    const Drag drag = FDrag;
    FDrag = Drag::None;
    try {
        switch (drag) {
        case Drag::Move:
            FDrag = Drag::Move; // finishMove measures the drag as it was painted
            finishMove();
            break;
        case Drag::Resize:
            FDrag = Drag::Resize;
            finishResize();
            break;
        case Drag::Place:
            finishPlacing();
            break;
        case Drag::BandHeight:
            finishBandHeight();
            break;
        case Drag::Rubber: {
            const QRect rubber = QRect(FPressPoint, FDragPoint).normalized();
            QList<TppComponent *> selection = Selection();
            for (const TppDesignLayout::BandArea &band : FLayout.Bands()) {
                for (TppComponent *component : band.band->Objects()) {
                    if (rubber.intersects(FLayout.ComponentRect(component)) && !selection.contains(component))
                        selection.append(component);
                }
            }
            Select(selection);
            break;
        }
        case Drag::None:
            break;
        }
    } catch (const Exception &error) {
        showError(this, error);
    }
    FDrag = Drag::None;
    FDragComponent = nullptr;
    FDragBand = nullptr;
    update();
}

void TppDesignSurface::leaveEvent(QEvent *)
{
    Q_EMIT CursorLeft();
}

void TppDesignSurface::finishMove()
{
    TppComponent *lead = FDragComponent;
    if (!lead || (FDragPoint - FPressPoint).manhattanLength() <= ClickSlop)
        return;
    const QList<TppComponent *> selection = Selection();
    const QRect leadRect = draggedRect(FLayout.ComponentRect(lead));
    const TppDesignLayout::BandArea *from = FLayout.AreaOf(lead->Band());
    // Dropped on another band, a selection from one band moves into it.
    const TppDesignLayout::BandArea *to = FLayout.BandAt(FDragPoint);
    const bool oneBand = std::all_of(selection.cbegin(), selection.cend(),
                                     [lead](const TppComponent *c) { return c->Band() == lead->Band(); });
    if (!to || !oneBand)
        to = from;
    const int left = snap(FLayout.ToMMThou(leadRect.left()));
    const int top = snap(FLayout.ToMMThou(leadRect.top() - to->area.top()));
    const int dx = left - lead->Left();
    const int dy = top - lead->Top();
    TppBand *target = to->band;
    FDocument->Change(selection.size() == 1 ? QStringLiteral("Move %1").arg(lead->Name())
                                            : QStringLiteral("Move %1 components").arg(selection.size()),
                      [&] {
                          for (TppComponent *component : selection) {
                              if (component->Band() != target) {
                                  if (target->FindComponent(component->Name()))
                                      component->SetName(
                                          ppUniqueComponentName(component->metaObject(), FDocument->Root()));
                                  target->InsertComponent(component);
                              }
                              component->SetBoundsMMThou(component->Left() + dx, component->Top() + dy,
                                                         component->Width(), component->Height());
                          }
                      });
}

void TppDesignSurface::finishResize()
{
    TppComponent *component = FDragComponent;
    if (!component || FDragPoint == FPressPoint)
        return;
    const TppDesignLayout::BandArea *band = FLayout.AreaOf(component->Band());
    if (!band)
        return;
    const QRect rect = draggedRect(FLayout.ComponentRect(component));
    const int left = snap(FLayout.ToMMThou(rect.left()));
    const int top = snap(FLayout.ToMMThou(rect.top() - band->area.top()));
    const int right = snap(FLayout.ToMMThou(rect.right() + 1));
    const int bottom = snap(FLayout.ToMMThou(rect.bottom() + 1 - band->area.top()));
    FDocument->Change(QStringLiteral("Resize %1").arg(component->Name()), [&] {
        component->SetBoundsMMThou(left, top, std::max(MinimumSizeMMThou, right - left),
                                   std::max(MinimumSizeMMThou, bottom - top));
    });
}

void TppDesignSurface::finishPlacing()
{
    const QMetaObject *componentClass = FPlacingClass;
    const TppDesignLayout::BandArea *band = FLayout.AreaOf(FDragBand);
    if (!componentClass || !band)
        return;
    const QRect dragged = QRect(FPressPoint, FDragPoint).normalized().intersected(band->area);
    const int left = snap(FLayout.ToMMThou(dragged.left()));
    const int top = snap(FLayout.ToMMThou(dragged.top() - band->area.top()));
    QRect mmThou(left, top, DefaultWidthMMThou, DefaultHeightMMThou);
    if (dragged.width() > ClickSlop && dragged.height() > ClickSlop) {
        mmThou.setWidth(std::max(MinimumSizeMMThou, snap(FLayout.ToMMThou(dragged.right() + 1)) - left));
        mmThou.setHeight(std::max(MinimumSizeMMThou,
                                  snap(FLayout.ToMMThou(dragged.bottom() + 1 - band->area.top())) - top));
    }
    SetPlacingClass(nullptr);
    Q_EMIT PlacingFinished();
    if (TppComponent *placed = placeComponent(componentClass, band->band, mmThou))
        Select({placed});
}

void TppDesignSurface::finishBandHeight()
{
    TppBand *band = FDragBand;
    const TppDesignLayout::BandArea *area = FLayout.AreaOf(band);
    if (!band || !area || FDragPoint.y() == FPressPoint.y())
        return;
    // By how far the divider moved, wherever on its bar it was grabbed.
    const int height = std::max(0, snap(band->Height() + FLayout.ToMMThou(FDragPoint.y() - FPressPoint.y())));
    FDocument->Change(QStringLiteral("Resize band %1").arg(band->Name()), [&] { band->SetHeight(height); });
}

// ---- Keyboard and menu ---------------------------------------------------------------------------

void TppDesignSurface::keyPressEvent(QKeyEvent *event)
{
    const bool fine = event->modifiers() & Qt::ControlModifier;
    const int step = fine || !FGridVisible ? std::max(1, FLayout.ToMMThou(1)) : FGridMMThou;
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        DeleteSelection();
        return;
    case Qt::Key_Escape:
        if (FPlacingClass) {
            SetPlacingClass(nullptr);
            Q_EMIT PlacingFinished();
        }
        FDrag = Drag::None;
        update();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (Selection().isEmpty())
        return;
    try {
        if (resize)
            moveSelection(0, 0, dx, dy, QStringLiteral("Resize"));
        else
            moveSelection(dx, dy, 0, 0, QStringLiteral("Move"));
    } catch (const Exception &error) {
        showError(this, error);
    }
}

void TppDesignSurface::contextMenuEvent(QContextMenuEvent *event)
{
    TppComponent *component = FLayout.ComponentAt(event->pos());
    if (!component)
        return;
    if (!Selection().contains(component))
        Select({component});
    // The designer's own commands first; the component adds its own and may hide ours.
    auto popup = std::make_unique<TppPopupMenu>();
    TppMenuItem *front
        = popup->AddItem(20, QStringLiteral("BringToFront"), QStringLiteral("Bring to Front"), 0);
    front->OnClick
        = [component](QObject *) { component->SetComponentIndex(component->Owner()->ComponentCount()); };
    TppMenuItem *back = popup->AddItem(20, QStringLiteral("SendToBack"), QStringLiteral("Send to Back"), 0);
    back->OnClick = [component](QObject *) { component->SetComponentIndex(0); };
    TppPopupMenu *menu = popup.get();
    component->CreatePopupMenu(nullptr, menu);
    // The component binds its commands as the menu is about to show.
    component->PopupMenuClick(popup.get());
    const std::unique_ptr<QMenu> shown(ppBuildPopupMenu(*popup, this));
    QString chosen;
    connect(shown.get(), &QMenu::triggered, this, [&chosen](QAction *action) { chosen = action->text(); });
    shown->exec(event->globalPos());
    FDocument->CommitOutsideChanges(chosen.isEmpty() ? QStringLiteral("Menu command")
                                                     : chosen.remove(QLatin1Char('&')));
}

// ---- Dropped fields ------------------------------------------------------------------------------

void TppDesignSurface::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(ppDataFieldMimeType)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TppDesignSurface::dragMoveEvent(QDragMoveEvent *event)
{
    // Only a band takes a field; the dividers and the paper beside the bands do not.
    if (event->mimeData()->hasFormat(QLatin1String(ppDataFieldMimeType))
        && FLayout.BandAt(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TppDesignSurface::dropEvent(QDropEvent *event)
{
    QString pipelineName;
    QString fieldName;
    const QPoint point = event->position().toPoint();
    const TppDesignLayout::BandArea *band = FLayout.BandAt(point);
    if (!band || !ppDataFieldFromMime(event->mimeData(), pipelineName, fieldName)) {
        event->ignore();
        return;
    }
    TppDataPipeline *pipeline = nullptr;
    for (TppDataPipeline *candidate : FDocument->Root()->findChildren<TppDataPipeline *>()) {
        if (candidate->Name().compare(pipelineName, Qt::CaseInsensitive) == 0)
            pipeline = candidate;
    }
    if (!pipeline) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const QRect mmThou(snap(FLayout.ToMMThou(point.x())),
                       snap(FLayout.ToMMThou(point.y() - band->area.top())), DefaultWidthMMThou,
                       DefaultHeightMMThou);
    TppBand *target = band->band;
    TppDBText *placed = nullptr;
    try {
        FDocument->Change(QStringLiteral("Place %1.%2").arg(pipelineName, fieldName), [&] {
            placed = new TppDBText(target);
            placed->SetName(ppUniqueComponentName(&TppDBText::staticMetaObject, FDocument->Root()));
            placed->SetBoundsMMThou(mmThou.left(), mmThou.top(), mmThou.width(), mmThou.height());
            placed->SetDataPipeline(pipeline);
            placed->SetDataField(fieldName);
            placed->SetDesigning(true);
        });
    } catch (const Exception &error) {
        showError(this, error);
        return;
    }
    Select({placed});
}
