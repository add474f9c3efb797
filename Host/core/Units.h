// Host/core/Units.h
#pragma once
#include "Host/core/HostExport.h"
#include <QObject>
#include <QStringList>

// The unit enumeration, registered with Qt's meta-object system so that designers show it by name.
namespace ppUnitEnums {
Q_NAMESPACE_EXPORT(VANDREL_HOST_EXPORT)
// Lengths are stored in thousandths of a millimetre and shown in the report's unit.
enum TppUnitType {
    utInches,
    utMillimeters,
    utScreenPixels,
    utPrinterPixels,
    utMMThousandths,
    utPoints,
};
Q_ENUM_NS(TppUnitType)
} // namespace ppUnitEnums
using ppUnitEnums::TppUnitType;

inline constexpr int ppScreenPixelsPerInch = 96;
inline constexpr double ppInchesPerMillimetre = 0.03937; // the engine's historical factor

// A length in the given unit as thousandths of a millimetre, rounded to the nearest whole one.
// printerPixelsPerInch is used by utPrinterPixels only.
VANDREL_HOST_EXPORT int ppToMMThousandths(double value, TppUnitType unit, int printerPixelsPerInch = 600);

// A length in thousandths of a millimetre in the given unit: inches rounded to four decimals,
// millimetres to three, points to two, pixels to whole pixels.
VANDREL_HOST_EXPORT double ppFromMMThousandths(int valueMMThou, TppUnitType unit,
                                               int printerPixelsPerInch = 600);

// Lists of lengths, one number per line written with "." as decimal point (tab stops): each line
// converted from thousandths of a millimetre to the unit, or back, with the conversions above. A
// value in thousandths is rounded to a whole one; values in a unit are written without trailing
// zeros. Such a list holds numbers only, so a line that is not a finite number (text, an empty line,
// a length no int can hold) is dropped.
VANDREL_HOST_EXPORT void ppStringsFromMMThousandths(QStringList &lines, TppUnitType unit,
                                                    int printerPixelsPerInch = 600);
VANDREL_HOST_EXPORT void ppStringsToMMThousandths(QStringList &lines, TppUnitType unit,
                                                  int printerPixelsPerInch = 600);
