// tools/ValueText.cpp
//
// Values written on the command line (the format command's VALUE, print's --param), read by type with
// the same rules everywhere: C notation for numbers, ISO order for dates.
#include "tools/ValueText.h"

#include "Host/core/DateTime.h"
#include "Host/core/Exception.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace {

// Marked noreturn so a switch case that ends in fail, like dtBoolean's, does not fall into the
// next case.
[[noreturn]] void fail(const QString &message)
{
    throw Exception(message);
}

double parseDouble(const QString &text)
{
    const QByteArray latin = text.trimmed().toLatin1();
    double value = 0.0;
    const char *begin = latin.constData();
    const char *end = begin + latin.size();
    // std::from_chars takes no leading '+', so one is skipped: " +2.5 " reads as 2.5 after
    // trimming.
    if (begin != end && *begin == '+')
        ++begin;
    const auto result = std::from_chars(begin, end, value);
    // Rejects empty text, trailing characters ("2.5x"), values out of double's range, and the
    // infinities or NaN that from_chars reads from "inf" or "nan".
    if (latin.isEmpty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        fail(QStringLiteral("'%1' is not a number").arg(text));
    return value;
}

qint64 parseInteger(const QString &text, qint64 minimum, qint64 maximum)
{
    bool ok = false;
    // Text beyond qint64's range fails toLongLong and is reported as not a whole number; the
    // bounds below cover narrower types.
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        fail(QStringLiteral("'%1' is not a whole number").arg(text));
    if (value < minimum || value > maximum)
        fail(QStringLiteral("%1 is out of range for the type").arg(text));
    return value;
}

TDateTime parseDateTime(const QString &text, TppDataType dataType)
{
    // Date and time are each optional, but one must be present; a time may follow the date after a
    // space, a 'T' or nothing.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(?:(\d{4})-(\d{1,2})-(\d{1,2}))?(?:[ T]?(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?)?\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    const bool hasDate = match.hasMatch() && match.capturedLength(1) > 0;
    const bool hasTime = match.hasMatch() && match.capturedLength(4) > 0;
    if (!hasDate && !hasTime)
        fail(QStringLiteral("'%1' is not a date (YYYY-MM-DD), a date-time (YYYY-MM-DD hh:mm[:ss]) or a time "
                            "(hh:mm[:ss])")
                 .arg(text));
    // A bare time is accepted only for dtTime.
    if (!hasDate && dataType != dtTime)
        fail(QStringLiteral("'%1' has no date").arg(text));

    const auto part = [&](int index) { return match.captured(index).toInt(); };
    const TDateTime date = hasDate ? EncodeDate(part(1), part(2), part(3)) : TDateTime();
    if (!hasTime)
        return date;
    // The fraction is padded on the right, so "14:30:15.25" gives 250 ms and ".5" gives 500.
    const int ms = match.capturedLength(7) ? match.captured(7).leftJustified(3, QLatin1Char('0')).toInt() : 0;
    const TDateTime time = EncodeTime(part(4), part(5), part(6), ms);
    // The result is the sum of the date's and the time's values.
    return TDateTime(date.value + time.value);
}

Variant parseValue(const QString &text, TppDataType dataType)
{
    switch (dataType) {
    case dtBoolean:
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return Variant(true);
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return Variant(false);
        fail(QStringLiteral("'%1' is not a boolean (true or false)").arg(text));
    case dtInteger:
    case dtLongint:
        // dtInteger and dtLongint share the 32-bit range: "3000000000" is a whole number but
        // raises as out of range.
        return Variant(static_cast<qint32>(parseInteger(text, INT32_MIN, INT32_MAX)));
    case dtLargeInt:
        return Variant(parseInteger(text, INT64_MIN, INT64_MAX));
    case dtSingle:
    case dtDouble:
    case dtExtended:
        return Variant(parseDouble(text));
    case dtCurrency: {
        Currency exact;
        // Exact decimal reading comes first; text that Currency::tryParse refuses goes through a
        // double, so text that is not a number still raises.
        if (Currency::tryParse(text, exact))
            return Variant(exact);
        return Variant(Currency::fromDouble(parseDouble(text)));
    }
    case dtDate:
    case dtTime:
    case dtDateTime:
        return Variant(parseDateTime(text, dataType));
    // dtString and any other type keep the text as given, spaces included.
    default:
        return Variant(text);
    }
}

} // namespace

Variant ppValueFromText(const QString &text, TppDataType dataType)
{
    return parseValue(text, dataType);
}
