// tools/CalendarCommand.cpp
//
// The "calendar" command: builds a calendar data set or a calendar pipeline for a range of months and
// prints every record as a CSV row, so the calendar's records can be seen without a report.
#include "tools/CalendarCommand.h"

#include "Host/core/DateTime.h"
#include "Host/core/Exception.h"
#include "Source/calendar/QxCalendarDataSet.h"
#include "Source/pipes/VandrelPipes.h"

#include <QMetaEnum>
#include <QRegularExpression>

#include <memory>

namespace {

const char usage[] = "usage: vandrel calendar --first YYYY-MM --last YYYY-MM [--first-day Sunday..Saturday] "
                     "[--traversal column|row|list] [--source dataset|pipeline] [--show-non-month-days]";

[[noreturn]] void fail(const QString &message)
{
    throw Exception(message);
}

struct CalendarRequest
{
    TDateTime firstMonth;
    TDateTime lastMonth;
    tQxCalendarWeekDays firstDayOfWeek = wdSunday;
    tQxCalendarTraversalMethod traversal = tmColumnMajor;
    bool throughDataSet = false;
    bool showNonMonthDays = false;
};

// The first day of a month written YYYY-MM.
TDateTime parseMonth(const QString &option, const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d{4})-(\d{2})$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    const int year = match.hasMatch() ? match.captured(1).toInt() : 0;
    const int month = match.hasMatch() ? match.captured(2).toInt() : 0;
    if (year < 1 || month < 1 || month > 12)
        fail(QStringLiteral("%1 needs a month written YYYY-MM, not '%2'").arg(option, text));
    return EncodeDate(year, month, 1);
}

tQxCalendarWeekDays parseWeekDay(const QString &text)
{
    const QMetaEnum weekDays = QMetaEnum::fromType<tQxCalendarWeekDays>();
    for (int i = 0; i < weekDays.keyCount(); ++i) {
        const QString name = QString::fromLatin1(weekDays.key(i)).mid(2); // without the "wd" prefix
        if (name.compare(text, Qt::CaseInsensitive) == 0)
            return static_cast<tQxCalendarWeekDays>(weekDays.value(i));
    }
    fail(QStringLiteral("--first-day needs a day of the week, Sunday to Saturday, not '%1'").arg(text));
}

tQxCalendarTraversalMethod parseTraversal(const QString &text)
{
    if (text == QLatin1String("column"))
        return tmColumnMajor;
    if (text == QLatin1String("row"))
        return tmRowMajor;
    if (text == QLatin1String("list"))
        return tmList;
    fail(QStringLiteral("--traversal needs column, row or list, not '%1'").arg(text));
}

CalendarRequest parseArguments(const QStringList &arguments)
{
    CalendarRequest request;
    bool hasFirst = false;
    bool hasLast = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        const auto optionValue = [&]() -> QString {
            if (i + 1 >= arguments.size())
                fail(QStringLiteral("%1 needs a value\n%2").arg(argument, QLatin1String(usage)));
            return arguments[++i];
        };
        if (argument == QLatin1String("--first")) {
            request.firstMonth = parseMonth(argument, optionValue());
            hasFirst = true;
        } else if (argument == QLatin1String("--last")) {
            request.lastMonth = parseMonth(argument, optionValue());
            hasLast = true;
        } else if (argument == QLatin1String("--first-day")) {
            request.firstDayOfWeek = parseWeekDay(optionValue());
        } else if (argument == QLatin1String("--traversal")) {
            request.traversal = parseTraversal(optionValue());
        } else if (argument == QLatin1String("--source")) {
            const QString source = optionValue();
            if (source != QLatin1String("dataset") && source != QLatin1String("pipeline"))
                fail(QStringLiteral("--source needs dataset or pipeline, not '%1'").arg(source));
            request.throughDataSet = source == QLatin1String("dataset");
        } else if (argument == QLatin1String("--show-non-month-days")) {
            request.showNonMonthDays = true;
        } else {
            fail(QStringLiteral("unknown argument '%1'\n%2").arg(argument, QLatin1String(usage)));
        }
    }
    if (!hasFirst || !hasLast)
        fail(QStringLiteral("--first and --last are both needed\n%1").arg(QLatin1String(usage)));
    if (request.lastMonth < request.firstMonth)
        fail(QStringLiteral("--last names a month before --first"));
    return request;
}

// ---- Output ------------------------------------------------------------------------------------------

QString csvField(const QString &text)
{
    static const QRegularExpression needsQuotes(QStringLiteral("[\",\r\n]"));
    if (!text.contains(needsQuotes))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A value as the CSV shows it, whatever form the source hands it in: a pipeline gives "Date" as a day
// number, the data set as a date.
QString cellText(const Variant &value, TppDataType dataType)
{
    if (value.isNullOrEmpty())
        return QString();
    switch (dataType) {
    case dtDate:
    case dtDateTime:
        return QDateTimeFromDateTime(value.toDateTime()).date().toString(Qt::ISODate);
    case dtBoolean:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return csvField(value.toString());
    }
}

void writeRow(QTextStream &out, const QStringList &cells)
{
    out << cells.join(QLatin1Char(',')) << '\n';
}

template<typename Calendar> void configure(Calendar &calendar, const CalendarRequest &request)
{
    calendar.SetFirstMonth(request.firstMonth);
    calendar.SetLastMonth(TQxCalendarRecordStream::LastOfMonth(request.lastMonth));
    calendar.SetFirstDayOfWeek(request.firstDayOfWeek);
    calendar.SetTraversalMethod(request.traversal);
    calendar.SetShowNonMonthDays(request.showNonMonthDays);
}

void printDataSet(const CalendarRequest &request, QTextStream &out)
{
    TQxCalendarDataSet calendar;
    configure(calendar, request);
    calendar.Open();
    QStringList header;
    for (int i = 0; i < calendar.FieldCount(); ++i)
        header.append(csvField(calendar.Fields(i)->FieldName()));
    writeRow(out, header);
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
    TQxCalendarPipeline calendar;
    configure(calendar, request);
    calendar.Open(); // a range it cannot print fails before any output
    QStringList names;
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
    try {
        const CalendarRequest request = parseArguments(arguments);
        if (request.throughDataSet)
            printDataSet(request, out);
        else
            printPipeline(request, out);
        out.flush();
        return 0;
    } catch (const Exception &error) {
        err << "ERROR: " << error.Message() << '\n';
        err.flush();
        return 1;
    }
}
