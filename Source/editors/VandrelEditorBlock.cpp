// Source/editors/VandrelEditorBlock.cpp
//
// The binding every shared block of the properties editors follows.
#include "Source/editors/VandrelEditorBlock.h"

#include "Source/VandrelUtility.h"
#include "Source/components/VandrelControls.h"
#include "Source/controls/VandrelSupportControls.h"

using namespace ppUnitEnums;

TVandrelEditorBlock::TVandrelEditorBlock(QWidget *parent) : QWidget(parent) { }

// Both pointers are only stored here; the component is held through a QPointer, so once it is
// deleted the block reads as updating and its handlers stop writing.
void TVandrelEditorBlock::Bind(TVandrelCustomComponent *component, bool *editorUpdating)
{
    FComponent = component;
    FEditorUpdating = editorUpdating;
}

bool TVandrelEditorBlock::updating() const
{
    // A block with no component counts as updating, so a handler that gets past this check may use
    // Component() without testing it for null; a block bound with a null guard writes whenever it
    // has a component.
    return !FComponent || (FEditorUpdating && *FEditorUpdating);
}

void TVandrelEditorBlock::written()
{
    NotifyWritten(FComponent);
}

void TVandrelEditorBlock::NotifyWritten(TVandrelCustomComponent *component)
{
    // A null component is skipped, so written() after the component has gone does nothing.
    if (!component)
        return;
    component->InvalidateDesignControl();
    component->PropertyChange();
}

QString qxUnitName(TppUnitType unit)
{
    switch (unit) {
    case utScreenPixels:
        return QStringLiteral("Screen Pixels");
    case utInches:
        return QStringLiteral("Inches");
    case utMillimeters:
        return QStringLiteral("Millimeters");
    case utPrinterPixels:
        return QStringLiteral("Printer Pixels");
    case utMMThousandths:
        return QStringLiteral("Thousandths of MM");
    // Any unit not listed above, whatever its value, shows as the generic name.
    default:
        return QStringLiteral("Units");
    }
}

void qxApplyUnitToMeasure(TQxNumericEdit *edit, TQxNumericSpinner *spinner, bool mayBeNegative,
                          TppUnitType unit)
{
    // For example, inches with mayBeNegative give -100 to 100 stepping by 0.1 with four decimals,
    // while screen pixels without it give 0 to 1000000 stepping by 1 with no decimals.
    const bool fractional = unit == utInches || unit == utMillimeters;
    // 100 is the limit in millimetres as well as in inches.
    const double limit = fractional ? 100 : 1000000;
    QxSetOneUOMEditor(edit, spinner, mayBeNegative ? -limit : 0, limit, fractional ? 0.1 : 1,
                      fractional ? 4 : 0);
}
