// Source/VandrelRT.cpp
//
// The library's start and end: every unit that keeps state is started here in dependency order when
// the shared library is loaded, and ended in reverse order when it is unloaded.
#include "Source/VandrelRT.h"

#include "Source/QxCalendarDataSet.h"
#include "Source/VandrelCalendarControls.h"
#include "Source/VandrelControls.h"
#include "Source/VandrelPipes.h"
#include "Source/VandrelTypes.h"
#include "Source/VandrelUtility.h"

void VandrelRTStartUnits()
{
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
}

namespace {
struct LibraryLifetime
{
    LibraryLifetime() { VandrelRTStartUnits(); }
    ~LibraryLifetime() { VandrelRTEndUnits(); }
};
// Constructed when the library is loaded. The units keep their state in function-local statics, so it
// exists whenever this runs and outlives the end of the units.
const LibraryLifetime lifetime;
} // namespace
