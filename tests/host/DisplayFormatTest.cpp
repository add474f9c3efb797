// tests/host/DisplayFormatTest.cpp
// Display formatting by data type (numbers, currency, dates, booleans, string masks, variants) and the
// display formats offered per data type.
#include "Host/model/DisplayFormat.h"
#include "Host/core/Exception.h"
#include "Host/core/FormatSettings.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// One formatting check: a label for failure messages, the format picture, the field's data type,
// the value to format and the exact text expected back.
struct Case
{
    const char *what;
    const char *format;
    TppDataType dataType;
    Variant value;
    const char *expected;
};

// Each case goes through ppFormat and is compared as std::string. An Exception from one case
// becomes a failure that names that case, so the rest of the table still runs.
void expectFormats(const Case *cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const Case &c = cases[i];
        try {
            EXPECT_EQ(ppFormat(QString::fromUtf8(c.format), c.dataType, c.value).toStdString(), c.expected)
                << c.what << ": format \"" << c.format << "\" as "
                << ppDataTypeName(c.dataType).toStdString();
        } catch (const Exception &error) {
            ADD_FAILURE() << c.what << ": " << error.Message().toStdString();
        }
    }
}

// Takes the table by array reference so N is deduced; a 13-entry table becomes
// expectFormats(cases, 13) without the caller counting.
template<size_t N> void expectFormats(const Case (&cases)[N])
{
    expectFormats(cases, N);
}

// Builds a Currency by parsing decimal text rather than converting a double, so values such as
// 0.125 or 922337203685477.5807 keep every digit the tests then expect back.
Currency money(const char16_t *text)
{
    return Currency::parse(QStringView(text));
}

// A leap day in the afternoon: the date part checks February 29, and hour 13 checks 12-hour
// output, where it must print as 1 pm.
const TDateTime leapAfternoon = EncodeDateTime(2024, 2, 29, 13, 5, 9);

class DisplayFormat : public ::testing::Test
{
protected:
    // Global format settings are reset to a default-constructed TFormatSettings before each test.
    // Expected texts such as "2/29/2024" for an empty date format, and comma thousands separators,
    // depend on these defaults, and the currency symbol set in a later test must not carry over.
    void SetUp() override { FormatSettings() = TFormatSettings(); }

    ScopedFormatSettings FRestore;
};

} // namespace

// The 64-bit and currency cases go past the 15 to 17 significant digits a double holds. For
// example, 1234567890123456789 must print all 19 digits, and the minimum qint64 must print without
// overflowing when negated.
TEST_F(DisplayFormat, FormatsNumbersThroughANumberPicture)
{
    // Currency 0.125 with picture "0.00" must give 0.13, rounded from its exact decimals. A
    // boolean true in an integer field counts as -1.
    const Case cases[] = {
        {"double", "#,0.00", dtDouble, Variant(1234.5), "1,234.50"},
        {"negative section", "#,0.00;(#,0.00)", dtExtended, Variant(-1234.5), "(1,234.50)"},
        {"integer", "#,0", dtInteger, Variant(qint32(1234567)), "1,234,567"},
        {"integer in a double field", "0.0", dtSingle, Variant(qint32(3)), "3.0"},
        {"numeric string", "0.00", dtDouble, Variant("2.5"), "2.50"},
        {"currency rounds from its exact decimals", "0.00", dtCurrency, Variant(money(u"0.125")), "0.13"},
        {"currency beyond a double's digits", "#,0.0000", dtCurrency, Variant(money(u"922337203685477.5807")),
         "922,337,203,685,477.5807"},
        {"largest exact integer", "#,0", dtLargeInt, Variant(qint64(922337203685477)), "922,337,203,685,477"},
        {"smallest exact integer", "0", dtLargeInt, Variant(qint64(-922337203685477)), "-922337203685477"},
        {"integer beyond a double's digits", "#,0", dtLargeInt, Variant(qint64(1234567890123456789)),
         "1,234,567,890,123,456,789"},
        {"most negative integer", "0", dtLargeInt, Variant(std::numeric_limits<qint64>::min()),
         "-9223372036854775808"},
        {"integer with decimals", "#,0.00", dtLongint, Variant(qint64(123456789012345)),
         "123,456,789,012,345.00"},
        {"boolean in a number field", "0", dtInteger, Variant(true), "-1"},
    };
    expectFormats(cases);
}

