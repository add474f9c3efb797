// tools/CalendarCommand.cpp
//
// The "calendar" command: builds a calendar data set or a calendar pipeline for a range of months and
// prints every record as a CSV row, so the calendar's records can be seen without a report.
#include "tools/CalendarCommand.h"

#include "Host/core/DateTime.h"
#include "Host/core/Exception.h"
#include "Host/data/DataPipeline.h"
#include "Host/data/DataSet.h"
#include "Host/model/ClassRegistry.h"
#include "tools/CommandLine.h"
#include "tools/GuiApplication.h"
#include "tools/PackagesLoaded.h"

#include <QGuiApplication>

#include <QDate>
#include <QRegularExpression>

#include <memory>

namespace {

// Filled by parseArguments and then read by createCalendar, which copies each field into a
// published property of the calendar. Both months hold the first day of their month, as parseMonth
// returns it.
struct CalendarRequest
{
    TDateTime firstMonth;
    // Holds day 1 like firstMonth. createCalendar widens it to the month's last day only when it
    // sets LastMonth.
    TDateTime lastMonth;
    // Values of the calendar's enumerations, by name: the classes come from the component package.
    QString firstDayOfWeek = QStringLiteral("wdSunday");
    // Column-major, which the --traversal help names as the default.
    QString traversal = QStringLiteral("tmColumnMajor");
    // True only for --source dataset, so the pipeline is read when --source is left out.
    bool throughDataSet = false;
    bool showNonMonthDays = false;
};

// The first day of a month written YYYY-MM.
TDateTime parseMonth(const CommandLine &line, const QString &option, const QString &text)
{
    // Anchored at both ends, so only a four-digit year and a two-digit month match: "2024-3" and
    // "24-03" do not. It is static, so it is built once.
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d{4})-(\d{2})$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    // Text that does not match leaves year and month at 0, which the range check below rejects.
    // "2024-13" does match, but month 13 fails the check, and so does year 0 from "0000-05".
    const int year = match.hasMatch() ? match.captured(1).toInt() : 0;
    const int month = match.hasMatch() ? match.captured(2).toInt() : 0;
    if (year < 1 || month < 1 || month > 12)
        line.fail(QStringLiteral("%1 needs a month written YYYY-MM, not '%2'").arg(option, text));
    // For example, "2024-02" gives EncodeDate(2024, 2, 1).
    return EncodeDate(year, month, 1);
}

// Day names are compared without regard to case, and the result takes the list's spelling after
// "wd". So "monday" and "MONDAY" both give "wdMonday".
QString parseWeekDay(const CommandLine &line, const QString &text)
{
    for (const char *day : {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}) {
        if (text.compare(QLatin1String(day), Qt::CaseInsensitive) == 0)
            return QStringLiteral("wd") + QLatin1String(day);
    }
    // Reached only when the text names none of the seven days.
    line.fail(QStringLiteral("--first-day needs a day of the week, Sunday to Saturday, not '%1'").arg(text));
}

// The comparison is exact and case-sensitive: "Row" or "COLUMN" is refused.
QString parseTraversal(const CommandLine &line, const QString &text)
{
    if (text == QLatin1String("column"))
        return QStringLiteral("tmColumnMajor");
    if (text == QLatin1String("row"))
        return QStringLiteral("tmRowMajor");
    if (text == QLatin1String("list"))
        return QStringLiteral("tmList");
    line.fail(QStringLiteral("--traversal needs column, row or list, not '%1'").arg(text));
}

