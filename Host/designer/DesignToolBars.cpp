// Host/designer/DesignToolBars.cpp
//
// The toolbars' requests carried out on the selection, and the selection's lead shown on them.
#include "Host/designer/DesignToolBars.h"

#include "Host/core/Exception.h"
#include "Host/designer/DesignDocument.h"
#include "Host/designer/DesignEdits.h"
#include "Host/designer/DesignSurface.h"
#include "Host/designer/FormatToolBar.h"
#include "Host/designer/LayoutToolBar.h"
#include "Host/designer/PropertyRow_p.h"
#include "Host/model/Graphics.h"
#include "Host/report/ReportComponent.h"

#include <QMainWindow>
#include <QMessageBox>

using namespace ppUnitEnums;

namespace {

// The value at path on object as the inspector holds it; invalid when object has no such property.
QVariant valueAt(TPersistent *object, const QStringList &path)
{
    TppPropertyRow row;
    // A null object, or a path with no property behind it, gives an invalid QVariant. Callers use
    // that to tell "absent" from a real value.
    if (!object || !TppPropertyRow::Find(object, path, row))
        return {};
    // Check-box rows, such as the font style flags, are read as their checked state.
    if (row.IsCheckBox())
        return row.IsChecked(object);
    return row.CurrentValue(object);
}

TppFormatToolBar::State formatStateOf(TPersistent *lead)
{
    TppFormatToolBar::State state;
    const QVariant family = valueAt(lead, {QStringLiteral("Font"), QStringLiteral("Name")});
    // The presence of Font.Name alone decides whether the font controls apply.
    state.hasFont = family.isValid();
    if (state.hasFont) {
        state.family = family.toString();
        state.size = valueAt(lead, {QStringLiteral("Font"), QStringLiteral("Size")}).toInt();
        const QStringList style {QStringLiteral("Font"), QStringLiteral("Style")};
        state.bold = valueAt(lead, style + QStringList(QStringLiteral("fsBold"))).toBool();
        state.italic = valueAt(lead, style + QStringList(QStringLiteral("fsItalic"))).toBool();
        state.underline = valueAt(lead, style + QStringList(QStringLiteral("fsUnderline"))).toBool();
    }
    TppPropertyRow alignment;
    state.hasAlignment = lead && TppPropertyRow::Find(lead, {QStringLiteral("TextAlignment")}, alignment);
    if (state.hasAlignment)
        state.alignment = alignment.Text(lead, utMillimeters);
    const QVariant fontColor = valueAt(lead, {QStringLiteral("Font"), QStringLiteral("Color")});
    state.hasFontColor = fontColor.isValid();
    state.fontColor = ppColorToQColor(fontColor.toInt());
    const QVariant background = valueAt(lead, {QStringLiteral("Color")});
    const QVariant transparent = valueAt(lead, {QStringLiteral("Transparent")});
    // A background is shown only when the lead has both Color and Transparent.
    state.hasBackground = background.isValid() && transparent.isValid();
    state.background = ppColorToQColor(background.toInt());
    // A lead without a Transparent property counts as transparent.
    state.transparent = !transparent.isValid() || transparent.toBool();
    return state;
}

} // namespace

TppDesignToolBars::TppDesignToolBars(QMainWindow *window, TppDesignDocument *document,
                                     TppDesignSurface *surface)
    : QObject(window), FWindow(window), FDocument(document), FSurface(surface),
      FFormat(new TppFormatToolBar(window)), FLayout(new TppLayoutToolBar(window))
{
    window->addToolBar(FFormat);
    window->addToolBar(FLayout);
    // The break goes after both toolbars, so any toolbar added later starts a new row.
    window->addToolBarBreak();

    connect(FFormat, &TppFormatToolBar::EditRequested, this, &TppDesignToolBars::applyFormat);
    connect(FLayout, &TppLayoutToolBar::ArrangeRequested, this,
            [this](TppArrangement arrangement) { run([&] { FSurface->ArrangeSelection(arrangement); }); });
    connect(FLayout, &TppLayoutToolBar::BringToFrontRequested, this,
            [this] { run([this] { FSurface->BringSelectionToFront(); }); });
    connect(FLayout, &TppLayoutToolBar::SendToBackRequested, this,
            [this] { run([this] { FSurface->SendSelectionToBack(); }); });

    connect(FSurface, &TppDesignSurface::SelectionChanged, this, &TppDesignToolBars::showSelection);
    // Refreshing on document changes keeps the toolbars right after undo, redo or edits made
    // elsewhere.
    connect(FDocument, &TppDesignDocument::Changed, this, &TppDesignToolBars::showSelection);
    showSelection();
}

void TppDesignToolBars::showSelection()
{
    const QList<TppComponent *> selection = FSurface->Selection();
    // The first selected component is the lead. With nothing selected, valueAt and the alignment
    // test get null, so every has flag is false and transparent is true.
    FFormat->ShowState(formatStateOf(selection.isEmpty() ? nullptr : selection.first()));
    FLayout->ShowSelectionCount(int(selection.size()));
}

void TppDesignToolBars::applyFormat(const TppFormatEdit &edit)
{
    const QList<TppComponent *> selection = FSurface->Selection();
    QList<TPersistent *> targets;
    for (TppComponent *component : selection) {
        // Only components that have the first written path become targets. An edit with no writes
        // gets none.
        if (!edit.writes.isEmpty() && ppHasPropertyPath(component, edit.writes.first().first))
            targets.append(component);
    }
    if (targets.isEmpty()) {
        // Nothing could take the edit, so the toolbar is reset to the lead's current values.
        showSelection();
        return;
    }
    // One component: the step names its property ("Change Label1.Font.Size"); several: what was done.
    QString description = edit.description.arg(ppObjectsText(targets));
    if (targets.size() == 1) {
        TppPropertyRow row;
        // Find's result is not checked here, because ppHasPropertyPath has already vouched for
        // this path on the target.
        TppPropertyRow::Find(targets.first(), edit.writes.first().first, row);
        description = QStringLiteral("Change %1.%2").arg(ppObjectsText(targets), row.PropertyPath());
    }
    run([&] {
        // All writes across all targets happen inside one Change, so they form a single undo step.
        // A failing write ends up in run's catch.
        FDocument->Change(description, [&] {
            for (const auto &[path, input] : edit.writes)
                ppSetPropertyOnAll(targets, path, input);
        });
    });
    // A refused value leaves the design as it was: the toolbar shows it again.
    showSelection();
}

void TppDesignToolBars::run(const std::function<void()> &change)
{
    // Only Exception is caught and shown as a warning. Anything else propagates to the caller.
    try {
        change();
    } catch (const Exception &error) {
        QMessageBox::warning(FWindow, QStringLiteral("Designer"), error.Message());
    }
}