// Numbers and dates share day counts from 1899-12-30. Integer 2 gives 1900-01-01. For -1.25, the
// whole part -1 gives 1899-12-29, and the fraction .25 is taken as a time of 06:00 after that day
// rather than subtracted. A string value is read as ISO text before the picture is applied.
TEST_F(DisplayFormat, FormatsDatesAndTimesThroughADateTimePicture)
{
    const Case cases[] = {
        {"date", "yyyy-mm-dd", dtDate, Variant(leapAfternoon), "2024-02-29"},
        {"date time", "mmmm d, yyyy h:nn am/pm", dtDateTime, Variant(leapAfternoon),
         "February 29, 2024 1:05 pm"},
        {"time", "hh:nn:ss", dtTime, Variant(leapAfternoon), "13:05:09"},
        {"ISO text", "d mmm yyyy", dtDate, Variant("2024-02-29"), "29 Feb 2024"},
        {"days as a number", "yyyy-mm-dd", dtDate, Variant(qint32(2)), "1900-01-01"},
        {"before 1899-12-30", "yyyy-mm-dd hh:nn", dtDateTime, Variant(TDateTime(-1.25)), "1899-12-29 06:00"},
    };
    expectFormats(cases);
}

TEST_F(DisplayFormat, FormatsBooleansAsTrueAndFalseTexts)
{
    // A boolean picture has a true section and a false section. With only one section, false
    // prints nothing, and an empty first section makes true print nothing. The string "False" and
    // the integer 0 both convert to false.
    const Case cases[] = {
        {"true", "Yes;No", dtBoolean, Variant(true), "Yes"},
        {"false", "Yes;No", dtBoolean, Variant(false), "No"},
        {"one section, true", "Checked", dtBoolean, Variant(true), "Checked"},
        {"one section, false prints nothing", "Checked", dtBoolean, Variant(false), ""},
        {"empty true text", ";Missing", dtBoolean, Variant(true), ""},
        {"string value", "Yes;No", dtBoolean, Variant("False"), "No"},
        {"integer value", "Yes;No", dtBoolean, Variant(qint32(0)), "No"},
    };
    expectFormats(cases);

    // A third section must be rejected for true and for false alike, so the check cannot depend on
    // which section would be chosen. The message must quote the whole format.
    for (const bool value : {true, false}) {
        try {
            ppFormat(QStringLiteral("Yes;No;Maybe"), dtBoolean, Variant(value));
            ADD_FAILURE() << "three sections accepted for " << value;
        } catch (const Exception &error) {
            EXPECT_TRUE(error.Message().contains(QStringLiteral("'Yes;No;Maybe'")))
                << error.Message().toStdString();
        }
    }
}

TEST_F(DisplayFormat, FormatsStringsThroughAnEditMask)
{
    // Character and memo fields go through an edit mask. An integer value is turned into its text,
    // "12345", before the mask lays it out.
    const Case cases[] = {
        {"phone number", "(000) 000-0000;0;_", dtString, Variant("5551234567"), "(555) 123-4567"},
        {"memo", "(000) 000-0000;0;_", dtMemo, Variant("5551234567"), "(555) 123-4567"},
        {"upper case", ">LL", dtChar, Variant("ab"), "AB"},
        {"number written as text", "000-00;0;_", dtString, Variant(qint32(12345)), "123-45"},
    };
    expectFormats(cases);
}

