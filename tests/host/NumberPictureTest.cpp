// tests/host/NumberPictureTest.cpp
// Number display pictures: digit placement, grouping, rounding, sections, exponents and bad pictures.
#include "Host/core/NumberPicture_p.h"
#include "Host/core/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct FloatCase
{
    const char *picture;
    double value;
    const char *expected;
};

// Runs each row through FormatFloatPicture with one shared settings object and compares the texts
// as std::string, so a mismatch shows both strings. The streamed picture and value identify the
// failing row among the many rows of a table. Every table except the locale one uses a
// default-constructed TFormatSettings.
void expectFormats(const FloatCase *cases, size_t count, const TFormatSettings &settings = TFormatSettings())
{
    for (size_t i = 0; i < count; ++i) {
        const FloatCase &c = cases[i];
        EXPECT_EQ(FormatFloatPicture(QString::fromUtf8(c.picture), c.value, settings).toStdString(),
                  c.expected)
            << "picture \"" << c.picture << "\" value " << c.value;
    }
}

// Takes the array by reference so N is deduced from the caller's local table and no count has to
// be kept in step by hand; a plain pointer would lose the size.
template<size_t N>
void expectFormats(const FloatCase (&cases)[N], const TFormatSettings &settings = TFormatSettings())
{
    expectFormats(cases, N, settings);
}

// Returns the Message of the Exception that FormatFloatPicture throws. Exceptions of any other
// type are not caught here and propagate to gtest.
QString messageOfFloatPicture(const QString &picture, double value)
{
    try {
        FormatFloatPicture(picture, value, TFormatSettings());
    } catch (const Exception &error) {
        return error.Message();
    }
    // A picture that formats without error is a non-fatal failure, so the callers' loops go on to
    // the next input. The empty string returned then also fails each caller's contains check.
    ADD_FAILURE() << "no exception for picture \"" << picture.toStdString() << "\" value " << value;
    return QString();
}

} // namespace

// A "#" prints nothing for a zero digit, while the final "0" of "##0" forces one. Whole digits
// beyond the placeholders still print, so "0" gives all of 12345. The ".00" picture shows the
// whole part with no whole placeholders at all.
TEST(NumberPictureTest, PlacesIntegerDigitsAgainstTheirPlaceholders)
{
    const FloatCase cases[] = {
        {"000", 5, "005"},
        {"0#", 5, "05"},
        {"#", 0, ""},
        {"##0", 0, "0"},
        {"0", 0.4, "0"},
        {"#.##", 0.5, ".5"},
        {"0", 12345, "12345"},
        {"00-00", 12345, "123-45"},
        {"000-00-0000", 123456789, "123-45-6789"},
        {".00", 12.5, "12.50"},
    };
    expectFormats(cases);
}

// A single comma anywhere in the whole part groups every three digits. Zero placeholders pad first
// and grouping follows, so "0,000" with 12 gives "0,012".
TEST(NumberPictureTest, GroupsTheWholePartInThousands)
{
    const FloatCase cases[] = {
        {"#,##0", 1234567, "1,234,567"}, {"#,0", -1234, "-1,234"}, {"#,##0", 999, "999"},
        {"#,##0", 1000, "1,000"},        {"0,000", 12, "0,012"},   {"#,0", 123456789012.0, "123,456,789,012"},
        {"#,0.00", 1234.5, "1,234.50"},
    };
    expectFormats(cases);
}

// In "0.#0#" the inner 0 forces the second decimal while the last # drops. A point with no digit
// after it is left out, as "0." with 3 shows.
TEST(NumberPictureTest, PrintsFractionDigitsAndThePointOnlyWhenNeeded)
{
    const FloatCase cases[] = {
        {"0.##", 1, "1"},
        {"0.00", 1, "1.00"},
        {"0.##", 1.5, "1.5"},
        {"0.#0#", 1.5, "1.50"},
        {"0.###", 2.125, "2.125"},
        {"0.", 3, "3"},
        {"0.00 'kg'", 2, "2.00 kg"},
        // A comma after the point groups nothing and prints as it stands.
        {"0.0,", 1.5, "1.5,"},
    };
    expectFormats(cases);
}

