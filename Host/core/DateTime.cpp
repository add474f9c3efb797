// Host/core/DateTime.cpp
//
// Calendar arithmetic of TDateTime over Qt's proleptic Gregorian dates.
#include "Host/core/DateTime.h"

#include "Host/core/Exception.h"

#include <cmath>

namespace {
constexpr qint64 epochJulianDay = 2415019; // 1899-12-30
constexpr double millisecondsPerDay = 86400000.0;
constexpr double minDateTime = -693593.0; // 0001-01-01
constexpr double maxDateTime = 2958466.0; // 10000-01-01, exclusive

// Pads each part with zeros, so year 5, month 2, day 30 reads "0005-02-30".
[[noreturn]] void throwInvalidDate(int year, int month, int day)
{
    throw Exception(QStringLiteral("%1-%2-%3 is not a valid date")
                        .arg(year, 4, 10, QLatin1Char('0'))
                        .arg(month, 2, 10, QLatin1Char('0'))
                        .arg(day, 2, 10, QLatin1Char('0')));
}
} // namespace

TDateTime EncodeDate(int year, int month, int day)
{
    // The year range is checked on its own, apart from QDate::isValid. Example: 1900-01-01 is two
    // Julian days past the epoch, so it encodes as 2.0.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        throwInvalidDate(year, month, day);
    return TDateTime(static_cast<double>(QDate(year, month, day).toJulianDay() - epochJulianDay));
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0
        || millisecond > 999)
        throw Exception(QStringLiteral("%1:%2:%3.%4 is not a valid time")
                            .arg(hour)
                            .arg(minute, 2, 10, QLatin1Char('0'))
                            .arg(second, 2, 10, QLatin1Char('0'))
                            .arg(millisecond, 3, 10, QLatin1Char('0')));
    // Example: 06:00:00.000 is 21,600,000 ms, which is 0.25 of a day.
    const double ms = ((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond;
    return TDateTime(ms / millisecondsPerDay);
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    const double date = EncodeDate(year, month, day).value;
    const double time = EncodeTime(hour, minute, second, millisecond).value;
    // Before the epoch the time still counts forwards from midnight, away from zero.
    return TDateTime(date < 0 ? date - time : date + time);
}

TDateTimeParts DecodeDateTime(TDateTime dateTime)
{
    const double v = dateTime.value;
    // NaN and infinities are refused before trunc and llround see them. The lower bound sits one
    // day below minDateTime because negative values truncate towards zero: -693593.5 still lands
    // on day -693593.
    if (!std::isfinite(v) || v <= minDateTime - 1.0 || v >= maxDateTime)
        throw Exception(QStringLiteral("%1 is not a valid date and time value").arg(v));

    // Truncating towards zero keeps the header's rule. For -1.25 the whole part is -1 and the time
    // is 0.25 of a day, counted forwards from midnight.
    double whole = std::trunc(v);
    qint64 ms = std::llround(std::fabs(v - whole) * millisecondsPerDay);
    // Example: a fraction of 0.99999999999 rounds to 86,400,000 ms, so the time becomes 00:00 on
    // the next day.
    if (ms >= static_cast<qint64>(millisecondsPerDay)) { // rounding reached midnight: the next day
        ms -= static_cast<qint64>(millisecondsPerDay);
        whole += 1.0;
    }

    const QDate date = QDate::fromJulianDay(static_cast<qint64>(whole) + epochJulianDay);
    TDateTimeParts parts;
    parts.year = date.year();
    parts.month = date.month();
    parts.day = date.day();
    // Maps Qt's Monday 1 to Sunday 7 onto Sunday 1 to Saturday 7. Sunday gives 7 % 7 + 1 = 1, and
    // Saturday gives 6 % 7 + 1 = 7.
    parts.dayOfWeek = date.dayOfWeek() % 7 + 1; // Qt: Monday 1 ... Sunday 7
    parts.millisecond = static_cast<int>(ms % 1000);
    ms /= 1000;
    parts.second = static_cast<int>(ms % 60);
    ms /= 60;
    parts.minute = static_cast<int>(ms % 60);
    parts.hour = static_cast<int>(ms / 60);
    // This runs after decoding because the midnight carry can push a value just below maxDateTime
    // into the year 10000.
    if (parts.year < 1 || parts.year > 9999)
        throw Exception(QStringLiteral("%1 is not a valid date and time value").arg(v));
    return parts;
}

int DayOfWeek(TDateTime dateTime)
{
    return DecodeDateTime(dateTime).dayOfWeek;
}

TDateTime DateOf(TDateTime dateTime)
{
    // Truncating towards zero, so -1.25 keeps its date, -1.
    return TDateTime(std::trunc(dateTime.value));
}

TDateTime TimeOf(TDateTime dateTime)
{
    // fabs keeps the time part positive before the epoch, so -1.25 gives 0.25.
    return TDateTime(std::fabs(dateTime.value - std::trunc(dateTime.value)));
}

TDateTime DateTimeFromQDate(const QDate &date)
{
    // Passes through EncodeDate, so a date outside the years 1 to 9999 raises Exception.
    return EncodeDate(date.year(), date.month(), date.day());
}

TDateTime DateTimeFromQDateTime(const QDateTime &dateTime)
{
    const QDate d = dateTime.date();
    const QTime t = dateTime.time();
    // Only the date and wall-clock time are read, so the QDateTime's time zone or offset plays no
    // part in the result.
    return EncodeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

QDateTime QDateTimeFromDateTime(TDateTime dateTime)
{
    // DecodeDateTime rounds the value to whole milliseconds, and QTime cannot hold anything finer.
    const TDateTimeParts p = DecodeDateTime(dateTime);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.millisecond));
}
