// tests/host/FormatSettingsTest.cpp
// The locale override file (values, comments, errors naming the line) and ScopedFormatSettings.
#include "Host/core/FormatSettings.h"
#include "Host/core/Exception.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes the bytes to a file in the directory and returns its path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    // A file that cannot be written is recorded as a non-fatal failure and its path is still
    // returned, so the test goes on and fails when it reads the file.
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

// Every field of TFormatSettings listed here is compared. The tests rely on this to prove that
// fields a file does not name keep their values, and a field missing from this list goes
// unchecked.
bool sameSettings(const TFormatSettings &a, const TFormatSettings &b)
{
    return a.ShortDateFormat == b.ShortDateFormat && a.LongDateFormat == b.LongDateFormat
        && a.ShortTimeFormat == b.ShortTimeFormat && a.LongTimeFormat == b.LongTimeFormat
        && a.TimeAMString == b.TimeAMString && a.TimePMString == b.TimePMString
        && a.DateSeparator == b.DateSeparator && a.TimeSeparator == b.TimeSeparator
        && a.DecimalSeparator == b.DecimalSeparator && a.ThousandSeparator == b.ThousandSeparator
        && a.CurrencyString == b.CurrencyString && a.CurrencyFormat == b.CurrencyFormat
        && a.CurrencyDecimals == b.CurrencyDecimals && a.ShortMonthNames == b.ShortMonthNames
        && a.LongMonthNames == b.LongMonthNames && a.ShortDayNames == b.ShortDayNames
        && a.LongDayNames == b.LongDayNames;
}

} // namespace

// Only the names in the file change. Every other setting must keep the TFormatSettings default,
// which is checked against an expected value that is default-built.
TEST(FormatSettings, FileOverridesTheNamedSettingsOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Besides the values, these lines test a byte order mark, a comment, a blank line, an indented
    // comment, blanks around a name, a CR LF line end, an '=' inside a value, an empty value, a
    // blank at the start of a value, and a closing line of only whitespace.
    const QString path
        = writeFile(dir, QStringLiteral("de.locale"),
                    "\xef\xbb\xbfShortDateFormat=dd.mm.yyyy\n" // a byte order mark, as some editors write
                    "# German dates and numbers\n"
                    "\n"
                    "   # an indented comment\n"
                    "  LongTimeFormat =hh:nn:ss\r\n" // blanks around the name, a CR LF line
                    "DecimalSeparator=,\n"
                    "ThousandSeparator=.\n"
                    "DateSeparator=.\n"
                    "TimeAMString=a=m\n" // only the first '=' separates
                    "TimePMString=\n" // an empty string is a value too
                    "CurrencyString= \xe2\x82\xac\n"
                    "CurrencyFormat=3\n"
                    "CurrencyDecimals=0\n"
                    "LongMonthNames=Januar, Februar, M\xc3\xa4rz, April, Mai, Juni, Juli, August, "
                    "September, Oktober, November, Dezember\n"
                    "ShortDayNames=So,Mo,Di,Mi,Do,Fr,Sa\n"
                    "   \t  \n");

    TFormatSettings settings;
    ReadFormatSettingsFile(path, settings);

    TFormatSettings expected;
    expected.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    expected.LongTimeFormat = QStringLiteral("hh:nn:ss");
    expected.DecimalSeparator = QLatin1Char(',');
    expected.ThousandSeparator = QLatin1Char('.');
    expected.DateSeparator = QLatin1Char('.');
    expected.TimeAMString = QStringLiteral("a=m");
    // Qt treats a null QString and an empty one as equal, so an empty value matches QString().
    expected.TimePMString = QString();
    expected.CurrencyString = QString::fromUtf8(" \xe2\x82\xac"); // blanks in a value are kept
    expected.CurrencyFormat = 3;
    expected.CurrencyDecimals = 0;
    expected.LongMonthNames = QStringList {"Januar",  "Februar",  QString::fromUtf8("M\xc3\xa4rz"),
                                           "April",   "Mai",      "Juni",
                                           "Juli",    "August",   "September",
                                           "Oktober", "November", "Dezember"};
    expected.ShortDayNames = QStringList {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};

    // These single checks name the trickiest values in the failure output before the full
    // comparison below.
    EXPECT_EQ(settings.ShortDateFormat, expected.ShortDateFormat);
    EXPECT_EQ(settings.LongTimeFormat, expected.LongTimeFormat);
    EXPECT_EQ(settings.TimeAMString, expected.TimeAMString);
    EXPECT_EQ(settings.CurrencyString, expected.CurrencyString);
    EXPECT_EQ(settings.LongMonthNames, expected.LongMonthNames);
    EXPECT_TRUE(sameSettings(settings, expected))
        << "a setting differs from the file or was touched without being named";
}

