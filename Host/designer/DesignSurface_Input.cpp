// Host/designer/DesignSurface_Input.cpp
//
// The mouse, the keyboard, the pop-up menu and dropped fields. While the mouse drags, nothing in the
// report changes: the surface shows where things would go, and the release makes the whole move,
// resize or placement one change of the document (one step of undo).
#include "Host/designer/DesignSurface.h"
#include "Host/designer/DesignSurface_p.h"

#include "Host/core/Exception.h"
#include "Host/data/DataPipeline.h"
#include "Host/designer/DataTree.h"
#include "Host/designer/DesignClipboard.h"
#include "Host/designer/DesignDocument.h"
#include "Host/designer/DesignEdits.h"
#include "Host/designer/PopupMenuWidget.h"
#include "Host/report/Band.h"
#include "Host/report/HostComponents.h"
#include "Host/report/PopupMenu.h"
#include "Host/report/ReportComponent.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>
#include <memory>

using namespace ppDesignSurface;

// ---- Mouse ---------------------------------------------------------------------------------------

TppDesignSurface::Handle TppDesignSurface::handleAt(const QPoint &point, TppComponent **component) const
{
    // Checks the eight handles of each selected component in Handle order, each one widened by a
    // pixel on every side; the first hit wins, and its index is the Handle.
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
    // Focus comes first, so arrow keys and Delete reach the surface after any click.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    // Press and drag point start out equal, so a release without any movement measures zero.
    FPressPoint = FDragPoint = point;
    FDrag = Drag::None;
    // While placing, only a press on a band starts a drag; a press elsewhere leaves the placing
    // class set.
    if (FPlacingClass) {
        if (const TppDesignLayout::BandArea *band = FLayout.BandAt(point)) {
            FDrag = Drag::Place;
            FDragBand = band->band;
        }
        return;
    }
    // A divider takes priority over handles, handles over components, and components over empty
    // space.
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
    // Shift or Control toggles the clicked component in or out of the selection and starts no
    // drag.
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
    // A rubber band without modifiers starts from an empty selection; with a modifier it adds to
    // the current one.
    if (!adding)
        Select({});
    FDrag = Drag::Rubber;
}

void TppDesignSurface::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    // Coordinates are reported from the band's own top-left, in thousandths of a millimetre.
    if (const TppDesignLayout::BandArea *band = FLayout.BandAt(point))
        Q_EMIT CursorMoved(band->caption, FLayout.ToMMThou(point.x()),
                           FLayout.ToMMThou(point.y() - band->area.top()));
    // With no drag, a move only picks the cursor for whatever is under the mouse.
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
    // During a drag, only the point is recorded and the surface repainted; the report itself is
    // untouched until release.
    FDragPoint = point;
    update();
}

void TppDesignSurface::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || FDrag == Drag::None)
        return;
    FDragPoint = event->position().toPoint();
    // The drag is cleared before finishing, so Place and BandHeight run with no drag set; Move and
    // Resize set it back first.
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
            // Every component the rubber band touches at all is added, keeping what was already
            // selected.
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
    // All drag state is cleared even when finishing threw.
    FDrag = Drag::None;
    FDragComponent = nullptr;
    FDragBand = nullptr;
    update();
}

void TppDesignSurface::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A plain double click on a component opens the component's own editor when it has one. Anything
    // else (no editor, placing, a divider, a handle, with shift or control) is the second press it
    // always was.
    const QPoint point = event->position().toPoint();
    TppComponent *handleOwner = nullptr;
    TppComponent *component = nullptr;
    // Only a plain left double click on a component, away from dividers and handles and outside
    // placing mode, tries the editor.
    if (event->button() == Qt::LeftButton && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        && !FPlacingClass && !FLayout.DividerAt(point) && handleAt(point, &handleOwner) == hNone)
        component = FLayout.ComponentAt(point);
    if (!component) {
        mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (!Selection().contains(component))
        Select({component});
    // Once the editor is open, the release that ends the double click drags nothing.
    FDrag = Drag::None;
    FDragComponent = nullptr;
    bool opened = false;
    try {
        // An editor that throws shows its error, and the click is not treated as a press.
        opened = component->OpenDesignEditor();
    } catch (const Exception &error) {
        showError(this, error);
        return;
    }
    if (!opened) {
        mousePressEvent(event);
        return;
    }
    // Opening an editor changes nothing; whatever it did change is one step, as "Properties" makes it.
    FDocument->CommitOutsideChanges(QStringLiteral("Properties"));
}

