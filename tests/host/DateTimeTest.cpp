// tests/host/DateTimeTest.cpp
// Date-time values: encoding and decoding calendar parts, the range, rounding, weekdays and Qt conversions.
#include "Host/core/DateTime.h"
#include "Host/core/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Milliseconds in a day. A time of day is stored as the fraction milliseconds / msPerDay, so 06:00
// is 21600000 / 86400000 = 0.25.
constexpr double msPerDay = 86400000.0;

// Formats parts as one fixed-width, zero-padded string, so a whole date-time compares in a single
// check and a failure prints readably. The weekday is left out and is checked on its own.
std::string describe(const TDateTimeParts &p)
{
    // Four-digit years need 23 characters. The spare room takes wider out-of-range fields, and
    // snprintf truncates anything longer to the buffer size.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.year, p.month, p.day, p.hour,
                  p.minute, p.second, p.millisecond);
    return buffer;
}

} // namespace

// Each case is checked four ways: the full encode, the date-only encode, the decode back to the
// same parts, and the weekday from both the decoded parts and DayOfWeek.
TEST(DateTime, EncodesAndDecodesCalendarPartsBothWays)
{
    // Parts paired with the expected serial value: whole days counted from day zero, plus the time
    // of day as a fraction of a day.
    struct Case
    {
        TDateTimeParts parts;
        double value;
    };
    // The fraction of a day counts forwards from midnight even before 1899-12-30.
    const Case cases[] = {
        {{1899, 12, 30, 0, 0, 0, 0, 7}, 0.0},
        {{1899, 12, 29, 6, 0, 0, 0, 6}, -1.25},
        {{1899, 12, 29, 18, 0, 0, 0, 6}, -1.75},
        {{1900, 1, 1, 0, 0, 0, 0, 2}, 2.0},
        {{1900, 3, 1, 0, 0, 0, 0, 5}, 61.0}, // 1900 has no 29th of February
        {{2000, 2, 29, 12, 0, 0, 0, 3}, 36585.5},
        {{2024, 2, 29, 13, 5, 9, 250, 5}, 45351.0 + (((13 * 60 + 5) * 60 + 9) * 1000 + 250) / msPerDay},
        {{1800, 6, 15, 18, 30, 0, 0, 1}, -36357.0 - (18.5 * 3600000) / msPerDay},
        {{1, 1, 1, 0, 0, 0, 0, 2}, -693593.0},
        {{1, 1, 1, 23, 59, 59, 999, 2}, -693593.0 - 86399999 / msPerDay},
        {{9999, 12, 31, 23, 59, 59, 999, 6}, 2958465.0 + 86399999 / msPerDay},
    };
    for (const Case &c : cases) {
        const TDateTimeParts &p = c.parts;
        // The encoders take no weekday, so the weekday in each case is only an expectation for the
        // decoding side.
        const TDateTime encoded
            = EncodeDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second, p.millisecond);
        EXPECT_DOUBLE_EQ(encoded.value, c.value) << describe(p);
        // std::trunc drops the fraction toward zero, so -1.25 gives date -1.0, not -2.0. That is
        // why -1.25 reads as day -1 at 06:00 and -1.75 as day -1 at 18:00.
        EXPECT_EQ(EncodeDate(p.year, p.month, p.day).value, std::trunc(c.value)) << describe(p);

        const TDateTimeParts decoded = DecodeDateTime(encoded);
        // Comparing the formatted strings covers all seven calendar and clock fields at once.
        EXPECT_EQ(describe(decoded), describe(p));
        EXPECT_EQ(decoded.dayOfWeek, p.dayOfWeek) << describe(p);
        EXPECT_EQ(DayOfWeek(encoded), p.dayOfWeek) << describe(p);
    }
}

