// tests/foundation/FormatCommandTest.cpp — `vandrel format`, run as a user runs it.
#include "tests/support/ProgramRun.h"
#include "tests/support/QtPrinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Runs the program with the format subcommand placed ahead of the given arguments, and returns its
// exit code, standard output and standard error for the checks.
ProgramRun vandrel(const QStringList &arguments)
{
    return runVandrel(QStringList {QStringLiteral("format")} + arguments, 60000);
}

// One command-line case: the data type name, the format, the value, and the exact text expected on
// standard output without its trailing newline.
struct Example
{
    const char *type;
    const char *format;
    const char *value; // nullptr: --null
    const char *printed;
};

// Builds "--type TYPE FORMAT VALUE". When value is nullptr, it builds "--null --type TYPE FORMAT"
// instead. It expects exit code 0, and output equal to printed plus one newline.
void expectPrinted(const Example &c)
{
    QStringList arguments {QStringLiteral("--type"), QString::fromLatin1(c.type),
                           QString::fromUtf8(c.format)};
    if (c.value)
        arguments.append(QString::fromUtf8(c.value));
    else
        arguments.prepend(QStringLiteral("--null"));
    const ProgramRun run = vandrel(arguments);
    EXPECT_EQ(run.exitCode, 0) << c.format << " " << run.err.toStdString();
    EXPECT_EQ(run.out, QString::fromUtf8(c.printed) + QLatin1Char('\n'))
        << c.format << " " << (c.value ? c.value : "null");
}

// &OptSpace adds a blank only after non-blank text; empty and all-blank values print unchanged.
// &OptNewLine adds "\r\n". A quoted prefix may contain a comma. "&Case u" is not a recognised mode
// and leaves the text alone. The unknown keyword &XYZ is dropped and "#,0" is still used as the
// picture. A negative double with a two-section picture prints through the second section.
TEST(FormatCommand, PrintsFormatOptionExamples)
{
    const Example examples[] = {
        {"dtString", "", nullptr, ""},
        {"dtString", "&OptSpace", "", ""},
        {"dtString", "&OptSpace", "   ", "   "},
        {"dtString", "&OptSpace", "abc", "abc "},
        {"dtString", "&OptNewLine", "abc", "abc\r\n"},
        {"dtInteger", "&OptPrefix 'Tel: ',&OptSpace", "123", "Tel: 123 "},
        {"dtInteger", "&OptPrefix 'a,b',#", "7", "a,b7"},
        {"dtString", "&OptSuffix '!',&Case U", "hi", "HI!"},
        {"dtString", "&Case U", "mixed Text", "MIXED TEXT"},
        {"dtString", "&Case u", "mixed Text", "mixed Text"},
        {"dtInteger", "&XYZ #,0", "1234567", "1,234,567"},
        {"dtDouble", "#,0.00;(#,0.00)", "-1234.5", "(1,234.50)"},
        {"dtDate", "dddd, mmmm d, yyyy", "2026-12-12", "Saturday, December 12, 2026"},
        {"dtDateTime", "yyyy-mm-dd hh:nn:ss", "2026-12-12 09:05:07", "2026-12-12 09:05:07"},
        {"dtBoolean", "Yes;No", "false", "No"},
    };
    for (const auto &c : examples)
        expectPrinted(c);
}

// &CWords takes, in order: Y/N for the fraction layout, a case code, then a quoted prefix and
// suffix. XX gives first letter upper only; UC gives all upper. The two options round differently.
// &CAmount cuts to cents, so "1.015" prints "1.01" and "1234.567" prints "1234.56". &CWords rounds
// half to even, so "1.015" gives 2 cents. Negative values print the error text on standard output
// with exit 0.
TEST(FormatCommand, PrintsChequeExamples)
{
    const Example examples[] = {
        {"dtCurrency", "&CWords N,FU,'',''", "123.45", "One Hundred Twenty-Three Dollars And 45 Cents"},
        {"dtCurrency", "&CWords Y,FU,'',''", "123.45", "One Hundred Twenty-Three And 45 / 100 Dollars"},
        {"dtCurrency", "&CWords N,FU,'',''", "1.00", "One Dollar And Zero Cents"},
        {"dtCurrency", "&CWords N,FU,'',''", "0.01", "Zero Dollars And 1 Cent"},
        {"dtCurrency", "&CWords N,FU,'',''", "1000000", "One Million Dollars And Zero Cents"},
        {"dtCurrency", "&CWords N,FU,'',''", "40", "Fourty Dollars And Zero Cents"},
        {"dtCurrency", "&CWords N,FU,'',''", "2001015",
         "Two Million One Thousand Fifteen Dollars And Zero Cents"},
        {"dtCurrency", "&CWords N,FU,'',''", "0", "Zero Dollars And Zero Cents"},
        {"dtCurrency", "&CWords Y,FU,'',''", "0", "Zero And 00 / 100 Dollars"},
        {"dtCurrency", "&CWords N,FU,'',''", "11.11", "Eleven Dollars And 11 Cents"},
        {"dtCurrency", "&CWords N,FU,'',''", "21.21", "Twenty-One Dollars And 21 Cents"},
        {"dtCurrency", "&CWords N,FU,'',''", "101", "One Hundred One Dollars And Zero Cents"},
        {"dtCurrency", "&CWords N,FU,'',''", "1.005", "One Dollar And Zero Cents"},
        {"dtCurrency", "&CWords N,FU,'',''", "1.015", "One Dollar And 2 Cents"},
        {"dtCurrency", "&CWords N,FU,'',''", "1.995", "Two Dollars And Zero Cents"},
        {"dtCurrency", "&CAmount *,0,0,0,N,N,N", "1.005", "1.00"},
        {"dtCurrency", "&CAmount *,0,0,0,N,N,N", "1.015", "1.01"},
        {"dtCurrency", "&CWords N,XX,'',''", "2.50", "Two dollars and 50 cents"},
        {"dtCurrency", "&CWords N,UC,'',''", "2.50", "TWO DOLLARS AND 50 CENTS"},
        {"dtCurrency", "&CWords N,FU,'*** ',' ***'", "5", "*** Five Dollars And Zero Cents ***"},
        {"dtCurrency", "&CAmount", "1.00", "****$1.00****"},
        {"dtCurrency", "&CAmount *,0,0,8", "1234.5", "*****$1,234.50"},
        {"dtCurrency", "&CAmount '#',2,2,0,N,N,N", "1234.567", "##1234.56##"},
        {"dtDouble", "&CAmount", "2.5", "****$2.50****"},
        {"dtCurrency", "&CWords", "-5", "ERROR: Negative amounts not allowed"},
        {"dtCurrency", "&CAmount", "-0.01", "ERROR: Negative amounts not allowed"},
    };
    for (const auto &c : examples)
        expectPrinted(c);
}