void TppDesignSurface::leaveEvent(QEvent *)
{
    Q_EMIT CursorLeft();
}

void TppDesignSurface::finishMove()
{
    TppComponent *lead = FDragComponent;
    // A drag no longer than ClickSlop in Manhattan length counts as a click, so nothing moves.
    if (!lead || (FDragPoint - FPressPoint).manhattanLength() <= ClickSlop)
        return;
    const QList<TppComponent *> selection = Selection();
    const QRect leadRect = draggedRect(FLayout.ComponentRect(lead));
    const TppDesignLayout::BandArea *from = FLayout.AreaOf(lead->Band());
    // Dropped on another band, a selection from one band moves into it.
    const TppDesignLayout::BandArea *to = FLayout.BandAt(FDragPoint);
    // A selection spread over several bands, or a drop outside any band, stays in its own bands.
    const bool oneBand = std::all_of(selection.cbegin(), selection.cend(),
                                     [lead](const TppComponent *c) { return c->Band() == lead->Band(); });
    if (!to || !oneBand)
        to = from;
    // Only the lead's new corner is snapped. Every component gets the same dx and dy, so the
    // components keep their spacing and just the lead lands on the grid.
    const int left = snap(FLayout.ToMMThou(leadRect.left()));
    // The top is measured from the target band's top, so a move into another band keeps the drop
    // height.
    const int top = snap(FLayout.ToMMThou(leadRect.top() - to->area.top()));
    const int dx = left - lead->Left();
    const int dy = top - lead->Top();
    TppBand *target = to->band;
    FDocument->Change(stepName(QStringLiteral("Move"), selection), [&] {
        for (TppComponent *component : selection) {
            if (component->Band() != target) {
                // A name already used in the target band gets a fresh unique name before the move.
                if (target->FindComponent(component->Name()))
                    component->SetName(ppUniqueComponentName(component->metaObject(), FDocument->Root()));
                target->InsertComponent(component);
            }
            component->SetBoundsMMThou(component->Left() + dx, component->Top() + dy, component->Width(),
                                       component->Height());
            ppFitInBand(component);
        }
    });
}

void TppDesignSurface::finishResize()
{
    TppComponent *component = FDragComponent;
    // A release exactly where the press was resizes nothing.
    if (!component || FDragPoint == FPressPoint)
        return;
    const TppDesignLayout::BandArea *band = FLayout.AreaOf(component->Band());
    if (!band)
        return;
    // Only the edges the handle drags go to the grid: the others stay exactly where they were, so the
    // right-middle handle never moves the top.
    const QRect before = FLayout.ComponentRect(component);
    const QRect rect = draggedRect(before);
    // An edge the handle did not drag keeps its exact stored value: with the right handle, left,
    // top and bottom come from the component itself, and only right is snapped.
    const int left = rect.left() == before.left() ? component->Left() : snap(FLayout.ToMMThou(rect.left()));
    const int top = rect.top() == before.top() ? component->Top()
                                               : snap(FLayout.ToMMThou(rect.top() - band->area.top()));
    const int right = rect.right() == before.right() ? component->Left() + component->Width()
                                                     : snap(FLayout.ToMMThou(rect.right() + 1));
    const int bottom = rect.bottom() == before.bottom()
        ? component->Top() + component->Height()
        : snap(FLayout.ToMMThou(rect.bottom() + 1 - band->area.top()));
    FDocument->Change(QStringLiteral("Resize %1").arg(component->Name()), [&] {
        component->SetBoundsMMThou(left, top, std::max(MinimumSizeMMThou, right - left),
                                   std::max(MinimumSizeMMThou, bottom - top));
        ppFitInBand(component);
    });
}

