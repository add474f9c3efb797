// tests/host/VariantTest.cpp
// Field values: text of every type, conversions and their errors, addition, division and comparison.
#include "Host/core/Variant.h"
#include "Host/core/Exception.h"
#include "Host/core/FormatSettings.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Turns a TVarType into the name printed beside a failed expectation, so a mismatch shows which
// variant type produced it; a value outside the nine listed enumerators falls through to "?".
const char *typeName(TVarType type)
{
    switch (type) {
    case TVarType::Empty:
        return "Empty";
    case TVarType::Null:
        return "Null";
    case TVarType::Boolean:
        return "Boolean";
    case TVarType::Int32:
        return "Int32";
    case TVarType::Int64:
        return "Int64";
    case TVarType::Double:
        return "Double";
    case TVarType::Currency:
        return "Currency";
    case TVarType::DateTime:
        return "DateTime";
    case TVarType::String:
        return "String";
    }
    return "?";
}

// The message of the Exception the call raises, or "(no exception)", which no expected message matches.
template<typename Call> std::string messageOf(Call call)
{
    // Only Exception is caught, so a call that throws anything else is not turned into a message
    // and fails the test as an uncaught exception.
    try {
        call();
    } catch (const Exception &error) {
        // The message is returned as std::string so it compares directly with the char literals
        // the tests expect.
        return error.Message().toStdString();
    }
    return "(no exception)";
}

Currency money(const char16_t *text)
{
    return Currency::parse(QStringView(text));
}

// Edge values for the cases that sit exactly at a type's limit: int32Max + 1 must widen to Int64,
// and int64Max + 1 must become a Double.
constexpr qint64 int64Max = std::numeric_limits<qint64>::max();
constexpr qint32 int32Max = std::numeric_limits<qint32>::max();

} // namespace

TEST(Variant, WritesEveryTypeAsText)
{
    ScopedFormatSettings restore;
    // Starts from a default TFormatSettings so the expected texts below hold whatever settings
    // were in force before the test.
    FormatSettings() = TFormatSettings();
    struct Case
    {
        Variant value;
        const char *expected;
    };
    // Doubles print at most 15 significant digits: 1/3 gives fifteen threes, 123456789012345.0 (15
    // digits) stays plain while 1e15 switches to exponent form, and 1.5e-5 uses an exponent while
    // 0.0001 does not. Empty and Null both give empty text, Currency drops trailing zeros (12.5000
    // gives 12.5), and a date with no time part prints no time.
    const Case cases[] = {
        {Variant(), ""},
        {Variant::Null(), ""},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant(qint32(-42)), "-42"},
        {Variant(int64Max), "9223372036854775807"},
        {Variant(0.1), "0.1"},
        {Variant(-2.5), "-2.5"},
        {Variant(100.0), "100"},
        {Variant(123456789012345.0), "123456789012345"},
        {Variant(1e15), "1E15"},
        {Variant(-1e15), "-1E15"},
        {Variant(1.5e-5), "1.5E-5"},
        {Variant(0.0001), "0.0001"},
        {Variant(1.5e100), "1.5E100"},
        {Variant(1.0 / 3.0), "0.333333333333333"},
        {Variant(money(u"12.5000")), "12.5"},
        {Variant(EncodeDateTime(2024, 2, 29, 13, 5, 9)), "2/29/2024 1:05:09 PM"},
        {Variant(EncodeDate(2024, 2, 29)), "2/29/2024"},
        {Variant("text"), "text"},
    };
    // The type name goes with each failure because several cases share an expected text, as Empty
    // and Null both give "".
    for (const Case &c : cases)
        EXPECT_EQ(c.value.toString().toStdString(), c.expected) << "type " << typeName(c.value.type());

    // Numbers and dates follow the locale.
    FormatSettings().DecimalSeparator = QLatin1Char(',');
    FormatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    FormatSettings().DateSeparator = QLatin1Char('.');
    FormatSettings().LongTimeFormat = QStringLiteral("hh:nn:ss");
    EXPECT_EQ(Variant(2.5).toString().toStdString(), "2,5");
    // The exponent form and Currency take the comma too, while the E stays as it is.
    EXPECT_EQ(Variant(1.5e-5).toString().toStdString(), "1,5E-5");
    EXPECT_EQ(Variant(money(u"12.5")).toString().toStdString(), "12,5");
    // With dd/mm/yyyy and '.' as DateSeparator, 9 February prints 09.02.2024: the '/' in the
    // format is written as the separator and both fields pad to two digits; hh:nn:ss gives the
    // 24-hour 13:05:09 where the default printed 1:05:09 PM.
    EXPECT_EQ(Variant(EncodeDateTime(2024, 2, 9, 13, 5, 9)).toString().toStdString(), "09.02.2024 13:05:09");
}

