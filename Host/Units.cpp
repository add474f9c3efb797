// Host/Units.cpp
//
// Conversion between the stored unit (thousandths of a millimetre) and the units a user sees.
// Every unit goes through inches with the engine's factor, so a value round-trips the same way
// whichever unit a report shows.
#include "Host/Units.h"

#include <cmath>

namespace {

double inchesPerUnit(TppUnitType unit, int printerPixelsPerInch)
{
    switch (unit) {
    case utInches:
        return 1.0;
    case utMillimeters:
        return ppInchesPerMillimetre;
    case utScreenPixels:
        return 1.0 / ppScreenPixelsPerInch;
    case utPrinterPixels:
        return 1.0 / (printerPixelsPerInch > 0 ? printerPixelsPerInch : 600);
    case utPoints:
        return 1.0 / 72.0;
    case utMMThousandths:
        break;
    }
    return ppInchesPerMillimetre / 1000.0;
}

double roundTo(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

} // namespace

int ppToMMThousandths(double value, TppUnitType unit, int printerPixelsPerInch)
{
    if (unit == utMMThousandths)
        return static_cast<int>(std::lround(value));
    if (unit == utMillimeters)
        return static_cast<int>(std::lround(value * 1000.0));
    const double inches = value * inchesPerUnit(unit, printerPixelsPerInch);
    return static_cast<int>(std::lround(inches / ppInchesPerMillimetre * 1000.0));
}

double ppFromMMThousandths(int valueMMThou, TppUnitType unit, int printerPixelsPerInch)
{
    switch (unit) {
    case utMMThousandths:
        return valueMMThou;
    case utMillimeters:
        return roundTo(valueMMThou / 1000.0, 3);
    default:
        break;
    }
    const double inches = valueMMThou / 1000.0 * ppInchesPerMillimetre;
    const double value = inches / inchesPerUnit(unit, printerPixelsPerInch);
    switch (unit) {
    case utInches:
        return roundTo(value, 4);
    case utPoints:
        return roundTo(value, 2);
    default:
        return std::round(value);
    }
}