TEST_F(DisplayFormat, VariantFieldsFormatByTheTypeTheyHold)
{
    // With dtVariant, the picture family follows the type the value holds: boolean sections,
    // number pictures, date pictures or edit masks. Currency and 64-bit values still keep all
    // their digits.
    const Case cases[] = {
        {"boolean", "Yes;No", dtVariant, Variant(false), "No"},
        {"integer", "#,0", dtVariant, Variant(qint32(-1234)), "-1,234"},
        {"large integer", "#,0", dtVariant, Variant(qint64(922337203685477)), "922,337,203,685,477"},
        {"double", "0.00", dtVariant, Variant(2.5), "2.50"},
        {"currency", "#,0.0000", dtVariant, Variant(money(u"922337203685477.5807")),
         "922,337,203,685,477.5807"},
        {"date", "yyyy-mm-dd", dtVariant, Variant(leapAfternoon), "2024-02-29"},
        {"string", "(000) 000-0000;0;_", dtVariant, Variant("5551234567"), "(555) 123-4567"},
    };
    expectFormats(cases);
}

TEST_F(DisplayFormat, MissingValuesPrintNothingAndAnEmptyFormatPrintsTheValue)
{
    // Both an unassigned Variant and a null one must print as an empty string for every listed
    // type, whether the format is malformed or empty.
    for (const TppDataType type : {dtBoolean, dtDate, dtTime, dtDateTime, dtInteger, dtDouble, dtCurrency,
                                   dtString, dtVariant, dtLargeInt, dtMemo}) {
        for (const Variant &missing : {Variant(), Variant::Null()}) {
            // Not even a format that cannot be read is looked at.
            EXPECT_EQ(ppFormat(QStringLiteral("a;b;c;d\\"), type, missing), QString())
                << ppDataTypeName(type).toStdString();
            EXPECT_EQ(ppFormat(QString(), type, missing), QString()) << ppDataTypeName(type).toStdString();
        }
    }

    // An empty format falls back to the value's default text: 1e15 prints as "1E15", and dates use
    // the default short date and time. Types that are neither number nor date fields print the
    // value unchanged and ignore the picture.
    const Case cases[] = {
        {"double", "", dtDouble, Variant(0.1), "0.1"},
        {"large double", "", dtDouble, Variant(1e15), "1E15"},
        {"currency", "", dtCurrency, Variant(money(u"12.5")), "12.5"},
        {"boolean", "", dtBoolean, Variant(true), "True"},
        {"date", "", dtDate, Variant(EncodeDate(2024, 2, 29)), "2/29/2024"},
        {"date time", "", dtDateTime, Variant(leapAfternoon), "2/29/2024 1:05:09 PM"},
        {"string", "", dtString, Variant("as is"), "as is"},
        {"not a number field but a number format", "0.00", dtGraphic, Variant(2.5), "2.5"},
        {"unknown type", "yyyy", dtNotKnown, Variant("text"), "text"},
    };
    expectFormats(cases);
}

TEST_F(DisplayFormat, RaisesForAValueThatIsNotOfTheDataType)
{
    // Text that does not convert must raise with this exact message. Integer and currency fields
    // both report conversion into Double, so text bound for any number field is converted through
    // a double.
    const struct
    {
        const char *format;
        TppDataType dataType;
        Variant value;
        const char *message;
    } cases[] = {
        {"0.00", dtDouble, Variant("abc"), "Could not convert variant of type (String) into type (Double)"},
        {"#,0", dtInteger, Variant("12 apples"),
         "Could not convert variant of type (String) into type (Double)"},
        {"0.00", dtCurrency, Variant("1.2.3"),
         "Could not convert variant of type (String) into type (Double)"},
        {"yyyy-mm-dd", dtDate, Variant("yesterday"),
         "Could not convert variant of type (String) into type (Date)"},
        {"Yes;No", dtBoolean, Variant("perhaps"),
         "Could not convert variant of type (String) into type (Boolean)"},
    };
    // ppFormat must throw for every case; reaching ADD_FAILURE means it returned a text instead.
    for (const auto &c : cases) {
        try {
            ppFormat(QString::fromUtf8(c.format), c.dataType, c.value);
            ADD_FAILURE() << "no exception for \"" << c.value.toString().toStdString() << "\" as "
                          << ppDataTypeName(c.dataType).toStdString();
        } catch (const Exception &error) {
            EXPECT_EQ(error.Message().toStdString(), c.message)
                << "\"" << c.value.toString().toStdString() << "\" as "
                << ppDataTypeName(c.dataType).toStdString();
        }
    }
}