// Returns false when the arguments asked for help, which is then written to out.
bool parseArguments(const QStringList &arguments, QTextStream &out, CalendarRequest &request)
{
    CommandLine line(
        QStringLiteral("calendar"), QStringLiteral("--first YYYY-MM --last YYYY-MM [OPTIONS]"),
        QStringLiteral("Prints the calendar's day records as CSV: a header of field names, then one line\n"
                       "a record (dates as YYYY-MM-DD, booleans true/false, null as an empty cell)."));
    const QCommandLineOption first(QStringLiteral("first"), QStringLiteral("the first month"),
                                   QStringLiteral("YYYY-MM"));
    const QCommandLineOption last(QStringLiteral("last"), QStringLiteral("the last month"),
                                  QStringLiteral("YYYY-MM"));
    const QCommandLineOption firstDay(
        QStringLiteral("first-day"),
        QStringLiteral("the first day of the week, Sunday (default) to Saturday"), QStringLiteral("DAY"));
    const QCommandLineOption traversal(
        QStringLiteral("traversal"), QStringLiteral("column (default), row or list (the month's days only)"),
        QStringLiteral("METHOD"));
    const QCommandLineOption source(
        QStringLiteral("source"),
        QStringLiteral("read the calendar pipeline (default) or the calendar data set"),
        QStringLiteral("dataset|pipeline"));
    const QCommandLineOption showNonMonthDays(
        QStringLiteral("show-non-month-days"),
        QStringLiteral("fill the grid's days of the neighbouring months"));
    // Every option is registered before parse, so parse knows all six.
    for (const QCommandLineOption &option : {first, last, firstDay, traversal, source, showNonMonthDays})
        line.addOption(option);
    if (!line.parse(arguments, out, 0, 0))
        return false;

    // Both are checked for presence before either is parsed. A missing month is then reported as
    // missing, not as a malformed empty month.
    if (!line.isSet(first) || !line.isSet(last))
        line.fail(QStringLiteral("--first and --last are both needed"));
    request.firstMonth = parseMonth(line, QStringLiteral("--first"), line.value(first));
    request.lastMonth = parseMonth(line, QStringLiteral("--last"), line.value(last));
    if (line.isSet(firstDay))
        request.firstDayOfWeek = parseWeekDay(line, line.value(firstDay));
    if (line.isSet(traversal))
        request.traversal = parseTraversal(line, line.value(traversal));
    if (line.isSet(source)) {
        const QString name = line.value(source);
        if (name != QLatin1String("dataset") && name != QLatin1String("pipeline"))
            line.fail(QStringLiteral("--source needs dataset or pipeline, not '%1'").arg(name));
        // The check above leaves only "dataset" or "pipeline" here, so anything that is not
        // "dataset" selects the pipeline.
        request.throughDataSet = name == QLatin1String("dataset");
    }
    request.showNonMonthDays = line.isSet(showNonMonthDays);
    // Runs after both months are parsed. Equal months pass: --first 2024-05 --last 2024-05 prints
    // a single month.
    if (request.lastMonth < request.firstMonth)
        line.fail(QStringLiteral("--last names a month before --first"));
    return true;
}

// ---- Output ------------------------------------------------------------------------------------------

