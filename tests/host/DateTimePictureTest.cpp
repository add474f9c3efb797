// tests/host/DateTimePictureTest.cpp
// Date-time display pictures: tokens, the 12-hour clock, locale pictures and separators, bad input.
#include "Host/core/DateTimePicture_p.h"
#include "Host/core/Exception.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct PictureCase
{
    const char *picture;
    const char *expected;
};

// Thursday 5 March 2026, 14:07:09.045.
TDateTime afternoon()
{
    // The 45 is milliseconds, which the tables expect as 045 from "zzz" and 45 from "z"; the
    // expected day names show this date as a Thursday.
    return EncodeDateTime(2026, 3, 5, 14, 7, 9, 45);
}

// Checks every row against the same value and settings. The default, a default-constructed
// TFormatSettings, gives the US-style texts the tables expect (3/5/2026, PM). EXPECT_EQ carries on
// after a mismatch, so the streamed picture names each failing row.
void expectFormats(TDateTime value, const PictureCase *cases, size_t count,
                   const TFormatSettings &settings = TFormatSettings())
{
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(FormatDateTimePicture(QString::fromUtf8(cases[i].picture), value, settings).toStdString(),
                  cases[i].expected)
            << "picture \"" << cases[i].picture << "\"";
    }
}

// Takes the array by reference so that N is deduced from the table, and a caller can never pass a
// count that differs from its size.
template<size_t N>
void expectFormats(TDateTime value, const PictureCase (&cases)[N],
                   const TFormatSettings &settings = TFormatSettings())
{
    expectFormats(value, cases, N, settings);
}

// Returns the message of the Exception that the call throws. If nothing is thrown, it records a
// non-fatal failure and returns an empty string, so a caller that compares or searches the message
// fails as well. Exceptions of any other type propagate.
QString messageOf(const QString &picture, TDateTime value,
                  const TFormatSettings &settings = TFormatSettings())
{
    try {
        FormatDateTimePicture(picture, value, settings);
    } catch (const Exception &error) {
        return error.Message();
    }
    ADD_FAILURE() << "no exception for picture \"" << picture.toStdString() << "\"";
    return QString();
}

} // namespace

TEST(DateTimePictureTest, WritesDateAndTimeParts)
{
    // The last two rows show that the letter case of a token does not change what it writes.
    const PictureCase cases[] = {
        {"yyyy-mm-dd hh:nn:ss.zzz", "2026-03-05 14:07:09.045"},
        {"dddd d mmmm yy", "Thursday 5 March 26"},
        {"ddd, d mmm yyyy", "Thu, 5 Mar 2026"},
        {"d/m/y", "5/3/26"},
        {"h n s z", "14 7 9 45"},
        {"DDDD MMMM YYYY", "Thursday March 2026"},
        {"Yy mM Dd", "26 03 05"},
    };
    expectFormats(afternoon(), cases);
}

TEST(DateTimePictureTest, LongerRunsReadAsTheLongestForm)
{
    // Runs longer than a token's longest form are absorbed into that form: "hhh" still writes 14
    // and "yyy" or "yyyyy" writes 2026. The exception is "ddddddd", which writes the same text as
    // the "dddddd" long date picture.
    const PictureCase cases[] = {
        {"hhh:nnn:sss", "14:07:09"}, {"mmmmm", "March"}, {"yyy", "2026"},
        {"yyyyy", "2026"},           {"zz", "045"},      {"ddddddd", "Thursday, March 5, 2026"},
    };
    expectFormats(afternoon(), cases);
}

TEST(DateTimePictureTest, ReadsMAfterAnHourAsMinutes)
{
    // An m or mm run right after an hour is read as minutes. In "hh:mm:mm" only the first run
    // becomes 07, and the second writes month 03. "mmm" stays the month name, and intervening nn
    // and dd tokens leave the mm in "hh:nn dd mm" as a month.
    const PictureCase cases[] = {
        {"hh:mm", "14:07"},
        {"h:mm:ss", "14:07:09"},
        {"hh 'h' mm", "14 h 07"},
        {"mm", "03"},
        {"m", "3"},
        {"hh:nn dd mm", "14:07 05 03"},
        {"hh mmm", "14 Mar"},
        {"hh:mm:mm", "14:07:03"},
    };
    expectFormats(afternoon(), cases);
}

