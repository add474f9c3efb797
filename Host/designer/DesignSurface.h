// Host/designer/DesignSurface.h
#pragma once
#include "Host/designer/DesignEdits.h"
#include "Host/designer/DesignLayout.h"
#include "Host/report/Band.h"

#include <QList>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QMetaObject;
class TppComponent;
class TppDesignDocument;

// The report as the user lays it out: bands in print order with their components painted by their
// own design painting, a grid, and the mouse and keyboard commands of a layout editor — place a
// component by choosing a class and clicking or dragging on a band, select (click, shift-click, rubber
// band), move (drag, arrow keys; snapped to the grid while it shows), resize with the handles or
// shift+arrows, drag a divider to change a band's height, delete, cut, copy and paste, align, and a
// data field dropped on a band becomes a data text bound to it. Every change goes through the
// document, so each is one step of undo.
class TppDesignSurface : public QWidget
{
    Q_OBJECT

public:
    enum TppAlignment {
        alLeft,
        alRight,
        alTop,
        alBottom,
        alCentreHorizontally,
        alCentreVertically,
        alSameWidth,
        alSameHeight,
    };

    explicit TppDesignSurface(TppDesignDocument *document, QWidget *parent = nullptr);

    TppDesignDocument *Document() const { return FDocument; }
    const TppDesignLayout &Layout() const { return FLayout; }

    double Zoom() const { return FZoom; }
    void SetZoom(double zoom);
    // The grid shows and positions snap to it together.
    bool GridVisible() const { return FGridVisible; }
    void SetGridVisible(bool visible);
    int GridMMThou() const { return FGridMMThou; }
    void SetGridMMThou(int stepMMThou);

    // Whether a field dropped from the data tree also brings its name as a caption into the band above.
    bool FieldCaptionsOnDrop() const { return FFieldCaptionsOnDrop; }
    void SetFieldCaptionsOnDrop(bool on) { FFieldCaptionsOnDrop = on; }

    // The class the next click or drag on a band places; nullptr: the mouse selects.
    const QMetaObject *PlacingClass() const { return FPlacingClass; }
    void SetPlacingClass(const QMetaObject *componentClass);

    QList<TppComponent *> Selection() const;
    void Select(const QList<TppComponent *> &components);
    void SelectAll();
    void DeleteSelection();
    void CopySelection();
    void CutSelection();
    // Pastes the clipboard's components into the band of the selection (or the detail band), a grid
    // step below and right of where they were copied from.
    void Paste();
    void AlignSelection(TppAlignment alignment);
    // Arranges the selection after its first component, as one step of undo.
    void ArrangeSelection(TppArrangement arrangement);
    // Moves the selection in front of (behind) the other components of its bands.
    void BringSelectionToFront();
    void SendSelectionToBack();

    QSize sizeHint() const override { return FLayout.Size(); }

Q_SIGNALS:
    void SelectionChanged();
    // Where the mouse is, in thousandths of a millimetre from the top-left of the band it is over.
    void CursorMoved(const QString &bandCaption, int xMMThou, int yMMThou);
    void CursorLeft();
    // The placing class was used (or dropped with Escape); the toolbar lets go of its button.
    void PlacingFinished();
    // A right click on a band or its divider, away from any component: the window shows the band's
    // commands at globalPos.
    void BandMenuRequested(TppBand *band, const QPoint &globalPos);
    // Zoom or layout changed size; the rulers follow.
    void LayoutChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    enum class Drag { None, Move, Resize, Rubber, Place, BandHeight };
    // Handles of a selected component's rectangle, clockwise from the top-left.
    enum Handle { hNone = -1, hTopLeft, hTop, hTopRight, hRight, hBottomRight, hBottom, hBottomLeft, hLeft };

    void relayout();
    // Repaints when a component says it changed: an editor in another window writes into it.
    void watchComponents();
    void dropVanished();
    void rememberSelection();
    void restoreSelection();
    int snap(int mmThou) const;
    QList<QRect> handleRects(const QRect &rect) const;
    Handle handleAt(const QPoint &point, TppComponent **component) const;
    QRect draggedRect(const QRect &rect) const;
    void restackSelection(const QString &description, void (*restack)(const QList<TppComponent *> &));
    // verb names the undo step ("Move", "Resize").
    void moveSelection(int dxMMThou, int dyMMThou, int dwMMThou, int dhMMThou, const QString &verb);
    void finishMove();
    void finishResize();
    void finishPlacing();
    void finishBandHeight();
    TppComponent *placeComponent(const QMetaObject *componentClass, TppBand *band, QRect mmThou);
    TppBand *pasteBand() const;
    void paintBand(QPainter &painter, const TppDesignLayout::BandArea &band, const QRect &dirty);
    void paintGrid(QPainter &painter, const QRect &area);
    void paintSelection(QPainter &painter);

    TppDesignDocument *FDocument;
    TppDesignLayout FLayout;
    double FZoom = 1.0;
    bool FGridVisible = true;
    bool FFieldCaptionsOnDrop = true;
    int FGridMMThou = 2000;
    const QMetaObject *FPlacingClass = nullptr;

    QList<QPointer<TppComponent>> FSelection;
    // The selection by band and component name, to find it again when the tree is built anew.
    QList<QPair<QString, QString>> FSelectionNames;

    Drag FDrag = Drag::None;
    QPoint FPressPoint;
    QPoint FDragPoint;
    Handle FHandle = hNone;
    TppComponent *FDragComponent = nullptr;
    TppBand *FDragBand = nullptr;
    int FPasteCount = 0;
};
