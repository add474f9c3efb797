// Source/VandrelRT.h
#pragma once
#include "Source/VandrelExport.h"
#include <QStringList>

// Starts the library's units in their fixed order (vocabulary, utilities, components, calendar, pipes,
// data sets), the host first, and ends them in reverse. A program that links the library calls
// VandrelRTStartUnits before it uses it and VandrelRTEndUnits when done; the host calls them through
// the package entry points (vandrelPackageStart, vandrelPackageEnd) when it loads and unloads the
// library as a package. They keep count, like each unit's own start and end.
VANDREL_RT_EXPORT void VandrelRTStartUnits();
VANDREL_RT_EXPORT void VandrelRTEndUnits();
// The units that start, in their order.
VANDREL_RT_EXPORT QStringList VandrelRTUnitNames();

extern "C" VANDREL_RT_EXPORT void vandrelPackageStart();
extern "C" VANDREL_RT_EXPORT void vandrelPackageEnd();
