// Host/core/FormatSettings.h
#pragma once
#include "Host/core/HostExport.h"
#include <QChar>
#include <QString>
#include <QStringList>

// The locale every formatter reads: date and time pictures, separators and the currency layout.
// The defaults are US English; applications and tests set what they need.
struct VANDREL_HOST_EXPORT TFormatSettings
{
    // These are the pictures of the short and long date and time forms, and the texts of AM and PM.
    QString ShortDateFormat = QStringLiteral("M/d/yyyy");
    QString LongDateFormat = QStringLiteral("dddd, MMMM d, yyyy");
    QString ShortTimeFormat = QStringLiteral("h:nn AMPM");
    QString LongTimeFormat = QStringLiteral("h:nn:ss AMPM");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    // These are the characters written between the parts of dates and of times, before decimals and between
    // thousands, and the currency symbol.
    QChar DateSeparator = QLatin1Char('/');
    QChar TimeSeparator = QLatin1Char(':');
    QChar DecimalSeparator = QLatin1Char('.');
    QChar ThousandSeparator = QLatin1Char(',');
    QString CurrencyString = QStringLiteral("$");
    // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int CurrencyFormat = 0;
    // The decimals a currency value shows.
    int CurrencyDecimals = 2;
    // These are the names of the months, January first, and of the weekdays, Sunday first, short and long.
    QStringList ShortMonthNames
        = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    QStringList LongMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
    QStringList ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    QStringList LongDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
};

// The process-wide settings. Formatting runs on the user-interface thread only, so one instance is enough.
VANDREL_HOST_EXPORT TFormatSettings &FormatSettings();

// Overrides settings from a small key=value file: one "Name=value" per line, names as the members above
// (ShortMonthNames and the other lists take comma-separated names), blank lines and lines starting with
// '#' ignored. An unreadable file, an unknown name or a bad value raises Exception naming file and line.
VANDREL_HOST_EXPORT void ReadFormatSettingsFile(const QString &path, TFormatSettings &settings);

// Restores the settings it found when it goes out of scope; tests and one-off jobs use it.
class VANDREL_HOST_EXPORT ScopedFormatSettings
{
public:
    ScopedFormatSettings();
    ~ScopedFormatSettings();
    ScopedFormatSettings(const ScopedFormatSettings &) = delete;
    ScopedFormatSettings &operator=(const ScopedFormatSettings &) = delete;

private:
    TFormatSettings FSaved;
};