TEST(DateTime, RejectsDatesAndTimesThatDoNotExist)
{
    struct DateCase
    {
        int year, month, day;
    };
    // Covers a non-leap February 29, months outside 1..12, a day past the month's end, day zero,
    // and years outside 1..9999. Under the Gregorian rule 1900 is no leap year: it divides by 100
    // but not by 400.
    const DateCase dates[] = {
        {2023, 2, 29}, {1900, 2, 29}, {2024, 13, 1}, {2024, 0, 1},  {2024, 4, 31},
        {2024, 1, 0},  {0, 1, 1},     {-1, 1, 1},    {10000, 1, 1},
    };
    for (const DateCase &d : dates) {
        EXPECT_THROW(EncodeDate(d.year, d.month, d.day), Exception)
            << d.year << "-" << d.month << "-" << d.day;
        // The time is a valid noon, so only the date can make EncodeDateTime throw.
        EXPECT_THROW(EncodeDateTime(d.year, d.month, d.day, 12, 0, 0), Exception)
            << d.year << "-" << d.month << "-" << d.day;
    }
    try {
        // Only this one case also checks the message text, which gives the date zero-padded as
        // year-month-day.
        EncodeDate(2023, 2, 29);
        ADD_FAILURE() << "no exception";
    } catch (const Exception &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("2023-02-29 is not a valid date"));
    }

    struct TimeCase
    {
        int hour, minute, second, millisecond;
    };
    // Each field one step past either end of its range: hour 0..23, minute and second 0..59,
    // millisecond 0..999.
    const TimeCase times[] = {
        {24, 0, 0, 0}, {-1, 0, 0, 0},   {0, 60, 0, 0}, {0, -1, 0, 0},
        {0, 0, 60, 0}, {0, 0, 0, 1000}, {0, 0, 0, -1},
    };
    for (const TimeCase &t : times) {
        EXPECT_THROW(EncodeTime(t.hour, t.minute, t.second, t.millisecond), Exception)
            << t.hour << ":" << t.minute << ":" << t.second << "." << t.millisecond;
        // The date is valid, so only the time can make EncodeDateTime throw.
        EXPECT_THROW(EncodeDateTime(2024, 1, 1, t.hour, t.minute, t.second, t.millisecond), Exception)
            << t.hour << ":" << t.minute << ":" << t.second << "." << t.millisecond;
    }
    // The last valid time is one millisecond short of a full day, so its fraction stays below 1.0
    // and never reaches the next day.
    EXPECT_DOUBLE_EQ(EncodeTime(23, 59, 59, 999).value, 86399999 / msPerDay);
}

TEST(DateTime, DecodeRejectsValuesOutsideTheYearsOneTo9999)
{
    // -693593 is the first valid day and 2958465 the last, so any value whose truncated day lies
    // outside them is refused, as are NaN and both infinities.
    const double rejected[] = {
        -693594.0, // 0000-12-31
        -693594.5,
        2958466.0, // 10000-01-01
        2958465.9999999999, // rounds up into 10000-01-01
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
    };
    for (const double value : rejected)
        EXPECT_THROW(DecodeDateTime(TDateTime(value)), Exception) << "value " << value;

    // -693593.5 truncates to the first valid day, and its fraction counts forward from midnight to
    // noon, so the lower bound is inclusive.
    EXPECT_EQ(describe(DecodeDateTime(TDateTime(-693593.5))), "0001-01-01 12:00:00.000");
}

TEST(DateTime, RoundsToTheNearestMillisecondAndCarriesMidnightIntoTheNextDay)
{
    struct Case
    {
        double value;
        const char *expected;
    };
    // Times are rounded to whole milliseconds: 500.4 becomes 500 and 1499.6 becomes 1500.
    // 86399999.6 rounds to 86400000, a full day, so the date moves on one day and the clock reads
    // midnight.
    const Case cases[] = {
        {45351.0 + 500.4 / msPerDay, "2024-02-29 00:00:00.500"},
        {45351.0 + 1499.6 / msPerDay, "2024-02-29 00:00:01.500"},
        {45351.0 + 86399999.6 / msPerDay, "2024-03-01 00:00:00.000"},
        {45350.0 + 86399999.6 / msPerDay, "2024-02-29 00:00:00.000"},
        // Before the epoch the next day is one closer to zero.
        {-1.0 - 86399999.6 / msPerDay, "1899-12-30 00:00:00.000"},
        {-2.0 - 86399999.6 / msPerDay, "1899-12-29 00:00:00.000"},
        {2958464.0 + 86399999.6 / msPerDay, "9999-12-31 00:00:00.000"},
    };
    for (const Case &c : cases) {
        const TDateTimeParts parts = DecodeDateTime(TDateTime(c.value));
        EXPECT_EQ(describe(parts), c.expected) << "value " << c.value;
    }
    // The weekday follows the carried day: 2024-03-01 is a Friday.
    EXPECT_EQ(DayOfWeek(TDateTime(45351.0 + 86399999.6 / msPerDay)), 6);
}