TEST(Variant, ConvertsToDouble)
{
    ScopedFormatSettings restore;
    FormatSettings() = TFormatSettings();
    struct Case
    {
        Variant value;
        double expected;
    };
    // true converts to -1, not 1, and a DateTime to its raw day value (TDateTime(-1.25) gives
    // -1.25); strings are trimmed and may carry a sign and an exponent.
    const Case cases[] = {
        {Variant(), 0.0},
        {Variant(true), -1.0},
        {Variant(false), 0.0},
        {Variant(qint32(7)), 7.0},
        {Variant(qint64(1) << 40), 1099511627776.0},
        {Variant(money(u"12.5")), 12.5},
        {Variant(TDateTime(-1.25)), -1.25},
        {Variant("1.5"), 1.5},
        {Variant("  -2.25  "), -2.25},
        {Variant("+3"), 3.0},
        {Variant("1e3"), 1000.0},
        {Variant("1.5E-2"), 0.015},
    };
    // The text of each value is printed with a failure, so a failing string case shows what it was
    // read from.
    for (const Case &c : cases)
        EXPECT_EQ(c.value.toDouble(), c.expected)
            << "from " << typeName(c.value.type()) << " \"" << c.value.toString().toStdString() << "\"";

    // Each text must read as a whole number: "1,5" fails under the default '.' separator, "1 000"
    // on its inner space, "0x10", "inf" and "nan" are not accepted, and "1e400" overflows a
    // double. An empty string raises too, unlike Empty, which gives 0.
    for (const char *text :
         {"", "abc", "1,5", "1.2.3", "0x10", "inf", "nan", "1e", "--1", "+", "+-1", "1 000", "1e400"})
        EXPECT_EQ(messageOf([&] { Variant(text).toDouble(); }),
                  "Could not convert variant of type (String) into type (Double)")
            << "text \"" << text << "\"";
    // Null, unlike Empty, cannot convert; the message names both types in parentheses.
    EXPECT_EQ(messageOf([] { Variant::Null().toDouble(); }),
              "Could not convert variant of type (Null) into type (Double)");

    // The locale's decimal separator reads, and '.' still does.
    FormatSettings().DecimalSeparator = QLatin1Char(',');
    // With ',' as separator " 2,5 " reads as 2.5 after trimming, and the next line shows '.' is
    // still accepted beside it.
    EXPECT_EQ(Variant(" 2,5 ").toDouble(), 2.5);
    EXPECT_EQ(Variant("2.5").toDouble(), 2.5);
}

