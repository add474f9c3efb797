// tests/host/UnitsTest.cpp
// Length units: converting to and from thousandths of a millimetre and round trips through each unit.
#include "Host/core/Units.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>

using namespace ppUnitEnums;

namespace {

// Names the unit for failure messages; a value outside the listed cases gives "?".
const char *unitName(TppUnitType unit)
{
    switch (unit) {
    case utInches:
        return "inches";
    case utMillimeters:
        return "millimetres";
    case utScreenPixels:
        return "screen pixels";
    case utPrinterPixels:
        return "printer pixels";
    case utMMThousandths:
        return "mm thousandths";
    case utPoints:
        return "points";
    }
    return "?";
}

} // namespace

// Results are whole thousandths of a millimetre, rounded to nearest. For example one screen pixel
// is 25400 / 96 = 264.58, which gives 265. For printer pixels a resolution of 0 is taken as 600
// dpi.
TEST(Units, ConvertsEachUnitToThousandthsOfAMillimetre)
{
    struct Case
    {
        double value;
        TppUnitType unit;
        int dpi;
        int expected;
    };
    const Case cases[] = {
        {1.0, utInches, 600, 25400},
        {8.5, utInches, 600, 215900},
        {-1.0, utInches, 600, -25400},
        {0.0, utInches, 600, 0},
        {25.4, utMillimeters, 600, 25400},
        {0.0005, utMillimeters, 600, 1}, // half a thousandth rounds away from zero
        {72.0, utPoints, 600, 25400},
        {36.0, utPoints, 600, 12700},
        {96.0, utScreenPixels, 600, 25400},
        {1.0, utScreenPixels, 600, 265},
        {600.0, utPrinterPixels, 600, 25400},
        {300.0, utPrinterPixels, 300, 25400},
        {150.0, utPrinterPixels, 300, 12700},
        {600.0, utPrinterPixels, 0, 25400}, // no resolution known: 600 dpi
        {1234.0, utMMThousandths, 600, 1234},
        {1234.6, utMMThousandths, 600, 1235},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ppToMMThousandths(c.value, c.unit, c.dpi), c.expected)
            << c.value << " " << unitName(c.unit) << " at " << c.dpi << " dpi";
}

