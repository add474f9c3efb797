// tests/host/CurrencyTest.cpp
// The fixed-point currency value: exact parsing, rounding from doubles, text and checked arithmetic.
#include "Host/core/Currency.h"
#include "Host/core/Exception.h"
#include "Host/core/FormatSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The raw value is the amount times 10000, so these limits are 922337203685477.5807 and
// -922337203685477.5808.
constexpr qint64 maxRaw = std::numeric_limits<qint64>::max();
constexpr qint64 minRaw = std::numeric_limits<qint64>::min();

} // namespace

// Parsing is exact to four decimals, and a failed tryParse leaves its output unchanged. parse
// raises an Exception whose message quotes the text.
TEST(Currency, ParsesExactlyAndRejectsGarbage)
{
    struct Case
    {
        const char *text;
        char separator;
        qint64 raw;
    };
    // Each raw value is the text's amount times 10000: "1234.5" gives 12345000 and "-0.0001" gives
    // -1. Surrounding spaces, a sign, a missing whole or fraction part, and leading zeros are all
    // accepted.
    const Case good[] = {
        {"1234.5", '.', 12345000},
        {"-0.0001", '.', -1},
        {"+12", '.', 120000},
        {"  7  ", '.', 70000},
        {".5", '.', 5000},
        {"5.", '.', 50000},
        {"-0", '.', 0},
        {"0000000000000000000000000000001.25", '.', 12500}, // leading zeros never overflow
        {"12,5", ',', 125000},
        {"12.5", ',', 125000}, // '.' is always understood as well
        {"922337203685477.5807", '.', maxRaw},
        {"-922337203685477.5808", '.', minRaw},
    };
    // tryParse and parse must agree on every accepted text.
    for (const Case &c : good) {
        Currency parsed;
        ASSERT_TRUE(Currency::tryParse(QString::fromUtf8(c.text), parsed, QLatin1Char(c.separator)))
            << "text \"" << c.text << "\"";
        EXPECT_EQ(parsed.raw(), c.raw) << "text \"" << c.text << "\"";
        EXPECT_EQ(Currency::parse(QString::fromUtf8(c.text), QLatin1Char(c.separator)).raw(), c.raw)
            << "text \"" << c.text << "\"";
    }

    // Rejected are empty or blank text, a lone sign or separator, stray characters, inner spaces,
    // exponents, a fifth decimal, and anything past the raw 64-bit range. "922337203685478" fails
    // because 922337203685478 * 10000 exceeds maxRaw, although the number itself fits in 64 bits.
    const Case bad[] = {
        {"", '.', 0},
        {"   ", '.', 0},
        {"-", '.', 0},
        {".", '.', 0},
        {"abc", '.', 0},
        {"12a", '.', 0},
        {"1 2", '.', 0},
        {"--1", '.', 0},
        {"1.2.3", '.', 0},
        {"1,5", '.', 0}, // ',' is not the separator here
        {"1e3", '.', 0},
        {"1.23456", '.', 0}, // a fifth decimal
        {"0.00001", '.', 0}, // even a tiny one
        {"922337203685477.5808", '.', 0}, // one past the largest
        {"-922337203685477.5809", '.', 0}, // one past the smallest
        {"922337203685478", '.', 0}, // whole part too big once scaled
        {"99999999999999999999", '.', 0}, // too big even unscaled
    };
    for (const Case &c : bad) {
        // Preset to 42 so the next check proves a rejected text leaves the output untouched.
        Currency untouched = Currency::fromRaw(42);
        EXPECT_FALSE(Currency::tryParse(QString::fromUtf8(c.text), untouched, QLatin1Char(c.separator)))
            << "text \"" << c.text << "\"";
        EXPECT_EQ(untouched.raw(), 42) << "a failed parse changed the result for \"" << c.text << "\"";
        // parse must throw for every bad text. Reaching ADD_FAILURE means it returned normally.
        try {
            Currency::parse(QString::fromUtf8(c.text), QLatin1Char(c.separator));
            ADD_FAILURE() << "no exception for \"" << c.text << "\"";
        } catch (const Exception &error) {
            // The message must contain the input wrapped in single quotes.
            EXPECT_TRUE(
                error.Message().contains(QLatin1Char('\'') + QString::fromUtf8(c.text) + QLatin1Char('\'')))
                << "message does not name the text: " << error.Message().toStdString();
        }
    }
}

// minRaw is -922337203685477 * 10000 - 5808.
TEST(Currency, MostNegativeValueHasWholeAndFractionParts)
{
    const Currency smallest = Currency::fromRaw(minRaw);
    // wholePart truncates towards zero and fractionRaw keeps the sign, so the value is rebuilt as
    // whole * 10000 + fraction without overflowing.
    EXPECT_EQ(smallest.wholePart(), -922337203685477);
    EXPECT_EQ(smallest.fractionRaw(), -5808);
    EXPECT_EQ(smallest.toString(QLatin1Char('.')), QStringLiteral("-922337203685477.5808"));

    // -1.5 has raw value -15000, which splits into -1 and -5000.
    const Currency minusOneAndAHalf = Currency::parse(u"-1.5");
    EXPECT_EQ(minusOneAndAHalf.wholePart(), -1); // truncated towards zero
    EXPECT_EQ(minusOneAndAHalf.fractionRaw(), -5000);
}