TEST(FormatSettings, BadFileRaisesNamingTheLineAndLeavesSettingsUnchanged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct
    {
        const char *what;
        const char *contents;
        const char *messageTail; // after "<path>:"
    } cases[] = {
        {"unknown name", "# ok so far\nShortDateFormat=yyyy\nDecimalSep=,\n",
         "3: unknown setting 'DecimalSep'"},
        {"names are case-sensitive", "decimalseparator=,\n", "1: unknown setting 'decimalseparator'"},
        {"missing '='", "DecimalSeparator=,\n\nShortDateFormat yyyy\n", "3: expected Name=value"},
        {"separator of two characters", "DecimalSeparator=,,\n", "1: bad value ',,' for DecimalSeparator"},
        {"empty separator", "DateSeparator=\n", "1: bad value '' for DateSeparator"},
        {"a brace as separator", "DecimalSeparator={\n", "1: bad value '{' for DecimalSeparator"},
        {"a digit as separator", "# digits\nDecimalSeparator=0\n", "2: bad value '0' for DecimalSeparator"},
        {"a closing brace as date separator", "DateSeparator=}\n", "1: bad value '}' for DateSeparator"},
        {"both number separators alike", "ThousandSeparator=;\n",
         "1: DecimalSeparator and ThousandSeparator are both ';'"},
        {"currency format out of range", "CurrencyFormat=4\n", "1: bad value '4' for CurrencyFormat"},
        {"currency format not a number", "CurrencyFormat=x\n", "1: bad value 'x' for CurrencyFormat"},
        {"too many currency decimals", "CurrencyDecimals=5\n", "1: bad value '5' for CurrencyDecimals"},
        {"negative currency decimals", "CurrencyDecimals=-1\n", "1: bad value '-1' for CurrencyDecimals"},
        {"too few month names", "ShortMonthNames=Jan,Feb\n", "1: bad value 'Jan,Feb' for ShortMonthNames"},
        {"too many day names", "LongDayNames=a,b,c,d,e,f,g,h\n",
         "1: bad value 'a,b,c,d,e,f,g,h' for LongDayNames"},
    };

    TFormatSettings settings;
    // The settings start from values that are not the defaults, so a reader that reset them to
    // defaults would be caught.
    settings.ShortDateFormat = QStringLiteral("yy-mm-dd"); // the caller's own, not the defaults
    // The ';' here is what makes "ThousandSeparator=;" clash. The check for equal separators
    // compares against the settings passed in, not only against lines in the file.
    settings.DecimalSeparator = QLatin1Char(';');
    const TFormatSettings before = settings;
    int fileNumber = 0;
    for (const auto &c : cases) {
        // Each case gets its own file, bad1.locale, bad2.locale and so on, so the path in a
        // message identifies the case.
        const QString path = writeFile(dir, QStringLiteral("bad%1.locale").arg(++fileNumber), c.contents);
        try {
            ReadFormatSettingsFile(path, settings);
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const Exception &error) {
            // The whole message must match: the path, a ':', then the line number and the reason.
            EXPECT_EQ(error.Message(), path + QLatin1Char(':') + QString::fromUtf8(c.messageTail)) << c.what;
        }
        // The same settings object is reused in every case, so a partial update in any case would
        // also show in all later ones.
        EXPECT_TRUE(sameSettings(settings, before))
            << c.what << ": the lines before the bad one were applied";
    }

    try {
        ReadFormatSettingsFile(dir.filePath(QStringLiteral("missing.locale")), settings);
        ADD_FAILURE() << "no exception for a missing file";
    } catch (const Exception &error) {
        // Only the start of the message is fixed, up to the quoted path; whatever follows it is
        // not checked.
        EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Cannot read locale file '")
                                               + dir.filePath(QStringLiteral("missing.locale")) + "'"))
            << error.Message().toStdString();
    }
    EXPECT_TRUE(sameSettings(settings, before));
}

// ScopedFormatSettings saves the global settings on entry and puts them back on exit. Nested
// scopes restore in reverse order, and leaving through an exception restores too.
TEST(FormatSettings, ScopedSettingsRestoreWhatTheyFound)
{
    // original is a copy of the global settings. The writes below go through the reference that
    // FormatSettings() returns.
    const TFormatSettings original = FormatSettings();
    {
        ScopedFormatSettings outer;
        FormatSettings().DecimalSeparator = QLatin1Char(',');
        // A list element is changed as well, so restoring has to cover lists and not only single
        // values.
        FormatSettings().LongMonthNames[0] = QStringLiteral("Januar");
        {
            ScopedFormatSettings inner;
            FormatSettings().DecimalSeparator = QLatin1Char('\'');
            FormatSettings().CurrencyDecimals = 4;
        }
        EXPECT_EQ(FormatSettings().DecimalSeparator, QLatin1Char(','))
            << "the inner scope restores the outer's";
        // The inner scope changed CurrencyDecimals, and outer never touched it. It is back to the
        // original value, which shows that inner restores everything it found, not just the fields
        // that outer changed.
        EXPECT_EQ(FormatSettings().CurrencyDecimals, original.CurrencyDecimals);
        EXPECT_EQ(FormatSettings().LongMonthNames[0], QStringLiteral("Januar"));
    }
    EXPECT_TRUE(sameSettings(FormatSettings(), original));

    // An exception leaving the scope restores too.
    try {
        ScopedFormatSettings scoped;
        FormatSettings().ShortDateFormat = QStringLiteral("yyyy");
        // Unwinding destroys scoped before the catch block runs, so the settings are already
        // restored by the check below.
        throw Exception(QStringLiteral("stop"));
    } catch (const Exception &) {
    }
    EXPECT_TRUE(sameSettings(FormatSettings(), original));
}
