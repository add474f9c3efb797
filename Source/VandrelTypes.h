// Source/VandrelTypes.h
#pragma once
#include "Host/core/DataType.h"
#include "Host/core/Exception.h"
#include "Host/core/Set.h"
#include "Host/core/Variant.h"
#include "Source/VandrelExport.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

// The vocabulary every part of the component set shares: enumerations, sets, event signatures, the
// set's exception class and its global tables. Templates store the enumerations by name and the sets
// as bit masks, so neither order may change.
namespace VandrelEnums {
Q_NAMESPACE_EXPORT(VANDREL_RT_EXPORT)

// The switches the properties editors set on components, one per boolean property of that name.
enum tQxBoolProperty {
    bpAutosize,
    bpKeepTogether,
    bpMergeEnabled,
    bpParentHeight,
    bpParentWidth,
    bpReprintOnOverflow,
    bpReprintOnSubsequent,
    bpShiftWithParent,
    bpShowMergeFields,
    bpStretch,
    bpStretchWithParent,
    bpSuppressRepeatedValues,
    bpTransparent,
    bpVisible,
    bpWordWrap,
    bpPrintOnOddPages,
    bpPrintOnEvenPages,
    bpAlternateTransparent,
    bpOverrideFontName,
    bpOverrideFontSize,
    bpOverrideFontColor,
};
Q_ENUM_NS(tQxBoolProperty)

// What prints for an empty or zero value: the formatted value, nothing in its space, or nothing at all.
enum tQxZeroBehaviors { zbNone, zbBlank, zbSuppress };
Q_ENUM_NS(tQxZeroBehaviors)

// The host's calculations (ppCalcEnums::TppCalcType) have the same short names in another order, so
// these are reached through the type (tQxCalculationTypes::ctSum); templates store them by the short
// names all the same.
enum class tQxCalculationTypes { ctCount, ctSum, ctMin, ctMax, ctAverage };
Q_ENUM_NS(tQxCalculationTypes)

// Whether a calendar cell's date lies in the month being printed.
enum tQxDayType { dtInMonth, dtOutOfMonth };
Q_ENUM_NS(tQxDayType)

// The days of the week, Sunday first.
enum tQxCalendarWeekDays { wdSunday, wdMonday, wdTuesday, wdWednesday, wdThursday, wdFriday, wdSaturday };
Q_ENUM_NS(tQxCalendarWeekDays)

// Which appearances a designer edit of a calendar component changes together.
enum tQxCalendarEditMode { emAllDifferent, emMonthsDifferent, emDaysDifferent, emAllSame };
Q_ENUM_NS(tQxCalendarEditMode)

// What opening does with a closed date-name data set: nothing, open it, or open it and close it again.
enum tQxOpenBehaviors { obNone, obNeed, obNeedAndClose };
Q_ENUM_NS(tQxOpenBehaviors)

// The order calendar records follow: the grid column by column, row by row, or a list of the days alone.
enum tQxCalendarTraversalMethod { tmColumnMajor, tmRowMajor, tmList };
Q_ENUM_NS(tQxCalendarTraversalMethod)

// Letter case of an amount written in words.
enum tQxChqTextCase { tcFirstUpper, tcAllUpper, tcAllLower, tcUCFirstOnly };
Q_ENUM_NS(tQxChqTextCase)

// The figures a shape component draws. The host's draw commands know only rectangles, rounded
// rectangles and ellipses under some of the same names, so these are reached through the type
// (TShapeType::stCircle) and never clash with the host's.
enum class TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
Q_ENUM_NS(TShapeType)

} // namespace VandrelEnums

using VandrelEnums::tQxBoolProperty;
using VandrelEnums::tQxCalculationTypes;
using VandrelEnums::tQxCalendarEditMode;
using VandrelEnums::tQxCalendarTraversalMethod;
using VandrelEnums::tQxCalendarWeekDays;
using VandrelEnums::tQxChqTextCase;
using VandrelEnums::tQxDayType;
using VandrelEnums::tQxOpenBehaviors;
using VandrelEnums::tQxZeroBehaviors;
using VandrelEnums::TShapeType;

inline constexpr int QxBoolPropertyCount = VandrelEnums::bpOverrideFontColor + 1;

using tQxBoolProperties = TSet<tQxBoolProperty, QxBoolPropertyCount>;
using tQxDataFieldTypes = TSet<TppDataType, ppDataTypeCount>;
using tQxBoolPropNameArray = std::array<QString, QxBoolPropertyCount>;

// Events. Reference parameters are the ones a handler may change and the caller reads back.
using tQxGetValueEvent = std::function<void(QObject *Sender, Variant &theValue)>;
using tQxGetSystemValueEvent = std::function<void(
    QObject *Sender, const QString &fieldName, qint32 fieldIdentifier, qint32 fieldTag, Variant &theValue)>;
using tQxDecidePageBreakEvent = std::function<void(QObject *Sender, bool &DoPageBreak)>;
using tQxBoolPropertyChange = std::function<void(QObject *Sender, tQxBoolProperty theProperty, bool isSet)>;
using tQxCalendarNewDateEvent
    = std::function<void(QObject *Sender, TDateTime aDate, bool InMonth, QString &DateName)>;
using tQxDateDrawingDayChange = std::function<void(QObject *Sender, QObject *DayType)>;
using tQxDateDrawingAttributeChange = std::function<void(QObject *Sender, QObject *Day, QObject *DayType)>;

// The set's own errors. It adds nothing to Exception; it only tells the host where an error came from.
class VANDREL_RT_EXPORT VandrelException : public Exception
{
public:
    using Exception::Exception;
};

// The published name of each boolean property, in enumeration order; filled when the library starts.
extern VANDREL_RT_EXPORT tQxBoolPropNameArray &QxBoolPropNames;

// The data types a text component can print.
extern VANDREL_RT_EXPORT const tQxDataFieldTypes QxPrintableTypes;

// When true, pipeline lists also offer the pipelines of the application's data modules.
extern VANDREL_RT_EXPORT bool QxSearchDataModules;

// The version every component, pipeline and data set publishes as its read-only QxVersion.
VANDREL_RT_EXPORT QString QxVersion();

// Library start and end of this unit; each runs once however often it is called.
VANDREL_RT_EXPORT void VandrelTypesInitialization();
VANDREL_RT_EXPORT void VandrelTypesFinalization();