// Results are rounded to the precision each unit shows: inches to four decimals, points to two,
// screen pixels to whole pixels. A resolution of -5 is also taken as 600 dpi.
TEST(Units, ConvertsThousandthsOfAMillimetreToEachUnitRounded)
{
    struct Case
    {
        int mmThou;
        TppUnitType unit;
        int dpi;
        double expected;
    };
    const Case cases[] = {
        {25400, utInches, 600, 1.0}, // 0.999998 to four decimals
        {12345, utInches, 600, 0.486}, // 0.48602265
        {-25400, utInches, 600, -1.0},        {25400, utMillimeters, 600, 25.4},
        {12345, utMillimeters, 600, 12.345},  {25400, utPoints, 600, 72.0}, // 71.99986 to two decimals
        {1000, utPoints, 600, 2.83}, // 2.834640
        {25400, utScreenPixels, 600, 96.0},   {1000, utScreenPixels, 600, 4.0}, // 3.779520 to whole pixels
        {25400, utPrinterPixels, 300, 300.0}, {25400, utPrinterPixels, 1200, 1200.0},
        {25400, utPrinterPixels, -5, 600.0},  {777, utMMThousandths, 600, 777.0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(ppFromMMThousandths(c.mmThou, c.unit, c.dpi), c.expected)
            << c.mmThou << " mm thousandths in " << unitName(c.unit) << " at " << c.dpi << " dpi";
}

// Every step of each unit from -steps/10 up to steps is converted to thousandths and back. For
// inches that is -2 to 20 inches in hundredths.
TEST(Units, ValuesInEveryUnitSurviveARoundTrip)
{
    // What a user types in a unit, stored and shown again, is what the user typed.
    struct Case
    {
        TppUnitType unit;
        int dpi;
        double step; // the finest value the unit shows
        int steps;
    };
    const Case cases[] = {
        {utInches, 600, 0.01, 2000}, // to 20 inches in hundredths
        {utMillimeters, 600, 0.001, 20000}, {utPoints, 600, 0.25, 4000},
        {utScreenPixels, 600, 1.0, 3000},   {utPrinterPixels, 600, 1.0, 6000},
        {utPrinterPixels, 2400, 1.0, 6000}, {utMMThousandths, 600, 1.0, 5000},
    };
    for (const Case &c : cases) {
        int failures = 0;
        // A case stops after three failures, so one broken unit does not flood the output.
        for (int i = -c.steps / 10; i <= c.steps && failures < 3; ++i) {
            const double value = i * c.step;
            const double back = ppFromMMThousandths(ppToMMThousandths(value, c.unit, c.dpi), c.unit, c.dpi);
            // The tolerance is a millionth of a step, far finer than the step itself, so any real
            // drift is reported.
            if (std::abs(back - value) > c.step * 1e-6) {
                ++failures;
                ADD_FAILURE() << value << " " << unitName(c.unit) << " at " << c.dpi << " dpi came back as "
                              << back;
            }
        }
    }
}

// Each line is read as thousandths, rounded to a whole number, converted, and printed with a full
// stop. "-1" comes to about -0.00004 inches, which rounds to zero and is printed as "0". Lines
// that are not numbers are removed.
TEST(UnitLists, ConvertEachLineFromThousandthsOfAMillimetre)
{
    struct Case
    {
        TppUnitType unit;
        int dpi;
        QStringList lines;
        QStringList expected;
    };
    const Case cases[] = {
        {utInches, 600, {"25400", "12345", "-25400", "0"}, {"1", "0.486", "-1", "0"}},
        {utInches, 600, {"-1"}, {"0"}}, // rounds to nothing: no "-0"
        {utInches, 600, {"25399.6"}, {"1"}}, // a stray fraction of a thousandth is rounded first
        {utMillimeters, 600, {"12345", "25400", "500"}, {"12.345", "25.4", "0.5"}},
        {utPoints, 600, {"1000", "25400"}, {"2.83", "72"}},
        {utScreenPixels, 600, {"1000"}, {"4"}},
        {utPrinterPixels, 300, {"25400"}, {"300"}},
        {utMMThousandths, 600, {"777"}, {"777"}},
        // Only numbers belong in the list; anything else is dropped.
        {utInches, 600, {"abc", "", " 25400 ", "1,5", "12x", "inf", "3000000000"}, {"1"}},
        {utInches, 600, {}, {}},
    };
    for (const Case &c : cases) {
        QStringList lines = c.lines;
        ppStringsFromMMThousandths(lines, c.unit, c.dpi);
        EXPECT_EQ(lines, c.expected) << c.lines.join('|').toStdString() << " in " << unitName(c.unit);
    }
}

// "nan" and "1e300" are dropped like the text lines, while " 2 " becomes 50800.
TEST(UnitLists, ConvertEachLineToThousandthsOfAMillimetre)
{
    struct Case
    {
        TppUnitType unit;
        int dpi;
        QStringList lines;
        QStringList expected;
    };
    const Case cases[] = {
        {utInches, 600, {"1", "0.5", "8.5", "-1"}, {"25400", "12700", "215900", "-25400"}},
        {utMillimeters, 600, {"25.4", "0.0005"}, {"25400", "1"}},
        {utPoints, 600, {"72", "36"}, {"25400", "12700"}},
        {utPrinterPixels, 300, {"150"}, {"12700"}},
        {utMMThousandths, 600, {"1234.6"}, {"1235"}},
        {utInches, 600, {"one", "", "1,5", "nan", "1e300", " 2 "}, {"50800"}},
    };
    for (const Case &c : cases) {
        QStringList lines = c.lines;
        ppStringsToMMThousandths(lines, c.unit, c.dpi);
        EXPECT_EQ(lines, c.expected) << c.lines.join('|').toStdString() << " in " << unitName(c.unit);
    }
}

// Under a German default locale the output still uses a full stop, and "0,5" is dropped while
// "0.5" inches becomes 12700; the resolution argument is left to its default.
TEST(UnitLists, UseAFullStopWhateverTheLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    QStringList inches = {"12345"};
    ppStringsFromMMThousandths(inches, utInches);
    QStringList mmThou = {"0.5", "0,5"};
    ppStringsToMMThousandths(mmThou, utInches);

    // The default is restored before the checks, so a failure cannot leave the German locale in
    // place for later tests.
    QLocale::setDefault(previous);
    EXPECT_EQ(inches, QStringList({"0.486"}));
    EXPECT_EQ(mmThou, QStringList({"12700"}));
}