// These rows expect rounding to act on the value's decimal digits rather than its binary value.
// The double 1.005 is stored a little below 1.005 yet must give 1.01, while 1.0049 gives 1.00. A
// carry can add a digit (9.995 to 10.00) and a new group (999999.995 to 1,000,000.00).
TEST(NumberPictureTest, RoundsHalfAwayFromZeroOnTheDecimalDigits)
{
    const FloatCase cases[] = {
        {"0.00", 1.005, "1.01"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0.0", 0.05, "0.1"},
        {"0.00", 0.125, "0.13"},
        {"0", 9.5, "10"},
        {"0.00", 9.995, "10.00"},
        {"#,0.00", 999999.995, "1,000,000.00"},
        {"0.00", 0.004, "0.00"},
        {"0.00", 1.0049, "1.00"},
        {"0.0000", 0.1 + 0.2, "0.3000"},
    };
    expectFormats(cases);
}

// Sections are positive;negative;zero. The zero section is chosen when the value rounds to zero,
// so 0.3 and -0.3 under "0" both print "zero". With a single section, as in "$#,0.00", the minus
// goes before the leading text.
TEST(NumberPictureTest, ChoosesTheSectionBySignAndZero)
{
    const FloatCase cases[] = {
        {"#,0.00;(#,0.00)", -1234.5, "(1,234.50)"},
        {"#,0.00;(#,0.00)", 1234.5, "1,234.50"},
        {"0;(0);'zero'", 0, "zero"},
        {"0;(0);'zero'", 0.3, "zero"},
        {"0;(0);'zero'", -0.3, "zero"},
        {"0;(0);'zero'", -7, "(7)"},
        // Rounding to zero drops the sign, also when the negative section would have shown it.
        {"0.00", -0.004, "0.00"},
        {"0.0;(0.0)", -0.04, "0.0"},
        {"0.0;(0)", -0.4, "0.0"},
        // Empty sections fall back to the positive one.
        {"0.00;;'nil'", -3, "-3.00"},
        {"0;(0);", 0, "0"},
        {"$#,0.00", -5, "-$5.00"},
        // A section without placeholders prints only its text.
        {"0;'negative'", -4, "negative"},
        // An empty positive section leaves the layout to the general format.
        {";(0)", 2.5, "2.5"},
    };
    expectFormats(cases);
}

// "E+" always writes the exponent's sign and "E-" writes only a minus. Zeros after the sign pad
// the exponent, and a wider exponent still prints in full, as with 1E+300. Two whole placeholders
// move the point, so 1234.5 gives 12.3E+2. A mantissa that rounds up to 10.00 is shifted back to
// 1.00E+01.
TEST(NumberPictureTest, WritesScientificNotation)
{
    const FloatCase cases[] = {
        {"0.00E+00", 1234.5, "1.23E+03"},   {"0.0e-0", 0.00012, "1.2e-4"},  {"0.00E-00", 1234.5, "1.23E03"},
        {"0.00E+00", 0, "0.00E+00"},        {"00.0E+0", 1234.5, "12.3E+2"}, {"0.00E+00", 9.999, "1.00E+01"},
        {"0.00E+00", -1234.5, "-1.23E+03"}, {"#.##E+0", 1500, "1.5E+3"},    {"0E+0", 1e300, "1E+300"},
        {"0.0E+0 'm'", 0.5, "5.0E-1 m"},
    };
    expectFormats(cases);
}

// Double quotes quote like single ones, and a semicolon inside quotes splits no section. An E
// without a following sign, and brackets, are plain text.
TEST(NumberPictureTest, PrintsQuotedAndOtherTextAsItStands)
{
    const FloatCase cases[] = {
        {"'#'0", 5, "#5"}, {"\"0.00;\" 0", 7, "0.00; 7"}, {"0 'items'", 3, "3 items"}, {"E0", 5, "E5"},
        {"[0]", 5, "[5]"},
    };
    expectFormats(cases);
}

// The picture always uses ',' and '.' as placeholders. The output writes the settings' separators
// instead, in fixed, exponent and general forms alike.
TEST(NumberPictureTest, UsesTheLocaleSeparators)
{
    TFormatSettings european;
    european.DecimalSeparator = QLatin1Char(',');
    european.ThousandSeparator = QLatin1Char('.');
    const FloatCase cases[] = {
        {"#,0.00", 1234567.5, "1.234.567,50"},
        {"0.00E+00", 1234.5, "1,23E+03"},
        {"", 2.5, "2,5"},
    };
    expectFormats(cases, european);
}

// The general form switches to an exponent at 1e15 but not at fifteen digits, and at 1E-5 but not
// at 0.0001. The sum 0.1 + 0.2 prints as 0.3, not as the longer digits of the stored double.
TEST(NumberPictureTest, EmptyPicturePrintsTheGeneralForm)
{
    const FloatCase cases[] = {
        {"", 0, "0"},
        {"", 2.5, "2.5"},
        {"", -1234.5, "-1234.5"},
        {"", 0.1 + 0.2, "0.3"},
        {"", 123456789012345.0, "123456789012345"},
        {"", 1e15, "1E15"},
        {"", 0.0001, "0.0001"},
        {"", 0.00001, "1E-5"},
        {"", -1.5e-7, "-1.5E-7"},
        {"", 100, "100"},
    };
    expectFormats(cases);
}

// The expected texts keep 15 significant digits and fill the rest with zeros. The largest double
// begins 1797693134862315..., rounds to -179769313486232 and is followed by 294 zeros, 309 digits
// in all. Likewise 1e300 gives "1" and 100 groups of ",000".
TEST(NumberPictureTest, PrintsEveryDigitOfHugeValues)
{
    QString groupedGoogol = QStringLiteral("1");
    for (int group = 0; group < 100; ++group)
        groupedGoogol += QStringLiteral(",000");
    EXPECT_EQ(FormatFloatPicture(QStringLiteral("#,0.00"), 1e300), groupedGoogol + QStringLiteral(".00"));

    const QString largest = FormatFloatPicture(QStringLiteral("0"), -std::numeric_limits<double>::max());
    EXPECT_EQ(largest, QStringLiteral("-179769313486232") + QString(294, QLatin1Char('0')));

    EXPECT_EQ(FormatFloatPicture(QStringLiteral("0.00"), 1e-300), QStringLiteral("0.00"));
    // The smallest subnormal rounds to three significant digits, and its three-digit exponent
    // fills the "000" placeholders.
    EXPECT_EQ(FormatFloatPicture(QStringLiteral("0.00E+000"), std::numeric_limits<double>::denorm_min()),
              QStringLiteral("4.94E-324"));
}

// The inputs are: an unterminated quote of either kind, four sections even when the fourth is
// empty, a second point, an exponent marker with no zero digits after it, and a fault inside the
// negative section. Each message must quote the picture.
TEST(NumberPictureTest, RejectsUnreadablePicturesNamingThem)
{
    const char *const pictures[] = {
        "0.00'abc", "\"0", "0;0;0;0", "0;0;0;", "0.0.0", "0.00E+", "0.00E-#", "0;(0.0.0)",
    };
    for (const char *picture : pictures) {
        const QString message = messageOfFloatPicture(QString::fromUtf8(picture), 5);
        EXPECT_TRUE(message.contains(QString::fromUtf8(picture))) << message.toStdString();
    }
}

TEST(NumberPictureTest, RejectsValuesThatAreNotFinite)
{
    const double values[]
        = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
           -std::numeric_limits<double>::infinity()};
    for (double value : values) {
        const QString message = messageOfFloatPicture(QStringLiteral("0.00"), value);
        EXPECT_TRUE(message.contains(QStringLiteral("not a finite number"))) << message.toStdString();
    }
}

