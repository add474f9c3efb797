// Source/controls/VandrelUtility_UOMEditor.cpp
//
// Setting up a measurement's numeric edit and spinner for the unit the report shows lengths in.
#include "Source/VandrelUtility.h"
#include "Source/controls/VandrelSupportControls.h"

void QxSetOneUOMEditor(TQxNumericEdit *edit, TQxNumericSpinner *spinner, double minimum, double maximum,
                       double step, qint32 decimals)
{
    // The range before the step: a step is refused when it spans the whole range it meets.
    spinner->SetMinValue(minimum);
    spinner->SetMaxValue(maximum);
    spinner->SetIncValue(step);
    // The decimals last. A spinner gives a whole-number edit four decimals whenever a limit or its step
    // has a fraction, and while the limits change it still holds the step of the unit before: leaving
    // inches for pixels, the new limits meet the old step of 0.1. The unit's own decimals win.
    edit->SetAllowedDecimals(decimals);
}