// Every format offered for a type must be non-empty and must format a sample of that type to
// non-empty text without throwing.
TEST_F(DisplayFormat, OffersFormatsThatFormatASampleOfTheirType)
{
    // A known currency symbol lets the first currency format be checked exactly. SetUp resets it
    // before the next test.
    FormatSettings().CurrencyString = QStringLiteral("EUR");
    const struct
    {
        TppDataType dataType;
        Variant sample;
    } cases[] = {
        {dtBoolean, Variant(true)},
        {dtDate, Variant(leapAfternoon)},
        {dtTime, Variant(leapAfternoon)},
        {dtDateTime, Variant(leapAfternoon)},
        {dtInteger, Variant(qint32(-1234567))},
        {dtLongint, Variant(qint32(1234567))},
        {dtLargeInt, Variant(qint64(-123456789012))},
        {dtSingle, Variant(1234.5)},
        {dtDouble, Variant(-1234.5678)},
        {dtExtended, Variant(0.000123)},
        {dtCurrency, Variant(money(u"-1234.5678"))},
        {dtChar, Variant("5551234567")},
        {dtString, Variant("555123456")},
    };
    for (const auto &c : cases) {
        const std::string type = ppDataTypeName(c.dataType).toStdString();
        TStrings formats;
        // The leftover entry proves that ppGetDisplayFormats clears the list rather than appending
        // to it.
        formats.Add(QStringLiteral("left over"));
        int notices = 0;
        // Counts change notifications: the list must be refilled as one batch, firing OnChange
        // once, not once per added format.
        formats.OnChange = [&](TStrings &) { ++notices; };
        ppGetDisplayFormats(c.dataType, formats);
        EXPECT_EQ(notices, 1) << type << ": the list changes once";
        EXPECT_EQ(formats.IndexOf(QStringLiteral("left over")), -1) << type << ": the list was not replaced";
        // ASSERT_GT leaves the whole test body, so a type that offers no formats also stops the
        // checks on the types after it.
        ASSERT_GT(formats.Count(), 0) << type;
        for (int i = 0; i < formats.Count(); ++i) {
            const QString format = formats[i];
            EXPECT_FALSE(format.isEmpty()) << type;
            try {
                EXPECT_FALSE(ppFormat(format, c.dataType, c.sample).isEmpty())
                    << type << " \"" << format.toStdString() << "\"";
            } catch (const Exception &error) {
                ADD_FAILURE() << type << " \"" << format.toStdString()
                              << "\": " << error.Message().toStdString();
            }
        }
    }

    // Currency formats carry the locale's currency symbol.
    TStrings currency;
    ppGetDisplayFormats(dtCurrency, currency);
    // With symbol "EUR", the first currency format turns 1234.5 into the symbol followed directly
    // by the number, with thousands separators and two decimals.
    EXPECT_EQ(ppFormat(currency[0], dtCurrency, Variant(money(u"1234.5"))), QStringLiteral("EUR1,234.50"));

    // A type without pictures leaves an empty list, not the old one.
    TStrings none;
    none.Add(QStringLiteral("left over"));
    // dtGraphic offers no pictures, so the leftover entry must be removed and the list left empty.
    ppGetDisplayFormats(dtGraphic, none);
    EXPECT_EQ(none.Count(), 0);
}