TEST(DateTime, DayOfWeekCountsFromSunday)
{
    // 2024-03-03 and 1899-12-24 are Sundays; the week runs 1 (Sunday) to 7 (Saturday) on both sides of zero,
    // whatever the time of day.
    for (const int sunday : {45354, -6}) {
        for (int offset = 0; offset < 7; ++offset) {
            const int day = sunday + offset;
            EXPECT_EQ(DayOfWeek(TDateTime(day)), offset + 1) << "day " << day;
            // For negative days the time is subtracted, because the fraction takes the sign of the
            // whole part. Truncating -5.75 still gives day -5, so the weekday is unchanged.
            EXPECT_EQ(DayOfWeek(TDateTime(day < 0 ? day - 0.75 : day + 0.75)), offset + 1) << "day " << day;
        }
    }
}

TEST(DateTime, SplitsDateAndTimeOfDay)
{
    struct Case
    {
        double value, date, time;
    };
    const Case cases[] = {
        {45351.75, 45351.0, 0.75},
        {-1.25, -1.0, 0.25},
        {0.5, 0.0, 0.5},
        {7.0, 7.0, 0.0},
    };
    for (const Case &c : cases) {
        // DateOf keeps the truncated whole part and TimeOf the size of the fraction, so -1.25
        // splits into date -1.0 and time 0.25, a positive time of day.
        EXPECT_EQ(DateOf(TDateTime(c.value)).value, c.date) << "value " << c.value;
        EXPECT_EQ(TimeOf(TDateTime(c.value)).value, c.time) << "value " << c.value;
    }
}

TEST(DateTime, ConvertsToAndFromQtDates)
{
    const QDateTime moments[] = {
        QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9, 250)),
        QDateTime(QDate(1899, 12, 29), QTime(6, 0)),
        QDateTime(QDate(1, 1, 1), QTime(0, 0)),
        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)),
    };
    for (const QDateTime &moment : moments) {
        // Each moment goes to a serial value and is decoded there. The parts are compared with
        // Qt's own date and time, and converting back must give an equal QDateTime.
        const TDateTime value = DateTimeFromQDateTime(moment);
        const TDateTimeParts p = DecodeDateTime(value);
        EXPECT_EQ(QDate(p.year, p.month, p.day), moment.date())
            << moment.toString(Qt::ISODateWithMs).toStdString();
        EXPECT_EQ(QTime(p.hour, p.minute, p.second, p.millisecond), moment.time())
            << moment.toString(Qt::ISODateWithMs).toStdString();
        EXPECT_EQ(QDateTimeFromDateTime(value), moment) << moment.toString(Qt::ISODateWithMs).toStdString();
    }
    // The day before day zero at 06:00 gives -1.25 here, the same value EncodeDateTime gives in
    // the first test.
    EXPECT_EQ(DateTimeFromQDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))).value, -1.25);
    EXPECT_EQ(DateTimeFromQDate(QDate(2024, 2, 29)).value, 45351.0);
    EXPECT_EQ(DateTimeFromQDate(QDate(1, 1, 1)).value, -693593.0);

    // A default QDate is invalid, year 10000 lies past the range, and -700000 lies before the
    // first valid day, so each conversion throws.
    EXPECT_THROW(DateTimeFromQDate(QDate()), Exception);
    EXPECT_THROW(DateTimeFromQDate(QDate(10000, 1, 1)), Exception);
    EXPECT_THROW(DateTimeFromQDateTime(QDateTime()), Exception);
    EXPECT_THROW(QDateTimeFromDateTime(TDateTime(-700000.0)), Exception);
}