TEST(Variant, ConvertsToCurrencyExactly)
{
    ScopedFormatSettings restore;
    FormatSettings() = TFormatSettings();
    struct Case
    {
        Variant value;
        qint64 raw;
    };
    // raw() holds the value times 10000, four fixed decimals: 7 gives 70000, "12.3456" gives
    // 123456, -0.0001 gives -1, and true gives -10000 as it counts as -1. The text
    // 922337203685477.5807 is the largest Currency, with raw equal to the qint64 maximum, and
    // "1e2" shows an exponent is read as well.
    const Case cases[] = {
        {Variant(), 0},
        {Variant(qint32(7)), 70000},
        {Variant(qint64(-922337203685477)), -9223372036854770000},
        {Variant(1.5), 15000},
        {Variant(0.1), 1000},
        {Variant(true), -10000},
        {Variant(money(u"-0.0001")), -1},
        {Variant("12.3456"), 123456},
        // More digits than a double holds: read from the text, not through a double.
        {Variant("922337203685477.5807"), std::numeric_limits<qint64>::max()},
        {Variant("123456789012.3457"), 1234567890123457},
        {Variant("1e2"), 1000000},
    };
    // The value's text goes with each failure, so a failed case shows the number it was converted
    // from.
    for (const Case &c : cases)
        EXPECT_EQ(c.value.toCurrency().raw(), c.raw)
            << "from " << typeName(c.value.type()) << " \"" << c.value.toString().toStdString() << "\"";

    EXPECT_EQ(messageOf([] { Variant::Null().toCurrency(); }),
              "Could not convert variant of type (Null) into type (Currency)");
    EXPECT_EQ(messageOf([] { Variant("12 dollars").toCurrency(); }),
              "Could not convert variant of type (String) into type (Currency)");
    // 10^15 times 10000 is 10^19, beyond the qint64 maximum of about 9.22 × 10^18, so this Int64
    // raises; 1e300 goes past it the same way.
    EXPECT_THROW(Variant(qint64(1000000000000000)).toCurrency(), Exception);
    EXPECT_THROW(Variant(1e300).toCurrency(), Exception);

    FormatSettings().DecimalSeparator = QLatin1Char(',');
    // Under ',' the text 12,5 gives raw 125000, the same as 12.5 would.
    EXPECT_EQ(Variant("12,5").toCurrency().raw(), 125000);
}

TEST(Variant, ConvertsToIntegersRoundingHalvesToEven)
{
    struct Case
    {
        Variant value;
        qint64 expected;
    };
    // Doubles and Currency round half to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2, while 2.6
    // gives 3. A decimal string takes the same path ("2.5" gives 2), and a DateTime rounds its day
    // value, 45351.75 to 45352.
    const Case cases[] = {
        {Variant(), 0},
        {Variant(true), -1},
        {Variant(qint32(-5)), -5},
        {Variant(int64Max), int64Max},
        {Variant(2.5), 2},
        {Variant(3.5), 4},
        {Variant(-2.5), -2},
        {Variant(2.6), 3},
        {Variant(money(u"2.5")), 2},
        {Variant(" 9223372036854775807 "), int64Max}, // exact, not through a double
        {Variant("42"), 42},
        {Variant("2.5"), 2},
        {Variant(TDateTime(45351.75)), 45352},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.value.toInt64(), c.expected)
            << "from " << typeName(c.value.type()) << " \"" << c.value.toString().toStdString() << "\"";

    EXPECT_EQ(messageOf([] { Variant::Null().toInt64(); }),
              "Could not convert variant of type (Null) into type (Int64)");
    // The message names Double rather than Int64: a text that is not a number fails while being
    // read as a Double, though a whole-number text above is read exactly.
    EXPECT_EQ(messageOf([] { Variant("x").toInt64(); }),
              "Could not convert variant of type (String) into type (Double)");
    // ±1e19 lies outside the qint64 range of about ±9.22 × 10^18, so neither value can be rounded
    // into it and both raise.
    EXPECT_THROW(Variant(1e19).toInt64(), Exception);
    EXPECT_THROW(Variant(-1e19).toInt64(), Exception);

    // toInt32 takes an Int64 down to exactly the qint32 minimum, -2147483648, and raises one past
    // the maximum, 2147483648; its message calls the target Integer.
    EXPECT_EQ(Variant(qint64(-2147483648LL)).toInt32(), std::numeric_limits<qint32>::min());
    EXPECT_EQ(messageOf([] { Variant(qint64(2147483648LL)).toInt32(); }),
              "Could not convert variant of type (Int64) into type (Integer)");
}