QString csvField(const QString &text)
{
    // Only a double quote, a comma, a carriage return or a line feed makes a field need quotes;
    // any other text is returned as it is.
    static const QRegularExpression needsQuotes(QStringLiteral("[\",\r\n]"));
    if (!text.contains(needsQuotes))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the field is wrapped, so a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A value as the CSV shows it, whatever form the source hands it in: a pipeline gives "Date" as a day
// number, the data set as a date.
QString cellText(const Variant &value, TppDataType dataType)
{
    // Null and empty values give an empty cell, as the command's help promises.
    if (value.isNullOrEmpty())
        return QString();
    switch (dataType) {
    case dtDate:
    case dtDateTime:
        // Dates and date-times both print as the date alone, in ISO form YYYY-MM-DD, and any time
        // of day is dropped.
        return QDateTimeFromDateTime(value.toDateTime()).date().toString(Qt::ISODate);
    case dtBoolean:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        // Only this branch quotes its text; the date and boolean forms above contain no comma,
        // quote or line break.
        return csvField(value.toString());
    }
}

void writeRow(QTextStream &out, const QStringList &cells)
{
    // Cells are joined exactly as given, so callers quote them first with csvField or cellText.
    out << cells.join(QLatin1Char(',')) << '\n';
}

// A calendar of the component package, created by class name and set up through its published
// properties (months as day numbers).
template<typename Calendar>
std::unique_ptr<Calendar> createCalendar(const char *className, const CalendarRequest &request)
{
    // The object is held as a TPersistent until the cast succeeds, so it is deleted if it is not a
    // Calendar.
    std::unique_ptr<TPersistent> created(ppCreateObject(QLatin1String(className), nullptr));
    std::unique_ptr<Calendar> calendar(qobject_cast<Calendar *>(created.get()));
    if (!calendar)
        throw Exception(QStringLiteral("The component package's %1 is not what this program expects")
                            .arg(QLatin1String(className)));
    // Once the cast has succeeded, both pointers own the same object. Releasing created leaves
    // calendar as its only owner and avoids a double delete.
    created.release();
    const QDate lastMonth = QDateTimeFromDateTime(request.lastMonth).date();
    // LastMonth takes the last day of the --last month: 2024-02 gives 2024-02-29.
    const TDateTime lastDay = EncodeDate(lastMonth.year(), lastMonth.month(), lastMonth.daysInMonth());
    // The settings are applied in table order. Months go in as raw day numbers (.value), and
    // enumerations go in as their key names.
    const struct
    {
        const char *name;
        QVariant value;
    } settings[] = {
        {"FirstMonth", request.firstMonth.value},       {"LastMonth", lastDay.value},
        {"FirstDayOfWeek", request.firstDayOfWeek},     {"TraversalMethod", request.traversal},
        {"ShowNonMonthDays", request.showNonMonthDays},
    };
    for (const auto &setting : settings) {
        // QObject::setProperty returns false when the object has no such property or cannot take
        // the value. The exception then names the class, the property and the value.
        if (!calendar->setProperty(setting.name, setting.value))
            throw Exception(
                QStringLiteral("The component package's %1 takes no %2 of %3")
                    .arg(QLatin1String(className), QLatin1String(setting.name), setting.value.toString()));
    }
    return calendar;
}

void printDataSet(const CalendarRequest &request, QTextStream &out)
{
    const std::unique_ptr<TDataSet> created = createCalendar<TDataSet>("TQxCalendarDataSet", request);
    TDataSet &calendar = *created;
    // The data set is opened before the header is built, so the header lists the fields of the
    // open data set.
    calendar.Open();
    QStringList header;
    for (int i = 0; i < calendar.FieldCount(); ++i)
        header.append(csvField(calendar.Fields(i)->FieldName()));
    writeRow(out, header);
    // Each row gives one cell per field in the header's order. The field's ReportDataType chooses
    // how cellText formats the cell.
    for (calendar.First(); !calendar.Eof(); calendar.Next()) {
        QStringList cells;
        for (int i = 0; i < calendar.FieldCount(); ++i) {
            const TField *field = calendar.Fields(i);
            cells.append(cellText(field->Value(), field->ReportDataType()));
        }
        writeRow(out, cells);
    }
}

void printPipeline(const CalendarRequest &request, QTextStream &out)
{
    const std::unique_ptr<TppDataPipeline> created
        = createCalendar<TppDataPipeline>("TQxCalendarPipeline", request);
    TppDataPipeline &calendar = *created;
    calendar.Open(); // a range it cannot print fails before any output
    QStringList names;
    // The names are read once and serve both the header and every row, so each row's cells line up
    // with the header.
    calendar.GetFieldNames(names);
    QStringList header;
    for (const QString &name : std::as_const(names))
        header.append(csvField(name));
    writeRow(out, header);
    for (calendar.First(); !calendar.Eof(); calendar.Next()) {
        QStringList cells;
        for (const QString &name : std::as_const(names))
            cells.append(cellText(calendar.GetFieldValue(name), calendar.GetFieldDataType(name)));
        writeRow(out, cells);
    }
}

} // namespace

int runCalendarCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    return ppRunCommand(err, [&] {
        CalendarRequest request;
        // A help request returns here, before any GUI application is started or any package is
        // loaded.
        if (!parseArguments(arguments, out, request))
            return ExitSuccess;
        // The calendars are the component set's, from its package (found beside the program).
        const auto application = ppStartGuiApplication();
        const PackagesLoaded packages;
        if (request.throughDataSet)
            printDataSet(request, out);
        else
            printPipeline(request, out);
        // Flushed before the exit code is returned, so all rows are written out.
        out.flush();
        return ExitSuccess;
    });
}