TEST(DateTimePictureTest, AmPmMarkersSwitchToTheTwelveHourClock)
{
    // Each row carries its own hour because the twelve-hour conversion depends on it.
    struct ClockCase
    {
        int hour;
        const char *picture;
        const char *expected;
    };
    // Hour 0 becomes 12 am and 12 becomes 12 pm. Markers keep their own letter case, while "ampm"
    // writes the default PM string. A marker placed before the hour still switches the clock. A
    // quoted marker or a lone "a" is written as text, and without any marker hour 0 stays 00.
    const ClockCase cases[] = {
        {14, "h:nn am/pm", "2:07 pm"}, {14, "hh:nn AM/PM", "02:07 PM"}, {14, "h:nn Am/Pm", "2:07 Pm"},
        {14, "h:nn a/p", "2:07 p"},    {14, "h:nn A/P", "2:07 P"},      {14, "h:nn ampm", "2:07 PM"},
        {0, "h:nn am/pm", "12:07 am"}, {12, "h am/pm", "12 pm"},        {0, "hh:nn", "00:07"},
        {23, "am/pm h", "pm 11"},      {9, "'am/pm' h", "am/pm 9"},     {9, "a h", "a 9"},
    };
    for (const ClockCase &c : cases) {
        // Minutes are fixed at 7 and seconds at 0, so only the hour varies between rows.
        const TDateTime value = EncodeDateTime(2026, 3, 5, c.hour, 7, 0);
        EXPECT_EQ(FormatDateTimePicture(QString::fromUtf8(c.picture), value, TFormatSettings()).toStdString(),
                  c.expected)
            << "picture \"" << c.picture << "\" hour " << c.hour;
    }
}

TEST(DateTimePictureTest, ExpandsTheLocalePictures)
{
    // "c" writes the short date followed by the long time, and an empty picture writes the same.
    // "t" and "tt" write the short and long time. A locale picture inside other text does not
    // switch a neighbouring "hh" to the twelve-hour clock.
    const PictureCase withTime[] = {
        {"c", "3/5/2026 2:07:09 PM"},
        {"ddddd", "3/5/2026"},
        {"dddddd", "Thursday, March 5, 2026"},
        {"t", "2:07 PM"},
        {"tt", "2:07:09 PM"},
        {"", "3/5/2026 2:07:09 PM"},
        {"'at' t", "at 2:07 PM"},
        {"hh t", "14 2:07 PM"},
    };
    expectFormats(afternoon(), withTime);

    // At midnight "c" drops its time part, while "t" still writes 12:00 AM.
    const PictureCase atMidnight[] = {{"c", "3/5/2026"}, {"t", "12:00 AM"}};
    expectFormats(EncodeDate(2026, 3, 5), atMidnight);
}

TEST(DateTimePictureTest, TakesNamesAndSeparatorsFromTheSettings)
{
    // Only the fields set here change; every other field keeps its default. The name arrays are
    // zero-based, so index 2 is March and index 4 is Thursday.
    TFormatSettings german;
    german.DateSeparator = QLatin1Char('.');
    german.TimeSeparator = QLatin1Char('-');
    german.TimeAMString = QStringLiteral("vorm.");
    german.TimePMString = QStringLiteral("nachm.");
    german.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    german.LongTimeFormat = QStringLiteral("hh:nn:ss");
    german.LongMonthNames[2] = QStringLiteral("März");
    german.ShortDayNames[4] = QStringLiteral("Do");
    // A '/' or ':' in a picture writes the settings' separator. This also holds inside the
    // expanded ShortDateFormat (05.03.2026) and LongTimeFormat (14-07-09).
    const PictureCase cases[] = {
        {"mm/dd", "03.05"},
        {"hh:nn", "14-07"},
        {"h ampm", "2 nachm."},
        {"c", "05.03.2026 14-07-09"},
        {"ddd d. mmmm", "Do 5. März"},
    };
    expectFormats(afternoon(), cases, german);
}

