// Source/VandrelRT.cpp
//
// The library's start and end: every unit that keeps state is started here in dependency order, and
// ended in reverse order. Nothing starts when the library is loaded: a program that links it starts it,
// and the host starts it when it loads the library as a package.
#include "Source/VandrelRT.h"

#include "Host/report/HostUnits.h"

#include "Source/QxCalendarDataSet.h"
#include "Source/VandrelCalendarControls.h"
#include "Source/VandrelControls.h"
#include "Source/VandrelPipes.h"
#include "Source/VandrelTypes.h"
#include "Source/VandrelUtility.h"

void VandrelRTStartUnits()
{
    ppHostStartUnits(); // the set's registrations go into the host's registries
    VandrelTypesInitialization();
    VandrelUtilityInitialization();
    VandrelControlsInitialization();
    VandrelCalendarControlsInitialization();
    VandrelPipesInitialization();
    QxCalendarDataSetInitialization();
}

void VandrelRTEndUnits()
{
    QxCalendarDataSetFinalization();
    VandrelPipesFinalization();
    VandrelCalendarControlsFinalization();
    VandrelControlsFinalization();
    VandrelUtilityFinalization();
    VandrelTypesFinalization();
    ppHostEndUnits();
}
