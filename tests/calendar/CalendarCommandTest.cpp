// tests/calendar/CalendarCommandTest.cpp — `vandrel calendar`, run as a user runs it, its CSV read back.
#include "tests/support/ProgramRun.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

ProgramRun vandrelCalendar(const QStringList &arguments)
{
    // Every test runs through here, so calendar is always the first argument, before the test's
    // own.
    return runVandrel(QStringList {QStringLiteral("calendar")} + arguments, 60000);
}

// The printed CSV: a header of field names, then one row of cells per record.
struct CalendarCsv
{
    QStringList header;
    QList<QStringList> rows;

    QString cell(int row, const char *fieldName) const
    {
        // A missing column gives a marker text rather than "", so an expectation of an empty cell
        // cannot pass for a misspelled field name; a missing row or cell gives "".
        const qsizetype column = header.indexOf(QString::fromLatin1(fieldName));
        return column < 0 ? QStringLiteral("<no column %1>").arg(QLatin1String(fieldName))
                          : rows.value(row).value(column);
    }
};

CalendarCsv printCalendar(const QStringList &arguments)
{
    const ProgramRun run = vandrelCalendar(arguments);
    // EXPECT rather than ASSERT, so a failed run is reported and its output is still parsed and
    // checked.
    EXPECT_EQ(run.exitCode, 0) << arguments.join(' ').toStdString() << ": " << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    QStringList lines = run.out.split(QLatin1Char('\n'));
    // Output "a\nb\n" splits into a, b and an empty last item, which is dropped; empty output
    // leaves no lines and an empty CSV.
    EXPECT_TRUE(lines.last().isEmpty()) << "the output ends with a line break";
    lines.removeLast();
    CalendarCsv csv;
    if (lines.isEmpty())
        return csv;
    // Cells are split at each comma with no quote handling, so they line up with the header only
    // while no cell holds a comma.
    csv.header = lines.takeFirst().split(QLatin1Char(','));
    for (const QString &line : std::as_const(lines))
        csv.rows.append(line.split(QLatin1Char(',')));
    return csv;
}

QStringList november2000(const char *traversal, const char *source)
{
    // No --first-day is passed, so the grid starts as the command does by default: on Sunday
    // 2000-10-29, three cells before Wednesday 2000-11-01.
    return {"--first", "2000-11", "--last", "2000-11", "--traversal", traversal, "--source", source};
}

TEST(CalendarCommand, HeaderFollowsEachSourcesFieldOrder)
{
    // The sources name the same fields but swap In Month and Calendar Index at the end, which is
    // why cells are looked up by name through cell().
    EXPECT_EQ(printCalendar(november2000("row", "dataset")).header,
              (QStringList {"Date", "First Of Month", "Last Of Month", "Visible Date", "Date Name",
                            "In Month", "Calendar Index"}));
    EXPECT_EQ(printCalendar(november2000("row", "pipeline")).header,
              (QStringList {"Date", "First Of Month", "Last Of Month", "Visible Date", "Date Name",
                            "Calendar Index", "In Month"}));
}

TEST(CalendarCommand, RowOrderNovember2000)
{
    for (const char *source : {"dataset", "pipeline"}) {
        const CalendarCsv csv = printCalendar(november2000("row", source));
        // Six weeks of seven days, 42 cells, from either source.
        ASSERT_EQ(csv.rows.size(), 42) << source;
        EXPECT_EQ(csv.cell(0, "Date"), "2000-10-29") << source;
        EXPECT_EQ(csv.cell(0, "Calendar Index"), "1") << source;
        EXPECT_EQ(csv.cell(3, "Date"), "2000-11-01") << source;
        EXPECT_EQ(csv.cell(3, "In Month"), "true") << source;
        // Calendar Index counts from 1 in row order: row 3 holds index 4.
        EXPECT_EQ(csv.cell(3, "Calendar Index"), "4") << source;
        EXPECT_EQ(csv.cell(41, "Date"), "2000-12-09") << source;
        for (int row = 0; row < 42; ++row) {
            // Rows 3 to 32 are November 1 to 30, after three October cells; the nine rows 33 to 41
            // are December 1 to 9.
            const bool inMonth = row >= 3 && row <= 32;
            EXPECT_EQ(csv.cell(row, "Visible Date").isEmpty(), !inMonth) << source << " " << row;
            // Every row names November's bounds, also the October and December cells around it.
            EXPECT_EQ(csv.cell(row, "First Of Month"), "2000-11-01") << source << " " << row;
            EXPECT_EQ(csv.cell(row, "Last Of Month"), "2000-11-30") << source << " " << row;
        }
    }
}