// Conversion, value and locale-file errors end with exit code 1. Command lines the command cannot
// follow end with 2. Every case prints nothing on standard output.
TEST(FormatCommand, ReportsBadInputAsErrors)
{
    const struct
    {
        QStringList arguments;
        const char *message;
        int exitCode; // 2 for a command line the command cannot follow
    } cases[] = {
        {{"&CWords", "twelve"}, "ERROR: Could not convert variant of type (String) into type (Currency)", 1},
        {{"--null", "&CAmount"}, "ERROR: Could not convert variant of type (Null) into type (Currency)", 1},
        {{"--type", "dtDouble", "0.00'", "1"}, "ERROR: ", 1},
        {{"--type", "dtDouble", "#", "abc"}, "ERROR: 'abc' is not a number", 1},
        {{"--type", "dtDate", "yyyy", "2026-02-30"}, "ERROR: ", 1},
        {{"--type", "dtInteger", "#", "99999999999"}, "ERROR: ", 1},
        {{"--type", "dtBoolean", "Yes;No", "maybe"}, "ERROR: ", 1},
        {{"--locale-file", "/nonexistent/locale", "#", "1"}, "ERROR: Cannot read locale file", 1},
        {{"--type", "dtNothing", "#", "1"}, "ERROR: unknown data type 'dtNothing'", 2},
        {{"--bogus", "#"}, "ERROR: Unknown option 'bogus'", 2},
        {{}, "ERROR: FORMAT is missing\nusage: vandrel format", 2},
        {{"#", "1", "2"}, "ERROR: Unexpected argument '2'\nusage: vandrel format", 2},
        {{"--null", "#", "1"}, "ERROR: --null and a VALUE cannot both be given", 2},
    };
    for (const auto &c : cases) {
        const ProgramRun run = vandrel(c.arguments);
        // Each row names the arguments, so a wrong exit code points at its command line.
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        // Only the start of standard error is compared. Rows whose message is just "ERROR: " check
        // the prefix alone, and usage text may follow the longer messages.
        EXPECT_TRUE(run.err.startsWith(QString::fromLatin1(c.message))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}

TEST(FormatCommand, ReadsALocaleFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("de.locale"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file has key=value lines plus a "#" comment line and a blank line. With it, "." groups
    // thousands and "," marks decimals.
    file.write("# German style\nDecimalSeparator=,\nThousandSeparator=.\nCurrencyString=\xe2\x82\xac\n"
               "CurrencyFormat=3\n\nLongMonthNames=Januar,Februar,M\xc3\xa4rz,April,Mai,Juni,Juli,August,"
               "September,Oktober,November,Dezember\n");
    file.close();

    // Each call passes the locale file ahead of the type, format and value, and keeps only
    // standard output.
    const auto formatted = [&](const char *type, const char *format, const char *value) {
        return vandrel({"--locale-file", path, "--type", type, QString::fromUtf8(format), value}).out;
    };
    EXPECT_EQ(formatted("dtDouble", "#,0.00", "1234.5"), QStringLiteral("1.234,50\n"));
    // With this file the currency string follows the amount after a blank, and the '*' fill still
    // surrounds the whole text.
    EXPECT_EQ(formatted("dtCurrency", "&CAmount *,2,2", "1234.5"), QString::fromUtf8("**1.234,50 €**\n"));
    EXPECT_EQ(formatted("dtDate", "d. mmmm yyyy", "2026-03-01"), QString::fromUtf8("1. März 2026\n"));

    // The file is rewritten with a CurrencyFormat value the program rejects. It sits on the file's
    // second line, and the error names that line as ":2:" with exit code 1.
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write("DecimalSeparator=,\nCurrencyFormat=7\n");
    file.close();
    const ProgramRun bad = vandrel({"--locale-file", path, "#", "1"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains(QStringLiteral(":2: bad value"))) << bad.err.toStdString();
}

} // namespace
