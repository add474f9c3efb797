// Host/data/SqlStoredValues.cpp
#include "Host/data/SqlStoredValues_p.h"

#include "Host/core/DateTime.h"
#include "Host/core/Exception.h"

#include <QDate>
#include <QStringView>
#include <QTime>

#include <cmath>
#include <limits>
#include <optional>

using namespace DataSetEnums;

namespace {

using namespace sql_stored;

TDateTime dateTimeFromParts(const QDate &date, const QTime &time)
{
    const TDateTime day = date.isValid() ? DateTimeFromQDate(date) : TDateTime();
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    return TDateTime(day.value + (day.value < 0 ? -fraction : fraction));
}

// "YYYY-MM-DD" read digit by digit: date columns hold millions of these.
QDate isoDate(QStringView text)
{
    if (text.size() != 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return {};
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int part = 0; part < 3; ++part) {
        for (int i = 0; i < lengths[part]; ++i) {
            const char16_t c = text[starts[part] + i].unicode();
            if (c < u'0' || c > u'9')
                return {};
            parts[part] = parts[part] * 10 + (c - u'0');
        }
    }
    return QDate(parts[0], parts[1], parts[2]);
}

// The time of day in "hh:mm[:ss[.zzz]]" with any zone suffix ("Z", "+01:00") left out: the wall-clock
// time is what a report shows.
QTime isoTime(QStringView text)
{
    qsizetype end = text.size();
    if (end > 0 && (text[end - 1] == QLatin1Char('Z') || text[end - 1] == QLatin1Char('z')))
        --end;
    else if (end > 8) {
        for (qsizetype i = 5; i < end; ++i) {
            if (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')) {
                end = i;
                break;
            }
        }
    }
    const QString time = text.first(end).toString();
    for (const Qt::DateFormat format : {Qt::ISODateWithMs, Qt::ISODate}) {
        const QTime parsed = QTime::fromString(time, format);
        if (parsed.isValid())
            return parsed;
    }
    return {};
}

// ISO text as SQLite's date functions write it: a date, a date and time (with 'T' or a blank), or a
// time alone. Date and time are read apart, never through the local time zone, so a wall-clock time
// that a zone skips (02:30 on the day clocks go forward) stays as stored.
std::optional<TDateTime> dateTimeFromText(const QString &stored)
{
    const QStringView text = QStringView(stored).trimmed();
    if (text.size() >= 10) {
        const QDate date = isoDate(text.first(10));
        if (date.isValid()) {
            if (text.size() == 10)
                return dateTimeFromParts(date, QTime());
            const QChar separator = text[10];
            if (separator != QLatin1Char('T') && separator != QLatin1Char(' '))
                return std::nullopt;
            const QTime time = isoTime(text.sliced(11));
            if (!time.isValid())
                return std::nullopt;
            return dateTimeFromParts(date, time);
        }
    }
    const QTime time = isoTime(text);
    if (time.isValid())
        return dateTimeFromParts(QDate(), time);
    return std::nullopt;
}

// A number in a date column, told apart by magnitude: below a million it is the class library's own
// day count (what programs of that heritage store), up to ten million a Julian day number (SQLite's
// julianday()), beyond that Unix seconds (SQLite's unixepoch()).
TDateTime dateTimeFromNumber(double number)
{
    constexpr double julianDayOfEpoch = 2415018.5; // 1899-12-30 00:00
    constexpr double unixEpoch = 25569.0; // 1970-01-01 in days since 1899-12-30
    if (std::fabs(number) < 1e6)
        return TDateTime(number);
    if (number < 1e7)
        return TDateTime(number - julianDayOfEpoch);
    return TDateTime(unixEpoch + number / 86400.0);
}

std::optional<Variant> dateTimeFromStored(const Variant &stored, TFieldType type)
{
    std::optional<TDateTime> value;
    if (stored.type() == TVarType::String)
        value = dateTimeFromText(stored.toString());
    else if (stored.isNumeric())
        value = dateTimeFromNumber(stored.toDouble());
    if (!value)
        return std::nullopt;
    if (type == ftDate)
        return Variant(DateOf(*value));
    if (type == ftTime)
        return Variant(TimeOf(*value));
    return Variant(*value);
}

} // namespace

namespace sql_stored {

bool fitsInt32(qint64 value)
{
    return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
}

Variant smallestInteger(qint64 value)
{
    return fitsInt32(value) ? Variant(static_cast<qint32>(value)) : Variant(value);
}

bool isIntegerStorage(const QVariant &raw)
{
    return raw.typeId() == QMetaType::LongLong || raw.typeId() == QMetaType::Int;
}

Variant storedVariant(const QVariant &raw)
{
    if (raw.isNull())
        return Variant::Null();
    switch (raw.typeId()) {
    case QMetaType::Bool: // servers' boolean columns
        return Variant(raw.toBool());
    case QMetaType::LongLong:
    case QMetaType::Int:
        return smallestInteger(raw.toLongLong());
    case QMetaType::Double:
        return Variant(raw.toDouble());
    case QMetaType::QByteArray:
        return Variant(QString::fromLatin1(raw.toByteArray()));
    default:
        return Variant(raw.toString());
    }
}

// SQLite keeps whatever it was given.
Variant fieldValueFromStored(const QVariant &raw, TFieldType type)
{
    const Variant stored = storedVariant(raw);
    if (stored.isNull())
        return stored;
    try {
        switch (type) {
        case ftString:
        case ftFixedChar:
        case ftWideString:
        case ftMemo:
        case ftWideMemo:
            return Variant(raw.typeId() == QMetaType::QByteArray ? QString::fromUtf8(raw.toByteArray())
                                                                 : stored.toString());
        case ftBlob:
        case ftGraphic:
            return raw.typeId() == QMetaType::QByteArray
                ? stored
                : Variant(QString::fromLatin1(raw.toString().toUtf8()));
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftAutoInc:
        case ftLargeint:
            if (stored.type() == TVarType::Double && stored.toDouble() != std::trunc(stored.toDouble()))
                return stored; // a fraction SQLite could not store as an integer stays
            return type == ftLargeint ? Variant(stored.toInt64()) : smallestInteger(stored.toInt64());
        case ftBoolean:
            return Variant(stored.toBool());
        case ftFloat:
            return Variant(stored.toDouble());
        case ftCurrency:
        case ftBCD:
            return Variant(stored.toCurrency());
        case ftDate:
        case ftTime:
        case ftDateTime:
            return dateTimeFromStored(stored, type).value_or(stored);
        case ftUnknown:
            break;
        }
    } catch (const Exception &) {
    }
    return stored;
}

} // namespace sql_stored