TEST(CalendarCommand, OutOfMonthFlagsShowHowEachSourceReportsThem)
{
    // The pipeline says false; the data set reports a false "In Month" as having no value.
    EXPECT_EQ(printCalendar(november2000("row", "pipeline")).cell(0, "In Month"), "false");
    EXPECT_EQ(printCalendar(november2000("row", "dataset")).cell(0, "In Month"), "");
}

TEST(CalendarCommand, ColumnOrderNovember2000)
{
    // Column order reads the grid down each weekday: the six Sundays a week apart from 2000-10-29,
    // then the first Monday, 2000-10-30.
    const char *dates[]
        = {"2000-10-29", "2000-11-05", "2000-11-12", "2000-11-19", "2000-11-26", "2000-12-03", "2000-10-30"};
    // The data set keeps each cell's row-order index (Sundays 1, 8, … 36, then Monday 2), while
    // the pipeline numbers the cells 1 to 7 as they come out.
    const struct
    {
        const char *source;
        const char *indexes[7];
    } cases[] = {
        {"dataset", {"1", "8", "15", "22", "29", "36", "2"}},
        {"pipeline", {"1", "2", "3", "4", "5", "6", "7"}},
    };
    for (const auto &c : cases) {
        const CalendarCsv csv = printCalendar(november2000("column", c.source));
        ASSERT_EQ(csv.rows.size(), 42) << c.source;
        for (int row = 0; row < 7; ++row) {
            EXPECT_EQ(csv.cell(row, "Date"), dates[row]) << c.source << " " << row;
            EXPECT_EQ(csv.cell(row, "Calendar Index"), c.indexes[row]) << c.source << " " << row;
        }
    }
}

TEST(CalendarCommand, FirstDayOfWeekMovesTheGrid)
{
    // The grid starts on the chosen weekday on or before Sunday 2000-10-01: Monday gives
    // 2000-09-25 with the 1st at row 6, Saturday 2000-09-30 with it at row 1, Sunday the 1st
    // itself; lowercase saturday is accepted too.
    const struct
    {
        const char *firstDay;
        const char *firstCell;
        int rowOfTheFirst;
    } cases[] = {{"Monday", "2000-09-25", 6}, {"Sunday", "2000-10-01", 0}, {"saturday", "2000-09-30", 1}};
    for (const auto &c : cases) {
        const CalendarCsv csv = printCalendar(
            {"--first", "2000-10", "--last", "2000-10", "--first-day", c.firstDay, "--traversal", "row"});
        EXPECT_EQ(csv.cell(0, "Date"), c.firstCell) << c.firstDay;
        EXPECT_EQ(csv.cell(c.rowOfTheFirst, "Date"), "2000-10-01") << c.firstDay;
    }
}

TEST(CalendarCommand, RecordCountsOfTwoMonths)
{
    // Grid traversals give a whole six-week grid per month, 2 × 42 = 84 rows; list gives only the
    // days, 30 + 31 = 61.
    const struct
    {
        const char *traversal;
        const char *source;
        qsizetype rows;
    } cases[] = {
        {"column", "dataset", 84},
        {"row", "pipeline", 84},
        {"list", "dataset", 61},
        {"list", "pipeline", 61},
    };
    for (const auto &c : cases) {
        const CalendarCsv csv = printCalendar(
            {"--first", "2000-11", "--last", "2000-12", "--traversal", c.traversal, "--source", c.source});
        EXPECT_EQ(csv.rows.size(), c.rows) << c.traversal << " " << c.source;
    }
}

