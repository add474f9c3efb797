// Host/designer/DesignSurface.cpp
//
// The layout editor: its settings, the selection and the commands that change the design. Painting is
// in DesignSurface_Paint.cpp, the mouse, keyboard and drops in DesignSurface_Input.cpp.
#include "Host/designer/DesignSurface.h"
#include "Host/designer/DesignSurface_p.h"

#include "Host/core/Exception.h"
#include "Host/designer/DesignClipboard.h"
#include "Host/designer/DesignDocument.h"
#include "Host/designer/DesignEdits.h"
#include "Host/model/ClassRegistry.h"
#include "Host/report/Band.h"
#include "Host/report/Report.h"
#include "Host/report/ReportComponent.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QMetaProperty>
#include <QMimeData>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace ppDesignSurface;

// Keeps the surface's layout, selection and editing commands, and runs every edit through the
// document. relayout rebuilds the layout from the report and zoom, resizes the widget, and tells
// the rulers. The selection is held twice: as QPointers that go null when a component is deleted,
// and as band and component name pairs that let it be found again after the document replaces its
// whole tree. Each command collects the live selection, performs its edits inside one
// FDocument->Change with a step name, then fits moved or placed components into their bands.
// showError and stepName are helpers shared with the input handling.
void ppDesignSurface::showError(QWidget *parent, const Exception &error)
{
    QMessageBox::warning(parent, QStringLiteral("Designer"), error.Message());
}

// One component gives "Delete Label1"; three give "Delete 3 components".
QString ppDesignSurface::stepName(const QString &verb, const QList<TppComponent *> &selection)
{
    if (selection.size() == 1)
        return QStringLiteral("%1 %2").arg(verb, selection.first()->Name());
    return QStringLiteral("%1 %2 components").arg(verb).arg(selection.size());
}

TppDesignSurface::TppDesignSurface(TppDesignDocument *document, QWidget *parent)
    : QWidget(parent), FDocument(document)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    setAutoFillBackground(false);
    // The old pointers belong to the replaced tree, so they are cleared first; the names saved
    // before the swap then find the same components in the new tree. A drag in progress is dropped
    // because its component is gone.
    connect(FDocument, &TppDesignDocument::RootReplaced, this, [this] {
        FSelection.clear();
        FDrag = Drag::None;
        restoreSelection();
        relayout();
    });
    // A change may have deleted selected components; their null pointers are removed before the
    // layout is rebuilt.
    connect(FDocument, &TppDesignDocument::Changed, this, [this] {
        dropVanished();
        relayout();
    });
    relayout();
}

// ---- Settings ------------------------------------------------------------------------------------

void TppDesignSurface::SetZoom(double zoom)
{
    // Out-of-range zooms are clamped rather than refused: 10 becomes 8 and 0.1 becomes 0.25.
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
    // A step of at least 100 keeps snap from dividing by zero and the grid from getting too dense.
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
    // The layout is rebuilt from scratch, and components added by the change are then connected.
    FLayout = TppDesignLayout(FDocument->Report(), FZoom);
    watchComponents();
    setFixedSize(FLayout.Size());
    update();
    Q_EMIT LayoutChanged();
}

void TppDesignSurface::watchComponents()
{
    for (const TppDesignLayout::BandArea &band : FLayout.Bands()) {
        for (TppComponent *component : band.band->Objects()) {
            // Qt::UniqueConnection keeps one connection however often the layout is made again.
            connect(component, &TppComponent::PropertyChanged, this, qOverload<>(&QWidget::update),
                    Qt::UniqueConnection);
            connect(component, &TppComponent::DesignControlInvalidated, this, qOverload<>(&QWidget::update),
                    Qt::UniqueConnection);
        }
    }
}

int TppDesignSurface::snap(int mmThou) const
{
    if (!FGridVisible)
        return mmThou;
    // Rounds to the nearest grid line, halves away from zero: with a 2000 step, 4999 gives 4000,
    // 5000 gives 6000 and -3000 gives -4000.
    return static_cast<int>(std::lround(static_cast<double>(mmThou) / FGridMMThou)) * FGridMMThou;
}

// ---- Selection -----------------------------------------------------------------------------------

QList<TppComponent *> TppDesignSurface::Selection() const
{
    QList<TppComponent *> selection;
    // Components deleted since they were selected show up as null QPointers and are left out.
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
    // The names are refreshed at every selection, so restoreSelection always has the latest one.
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
    // Pairs whose band or component no longer exists are skipped, so the restored selection can be
    // smaller than the saved one.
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
    // Names are refreshed even when nothing vanished; the signal fires only when the count shrank.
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
    // The whole deletion is one undo step. Clearing the selection afterwards drops the
    // now-dangling entries and their names.
    FDocument->Change(stepName(QStringLiteral("Delete"), doomed), [&doomed] { qDeleteAll(doomed); });
    Select({});
}