void TppDesignSurface::finishPlacing()
{
    const QMetaObject *componentClass = FPlacingClass;
    const TppDesignLayout::BandArea *band = FLayout.AreaOf(FDragBand);
    if (!componentClass || !band)
        return;
    // The dragged rectangle is clipped to the band, so dragging past its edge cannot place outside
    // it.
    const QRect dragged = QRect(FPressPoint, FDragPoint).normalized().intersected(band->area);
    const int left = snap(FLayout.ToMMThou(dragged.left()));
    const int top = snap(FLayout.ToMMThou(dragged.top() - band->area.top()));
    QRect mmThou(left, top, DefaultWidthMMThou, DefaultHeightMMThou);
    // A click, or a drag that is too thin in either direction, places the default size at the
    // snapped point.
    if (dragged.width() > ClickSlop && dragged.height() > ClickSlop) {
        mmThou.setWidth(std::max(MinimumSizeMMThou, snap(FLayout.ToMMThou(dragged.right() + 1)) - left));
        mmThou.setHeight(std::max(MinimumSizeMMThou,
                                  snap(FLayout.ToMMThou(dragged.bottom() + 1 - band->area.top())) - top));
    }
    // Placing mode ends before the component is created, so it is over even if creation throws;
    // that error reaches mouseReleaseEvent.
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
    // Control, or a hidden grid, moves by one screen pixel converted to thousandths at this zoom
    // (at least 1); otherwise each press moves by one grid step.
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
    // Escape cancels placing and any drag in progress without changing the report.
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
        // Shift keeps the position and changes the size instead: Shift+Left narrows by one step,
        // and Shift+Down makes it taller.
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
    // Away from components, the band is found from its area, then its divider, then its caption
    // bar.
    TppComponent *component = FLayout.ComponentAt(event->pos());
    if (!component) {
        const TppDesignLayout::BandArea *band = FLayout.BandAt(event->pos());
        if (!band)
            band = FLayout.DividerAt(event->pos());
        if (!band)
            band = FLayout.CaptionAt(event->pos());
        if (band)
            Q_EMIT BandMenuRequested(band->band, event->globalPos());
        return;
    }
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
    // The chosen action's text names the undo step, with mnemonic ampersands removed. When nothing
    // is chosen, the step is named "Menu command".
    connect(shown.get(), &QMenu::triggered, this, [&chosen](QAction *action) { chosen = action->text(); });
    shown->exec(event->globalPos());
    FDocument->CommitOutsideChanges(chosen.isEmpty() ? QStringLiteral("Menu command")
                                                     : chosen.remove(QLatin1Char('&')));
}

// ---- Dropped fields ------------------------------------------------------------------------------

void TppDesignSurface::dragEnterEvent(QDragEnterEvent *event)
{
    // Only data fields from the data tree are accepted; any other drag is refused at once.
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
    // Pipeline names match regardless of case; when several match, the last one found is used.
    for (TppDataPipeline *candidate : FDocument->Root()->findChildren<TppDataPipeline *>()) {
        if (candidate->Name().compare(pipelineName, Qt::CaseInsensitive) == 0)
            pipeline = candidate;
    }
    if (!pipeline) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The field's top-left is the snapped drop point in the band, at the default size.
    const QRect mmThou(snap(FLayout.ToMMThou(point.x())),
                       snap(FLayout.ToMMThou(point.y() - band->area.top())), DefaultWidthMMThou,
                       DefaultHeightMMThou);
    TppBand *target = band->band;
    TppDBText *placed = nullptr;
    try {
        FDocument->Change(QStringLiteral("Place %1.%2").arg(pipelineName, fieldName), [&] {
            placed
                = ppPlaceField(target, pipeline, fieldName, mmThou, FFieldCaptionsOnDrop, FDocument->Root());
        });
    } catch (const Exception &error) {
        showError(this, error);
        return;
    }
    // Selected only after a successful change, so a failed drop leaves the selection as it was.
    Select({placed});
}