TEST(CalendarCommand, ListOrderMonthsDifferBySource)
{
    // In list order the data set gives December's own bounds and no Calendar Index; the pipeline
    // gives the date itself as both bounds and an index of 0.
    const struct
    {
        const char *source;
        const char *firstOfMonth, *lastOfMonth;
    } cases[] = {{"dataset", "2000-12-01", "2000-12-31"}, {"pipeline", "2000-12-15", "2000-12-15"}};
    for (const auto &c : cases) {
        const CalendarCsv csv = printCalendar(
            {"--first", "2000-11", "--last", "2000-12", "--traversal", "list", "--source", c.source});
        // List rows are the days in order, November's 30 at rows 0 to 29, so December 15 is row
        // 44.
        const int december15 = 30 + 14;
        EXPECT_EQ(csv.cell(december15, "Date"), "2000-12-15") << c.source;
        EXPECT_EQ(csv.cell(december15, "First Of Month"), c.firstOfMonth) << c.source;
        EXPECT_EQ(csv.cell(december15, "Last Of Month"), c.lastOfMonth) << c.source;
        EXPECT_EQ(csv.cell(december15, "In Month"), "true") << c.source;
        EXPECT_EQ(csv.cell(december15, "Calendar Index"), c.source == std::string("pipeline") ? "0" : "")
            << c.source;
    }
}

TEST(CalendarCommand, ShowNonMonthDaysFillsVisibleDate)
{
    // Out-of-month cells stay blank until --show-non-month-days fills them with their dates, as
    // row 0, 2000-10-29, shows.
    for (const char *source : {"dataset", "pipeline"}) {
        QStringList arguments = november2000("row", source);
        EXPECT_EQ(printCalendar(arguments).cell(0, "Visible Date"), "") << source;
        arguments.append(QStringLiteral("--show-non-month-days"));
        EXPECT_EQ(printCalendar(arguments).cell(0, "Visible Date"), "2000-10-29") << source;
    }
}

TEST(CalendarCommand, RejectsBadArguments)
{
    // Each case names text the error must contain: the missing or unknown option, the bad value,
    // the YYYY-MM form for 2000-1, or the reversed order.
    const struct
    {
        QStringList arguments;
        const char *mentions;
        int exitCode = 2; // a command line the command cannot follow; 1 for a calendar it cannot make
    } cases[] = {
        {{"--first", "2000-11"}, "--last"},
        {{"--first", "2000-13", "--last", "2001-01"}, "2000-13"},
        {{"--first", "2000-1", "--last", "2001-01"}, "YYYY-MM"},
        {{"--first", "2000-11", "--last", "2000-10"}, "before"},
        {{"--first", "2000-11", "--last", "2000-11", "--first-day", "Someday"}, "Someday"},
        {{"--first", "2000-11", "--last", "2000-11", "--traversal", "diagonal"}, "diagonal"},
        {{"--first", "2000-11", "--last", "2000-11", "--source", "table"}, "table"},
        {{"--first", "2000-11", "--last", "2000-11", "--colour"}, "Unknown option 'colour'"},
        {{"--first", "2000-11", "--last"}, "Missing value after '--last'"},
        // Weeks that would reach before the year 1 or after 9999, through either source.
        {{"--first", "0001-01", "--last", "0001-02"}, "outside the years 1 to 9999", 1},
        {{"--first", "9999-11", "--last", "9999-12", "--source", "dataset"},
         "outside the years 1 to 9999",
         1},
        {{"--first", "9999-12", "--last", "9999-12", "--traversal", "row"}, "outside the years 1 to 9999", 1},
    };
    // Each failure starts its error with ERROR: and writes nothing on standard output, so no
    // partial CSV comes out.
    for (const auto &c : cases) {
        const ProgramRun run = vandrelCalendar(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("ERROR: "))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.mentions))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}

} // namespace
