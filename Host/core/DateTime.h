// Host/core/DateTime.h
#pragma once
#include "Host/core/HostExport.h"
#include <QDate>
#include <QDateTime>
#include <QTime>

// A date-time as the class library keeps it: days since 1899-12-30 with the time of day as the
// fraction. Before the epoch the whole part counts backwards while the fraction still counts forwards
// from midnight, so -1.25 is 1899-12-29 06:00.
struct VANDREL_HOST_EXPORT TDateTime
{
    // Days since 1899-12-30, the time of day as the fraction.
    double value = 0.0;

    constexpr TDateTime() = default;
    // The date-time days after the epoch.
    constexpr explicit TDateTime(double days) : value(days) { }

    friend constexpr bool operator==(TDateTime a, TDateTime b) { return a.value == b.value; }
    friend constexpr auto operator<=>(TDateTime a, TDateTime b) { return a.value <=> b.value; }
};

// Raise Exception for a date or time that does not exist (month 13, 25:00 ...).
VANDREL_HOST_EXPORT TDateTime EncodeDate(int year, int month, int day);
VANDREL_HOST_EXPORT TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
VANDREL_HOST_EXPORT TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond = 0);

// The calendar and clock parts of a date-time, as DecodeDateTime gives them; the defaults are the epoch.
struct VANDREL_HOST_EXPORT TDateTimeParts
{
    // These are the date, from 1 for month and day.
    int year = 1899, month = 12, day = 30;
    // These are the time of day.
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    int dayOfWeek = 7; // 1 = Sunday ... 7 = Saturday
};

// Splits a date-time into its calendar parts, rounding to the nearest millisecond.
// Raises Exception when the value lies outside the years 1 to 9999.
VANDREL_HOST_EXPORT TDateTimeParts DecodeDateTime(TDateTime dateTime);

// 1 = Sunday ... 7 = Saturday.
VANDREL_HOST_EXPORT int DayOfWeek(TDateTime dateTime);

VANDREL_HOST_EXPORT TDateTime DateOf(TDateTime dateTime);
VANDREL_HOST_EXPORT TDateTime TimeOf(TDateTime dateTime);

VANDREL_HOST_EXPORT TDateTime DateTimeFromQDateTime(const QDateTime &dateTime);
VANDREL_HOST_EXPORT TDateTime DateTimeFromQDate(const QDate &date);
VANDREL_HOST_EXPORT QDateTime QDateTimeFromDateTime(TDateTime dateTime);