void TppDesignSurface::CopySelection()
{
    const QList<TppComponent *> selection = Selection();
    if (selection.isEmpty())
        return;
    const QString text = ppComponentsToText(selection);
    auto *mime = new QMimeData;
    // The components are stored in both the private format and plain text; Paste prefers the
    // private format.
    mime->setData(QLatin1String(ppComponentsMimeType), text.toUtf8());
    mime->setText(text);
    QGuiApplication::clipboard()->setMimeData(mime);
    // Resets the paste offset, so the first paste after a copy lands exactly one step from the
    // originals.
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
    // The band of the first selected component comes first, then the report's detail band, then
    // the first band shown; with no bands the result is nullptr and Paste does nothing.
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
    // The offset grows with each paste of the same copy. With a 2000 grid, the first paste moves
    // by 2000 on both axes and the second by 4000, so copies never pile up.
    const int offset = (FGridVisible ? FGridMMThou : 2000) * ++FPasteCount;
    QList<TppComponent *> pasted;
    // On failure the error is shown and the selection stays as it was.
    try {
        FDocument->Change(QStringLiteral("Paste"), [&] {
            pasted = ppPasteComponents(text, band, FDocument->Root());
            for (TppComponent *component : pasted) {
                component->SetBoundsMMThou(component->Left() + offset, component->Top() + offset,
                                           component->Width(), component->Height());
                ppFitInBand(component);
            }
        });
    } catch (const Exception &error) {
        showError(this, error);
        return;
    }
    Select(pasted);
}

void TppDesignSurface::AlignSelection(TppAlignment alignment)
{
    // Indexed by the TppAlignment value, so this order must match the enum: alLeft (0) maps to
    // AlignLeft, and alSameHeight (7) maps to SameHeight.
    static constexpr TppArrangement arrangements[] = {
        TppArrangement::AlignLeft,
        TppArrangement::AlignRight,
        TppArrangement::AlignTop,
        TppArrangement::AlignBottom,
        TppArrangement::AlignCentresHorizontally,
        TppArrangement::AlignCentresVertically,
        TppArrangement::SameWidth,
        TppArrangement::SameHeight,
    };
    ArrangeSelection(arrangements[alignment]);
}

void TppDesignSurface::ArrangeSelection(TppArrangement arrangement)
{
    const QList<TppComponent *> selection = Selection();
    // Arranging works against the first component, so a single component has nothing to follow.
    if (selection.size() < 2)
        return;
    const QList<TPersistent *> objects(selection.cbegin(), selection.cend());
    FDocument->Change(QStringLiteral("%1 %2").arg(ppArrangementName(arrangement), ppObjectsText(objects)),
                      [&] { ppArrangeComponents(selection, arrangement); });
}

void TppDesignSurface::BringSelectionToFront()
{
    restackSelection(QStringLiteral("Bring %1 to front"), ppBringToFront);
}

void TppDesignSurface::SendSelectionToBack()
{
    restackSelection(QStringLiteral("Send %1 to back"), ppSendToBack);
}

void TppDesignSurface::restackSelection(const QString &description,
                                        void (*restack)(const QList<TppComponent *> &))
{
    const QList<TppComponent *> selection = Selection();
    if (selection.isEmpty())
        return;
    const QList<TPersistent *> objects(selection.cbegin(), selection.cend());
    FDocument->Change(description.arg(ppObjectsText(objects)), [&] { restack(selection); });
}

void TppDesignSurface::moveSelection(int dxMMThou, int dyMMThou, int dwMMThou, int dhMMThou,
                                     const QString &verb)
{
    const QList<TppComponent *> selection = Selection();
    if (selection.isEmpty())
        return;
    FDocument->Change(stepName(verb, selection), [&] {
        for (TppComponent *component : selection) {
            // Width and height change by dw and dh but never drop below MinimumSizeMMThou; the
            // result is then fitted back into the band.
            component->SetBoundsMMThou(component->Left() + dxMMThou, component->Top() + dyMMThou,
                                       std::max(MinimumSizeMMThou, component->Width() + dwMMThou),
                                       std::max(MinimumSizeMMThou, component->Height() + dhMMThou));
            ppFitInBand(component);
        }
    });
}

TppComponent *TppDesignSurface::placeComponent(const QMetaObject *componentClass, TppBand *band, QRect mmThou)
{
    TppComponent *placed = nullptr;
    const QString className = QString::fromLatin1(componentClass->className());
    FDocument->Change(QStringLiteral("Place %1").arg(className), [&] {
        // If the class is not a component, the throw leaves the lambda and the unique_ptr deletes
        // the object. Ownership is released only after the check passes.
        std::unique_ptr<TPersistent> created(ppCreateObject(className, band));
        placed = qobject_cast<TppComponent *>(created.get());
        if (!placed)
            throw Exception(QStringLiteral("%1 is not a report component").arg(className));
        created.release();
        // The name is unique across the whole root, not just the band.
        placed->SetName(ppUniqueComponentName(componentClass, FDocument->Root()));
        placed->SetBoundsMMThou(mmThou.left(), mmThou.top(), mmThou.width(), mmThou.height());
        ppFitInBand(placed);
        // A text shows its name until the user types its own.
        const int caption = placed->metaObject()->indexOfProperty("Caption");
        // The caption is written through the meta property, so only classes that have a Caption
        // property get the name as their text.
        if (caption >= 0 && placed->Caption().isEmpty())
            placed->metaObject()->property(caption).write(placed, placed->Name());
        placed->SetDesigning(true);
    });
    return placed;
}