// The raw values are read with four implied decimals, so 10050 is 1.0050 and rounds half away to
// 1.01, and -49 is -0.0049, which rounds to zero and takes the "nil" section. The qint64 extremes
// keep every digit, which a double could not hold.
TEST(NumberPictureTest, CurrencyRoundsFromItsExactDecimals)
{
    struct CurrencyCase
    {
        const char *picture;
        qint64 raw;
        const char *expected;
    };
    const CurrencyCase cases[] = {
        {"0.00", 10050, "1.01"},
        {"0.00", 10049, "1.00"},
        {"0", -25000, "-3"},
        {"0.00;(0.00)", -15000, "(1.50)"},
        {"0.00;(0.00);'nil'", -49, "nil"},
        {"#,0.0000", std::numeric_limits<qint64>::min(), "-922,337,203,685,477.5808"},
        {"#,0.00", std::numeric_limits<qint64>::max(), "922,337,203,685,477.58"},
        {"0.00E+00", 12345000, "1.23E+03"},
        {"", 12345678, "1234.5678"},
        {"", -5, "-0.0005"},
    };
    for (const CurrencyCase &c : cases) {
        EXPECT_EQ(
            FormatCurrencyPicture(QString::fromUtf8(c.picture), Currency::fromRaw(c.raw), TFormatSettings())
                .toStdString(),
            c.expected)
            << "picture \"" << c.picture << "\" raw " << c.raw;
    }
}

// All 19 digits of the qint64 limits must survive, beyond a double's 53-bit precision. A zero
// value with "#" would print nothing, but here the zero section supplies "none".
TEST(NumberPictureTest, IntegersKeepEveryDigit)
{
    const struct
    {
        const char *picture;
        qint64 value;
        const char *expected;
    } cases[] = {
        {"#,0", std::numeric_limits<qint64>::max(), "9,223,372,036,854,775,807"},
        {"0", std::numeric_limits<qint64>::min(), "-9223372036854775808"},
        {"#,0.00;(#,0.00)", -1234567890123456789, "(1,234,567,890,123,456,789.00)"},
        {"000000", 42, "000042"},
        {"#;-#;'none'", 0, "none"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            FormatIntegerPicture(QString::fromLatin1(c.picture), c.value, TFormatSettings()).toStdString(),
            c.expected)
            << c.picture << " " << c.value;
}