TEST(DateTimePictureTest, LocalePicturesPrintTheLocaleLettersTheyHoldAsTheyStand)
{
    const QString manyC = QStringLiteral("c").repeated(200);
    // Each row replaces three locale pictures. Any c, t, tt or ddddd inside them is expected to
    // print as plain letters, while other tokens and quotes inside them still work.
    const struct
    {
        QString picture;
        QString shortDate;
        QString longTime;
        QString shortTime;
        TDateTime value;
        QString expected;
    } cases[] = {
        {QStringLiteral("c"), QStringLiteral("c"), QStringLiteral("h:nn"), QStringLiteral("t"),
         EncodeDate(2026, 3, 5), QStringLiteral("c")},
        {QStringLiteral("ddddd"), QStringLiteral("t"), QStringLiteral("h:nn"), QStringLiteral("ddddd"),
         afternoon(), QStringLiteral("t")},
        {QStringLiteral("t"), QStringLiteral("t"), QStringLiteral("h:nn"), QStringLiteral("'at' h ddddd tt"),
         afternoon(), QStringLiteral("at 14 ddddd tt")},
        {QStringLiteral("c"), QStringLiteral("dd/mm cccc"), QStringLiteral("hh:nn c"), QStringLiteral("t"),
         afternoon(), QStringLiteral("05/03 cccc 14:07 c")},
        // The locale pictures' c's print as letters; expanded, they would write 200^4 of them.
        {QStringLiteral("c"), manyC, manyC, QStringLiteral("t"), afternoon(),
         manyC + QLatin1Char(' ') + manyC},
        {QStringLiteral("c c"), manyC, QStringLiteral("h"), QStringLiteral("t"), EncodeDate(2026, 3, 5),
         manyC + QLatin1Char(' ') + manyC},
        // A long picture of c's is read one letter at a time, not its whole run again for every letter.
        {QStringLiteral("c").repeated(30000), QStringLiteral("d"), QStringLiteral("h"), QStringLiteral("t"),
         EncodeDate(2026, 3, 5), QStringLiteral("5").repeated(30000)},
    };
    for (const auto &c : cases) {
        TFormatSettings settings;
        settings.ShortDateFormat = c.shortDate;
        settings.LongTimeFormat = c.longTime;
        settings.ShortTimeFormat = c.shortTime;
        // The failure label is cut to 20 characters because some pictures are 30,000 long.
        EXPECT_EQ(FormatDateTimePicture(c.picture, c.value, settings), c.expected)
            << c.picture.left(20).toStdString() << " with short date " << c.shortDate.left(20).toStdString();
    }
}

TEST(DateTimePictureTest, RefusesPicturesThatWriteMoreThanAnyValueNeeds)
{
    TFormatSettings longNames;
    // Each "mmmm " below therefore writes 1001 characters.
    longNames.LongMonthNames[2] = QStringLiteral("March").repeated(200); // 1,000 characters
    longNames.ShortDateFormat = QStringLiteral("mmmm ").repeated(100);
    const TFormatSettings plain;
    const struct
    {
        QString picture;
        const TFormatSettings &settings;
        // A non-negative value is the expected length of the output.
        qsizetype written; // -1 when the picture is refused
    } cases[] = {
        {QStringLiteral("mmmm ").repeated(65), longNames, 65 * 1001},
        {QStringLiteral("mmmm ").repeated(66), longNames, -1},
        {QStringLiteral("ddddd"), longNames, -1},
        {QStringLiteral("x").repeated(64 * 1024), plain, 64 * 1024},
        {QStringLiteral("x").repeated(64 * 1024 + 1), plain, -1},
        {QStringLiteral("'") + QStringLiteral("x").repeated(70000) + QStringLiteral("'"), plain, -1},
    };
    // 65 × 1001 = 65065 fits under 65536, and 66 × 1001 = 66066 does not. "ddddd" expands to 100 ×
    // 1001 = 100100, so it is refused. 65536 x's pass exactly and one more is refused, and quoting
    // 70000 characters does not escape the limit.
    for (const auto &c : cases) {
        // The label shows only the first 12 characters and the length, because the pictures run to
        // tens of thousands of characters.
        const std::string what = QStringLiteral("%1... (%2 characters)")
                                     .arg(c.picture.left(12))
                                     .arg(c.picture.size())
                                     .toStdString();
        // Accepted rows compare only the size of the output, not its text.
        if (c.written >= 0)
            EXPECT_EQ(FormatDateTimePicture(c.picture, afternoon(), c.settings).size(), c.written) << what;
        else
            EXPECT_EQ(messageOf(c.picture, afternoon(), c.settings),
                      QStringLiteral("Invalid display format '%1': it writes more than 65536 characters")
                          .arg(c.picture))
                << what;
    }
}

TEST(DateTimePictureTest, KeepsQuotedTextAndOtherCharacters)
{
    // Both quote kinds copy their text as it stands. A doubled single quote closes one quoted
    // piece and opens the next with nothing between, so 'it''s' writes "its". Unknown characters
    // such as x and brackets are copied.
    const PictureCase cases[] = {
        {"'dd' d", "dd 5"},
        {"\"mm\"-m", "mm-3"},
        {"x[d]", "x[5]"},
        {"'it''s' d", "its 5"},
    };
    expectFormats(afternoon(), cases);
}

