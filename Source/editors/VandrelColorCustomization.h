// Source/editors/VandrelColorCustomization.h
//
// The colour customisation the properties editors share: a report keeps its own named colours in a
// component named "VandrelColors", and every editor of that report offers them in its colour pickers.
#pragma once
#include "Source/VandrelExport.h"

class QWidget;
class TppComponent;
class TQxColorCombo;

// Replaces the designed colours of primary by the report's custom colours, and gives secondary (when
// there is one) a copy, when the report of component has custom colours; otherwise leaves both as they
// are.
VANDREL_RT_EXPORT void QxApplyCustomColors(TppComponent *component, TQxColorCombo *primary,
                                           TQxColorCombo *secondary);

// Edits primary's colours in the custom colour dialog (modal, on parent), then shows them in primary
// and secondary (when there is one) and keeps them in the report's custom colours, which are created
// on component's band when the report has none. A cancelled dialog still keeps the current list, so
// the first use always leaves the report with custom colours.
VANDREL_RT_EXPORT void QxCustomizeColors(TppComponent *component, TQxColorCombo *primary,
                                         TQxColorCombo *secondary, QWidget *parent);