TEST(Variant, ConvertsToBoolean)
{
    struct Case
    {
        Variant value;
        bool expected;
    };
    // Any non-zero number is true, even 0.5 and the smallest Currency, 0.0001; strings accept true
    // and false in any case with surrounding spaces, or a number, with "2" true and "0" false.
    const Case cases[] = {
        {Variant(), false},           {Variant(true), true},   {Variant(qint32(0)), false},
        {Variant(qint32(-1)), true},  {Variant(0.5), true},    {Variant(money(u"0.0001")), true},
        {Variant(Currency()), false}, {Variant("true"), true}, {Variant(" FALSE "), false},
        {Variant("0"), false},        {Variant("2"), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.value.toBool(), c.expected)
            << "from " << typeName(c.value.type()) << " \"" << c.value.toString().toStdString() << "\"";

    // Only true, false or a number read; "yes" raises.
    EXPECT_EQ(messageOf([] { Variant("yes").toBool(); }),
              "Could not convert variant of type (String) into type (Boolean)");
    EXPECT_EQ(messageOf([] { Variant::Null().toBool(); }),
              "Could not convert variant of type (Null) into type (Boolean)");
}

TEST(Variant, ConvertsToDateTime)
{
    struct Case
    {
        Variant value;
        TDateTime expected;
    };
    // qint32(2) is 1900-01-01, the same day count EncodeDate uses. ISO text with a T and optional
    // milliseconds reads, and a plain number string reads as a day value. 1899-12-29T06:00 is
    // -1.25: the integer part -1 is the day, and the fraction's size, .25, is the time of day, so
    // the time does not count backwards.
    const Case cases[] = {
        {Variant(EncodeDate(2024, 2, 29)), EncodeDate(2024, 2, 29)},
        {Variant(45351.5), TDateTime(45351.5)},
        {Variant(qint32(2)), EncodeDate(1900, 1, 1)},
        {Variant("2024-02-29"), EncodeDate(2024, 2, 29)},
        {Variant(" 2024-02-29T13:05:09 "), EncodeDateTime(2024, 2, 29, 13, 5, 9)},
        {Variant("2024-02-29T13:05:09.250"), EncodeDateTime(2024, 2, 29, 13, 5, 9, 250)},
        {Variant("1899-12-29T06:00:00"), TDateTime(-1.25)},
        {Variant("45351.25"), TDateTime(45351.25)},
    };
    // EXPECT_DOUBLE_EQ allows a few units of rounding, as times such as 13:05:09.250 are fractions
    // of a day.
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(c.value.toDateTime().value, c.expected.value)
            << "from " << typeName(c.value.type()) << " \"" << c.value.toString().toStdString() << "\"";

    // The text has the right shape, yet 30 February does not exist, so the date is still checked
    // against the calendar; the target is named Date.
    EXPECT_EQ(messageOf([] { Variant("2024-02-30").toDateTime(); }),
              "Could not convert variant of type (String) into type (Date)");
    EXPECT_EQ(messageOf([] { Variant::Null().toDateTime(); }),
              "Could not convert variant of type (Null) into type (Date)");
}

TEST(Variant, AddsByTheTypesOfItsOperands)
{
    struct Case
    {
        const char *what;
        Variant a, b;
        TVarType type;
        Variant expected;
    };
    // Null on either side gives Null, even beside a string, while Empty counts as no value and the
    // other operand passes through with its type. Two strings concatenate, but a string beside a
    // number reads as a Double and adds. Int32 overflow widens to Int64, and Int64 overflow
    // becomes a Double, int64Max + 1 being 9223372036854775808.0. Currency stays Currency with an
    // integer, and a date plus days stays a DateTime on whichever side the date is.
    const Case cases[] = {
        {"null on the left", Variant::Null(), Variant(qint32(1)), TVarType::Null, Variant::Null()},
        {"null on the right", Variant("a"), Variant::Null(), TVarType::Null, Variant::Null()},
        {"empty is no value", Variant(), Variant(qint32(5)), TVarType::Int32, Variant(qint32(5))},
        {"strings concatenate", Variant("1"), Variant("2"), TVarType::String, Variant("12")},
        {"numeric string and number", Variant("1.5"), Variant(qint32(2)), TVarType::Double, Variant(3.5)},
        {"number and numeric string", Variant(qint32(2)), Variant("1.5"), TVarType::Double, Variant(3.5)},
        {"integers", Variant(qint32(1)), Variant(qint32(2)), TVarType::Int32, Variant(qint32(3))},
        {"int32 overflow widens", Variant(int32Max), Variant(qint32(1)), TVarType::Int64,
         Variant(qint64(int32Max) + 1)},
        {"int32 underflow widens", Variant(std::numeric_limits<qint32>::min()), Variant(qint32(-1)),
         TVarType::Int64, Variant(qint64(std::numeric_limits<qint32>::min()) - 1)},
        {"int64 overflow goes to double", Variant(int64Max), Variant(qint64(1)), TVarType::Double,
         Variant(9223372036854775808.0)},
        {"integer and double", Variant(qint32(1)), Variant(0.5), TVarType::Double, Variant(1.5)},
        {"currency is exact", Variant(money(u"0.1")), Variant(money(u"0.2")), TVarType::Currency,
         Variant(money(u"0.3"))},
        {"currency and integer", Variant(money(u"922337203685476.5807")), Variant(qint32(1)),
         TVarType::Currency, Variant(money(u"922337203685477.5807"))},
        {"date and days", Variant(EncodeDate(2024, 2, 28)), Variant(qint32(1)), TVarType::DateTime,
         Variant(EncodeDate(2024, 2, 29))},
        {"days and date", Variant(0.25), Variant(EncodeDate(2024, 2, 29)), TVarType::DateTime,
         Variant(EncodeDateTime(2024, 2, 29, 6, 0, 0))},
    };
    // The type is checked on its own because compare matches values across types, as Int32 2 and
    // Currency 2 compare equal in the next test.
    for (const Case &c : cases) {
        const Variant sum = c.a + c.b;
        EXPECT_STREQ(typeName(sum.type()), typeName(c.type)) << c.what;
        EXPECT_EQ(sum.toString().toStdString(), c.expected.toString().toStdString()) << c.what;
        EXPECT_EQ(Variant::compare(sum, c.expected), 0) << c.what;
    }

    // 2 + "x": the string cannot be read as a Double, so the sum raises rather than concatenating.
    EXPECT_EQ(messageOf([] { return Variant(qint32(2)) + Variant("x"); }),
              "Could not convert variant of type (String) into type (Double)");
    // Going one unit past the largest Currency, 922337203685477.5807, raises.
    EXPECT_EQ(messageOf([] { return Variant(money(u"922337203685477.5807")) + Variant(money(u"0.0001")); }),
              "Currency value out of range");
}

TEST(Variant, DividesAndRaisesOnDivisionByZero)
{
    struct Case
    {
        const char *what;
        Variant a, b;
        TVarType type;
        const char *expected;
    };
    // Two integers divide to a Double, 7 / 2 giving 3.5. Currency divided by an integer or by
    // Currency stays Currency, rounded to four decimals half to even: 1/3 gives 0.3333, -2/3 gives
    // -0.6667, and 0.0001/2 = 0.00005 ties to 0. Large values stay exact, 922337203685477.5806 / 2
    // giving 461168601842738.7903. A double divisor gives a Double, and numeric strings divide as
    // Doubles.
    const Case cases[] = {
        {"integers give a double", Variant(qint32(7)), Variant(qint32(2)), TVarType::Double, "3.5"},
        {"null", Variant::Null(), Variant(qint32(0)), TVarType::Null, ""},
        {"currency by integer", Variant(money(u"10")), Variant(qint32(4)), TVarType::Currency, "2.5"},
        {"currency rounds to four decimals", Variant(money(u"1")), Variant(qint32(3)), TVarType::Currency,
         "0.3333"},
        {"negative currency", Variant(money(u"-2")), Variant(qint32(3)), TVarType::Currency, "-0.6667"},
        {"large currency stays exact", Variant(money(u"922337203685477.5807")), Variant(qint32(1)),
         TVarType::Currency, "922337203685477.5807"},
        {"large currency halved", Variant(money(u"922337203685477.5806")), Variant(qint64(2)),
         TVarType::Currency, "461168601842738.7903"},
        {"a tie rounds to even", Variant(money(u"0.0001")), Variant(qint32(2)), TVarType::Currency, "0"},
        {"currency by currency", Variant(money(u"10")), Variant(money(u"0.0004")), TVarType::Currency,
         "25000"},
        {"currency by double", Variant(money(u"1")), Variant(4.0), TVarType::Double, "0.25"},
        {"numeric strings", Variant("1"), Variant("4"), TVarType::Double, "0.25"},
    };
    for (const Case &c : cases) {
        // A raised exception fails only its own case, reporting the case's name and message, and
        // the loop goes on to the next.
        try {
            const Variant quotient = c.a / c.b;
            EXPECT_STREQ(typeName(quotient.type()), typeName(c.type)) << c.what;
            EXPECT_EQ(quotient.toString().toStdString(), c.expected) << c.what;
        } catch (const Exception &error) {
            ADD_FAILURE() << c.what << ": " << error.Message().toStdString();
        }
    }

    // Int32, Double and Currency zeros, Empty and the string "0" all count as zero, for both an
    // Int32 and a Currency dividend.
    for (const Variant &zero :
         {Variant(qint32(0)), Variant(0.0), Variant(Currency()), Variant(), Variant("0")}) {
        EXPECT_EQ(messageOf([&] { return Variant(qint32(1)) / zero; }), "Division by zero")
            << "by " << typeName(zero.type());
        EXPECT_EQ(messageOf([&] { return Variant(money(u"1")) / zero; }), "Division by zero")
            << "currency by " << typeName(zero.type());
    }
    // The smallest Currency, -922337203685477.5808, has no positive counterpart in range, whose
    // top is ...5807, so dividing it by -1 raises.
    EXPECT_EQ(messageOf([] { return Variant(money(u"-922337203685477.5808")) / Variant(qint32(-1)); }),
              "Currency value out of range");
    EXPECT_EQ(messageOf([] { return Variant("x") / Variant(qint32(2)); }),
              "Could not convert variant of type (String) into type (Double)");
}

TEST(Variant, ComparesNumbersAcrossTypesByValue)
{
    struct Case
    {
        Variant a, b;
        int order;
    };
    // Currency 0.1 equals double 0.1 because the currency is compared as the double it converts
    // to. 9007199254740993 (2^53 + 1) stays above 9007199254740992.0, and int64Max below 2^63, so
    // an Int64 is not rounded to a double before comparing. true orders above false even though it
    // converts to -1. A date compares by its day value, and a numeric string against a number
    // compares as a number.
    const Case cases[] = {
        {Variant(qint32(1)), Variant(1.5), -1},
        {Variant(qint32(2)), Variant(qint64(2)), 0},
        {Variant(qint32(2)), Variant(money(u"2")), 0},
        {Variant(money(u"1.5")), Variant(1.5), 0},
        {Variant(money(u"0.1")), Variant(0.1), 0}, // the currency as the double it converts to
        {Variant(money(u"0.0001")), Variant(qint32(0)), 1},
        {Variant(money(u"-922337203685477.5808")), Variant(money(u"-922337203685477.5807")), -1},
        // No digits are lost between 64-bit integers and doubles.
        {Variant(qint64(9007199254740993)), Variant(9007199254740992.0), 1},
        {Variant(int64Max), Variant(9223372036854775808.0), -1},
        {Variant(true), Variant(false), 1},
        {Variant(EncodeDate(2024, 2, 29)), Variant(45351.0), 0},
        {Variant(EncodeDate(2024, 2, 29)), Variant(EncodeDate(2024, 3, 1)), -1},
        // A string that reads as a number compares as one: "10" after 9, not before it.
        {Variant("10"), Variant(qint32(9)), 1},
        {Variant(qint32(9)), Variant("10"), -1},
        {Variant("2.50"), Variant(2.5), 0},
    };
    // Each pair is checked in both orders and through <, > and ==, so the operators must agree
    // with compare.
    for (const Case &c : cases) {
        const std::string what = std::string(typeName(c.a.type())) + " \"" + c.a.toString().toStdString()
            + "\" vs " + typeName(c.b.type()) + " \"" + c.b.toString().toStdString() + "\"";
        EXPECT_EQ(Variant::compare(c.a, c.b), c.order) << what;
        // Reversing the operands must negate the result, and compare must return exactly -1, 0 or
        // 1, never some other sign-bearing value.
        EXPECT_EQ(Variant::compare(c.b, c.a), -c.order) << what << " reversed";
        EXPECT_EQ(c.a < c.b, c.order < 0) << what;
        EXPECT_EQ(c.a > c.b, c.order > 0) << what;
        EXPECT_EQ(c.a == c.b, c.order == 0) << what;
    }
}

TEST(Variant, ComparesStringsByCharacterCodeAndSortsMissingValuesFirst)
{
    struct Case
    {
        Variant a, b;
        int order;
    };
    // Besides strings compared by character code, Null sorts below everything, Empty included, and
    // Empty below any other value, even an empty string, the smallest qint64 and false.
    const Case cases[] = {
        {Variant("a"), Variant("b"), -1},    {Variant("B"), Variant("a"), -1}, // by code, so upper case first
        {Variant("abc"), Variant("abc"), 0}, {Variant("a"), Variant("ab"), -1},
        {Variant("10"), Variant("9"), -1}, // two strings compare as text even when they hold numbers
        {Variant(""), Variant("a"), -1},     {Variant::Null(), Variant::Null(), 0},
        {Variant(), Variant(), 0},           {Variant::Null(), Variant(), -1},
        {Variant::Null(), Variant(""), -1},  {Variant::Null(), Variant(-1e300), -1},
        {Variant(), Variant(""), -1},        {Variant(), Variant(std::numeric_limits<qint64>::min()), -1},
        {Variant(), Variant(false), -1},
    };
    for (const Case &c : cases) {
        const std::string what = std::string(typeName(c.a.type())) + " \"" + c.a.toString().toStdString()
            + "\" vs " + typeName(c.b.type()) + " \"" + c.b.toString().toStdString() + "\"";
        EXPECT_EQ(Variant::compare(c.a, c.b), c.order) << what;
        EXPECT_EQ(Variant::compare(c.b, c.a), -c.order) << what << " reversed";
    }

    // A string that is not a number cannot be ordered against a number.
    for (const Variant &number : {Variant(qint32(1)), Variant(1.5), Variant(money(u"1")), Variant(true)}) {
        // "abc" cannot be read as a Double, so ordering it against any number raises, Currency and
        // Boolean included.
        EXPECT_EQ(messageOf([&] { return Variant("abc") < number; }),
                  "Could not convert variant of type (String) into type (Double)")
            << typeName(number.type());
        // Equality raises too rather than returning false; the cast discards the bool so only the
        // throw is tested.
        EXPECT_THROW(static_cast<void>(number == Variant("abc")), Exception) << typeName(number.type());
    }
}
