// Source/VandrelRT.cpp
//
// The library's start and end, and its entry as a package. The units that keep state start in a fixed
// order, each guarded by a counter of its own, and end in the reverse order; the host is started first
// and ended last, since every registration goes into its registries. Nothing starts when the library is
// loaded: a program that links it calls VandrelRTStartUnits, and the host calls the package entry points
// when it loads the library as a package.
#include "Source/VandrelRT.h"

#include "Host/report/HostUnits.h"

#include "Source/VandrelTypes.h"
#include "Source/VandrelUtility.h"
#include "Source/calendar/QxCalendarDataSet.h"
#include "Source/calendar/VandrelCalendarControls.h"
#include "Source/components/VandrelControls.h"
#include "Source/components/VandrelDrawRichText.h"
#include "Source/controls/QxCustomColorHolder.h"
#include "Source/pipes/VandrelPipes.h"
#include "Source/pipes/VandrelSystemPipelineFieldEditorForm.h"

#include <iterator>

namespace {

struct Unit
{
    const char *name;
    void (*start)();
    void (*end)();
};

// The order every editor and registry needs: the vocabulary before what uses it, every editor class
// before VandrelControls registers it, the editor registry before VandrelCalendarControls adds to it.
// Units that keep no state and register nothing (VandrelStrings, VandrelSupportControls,
// VandrelPropertyList, QxCustomColorDialogForm) have no place here.
const Unit units[] = {
    {"VandrelTypes", VandrelTypesInitialization, VandrelTypesFinalization},
    {"VandrelUtility", VandrelUtilityInitialization, VandrelUtilityFinalization},
    {"VandrelDrawRichText", VandrelDrawRichTextInitialization, VandrelDrawRichTextFinalization},
    {"QxCustomColorHolder", QxCustomColorHolderInitialization, QxCustomColorHolderFinalization},
    {"VandrelControls", VandrelControlsInitialization, VandrelControlsFinalization},
    {"VandrelCalendarControls", VandrelCalendarControlsInitialization, VandrelCalendarControlsFinalization},
    {"VandrelPipes", VandrelPipesInitialization, VandrelPipesFinalization},
    {"VandrelSystemPipelineFieldEditorForm", VandrelSystemPipelineFieldEditorFormInitialization,
     VandrelSystemPipelineFieldEditorFormFinalization},
    {"QxCalendarDataSet", QxCalendarDataSetInitialization, QxCalendarDataSetFinalization},
};

int startCount = 0;

} // namespace

void VandrelRTStartUnits()
{
    if (startCount++ != 0)
        return;
    ppHostStartUnits();
    for (const Unit &unit : units)
        unit.start();
}

void VandrelRTEndUnits()
{
    if (startCount == 0 || --startCount != 0)
        return;
    for (auto it = std::rbegin(units); it != std::rend(units); ++it)
        it->end();
    ppHostEndUnits();
}

QStringList VandrelRTUnitNames()
{
    QStringList names;
    for (const Unit &unit : units)
        names.append(QLatin1String(unit.name));
    return names;
}

extern "C" VANDREL_RT_EXPORT void vandrelPackageStart()
{
    VandrelRTStartUnits();
}

extern "C" VANDREL_RT_EXPORT void vandrelPackageEnd()
{
    VandrelRTEndUnits();
}

// The display formats and format options for programs that load the set as a package and link none of
// it: text := the value formatted as format says for dataType. Raises what QxFormat raises.
extern "C" VANDREL_RT_EXPORT void vandrelPackageFormat(const QString *format, int dataType,
                                                       const Variant *value, QString *text)
{
    *text = QxFormat(*format, static_cast<TppDataType>(dataType), *value);
}