// fromDouble scales by 10000 and rounds an exact half to the even neighbour. A value that is not
// an exact half rounds to the nearest, so 1.23456 gives 12346.
TEST(Currency, FromDoubleRoundsHalvesToEvenAtTheFourthDecimal)
{
    struct Case
    {
        double value;
        qint64 raw;
    };
    // Binary fractions, so value * 10000 is an exact half and the tie rule decides.
    const Case cases[] = {
        {0.03125, 312}, // 312.5 -> 312
        {0.09375, 938}, // 937.5 -> 938
        {-0.03125, -312}, // -312.5 -> -312
        {-0.09375, -938}, // -937.5 -> -938
        {1.03125, 10312}, // 10312.5 -> 10312
        {0.1, 1000},
        {1.23456, 12346},
        {-1.23454, -12345},
        {0.0, 0},
        {900000000000000.0, 9000000000000000000},
        {-900000000000000.0, -9000000000000000000},
    };
    // Each value must give exactly the listed raw number.
    for (const Case &c : cases)
        EXPECT_EQ(Currency::fromDouble(c.value).raw(), c.raw) << "value " << c.value;
}

// 1e15 scales to a raw value of 1e19, above maxRaw (about 9.22e18). NaN and both infinities have
// no raw value, so all of these raise Exception.
TEST(Currency, FromDoubleRejectsValuesOutsideTheRangeAndNonNumbers)
{
    const double rejected[] = {
        1e15,
        -1e15,
        922337203685477.6, // rounds to 2^63 raw: one past the largest
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::max(),
    };
    for (const double value : rejected)
        EXPECT_THROW(Currency::fromDouble(value), Exception) << "value " << value;
}

// toString drops trailing fraction zeros and drops the separator when nothing follows it, so 10000
// gives "1" and 12300 gives "1.23". The sign stays for values between -1 and 0.
TEST(Currency, ToStringDropsTrailingZerosAndUsesTheSeparator)
{
    struct Case
    {
        qint64 raw;
        char separator;
        const char *expected;
    };
    const Case cases[] = {
        {125000, '.', "12.5"},
        {10000, '.', "1"},
        {0, '.', "0"},
        {-1, '.', "-0.0001"},
        {-5000, '.', "-0.5"},
        {12300, '.', "1.23"},
        {10001, '.', "1.0001"},
        {125000, ',', "12,5"},
        {maxRaw, '.', "922337203685477.5807"},
        {minRaw, ',', "-922337203685477,5808"},
    };
    for (const Case &c : cases) {
        const Currency value = Currency::fromRaw(c.raw);
        // The text is compared as std::string so a mismatch prints readably.
        EXPECT_EQ(value.toString(QLatin1Char(c.separator)).toStdString(), c.expected) << "raw " << c.raw;
        // What it writes, it reads back.
        EXPECT_EQ(Currency::parse(value.toString(QLatin1Char(c.separator)), QLatin1Char(c.separator)), value)
            << "raw " << c.raw;
    }

    // The global decimal separator is changed on the next line; the parameterless toString uses
    // it, so 125000 prints as "12,5".
    ScopedFormatSettings restore;
    FormatSettings().DecimalSeparator = QLatin1Char(',');
    EXPECT_EQ(Currency::fromRaw(125000).toString(), QStringLiteral("12,5"));
}

// Addition and subtraction work on the raw integers, so 0.1 + 0.2 is 1000 + 2000 = 3000 raw,
// exactly 0.3. A result outside the 64-bit range raises Exception instead of wrapping.
TEST(Currency, AddsAndSubtractsExactlyAndRaisesOnOverflow)
{
    EXPECT_EQ(Currency::parse(u"0.1") + Currency::parse(u"0.2"), Currency::parse(u"0.3"));
    EXPECT_EQ(Currency::parse(u"0.3") - Currency::parse(u"0.1"), Currency::parse(u"0.2"));
    // maxRaw + minRaw is (2^63 - 1) + (-2^63) = -1, which is in range.
    EXPECT_EQ(Currency::fromRaw(maxRaw) + Currency::fromRaw(minRaw), Currency::fromRaw(-1));
    EXPECT_EQ(Currency::fromRaw(minRaw + 1) - Currency::fromRaw(1), Currency::fromRaw(minRaw));

    const Currency tick = Currency::fromRaw(1);
    EXPECT_THROW(Currency::fromRaw(maxRaw) + tick, Exception);
    EXPECT_THROW(Currency::fromRaw(minRaw) + Currency::fromRaw(-1), Exception);
    EXPECT_THROW(Currency::fromRaw(minRaw) - tick, Exception);
    EXPECT_THROW(Currency::fromRaw(maxRaw) - Currency::fromRaw(-1), Exception);
    // 0 - minRaw would be 2^63, one past maxRaw, so it raises.
    EXPECT_THROW(Currency() - Currency::fromRaw(minRaw), Exception); // negating the most negative value
}

// Comparison follows the raw value, so "3.0000" equals fromWhole(3).
TEST(Currency, OrdersByValue)
{
    EXPECT_LT(Currency::parse(u"-0.0001"), Currency());
    EXPECT_LT(Currency::fromRaw(minRaw), Currency::fromRaw(maxRaw));
    EXPECT_GT(Currency::parse(u"1.0001"), Currency::fromWhole(1));
    EXPECT_EQ(Currency::fromWhole(3), Currency::parse(u"3.0000"));
}
