// Source/controls/VandrelUtility_UOMEditor.cpp
//
// Setting up a measurement's numeric edit and spinner for the unit the report shows lengths in.
#include "Source/VandrelUtility.h"
#include "Source/controls/VandrelSupportControls.h"

void QxSetOneUOMEditor(TQxNumericEdit *edit, TQxNumericSpinner *spinner, double minimum, double maximum,
                       double step, qint32 decimals)
{
    edit->SetAllowedDecimals(decimals);
    // The range before the step: a step is refused when it spans the whole range it meets.
    spinner->SetMinValue(minimum);
    spinner->SetMaxValue(maximum);
    spinner->SetIncValue(step);
}