TEST(DateTimePictureTest, PadsEarlyYears)
{
    // Year 5 is padded to two and four digits, while d and m stay unpadded.
    const PictureCase cases[] = {{"yy", "05"}, {"yyyy", "0005"}, {"d/m/yyyy", "9/1/0005"}};
    expectFormats(EncodeDate(5, 1, 9), cases);
}

TEST(DateTimePictureTest, RejectsUnterminatedQuotesAndImpossibleDates)
{
    const QString picture = QStringLiteral("dd 'of mmmm");
    // The message must quote the faulty picture so that the bad format can be found.
    EXPECT_TRUE(messageOf(picture, afternoon()).contains(picture));

    TFormatSettings broken;
    broken.ShortTimeFormat = QStringLiteral("h\"nn");
    // When the fault lies in a locale picture, the message names that format's text rather than
    // the "t" that referred to it.
    EXPECT_TRUE(messageOf(QStringLiteral("t"), afternoon(), broken).contains(QStringLiteral("h\"nn")));

    // A value this large is expected to have no year that can be written, so formatting throws.
    EXPECT_THROW(FormatDateTimePicture(QStringLiteral("yyyy"), TDateTime(1e9)), Exception);
}

TEST(DateTimePictureTest, AReadPictureServesEveryValueAndLocaleItIsWrittenWith)
{
    // Pictures are read once and kept by their text: what they write must still follow the value, the
    // case of the picture, the level it is written at and the settings of each call.
    TFormatSettings german;
    german.DateSeparator = QLatin1Char('.');
    german.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    german.LongTimeFormat = QStringLiteral("hh:nn");
    TFormatSettings literalC;
    literalC.ShortDateFormat = QStringLiteral("c");
    // An hour of 9 gives a row whose am/pm marker differs from the afternoon rows.
    const TDateTime morning = EncodeDateTime(2026, 3, 5, 9, 30, 0);
    const struct
    {
        const char *picture;
        TDateTime value;
        const TFormatSettings *settings;
        const char *expected;
    } cases[] = {
        {"d/m h am/pm", afternoon(), nullptr, "5/3 2 pm"},
        {"d/m h am/pm", morning, nullptr, "5/3 9 am"},
        {"d/m h AM/PM", afternoon(), nullptr, "5/3 2 PM"},
        {"d/m h am/pm", afternoon(), &german, "5.3 2 pm"},
        {"c", afternoon(), nullptr, "3/5/2026 2:07:09 PM"},
        {"c", afternoon(), &german, "05.03.2026 14:07"},
        {"c", EncodeDate(2026, 3, 5), &literalC, "c"},
        {"c", EncodeDate(2026, 3, 5), nullptr, "3/5/2026"},
        {"dd/mm/yyyy", EncodeDate(1999, 12, 31), nullptr, "31/12/1999"},
    };
    // The second round repeats every row, so a picture read and kept during the first round must
    // still write what each later call's value, case and settings call for.
    for (int round = 0; round < 2; ++round) {
        for (const auto &c : cases) {
            // A null pointer selects default settings; binding the temporary to a const reference
            // keeps it alive for the loop body.
            const TFormatSettings &settings = c.settings ? *c.settings : TFormatSettings();
            EXPECT_EQ(FormatDateTimePicture(QString::fromUtf8(c.picture), c.value, settings).toStdString(),
                      c.expected)
                << "picture \"" << c.picture << "\" round " << round;
        }
    }

    // A refused picture stays refused; many different locale pictures written in turn each write
    // their own text, and the picture they are written from is still whole afterwards.
    for (int round = 0; round < 2; ++round)
        EXPECT_TRUE(messageOf(QStringLiteral("dd 'of"), afternoon()).contains(QStringLiteral("dd 'of")));
    // Each of 300 distinct ShortDateFormats must print its own number twice: once through "ddddd"
    // and once through "c", which on a date-only value writes just the short date. The '[' is
    // quoted and the ']' is copied as an ordinary character.
    for (int i = 0; i < 300; ++i) {
        TFormatSettings numbered;
        numbered.ShortDateFormat = QStringLiteral("'%1' d").arg(i);
        const QString expected = QStringLiteral("%1 5 [%1 5]").arg(i);
        // ASSERT stops the test at the first mismatch instead of reporting up to 300 failures.
        ASSERT_EQ(FormatDateTimePicture(QStringLiteral("ddddd '['c]"), EncodeDate(2026, 3, 5), numbered),
                  expected);
    }
}
