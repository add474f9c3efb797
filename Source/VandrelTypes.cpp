// Source/VandrelTypes.cpp
//
// The global tables of the shared vocabulary and their start and end.
#include "Source/VandrelTypes.h"

#include "Source/VandrelStrings.h"

#include "Host/core/Version.h"

namespace {
// Kept in a function so that the library's start can fill it before, and its end clear it after, any
// other static object of the library is built or destroyed.
tQxBoolPropNameArray &boolPropNames()
{
    static tQxBoolPropNameArray names;
    return names;
}
} // namespace

tQxBoolPropNameArray &QxBoolPropNames = boolPropNames();

const tQxDataFieldTypes QxPrintableTypes = {
    dtBoolean,  dtDate, dtTime,   dtDateTime, dtInteger, dtSingle, dtDouble, dtExtended,
    dtCurrency, dtChar, dtString, dtVariant,  dtLongint, dtBLOB,   dtMemo,
};

bool QxSearchDataModules = true;

namespace {
int unitStartCount = 0;
} // namespace

QString QxVersion()
{
    return QString::fromLatin1(ppHostVersion); // the project's one version
}

void VandrelTypesInitialization()
{
    if (unitStartCount++ != 0)
        return;
    // The names are copied once, at start: they are property names, which a translation must not change
    // while components use them.
    const TQxResourceString names[QxBoolPropertyCount] = {
        rsAutosize,
        rsKeepTogether,
        rsMergeEnabled,
        rsParentHeight,
        rsParentWidth,
        rsReprintOnOverflow,
        rsReprintOnSubsequent,
        rsShiftWithParent,
        rsShowMergeFields,
        rsStretch,
        rsStretchWithParent,
        rsSuppressRepeatedValues,
        rsTransparent,
        rsVisible,
        rsWordWrap,
        rsPrintOnOddPages,
        rsPrintOnEvenPages,
        rsAlternateTransparent,
        rsOverrideFontName,
        rsOverrideFontSize,
        rsOverrideFontColor,
    };
    for (int i = 0; i < QxBoolPropertyCount; ++i)
        boolPropNames()[i] = names[i];
}

void VandrelTypesFinalization()
{
    if (unitStartCount == 0 || --unitStartCount != 0)
        return;
    for (QString &name : boolPropNames())
        name.clear();
}
