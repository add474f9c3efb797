// Host/core/Units.cpp
//
// Conversion between the stored unit (thousandths of a millimetre) and the units a user sees.
// Every unit goes through inches with the engine's factor, so a value round-trips the same way
// whichever unit a report shows.
#include "Host/core/Units.h"

#include <QLocale>
#include <QStringList>

#include <cmath>
#include <limits>
#include <optional>

using namespace ppUnitEnums;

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

// Lengths in lists are written the same whatever the user's locale: "." as decimal point and no group
// separators, so "1,5" is not a number rather than fifteen.
QLocale lengthLocale()
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

std::optional<double> parseLength(const QString &line)
{
    bool ok = false;
    const double value = lengthLocale().toDouble(line.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Four decimals hold every unit's rounding (inches have the most); the zeros it leaves are dropped.
QString formatLength(double value)
{
    QString text = lengthLocale().toString(value, 'f', 4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// About two kilometres: comfortably inside an int whichever way the conversion rounds.
constexpr double largestLengthMMThou = 2'000'000'000.0;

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

void ppStringsFromMMThousandths(QStringList &lines, TppUnitType unit, int printerPixelsPerInch)
{
    QStringList converted;
    for (const QString &line : std::as_const(lines)) {
        const std::optional<double> mmThou = parseLength(line);
        if (!mmThou || std::abs(*mmThou) > largestLengthMMThou)
            continue;
        const int wholeMMThou = static_cast<int>(std::lround(*mmThou));
        converted.append(formatLength(ppFromMMThousandths(wholeMMThou, unit, printerPixelsPerInch)));
    }
    lines = converted;
}

void ppStringsToMMThousandths(QStringList &lines, TppUnitType unit, int printerPixelsPerInch)
{
    const double mmThouPerUnit = std::abs(ppToMMThousandths(1000.0, unit, printerPixelsPerInch)) / 1000.0;
    QStringList converted;
    for (const QString &line : std::as_const(lines)) {
        const std::optional<double> value = parseLength(line);
        if (!value || std::abs(*value) * mmThouPerUnit > largestLengthMMThou)
            continue;
        converted.append(QString::number(ppToMMThousandths(*value, unit, printerPixelsPerInch)));
    }
    lines = converted;
}
